/*
 * Loads a show file: a header of fixed size, then as many item records and music records as the
 * header's counts give. LoadShow reads the header into header_ and returns false when the
 * signature differs. Otherwise it reads both record lists, first checking that the rest of the
 * file is large enough to hold them. The accessors decode header and record fields at the offsets
 * given by show_format, and ItemPath and MusicPath build a file's path from its stored folder and
 * name. The accessors assume that a load has succeeded and that an index lies within its list.
 */
#include "showdata/SaverBase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "showdata/ShowPaths.h"
#include "showdata/ShowText.h"

namespace sf = show_format;

namespace {

template <std::size_t N>
std::span<const std::uint8_t> FieldOf(const std::array<std::uint8_t, N>& record, sf::Field field) {
  return std::span<const std::uint8_t>(record).subspan(field.offset, field.width);
}

template <std::size_t N>
std::uint32_t UnsignedOf(const std::array<std::uint8_t, N>& record, sf::Field field) {
  std::uint32_t value = 0;
  // The bytes are little-endian: the loop walks from the last byte down to the first, so the last
  // byte ends up most significant, and the two bytes {0x34, 0x12} give 0x1234.
  for (std::size_t i = field.width; i-- > 0;) value = (value << 8) | record[field.offset + i];
  return value;
}

template <std::size_t N>
bool FlagOf(const std::array<std::uint8_t, N>& record, sf::Field field) {
  return record[field.offset] != 0;
}

// Reads count records of the vector's record size, after checking that the file holds them.
template <typename Record>
void ReadRecords(std::istream& file, std::int32_t count, std::uintmax_t& remaining,
                 std::vector<Record>& records) {
  // A negative or oversized count throws before resize can allocate anything. Dividing remaining
  // avoids an overflowing product: with 100 bytes left and 40-byte records, at most 2 records
  // pass.
  if (count < 0 || static_cast<std::uintmax_t>(count) > remaining / sizeof(Record))
    throw EReadError(kStreamReadError);
  records.resize(static_cast<std::size_t>(count));
  const auto bytes = static_cast<std::streamsize>(records.size() * sizeof(Record));
  // A count of zero leaves the vector empty and skips the read.
  if (bytes > 0 && !file.read(reinterpret_cast<char*>(records.data()), bytes))
    throw EReadError(kStreamReadError);
  remaining -= static_cast<std::uintmax_t>(bytes);
}

}  // namespace

TSaverBase::TSaverBase() { std::memcpy(header_.data(), sf::kSignature, 3); }

bool TSaverBase::Open(const std::string& path, std::string& folder) {
  folder = FolderOf(path);
  return LoadShow(path);
}

bool TSaverBase::LoadShow(const std::string& path) {
  const std::string resolved = ResolvePath(path);
  // A missing path or a path that is not a regular file means "not a show" (false). A file that
  // exists but cannot be opened or sized throws instead.
  if (resolved.empty() || !IsRegularFile(resolved)) return false;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(resolved, error);
  std::ifstream file(resolved, std::ios::binary);
  if (error || !file)
    throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  return LoadShow(file, size);
}

bool TSaverBase::LoadShow(std::istream& stream, std::uintmax_t size) {
  std::uintmax_t remaining = size;
  // A file shorter than the header throws rather than returning false.
  if (remaining < header_.size() ||
      !stream.read(reinterpret_cast<char*>(header_.data()), sf::kHeaderSize))
    throw EReadError(kStreamReadError);
  remaining -= sf::kHeaderSize;
  // On a wrong signature, header_ still holds the bytes just read, and no records are loaded.
  if (Signature() != sf::kSignature) return false;

  // The records are read as raw bytes, so their sizes must equal the format's record sizes
  // exactly.
  static_assert(sizeof(ItemRecord) == sf::kItemSize && sizeof(MusicRecord) == sf::kMusicSize);
  ReadRecords(stream, ItemCount(), remaining, items_);
  ReadRecords(stream, MusicCount(), remaining, music_);
  return true;
}

std::string TSaverBase::Signature() const {
  const auto field = FieldOf(header_, sf::kSignatureField);
  // The signature ends at the first zero byte, or fills the whole field when it has none.
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return std::string(field.begin(), end);
}

std::uint8_t TSaverBase::ShowKind() const { return header_[sf::kShowKind.offset]; }
std::string TSaverBase::PreviewText() const { return FieldText(FieldOf(header_, sf::kPreviewText)); }
bool TSaverBase::RandomOrder() const { return FlagOf(header_, sf::kRandomOrder); }
bool TSaverBase::RandomMusic() const { return FlagOf(header_, sf::kRandomMusic); }
std::uint8_t TSaverBase::FitMode() const { return header_[sf::kFitMode.offset]; }
std::uint32_t TSaverBase::ShowSeconds() const { return UnsignedOf(header_, sf::kShowSeconds); }
bool TSaverBase::ExitOnMouseMove() const { return FlagOf(header_, sf::kExitOnMouseMove); }
bool TSaverBase::ExitOnClick() const { return FlagOf(header_, sf::kExitOnClick); }
bool TSaverBase::ExitOnKey() const { return FlagOf(header_, sf::kExitOnKey); }
bool TSaverBase::CloseButton() const { return FlagOf(header_, sf::kCloseButton); }
bool TSaverBase::ShutdownEnabled() const { return FlagOf(header_, sf::kShutdownEnabled); }
std::uint16_t TSaverBase::ShutdownMinutes() const {
  return static_cast<std::uint16_t>(UnsignedOf(header_, sf::kShutdownMinutes));
}
std::uint32_t TSaverBase::BackColor() const { return UnsignedOf(header_, sf::kBackColor); }
bool TSaverBase::MuteFlash() const { return FlagOf(header_, sf::kMuteFlash); }
// A stored count above the int32 range turns negative under this cast, and ReadRecords then
// rejects it.
std::int32_t TSaverBase::ItemCount() const {
  return static_cast<std::int32_t>(UnsignedOf(header_, sf::kItemCount));
}
std::int32_t TSaverBase::MusicCount() const {
  return static_cast<std::int32_t>(UnsignedOf(header_, sf::kMusicCount));
}
bool TSaverBase::AbsolutePaths() const { return FlagOf(header_, sf::kAbsolutePaths); }
bool TSaverBase::EffectGroupOn(int group) const {
  return header_[sf::kEffectGroups.offset + static_cast<std::size_t>(group)] != 0;
}

std::uint8_t TSaverBase::ItemKind(int i) const {
  return items_[static_cast<std::size_t>(i)][sf::kItemKind.offset];
}
std::string TSaverBase::ItemFolder(int i) const {
  return FieldText(FieldOf(items_[static_cast<std::size_t>(i)], sf::kItemFolder));
}
std::string TSaverBase::ItemFileName(int i) const {
  return FieldText(FieldOf(items_[static_cast<std::size_t>(i)], sf::kItemFileName));
}
std::string TSaverBase::ItemExtension(int i) const {
  return FieldText(FieldOf(items_[static_cast<std::size_t>(i)], sf::kItemExtension));
}
std::string TSaverBase::MusicFolder(int i) const {
  return FieldText(FieldOf(music_[static_cast<std::size_t>(i)], sf::kMusicFolder));
}
std::string TSaverBase::MusicFileName(int i) const {
  return FieldText(FieldOf(music_[static_cast<std::size_t>(i)], sf::kMusicFileName));
}

std::string TSaverBase::FilePath(const std::string& folder, const std::string& name) const {
  if (AbsolutePaths()) return ResolvePath(folder + name);
  // Without absolute paths the stored folder is ignored: dataDir_ "D" and name "a.jpg" resolve
  // "D\a.jpg".
  return ResolvePath(dataDir_ + "\\" + name);
}

std::string TSaverBase::ItemPath(int i) const {
  // In a website show the file-name field holds the address itself, which is returned unresolved.
  // The test uses the show's kind, not the kind of item i.
  if (ShowKind() == ikWebsite) return ItemFileName(i);
  return FilePath(ItemFolder(i), ItemFileName(i));
}

std::string TSaverBase::MusicPath(int i) const {
  return FilePath(MusicFolder(i), MusicFileName(i));
}

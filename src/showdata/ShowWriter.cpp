/*
 * Serialises a ShowData into one flat byte image: a fixed-size header, then one fixed-size record
 * for each item, then one for each music track. RecordWriter writes values into a single record at
 * the field offsets from show_format. Text is copied without a terminator, and unsigned values are
 * stored low byte first across the field's width. Bytes that nothing writes keep the zero that the
 * buffer starts with. EncodeTrailer uses the same writer on one path field, and any text longer
 * than its field throws ERangeError naming the record and the field.
 */
#include "showdata/ShowWriter.h"

#include <cstring>

#include "platform/Errors.h"

namespace sf = show_format;

namespace {

// Writes into memory it does not own, from a record start that the caller has positioned; the
// record name is used only in error messages.
class RecordWriter {
 public:
  RecordWriter(std::uint8_t* record, const char* recordName) : record_(record), name_(recordName) {}

  void Text(sf::Field field, const std::string& text, const char* fieldName) {
    // The limit is in bytes, so multibyte UTF-8 text fills a field sooner than its character count
    // suggests. Text exactly as long as the field fills it with no terminator, and empty text
    // writes nothing.
    if (text.size() > field.width) {
      throw ERangeError(std::string(name_) + " " + fieldName + " \"" + text + "\" is " +
                        std::to_string(text.size()) + " bytes long; its field holds " +
                        std::to_string(field.width));
    }
    std::memcpy(record_ + field.offset, text.data(), text.size());
  }
  void Unsigned(sf::Field field, std::uint32_t value) {
    // Little-endian: 0x1234 in a 2-byte field becomes 0x34, 0x12. Bits beyond the field width are
    // dropped, so 0x12345 in 2 bytes is stored as 0x2345.
    for (std::size_t i = 0; i < field.width; ++i) record_[field.offset + i] = (value >> (8 * i)) & 0xFF;
  }
  void Flag(sf::Field field, bool on) { record_[field.offset] = on ? 1 : 0; }

 private:
  std::uint8_t* record_;
  const char* name_;
};

void WriteHeader(RecordWriter& out, const ShowData& show) {
  out.Text(sf::kSignatureField, sf::kSignature, "signature");
  out.Unsigned(sf::kShowKind, show.showKind);
  out.Text(sf::kPreviewText, show.previewText, "preview text");
  out.Flag(sf::kRandomOrder, show.randomOrder);
  out.Flag(sf::kRandomMusic, show.randomMusic);
  out.Unsigned(sf::kFitMode, show.fitMode);
  out.Unsigned(sf::kShowSeconds, show.showSeconds);
  out.Flag(sf::kExitOnMouseMove, show.exitOnMouseMove);
  out.Flag(sf::kExitOnClick, show.exitOnClick);
  out.Flag(sf::kExitOnKey, show.exitOnKey);
  out.Flag(sf::kCloseButton, show.closeButton);
  out.Flag(sf::kShutdownEnabled, show.shutdownEnabled);
  out.Unsigned(sf::kShutdownMinutes, show.shutdownMinutes);
  out.Unsigned(sf::kBackColor, show.backColor);
  out.Flag(sf::kMuteFlash, show.muteFlash);
  // The counts in the header must match the records appended after it, because both are taken from
  // the same vectors.
  out.Unsigned(sf::kItemCount, static_cast<std::uint32_t>(show.items.size()));
  out.Unsigned(sf::kMusicCount, static_cast<std::uint32_t>(show.music.size()));
  out.Flag(sf::kAbsolutePaths, show.absolutePaths);
  // Each effect group gets a one-byte flag, at consecutive offsets from the start of
  // kEffectGroups.
  for (std::size_t g = 0; g < show.effectGroups.size(); ++g)
    out.Flag({sf::kEffectGroups.offset + g, 1}, show.effectGroups[g]);
}

}  // namespace

std::vector<std::uint8_t> EncodeShow(const ShowData& show) {
  // Value-initialised, so every byte is zero until written. For example, 3 items and 2 tracks give
  // kHeaderSize + 3 × kItemSize + 2 × kMusicSize bytes.
  std::vector<std::uint8_t> bytes(sf::kHeaderSize + show.items.size() * sf::kItemSize +
                                  show.music.size() * sf::kMusicSize);
  RecordWriter header(bytes.data(), "show");
  WriteHeader(header, show);
  // Item records start right after the header, and music records follow the last item record.
  std::uint8_t* next = bytes.data() + sf::kHeaderSize;
  for (const auto& item : show.items) {
    RecordWriter out(next, "item");
    out.Unsigned(sf::kItemKind, item.kind);
    out.Text(sf::kItemFolder, item.folder, "folder");
    out.Text(sf::kItemFileName, item.fileName, "file name");
    out.Text(sf::kItemExtension, item.extension, "extension");
    next += sf::kItemSize;
  }
  for (const auto& track : show.music) {
    RecordWriter out(next, "music");
    out.Text(sf::kMusicFolder, track.folder, "folder");
    out.Text(sf::kMusicFileName, track.fileName, "file name");
    next += sf::kMusicSize;
  }
  return bytes;
}

std::vector<std::uint8_t> EncodeTrailer(const std::string& showPath) {
  std::vector<std::uint8_t> bytes(sf::kTrailerSize);
  // The trailer holds only the path, at offset 0; the rest stays zero.
  RecordWriter(bytes.data(), "trailer").Text({0, sf::kShowPathSize}, showPath, "show path");
  return bytes;
}

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Errors.h"
#include "players/picture/PictureLimits.h"
#include "players/picture/QtImageReader.h"

namespace {

// Real icons hold a handful of sizes; the directory may claim up to 65535.
constexpr unsigned kMaxIconImages = 256;

std::uint32_t Little16(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}
std::uint32_t Little32(const std::uint8_t* p) {
  return Little16(p) | Little16(p + 2) << 16;
}

constexpr std::size_t kIconHeader = 6;
constexpr std::size_t kIconEntry = 16;

// The directory entry of the icon's largest image whose data lies inside the file (the first
// of equals); raises EInvalidGraphic when there is none.
const std::uint8_t* LargestIconEntry(const std::uint8_t* data, std::size_t size) {
  const std::string invalid = "Icon image is not valid";
  if (size < kIconHeader || Little16(data) != 0 || Little16(data + 2) < 1 ||
      Little16(data + 2) > 2) {
    throw EInvalidGraphic(invalid);
  }
  const unsigned count = Little16(data + 4);
  if (count > kMaxIconImages) {
    throw EInvalidGraphic("Icon holds too many images (" + std::to_string(count) + ")");
  }
  if (size < kIconHeader + kIconEntry * count) throw EInvalidGraphic(invalid);
  const std::uint8_t* best = nullptr;
  std::int64_t bestPixels = 0;
  for (unsigned i = 0; i < count; ++i) {
    const std::uint8_t* entry = data + kIconHeader + kIconEntry * i;
    const std::uint32_t bytes = Little32(entry + 8);
    const std::uint32_t offset = Little32(entry + 12);
    if (bytes == 0 || offset > size || bytes > size - offset) continue;
    // A side of 0 in the directory stands for 256.
    const std::int64_t pixels =
        std::int64_t{entry[0] ? entry[0] : 256} * (entry[1] ? entry[1] : 256);
    if (pixels > bestPixels) {
      best = entry;
      bestPixels = pixels;
    }
  }
  if (best == nullptr) throw EInvalidGraphic(invalid);
  return best;
}

// Reads one image of an icon: a PNG file, or a device-independent bitmap with its mask, which
// Qt's icon reader decodes from a directory of this one image.
DecodedPicture ReadIconImage(const std::uint8_t* entry, const std::uint8_t* image, std::size_t size) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= sizeof kPng && std::memcmp(image, kPng, sizeof kPng) == 0) {
    CheckPngChunks(image, size, "Icon");
    return ReadWithQt(RawBytes(image, size), "png", "Icon");
  }
  constexpr std::size_t kInfoHeader = 40;
  if (size < kInfoHeader || Little32(image) < kInfoHeader) {
    throw EInvalidGraphic("Icon image is not valid");
  }
  // The bitmap's height counts the mask's rows as well.
  const auto width = static_cast<std::int32_t>(Little32(image + 4));
  const std::int64_t height =
      std::abs(std::int64_t{static_cast<std::int32_t>(Little32(image + 8))});
  if (width <= 0 || height < 2) throw EInvalidGraphic("Icon image is not valid");
  CheckPictureSize(width, height / 2, 32);
  QByteArray single;
  single.reserve(static_cast<qsizetype>(kIconHeader + kIconEntry + size));
  single.append("\0\0\1\0\1\0", kIconHeader);
  single.append(reinterpret_cast<const char*>(entry), 12);
  const char offset[4] = {static_cast<char>(kIconHeader + kIconEntry), 0, 0, 0};
  single.append(offset, 4);
  single.append(reinterpret_cast<const char*>(image), static_cast<qsizetype>(size));
  return ReadWithQt(single, "ico", "Icon");
}


}  // namespace

// Icons give their largest image, decoding only that one.
DecodedPicture DecodeIcon(const std::uint8_t* data, std::size_t size, const ReductionFor&) {
  const std::uint8_t* entry = LargestIconEntry(data, size);
  return ReadIconImage(entry, data + Little32(entry + 12), Little32(entry + 8));
}

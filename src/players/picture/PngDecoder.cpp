#include <cstring>

#include "players/picture/QtImageReader.h"

namespace {

// True when the chunks before the picture data hold a colour profile (iCCP). Qt's reader also
// reports a colour space for gamma and primaries alone; a PNG picture without a profile is read
// as sRGB.
bool HasProfile(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kSignature = 8;
  for (std::size_t at = kSignature; at + 8 <= size;) {
    const std::size_t length = std::size_t{data[at]} << 24 | std::size_t{data[at + 1]} << 16 |
                               std::size_t{data[at + 2]} << 8 | data[at + 3];
    const std::uint8_t* type = data + at + 4;
    if (std::memcmp(type, "iCCP", 4) == 0) return true;
    if (std::memcmp(type, "IDAT", 4) == 0 || length > size - at - 8) return false;
    at += 12 + length;  // length, type, data and check sum
  }
  return false;
}

}  // namespace

// Qt's reader decodes a PNG picture reduced a row at a time.
DecodedPicture DecodePng(const std::uint8_t* data, std::size_t size,
                         const ReductionFor& reduction) {
  DecodedPicture picture = ReadWithQt(RawBytes(data, size), "png", "PNG", reduction);
  if (!HasProfile(data, size)) picture.iccProfile.clear();
  return picture;
}

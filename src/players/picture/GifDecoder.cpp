#include <cstring>
#include <string>

#include "platform/Errors.h"
#include "players/picture/QtImageReader.h"

namespace {

std::uint32_t Little16(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}

}  // namespace

// GIF files give their first frame, drawn on the logical screen their header declares: Qt's
// reader announces the frame's size, so the screen's is given here.
DecodedPicture DecodeGif(const std::uint8_t* data, std::size_t size, const ReductionFor&) {
  constexpr std::size_t kScreenEnd = 10;
  if (size < kScreenEnd || std::memcmp(data, "GIF8", 4) != 0) {
    throw EInvalidGraphic("GIF image is not valid");
  }
  const QSize screen(static_cast<int>(Little16(data + 6)), static_cast<int>(Little16(data + 8)));
  return ReadWithQt(RawBytes(data, size), "gif", "GIF", {},
                    screen.isEmpty() ? QSize() : screen);
}

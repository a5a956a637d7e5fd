#include "players/picture/QtImageReader.h"

// Qt's reader decodes a PNG picture reduced a row at a time.
DecodedPicture DecodePng(const std::uint8_t* data, std::size_t size,
                         const ReductionFor& reduction) {
  return ReadWithQt(RawBytes(data, size), "png", "PNG", reduction);
}

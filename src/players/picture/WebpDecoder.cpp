#include "players/picture/QtImageReader.h"

// Qt's reader decodes a WebP picture reduced, and an animated one's first frame.
DecodedPicture DecodeWebp(const std::uint8_t* data, std::size_t size,
                          const ReductionFor& reduction) {
  return ReadWithQt(RawBytes(data, size), "webp", "WebP", reduction);
}

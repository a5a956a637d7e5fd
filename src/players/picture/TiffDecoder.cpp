#include "players/picture/QtImageReader.h"

// Qt's reader gives the first picture of a TIFF file, at its own size.
DecodedPicture DecodeTiff(const std::uint8_t* data, std::size_t size,
                          const ReductionFor& reduction) {
  return ReadWithQt(RawBytes(data, size), "tiff", "TIFF", reduction);
}

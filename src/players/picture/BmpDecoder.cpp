#include "players/picture/QtImageReader.h"

DecodedPicture DecodeBmp(const std::uint8_t* data, std::size_t size, const ReductionFor&) {
  return ReadWithQt(RawBytes(data, size), "bmp", "Bitmap");
}

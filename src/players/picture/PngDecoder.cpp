#include <cstring>
#include <string>

#include "platform/Errors.h"
#include "players/picture/PictureDecoder.h"
#include "players/picture/QtImageReader.h"

// libpng allocates a chunk's declared length, up to 2 GiB, before it reads the chunk: the walk
// stops at the end chunk (IEND) and refuses a chunk that runs past the end of the file before a
// reader sees it. Qt's reader also reports a colour space for gamma and primaries alone; only a
// profile chunk (iCCP) before the picture data counts as the picture's profile.
bool CheckPngChunks(const std::uint8_t* data, std::size_t size, const std::string& kind) {
  constexpr std::size_t kSignature = 8;
  bool profile = false, pictureData = false;
  for (std::size_t at = kSignature; at + 8 <= size;) {
    const std::size_t length = std::size_t{data[at]} << 24 | std::size_t{data[at + 1]} << 16 |
                               std::size_t{data[at + 2]} << 8 | data[at + 3];
    if (length > size - at - 8)
      throw EInvalidGraphic(kind + " image is not valid (a chunk runs past the end of the file)");
    const std::uint8_t* type = data + at + 4;
    if (std::memcmp(type, "IEND", 4) == 0) break;
    pictureData = pictureData || std::memcmp(type, "IDAT", 4) == 0;
    profile = profile || (!pictureData && std::memcmp(type, "iCCP", 4) == 0);
    at += 12 + length;  // length, type, data and check sum
  }
  return profile;
}

// Qt's reader decodes a PNG picture reduced a row at a time; a PNG picture without a profile is
// read as sRGB.
DecodedPicture DecodePng(const std::uint8_t* data, std::size_t size,
                         const ReductionFor& reduction) {
  const bool profile = CheckPngChunks(data, size, "PNG");
  DecodedPicture picture = ReadWithQt(RawBytes(data, size), "png", "PNG", reduction);
  if (!profile) picture.iccProfile.clear();
  return picture;
}

// Feeds arbitrary bytes to the picture path as the player runs it: a JPEG, BMP, icon, GIF, PNG,
// WebP, TIFF, HEIF or JPEG XL file decoded under the picture limits (EXIF orientation,
// reduction for the fit and the colour profile's conversion included), then fitted to a small
// screen. The first byte chooses the fit mode (bits 2 and 3: 0 to 3, 3 keeping the picture's own
// size) and the format (the other bits, low two first, taken modulo the number of formats);
// the rest is the file.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/Errors.h"
#include "players/picture/FitBitmap.h"
#include "players/picture/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kFormats[] = {"jpg", "bmp",  "ico", "gif", "png",
                                         "webp", "tif", "heic", "jxl"};
  const unsigned choice = (data[0] & 3u) | (data[0] >> 4u) << 2u;
  const char* format = kFormats[choice % std::size(kFormats)];
  const int mode = data[0] >> 2 & 3;
  const Rect screen{0, 0, 160, 120};
  try {
    Bitmap bitmap = DecodePicture(format, data + 1, size - 1, [&](Size upright) {
      return FitReduction(upright, screen, mode);
    });
    FitBitmap(bitmap, screen, mode, 0x336699);
  } catch (const Exception&) {
  }
  return 0;
}

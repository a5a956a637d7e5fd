// Feeds arbitrary bytes to the picture path as the player runs it: a JPEG, BMP, icon or GIF file
// decoded under the picture limits (EXIF orientation and reduction for the fit included), then
// fitted to a small screen. The first byte chooses the format (its two low bits) and the fit
// mode (the next two: 0 to 3, 3 keeping the picture's own size); the rest is the file.
#include <cstddef>
#include <cstdint>

#include "platform/Errors.h"
#include "players/picture/FitBitmap.h"
#include "players/picture/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kFormats[] = {"jpg", "bmp", "ico", "gif"};
  const char* format = kFormats[data[0] & 3];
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

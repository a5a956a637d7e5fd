/*
 * Lays a decoded picture out on a bitmap the size of a screen rectangle, by centring, stretching
 * or proportional fitting, and tells a decoder beforehand how far it may reduce the picture.
 * FitBitmap and FitReduction share the client size, the rule that turns an oversized centred
 * picture into a stretched one, and the proportional block. The reduction FitReduction reports
 * therefore matches the scaling FitBitmap then applies.
 */
#include "players/picture/FitBitmap.h"

#include <algorithm>

#include "players/picture/Resample.h"
#include "raster/Blit.h"
#include "showdata/ShowColor.h"

namespace {

// A rectangle with a negative width or height gives a side of 0.
Size ClientSize(const Rect& rect) {
  return {static_cast<std::int32_t>(std::max<std::int64_t>(rect.Width(), 0)),
          static_cast<std::int32_t>(std::max<std::int64_t>(rect.Height(), 0))};
}

// The block a proportional fit covers; its size is what FitBitmap scales the picture to.
Rect ProportionalBlock(Size picture, Size client) {
  const double rx = static_cast<double>(client.width) / picture.width;
  const double ry = static_cast<double>(client.height) / picture.height;
  // For a 400 x 200 picture on 800 x 600, rx is 2 and ry is 3, so the block spans the full width
  // and is 400 high at y 100. For 200 x 400, rx is 4 and ry is 1.5, giving a 300 x 600 block at x
  // 250.
  if (rx > ry) {
    return Rect::FromXYWH(static_cast<std::int32_t>((client.width - picture.width * ry) / 2), 0,
                          static_cast<std::int32_t>(picture.width * ry),
                          static_cast<std::int32_t>(picture.height * ry));
  }
  return Rect::FromXYWH(0, static_cast<std::int32_t>((client.height - picture.height * rx) / 2),
                        client.width, static_cast<std::int32_t>(picture.height * rx));
}

bool CentreStretches(Size picture, Size client) {
  return client.width < picture.width || client.height < picture.height;
}

}  // namespace

Pixel PixelFromColor(std::uint32_t color) {
  const std::uint32_t rgb = RgbOfShowColor(color);
  return MakePixel(static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                   static_cast<std::uint8_t>(rgb >> 16));
}

void FitBitmap(Bitmap& bitmap, const Rect& rect, int mode, std::uint32_t color) {
  const Size client = ClientSize(rect);
  const Size picture = bitmap.GetSize();
  // Centring falls back to stretching when either side of the picture exceeds the client.
  if (mode == 0 && CentreStretches(picture, client)) mode = 1;
  switch (mode) {
    case 0: {
      Bitmap fitted(client.width, client.height, PixelFromColor(color));
      BitBlt(fitted, (client.width - picture.width) / 2, (client.height - picture.height) / 2,
             picture.width, picture.height, bitmap, 0, 0);
      bitmap = std::move(fitted);
      return;
    }
    case 1: {
      Bitmap fitted(client.width, client.height);
      ResampleInto(bitmap, fitted, fitted.Bounds());
      bitmap = std::move(fitted);
      return;
    }
    case 2: {
      Bitmap fitted(client.width, client.height, PixelFromColor(color));
      // ProportionalBlock divides by the picture's sides, so an empty picture leaves only the
      // fill.
      if (!bitmap.IsEmpty()) ResampleInto(bitmap, fitted, ProportionalBlock(picture, client));
      bitmap = std::move(fitted);
      return;
    }
    default:
      return;
  }
}

double FitReduction(Size picture, const Rect& rect, int mode) {
  const Size client = ClientSize(rect);
  // A picture with no area would make the scales divide by zero.
  if (picture.width <= 0 || picture.height <= 0) return 1.0;
  if (mode == 0 && CentreStretches(picture, client)) mode = 1;
  double scale = 1.0;
  if (mode == 1) {
    // Taking the larger axis scale keeps the reduced picture at least the client size on both
    // axes. For example, 4000 x 3000 onto 1000 x 1000 gives 0.25 and 0.333, so 0.333 yields 1333 x
    // 1000.
    scale = std::max(static_cast<double>(client.width) / picture.width,
                     static_cast<double>(client.height) / picture.height);
  } else if (mode == 2) {
    const Rect block = ProportionalBlock(picture, client);
    scale = std::max(static_cast<double>(block.Width()) / picture.width,
                     static_cast<double>(block.Height()) / picture.height);
  }
  // Enlargements report 1, since reducing first would lose detail.
  return std::min(scale, 1.0);
}

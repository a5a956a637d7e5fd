#include <algorithm>

#include "effects/PixelEffects.h"
#include "effects/PixelHelpers.h"
#include "platform/MulDiv.h"
#include "raster/Blit.h"

using std::int32_t;

void Pixelate(Bitmap& Screen, const Bitmap& Picture, int32_t W, int32_t H, int32_t X, int32_t Y,
              int32_t Progress) {
  const bool zoomingIn = Progress <= 50;
  const int32_t ax = zoomingIn ? X : W - X;
  const int32_t ay = zoomingIn ? Y : H - Y;
  const int32_t f =
      zoomingIn ? 180 - MulDiv(Progress, 82, 50) : MulDiv(Progress - 100, 82, 50) + 180;
  const int32_t mx = MulDiv(ax, f, 100);
  const int32_t my = MulDiv(ay, f, 100);
  const int32_t sw = std::max(W - 2 * mx, 2);
  const int32_t sh = std::max(H - 2 * my, 2);
  const bool blend = Progress >= 41 && Progress <= 59;
  if (blend) BlendRect(Screen, Picture, 5 * Progress - 200, mx, my, sw, sh);
  // Zooming in and while blending, the block of Screen itself is stretched, read whole before
  // anything is written; pixels of the block outside Screen have no source, as in any copy.
  const Bitmap& source = zoomingIn || blend ? Screen : Picture;
  StretchBlt(Screen, -2 * mx, -2 * my, W + 4 * mx, H + 4 * my, source, mx, my, sw, sh);
}

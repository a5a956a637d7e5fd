#pragma once

#include <cstdint>

#include "platform/Random.h"
#include "raster/Bitmap.h"

// A picture of random colours: no effect can take a shortcut through runs of equal pixels.
inline Bitmap NoisePicture(std::int32_t w, std::int32_t h, std::uint32_t seed) {
  Bitmap b(w, h);
  RandomGenerator random(seed);
  for (std::int32_t y = 0; y < h; ++y) {
    Pixel* row = b.Row(y);
    for (std::int32_t x = 0; x < w; ++x) row[x] = static_cast<Pixel>(random.Random(0x1000000));
  }
  return b;
}

#pragma once

#include <cstdint>
#include <functional>

#include "raster/Bitmap.h"

// Smooth scaling of a whole bitmap onto a block of another: each axis is reduced by averaging
// the source pixels each destination pixel covers (weighted by how much of it they cover) and
// enlarged by linear interpolation between the nearest source pixels. The destination block
// must lie inside dest; the fourth byte of every written pixel is 0. A large block is shared
// among the processor's cores.
void ResampleInto(const Bitmap& src, Bitmap& dest, const Rect& block);

// A source picture handed over row by row, each row of size.width pixels of bytesPerPixel bytes
// (3 or 4): blue, green, red and, for 4, a byte that is not used. row(y) gives row y,
// 0 <= y < size.height; it is called from several threads at once and must not throw.
struct RowSource {
  Size size;
  int bytesPerPixel;
  std::function<const std::uint8_t*(std::int32_t y)> row;
};

// Scales the picture of source onto the block of dest as ResampleInto does.
void ResampleRowsInto(const RowSource& source, Bitmap& dest, const Rect& block);

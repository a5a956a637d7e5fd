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

// A source picture handed over row by row. row(y, scratch) gives the size.width pixels of row y
// (0 <= y < size.height), either its own or written into scratch, which holds size.width
// pixels. It is called from several threads at once, each with a scratch of its own, and must
// not throw.
struct RowSource {
  Size size;
  std::function<const Pixel*(std::int32_t y, Pixel* scratch)> row;
};

// Scales the picture of source onto the block of dest as ResampleInto does.
void ResampleRowsInto(const RowSource& source, Bitmap& dest, const Rect& block);

#pragma once

#include <cstddef>
#include <cstdint>

#include "players/picture/JpegFile.h"
#include "raster/Bitmap.h"

// For decoders that decode a picture whole: the whole number n by which it is reduced
// afterwards, the largest with 1/n not below the reduction allowed for its upright size.
int ShrinkFactor(Size upright, const ReductionFor& reduction);

// The size of a picture reduced by factor, a partial block at the right or bottom edge
// counting as a whole pixel.
Size ShrunkSize(Size size, int factor);

// Reduces rows of 8-bit red, green, blue (and, for 4 channels, straight alpha) pixels by
// factor, averaging each factor x factor block, into a bitmap with transparent parts over
// white. The reduced size is checked against the picture limit before the bitmap is allocated.
Bitmap ShrinkDecoded(const std::uint8_t* pixels, std::size_t stride, Size size, int channels,
                     int factor);

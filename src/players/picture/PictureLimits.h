#pragma once

#include <cstdint>
#include <string>

#include "platform/Errors.h"
#include "raster/Geometry.h"

// How many pixels a decoder may deliver for one picture, whatever its file declares: 64 MiB of
// 32-bit pixels. Decoders reduce a larger picture to what the screen needs first (see
// ReductionFor) and refuse it, before allocating anything, when even that exceeds the limit.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{64} * 1024 * 1024 / 4;
// The same limit in bytes, for a decoder's own working memory.
inline constexpr std::int64_t kMaxPictureBytes = kMaxPicturePixels * 4;
// The longest side a delivered picture may have: fitting keeps per-row and per-column tables.
inline constexpr std::int64_t kMaxPictureSide = 65535;

// Raises EOutOfMemory when a picture of the given size may not be delivered. A decoder that
// keeps extraBitsPerPixel of its own besides the delivered bitmap (a copy it decodes onto) gives
// them, so that both together stay within the limit.
inline void CheckPictureSize(std::int64_t width, std::int64_t height, int extraBitsPerPixel = 0) {
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      width > kMaxPicturePixels * 32 / (32 + extraBitsPerPixel) / height)
    throw EOutOfMemory("Picture is too large (" + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels)");
}

// Decoders that cannot reduce while decoding decode a picture whole and reduce it afterwards.
// For them the limit is this budget of decoded 32-bit pixels, enough for a 48-megapixel photo;
// the reduced picture they deliver must fit the limits above as well.
inline constexpr std::int64_t kMaxDecodedBytes = std::int64_t{256} * 1024 * 1024;

// Raises EOutOfMemory when a picture of the given size may not be decoded whole.
inline void CheckDecodedSize(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0 || width > kMaxDecodedBytes / 4 / height)
    throw EOutOfMemory("Picture is too large (" + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels)");
}

/*
 * Turns decoded rows of 8-bit red, green, blue pixels, with or without straight alpha, into a
 * Bitmap, putting each source pixel over white before anything else. ShrinkFactor turns the
 * allowed reduction into a whole-number factor, and ShrunkSize rounds the reduced size up.
 * ShrinkDecoded either copies row by row when the factor is 1, or fills each reduced row from the
 * average of a factor x factor block, reusing one vector of sums.
 */
#include "players/picture/ShrinkDecoded.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "players/picture/PictureLimits.h"

namespace {

// One source pixel as red, green and blue over white.
struct Rgb {
  std::uint32_t red, green, blue;
};

// Blends value*alpha + 255*(255-alpha) and divides by 255, rounding. For example, black at alpha
// 128 gives (0 + 32385 + 127) / 255 = 127.
Rgb OverWhite(const std::uint8_t* p, int channels) {
  if (channels == 3) return {p[0], p[1], p[2]};
  const std::uint32_t alpha = p[3];
  const std::uint32_t white = (255 - alpha) * 255;
  return {(p[0] * alpha + white + 127) / 255, (p[1] * alpha + white + 127) / 255,
          (p[2] * alpha + white + 127) / 255};
}

void CopyRow(const std::uint8_t* in, Pixel* out, std::int32_t width, int channels) {
  for (std::int32_t x = 0; x < width; ++x, in += channels) {
    const Rgb c = OverWhite(in, channels);
    // Blue goes in the low byte and red in bits 16-23, which leaves the fourth byte 0.
    out[x] = c.blue | c.green << 8 | c.red << 16;
  }
}

// Averages the rows [top, top + rows) of the source into one reduced row.
void AverageRows(const std::uint8_t* pixels, std::size_t stride, Size size, int channels,
                 int factor, std::int32_t top, std::vector<std::uint64_t>& sums, Pixel* out) {
  std::fill(sums.begin(), sums.end(), 0);
  // The bottom strip may be short: a height of 10 with factor 4 gives rows = 2 for top = 8.
  const std::int32_t rows = std::min(factor, size.height - top);
  for (std::int32_t y = top; y < top + rows; ++y) {
    const std::uint8_t* in = pixels + static_cast<std::size_t>(y) * stride;
    for (std::int32_t x = 0; x < size.width; ++x, in += channels) {
      const Rgb c = OverWhite(in, channels);
      std::uint64_t* sum = &sums[static_cast<std::size_t>(x / factor) * 3];
      sum[0] += c.red;
      sum[1] += c.green;
      sum[2] += c.blue;
    }
  }
  const std::size_t width = sums.size() / 3;
  for (std::size_t x = 0; x < width; ++x) {
    // A partial block at the right edge divides only by the pixels it holds: a width of 10 with
    // factor 4 gives 2 columns for x = 2.
    const auto columns = static_cast<std::uint64_t>(
        std::min<std::int64_t>(factor, size.width - static_cast<std::int64_t>(x) * factor));
    const std::uint64_t count = columns * static_cast<std::uint64_t>(rows);
    const std::uint64_t* sum = &sums[x * 3];
    const auto mean = [&](int c) { return static_cast<Pixel>((sum[c] + count / 2) / count); };
    out[x] = mean(2) | mean(1) << 8 | mean(0) << 16;
  }
}

}  // namespace

int ShrinkFactor(Size upright, const ReductionFor& reduction) {
  const double allowed = reduction ? reduction(upright) : 1.0;
  // NaN, zero, negative or 1-and-above mean no reduction; an allowed 0.3 gives floor(3.33) = 3.
  if (!(allowed > 0) || allowed >= 1) return 1;
  return std::max(1, static_cast<int>(std::floor(1 / allowed)));
}

Size ShrunkSize(Size size, int factor) {
  return {(size.width + factor - 1) / factor, (size.height + factor - 1) / factor};
}

Bitmap ShrinkDecoded(const std::uint8_t* pixels, std::size_t stride, Size size, int channels,
                     int factor) {
  const Size shrunk = ShrunkSize(size, factor);
  CheckPictureSize(shrunk.width, shrunk.height);
  Bitmap bitmap(shrunk.width, shrunk.height);
  if (factor == 1) {
    for (std::int32_t y = 0; y < size.height; ++y) {
      CopyRow(pixels + static_cast<std::size_t>(y) * stride, bitmap.Row(y), size.width, channels);
    }
    return bitmap;
  }
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(shrunk.width) * 3);
  for (std::int32_t y = 0; y < shrunk.height; ++y) {
    AverageRows(pixels, stride, size, channels, factor, y * factor, sums, bitmap.Row(y));
  }
  return bitmap;
}

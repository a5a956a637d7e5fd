#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "players/picture/PictureLimits.h"
#include "players/picture/QtImageReader.h"
#include "players/picture/Resample.h"

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;

std::uint32_t Le16(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}
std::uint32_t Le32(const std::uint8_t* p) {
  return Le16(p) | Le16(p + 2) << 16;
}

// An uncompressed BMP of 24 or 32 bits per pixel with the common 40-byte header and every row
// present, the kind photos are saved as: its rows are read straight from the file's bytes, in
// upright order, and reduced as they are read. The fourth byte of a 32-bit pixel is not used.
class PlainBmp {
 public:
  // The plain BMP data holds; nothing when it is another kind or misses rows.
  static std::optional<PlainBmp> Find(const std::uint8_t* data, std::size_t size) {
    if (size < kFileHeaderBytes + kInfoHeaderBytes || data[0] != 'B' || data[1] != 'M') return {};
    const std::uint32_t offset = Le32(data + 10);
    const std::uint8_t* info = data + kFileHeaderBytes;
    const auto width = static_cast<std::int32_t>(Le32(info + 4));
    const auto height = static_cast<std::int32_t>(Le32(info + 8));
    const std::uint32_t bits = Le16(info + 14);
    if (Le32(info) != kInfoHeaderBytes || Le16(info + 12) != 1 || (bits != 24 && bits != 32) ||
        Le32(info + 16) != 0) {
      return {};
    }
    const std::int64_t rows = std::llabs(std::int64_t{height});
    if (width <= 0 || rows == 0 || width > kMaxPictureSide || rows > kMaxPictureSide) return {};
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    if (offset < kFileHeaderBytes + kInfoHeaderBytes || offset > size ||
        (size - offset) / stride < static_cast<std::size_t>(rows)) {
      return {};
    }
    return PlainBmp(data + offset, stride, {width, static_cast<std::int32_t>(rows)}, bits / 8,
                    height < 0);
  }

  Size GetSize() const { return size_; }
  int BytesPerPixel() const { return static_cast<int>(step_); }

  // The stored bytes of upright row y.
  const std::uint8_t* Row(std::int32_t y) const {
    const std::int32_t stored = topDown_ ? y : size_.height - 1 - y;
    return first_ + static_cast<std::size_t>(stored) * stride_;
  }

  // Writes upright row y into out (GetSize().width pixels).
  void ReadRow(std::int32_t y, Pixel* out) const {
    const std::uint8_t* in = Row(y);
    for (std::int32_t x = 0; x < size_.width; ++x, in += step_) {
      out[x] = Pixel{in[0]} | Pixel{in[1]} << 8 | Pixel{in[2]} << 16;
    }
  }

 private:
  PlainBmp(const std::uint8_t* first, std::size_t stride, Size size, std::uint32_t step,
           bool topDown)
      : first_(first), stride_(stride), size_(size), step_(step), topDown_(topDown) {}

  const std::uint8_t* first_;  // the first row stored
  std::size_t stride_;
  Size size_;
  std::uint32_t step_;  // bytes per pixel
  bool topDown_;
};

// The size a picture is delivered at, reduced by scale, which may not go below it; an axis
// that lands on a whole number within rounding error is not widened by a pixel.
Size ReducedSize(Size size, double scale) {
  if (!(scale > 0) || scale >= 1) return size;
  constexpr double kRounding = 1e-6;
  const auto axis = [scale](std::int32_t length) {
    const double reduced = std::ceil(length * scale - kRounding);
    return static_cast<std::int32_t>(std::clamp(reduced, 1.0, static_cast<double>(length)));
  };
  return {axis(size.width), axis(size.height)};
}

DecodedPicture DecodePlainBmp(const PlainBmp& bmp, const ReductionFor& reduction) {
  const Size size = bmp.GetSize();
  const Size delivered = ReducedSize(size, reduction ? reduction(size) : 1.0);
  CheckPictureSize(delivered.width, delivered.height);
  DecodedPicture picture{Bitmap(delivered.width, delivered.height), {}, false};
  Bitmap& bitmap = picture.bitmap;
  if (delivered == size) {
    for (std::int32_t y = 0; y < size.height; ++y) bmp.ReadRow(y, bitmap.Row(y));
    return picture;
  }
  const RowSource rows{size, bmp.BytesPerPixel(),
                       [&bmp](std::int32_t y) { return bmp.Row(y); }};
  ResampleRowsInto(rows, bitmap, bitmap.Bounds());
  return picture;
}

}  // namespace

DecodedPicture DecodeBmp(const std::uint8_t* data, std::size_t size, const ReductionFor& reduction) {
  if (const std::optional<PlainBmp> bmp = PlainBmp::Find(data, size)) {
    return DecodePlainBmp(*bmp, reduction);
  }
  return ReadWithQt(RawBytes(data, size), "bmp", "Bitmap");
}

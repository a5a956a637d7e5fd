/*
 * Reads the EXIF orientation from the TIFF structure inside an APP1 segment and turns pictures
 * upright. PlaceRow moves one stored row into an upright bitmap of the swapped or unswapped size.
 * Orient builds that bitmap and places every stored row in turn. ExifOrientation falls back to 1
 * on anything it cannot read, so a damaged tag never turns a picture.
 */
#include "players/picture/Orientation.h"

#include <cstring>

namespace {

// A bounds-checked reader of the TIFF structure inside the EXIF segment.
class TiffReader {
 public:
  TiffReader(const std::uint8_t* data, std::size_t size, bool bigEndian)
      : data_(data), size_(size), bigEndian_(bigEndian) {}

  // Written as n <= size_ - at so that at + n cannot overflow. The at <= size_ test comes first,
  // so the subtraction never wraps.
  bool Has(std::size_t at, std::size_t n) const { return at <= size_ && n <= size_ - at; }
  // Neither reader checks bounds; every offset must be vetted with Has first.
  std::uint16_t U16(std::size_t at) const {
    return bigEndian_ ? static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1])
                      : static_cast<std::uint16_t>(data_[at + 1] << 8 | data_[at]);
  }
  std::uint32_t U32(std::size_t at) const {
    return bigEndian_ ? (std::uint32_t{U16(at)} << 16 | U16(at + 2))
                      : (std::uint32_t{U16(at + 2)} << 16 | U16(at));
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  bool bigEndian_;
};

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

}  // namespace

int ExifOrientation(const std::uint8_t* segment, std::size_t size) {
  // 6 bytes of EXIF marker plus the 8-byte TIFF header (byte order, magic, first IFD offset), so
  // U32(4) below stays in range.
  if (size < 6 + 8 || std::memcmp(segment, "Exif\0\0", 6) != 0) return 1;
  const std::uint8_t* tiff = segment + 6;
  const std::size_t tiffSize = size - 6;
  bool bigEndian;
  if (std::memcmp(tiff, "MM\0*", 4) == 0) {
    bigEndian = true;
  } else if (std::memcmp(tiff, "II*\0", 4) == 0) {
    bigEndian = false;
  } else {
    return 1;
  }
  const TiffReader r(tiff, tiffSize, bigEndian);
  // The first IFD's offset, counted from the start of the TIFF data.
  const std::size_t ifd = r.U32(4);
  if (!r.Has(ifd, 2)) return 1;
  const std::size_t count = r.U16(ifd);
  for (std::size_t i = 0; i < count; ++i) {
    // Entries are 12 bytes each after the 2-byte count. For example, an IFD at 8 has entry 2 at 8
    // + 2 + 24 = 34.
    const std::size_t entry = ifd + 2 + 12 * i;
    if (!r.Has(entry, 12)) return 1;
    if (r.U16(entry) != kOrientationTag) continue;
    // A tag with a type other than SHORT is taken as damaged, and the search stops with 1.
    if (r.U16(entry + 2) != kShortType) return 1;
    // A SHORT value sits in the first two bytes of the entry's 4-byte value field.
    const int value = r.U16(entry + 8);
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

void PlaceRow(Bitmap& upright, const Pixel* row, std::int32_t y, int orientation) {
  const bool swap = SwapsAxes(orientation);
  // w and h are the stored picture's sizes, the upright ones swapped back for orientations 5 to 8.
  const std::int32_t w = swap ? upright.Height() : upright.Width();
  const std::int32_t h = swap ? upright.Width() : upright.Height();
  // Each stored pixel (x, y) goes to (u, v) = (x0 + x * du, y0 + x * dv) of the upright picture.
  std::int32_t x0 = 0, y0 = y, du = 1, dv = 0;
  // Example for orientation 6 with a stored picture 4 wide and 3 high: for y = 0, x0 = 2 and dv =
  // 1, so the top stored row fills upright column 2 from top to bottom.
  switch (orientation) {
    case 2:
      x0 = w - 1;
      du = -1;
      break;
    case 3:
      x0 = w - 1;
      y0 = h - 1 - y;
      du = -1;
      break;
    case 4:
      y0 = h - 1 - y;
      break;
    case 5:
      x0 = y;
      y0 = 0;
      du = 0;
      dv = 1;
      break;
    case 6:
      x0 = h - 1 - y;
      y0 = 0;
      du = 0;
      dv = 1;
      break;
    case 7:
      x0 = h - 1 - y;
      y0 = w - 1;
      du = 0;
      dv = -1;
      break;
    case 8:
      x0 = y;
      y0 = w - 1;
      du = 0;
      dv = -1;
      break;
  }
  for (std::int32_t x = 0; x < w; ++x) upright.Row(y0 + x * dv)[x0 + x * du] = row[x];
}

Bitmap Orient(Bitmap bitmap, int orientation) {
  // Orientation 1 and out-of-range values return the same bitmap without copying pixels.
  if (orientation < 2 || orientation > 8) return bitmap;
  const bool swap = SwapsAxes(orientation);
  Bitmap out(swap ? bitmap.Height() : bitmap.Width(), swap ? bitmap.Width() : bitmap.Height());
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) PlaceRow(out, bitmap.Row(y), y, orientation);
  return out;
}

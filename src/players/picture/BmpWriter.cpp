/*
 * Writes a Bitmap as an uncompressed BMP with a 14-byte file header and a 40-byte info header, at
 * 24 or 32 bits per pixel. Header checks that the size fits the format's 32-bit fields and fills
 * the header in little-endian order. EncodeRow turns one row into bytes, and WriteBmp streams the
 * header and then each padded row. SaveBmp builds the header first, so a bitmap that is too large
 * fails before any file exists, and it removes the file when writing or closing fails.
 */
#include "players/picture/BmpWriter.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Errors.h"

namespace {

// This is also the offset of the pixel data, which follows the two headers directly.
constexpr std::uint32_t kHeaderSize = 14 + 40;

void Put16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::size_t PixelBytes(BmpDepth depth) {
  return static_cast<std::size_t>(depth) / 8;
}

std::size_t RowBytes(const Bitmap& bitmap, BmpDepth depth) {
  // Rows are padded to a multiple of 4 bytes: a width of 3 at 24 bits is 9 bytes, rounded up to
  // 12.
  return (static_cast<std::size_t>(bitmap.Width()) * PixelBytes(depth) + 3) & ~std::size_t{3};
}

std::array<std::uint8_t, kHeaderSize> Header(const Bitmap& bitmap, BmpDepth depth) {
  const std::size_t pixelBytes =
      RowBytes(bitmap, depth) * static_cast<std::size_t>(bitmap.Height());
  // The file-size field has 32 bits, so header plus pixels must fit in it.
  if (kHeaderSize + pixelBytes > UINT32_MAX) throw EWriteError("Bitmap too large for a BMP file");
  // Zero-initialised, so the compression field and the palette counts stay 0, which means no
  // compression and no palette.
  std::array<std::uint8_t, kHeaderSize> h{};
  h[0] = 'B';
  h[1] = 'M';
  Put32(&h[2], static_cast<std::uint32_t>(kHeaderSize + pixelBytes));
  Put32(&h[10], kHeaderSize);
  Put32(&h[14], 40);
  Put32(&h[18], static_cast<std::uint32_t>(bitmap.Width()));
  // A positive height marks rows stored bottom-up.
  Put32(&h[22], static_cast<std::uint32_t>(bitmap.Height()));
  Put16(&h[26], 1);
  Put16(&h[28], static_cast<std::uint16_t>(depth));
  Put32(&h[34], static_cast<std::uint32_t>(pixelBytes));
  Put32(&h[38], 3780);  // 96 pixels per inch
  Put32(&h[42], 3780);
  return h;
}

// Row k of the bottom-up file, padded.
void EncodeRow(const Bitmap& bitmap, std::int32_t k, BmpDepth depth, std::uint8_t* out) {
  const Pixel* in = bitmap.BlockRow(k);
  const std::size_t step = PixelBytes(depth);
  // Pixel bytes go out low byte first: 0x11223344 is written as 44 33 22, with 11 added only at 32
  // bits.
  for (std::int32_t x = 0; x < bitmap.Width(); ++x, out += step) {
    const Pixel p = in[x];
    for (std::size_t byte = 0; byte < step; ++byte)
      out[byte] = static_cast<std::uint8_t>(p >> (8 * byte));
  }
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool WriteBmp(const Bitmap& bitmap, std::FILE* out, BmpDepth depth) {
  const auto header = Header(bitmap, depth);
  if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) return false;
  // The buffer is zeroed once; EncodeRow writes only width times step bytes, so the padding stays
  // 0 for every row.
  std::vector<std::uint8_t> row(RowBytes(bitmap, depth), 0);
  for (std::int32_t k = 0; k < bitmap.Height(); ++k) {
    EncodeRow(bitmap, k, depth, row.data());
    // A short write returns false, and the stream stays open for the caller.
    if (std::fwrite(row.data(), 1, row.size(), out) != row.size()) return false;
  }
  return true;
}

void SaveBmp(const Bitmap& bitmap, const std::string& path, BmpDepth depth) {
  Header(bitmap, depth);  // a bitmap too large fails before the file is made
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
  if (!out) {
    throw EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(errno));
  }
  const bool written = WriteBmp(bitmap, out.get(), depth);
  // release() hands the stream to fclose alone, so it is not closed twice. A failed close counts
  // as a failed write, since buffered data is flushed there.
  const bool closed = std::fclose(out.release()) == 0;
  if (!written || !closed) {
    // errno is kept before remove, which may change it.
    const int error = errno;
    std::remove(path.c_str());
    throw EWriteError("Cannot write file \"" + path + "\". " + std::strerror(error));
  }
}

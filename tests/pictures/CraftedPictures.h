#pragma once
// Crafted picture files for the tests and the memory benchmark: tiny files that declare huge
// sizes, thousands of scans or icon images.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "JpegTestFiles.h"

namespace crafted {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutBig32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}
inline void Append(Bytes& b, const Bytes& more) {
  b.insert(b.end(), more.begin(), more.end());
}

// ---- JPEG ----

inline Bytes SmallJpeg(bool progressive = false) {
  return EncodeJpeg(
      16, 16, [](int x, int) { return x < 8 ? 0xFF0000u : 0x0000FFu; }, 3, {}, 90, progressive);
}

// Offsets of the JPEG's marker segments (at their 0xFF) up to its first scan's header.
inline std::vector<std::size_t> JpegSegments(const Bytes& jpeg) {
  std::vector<std::size_t> at;
  for (std::size_t p = 2; p + 4 <= jpeg.size();) {
    at.push_back(p);
    if (jpeg[p + 1] == 0xDA) break;
    p += 2 + (std::size_t{jpeg[p + 2]} << 8 | jpeg[p + 3]);
  }
  return at;
}

// The JPEG with the size in its frame header replaced.
inline Bytes WithJpegSize(Bytes jpeg, std::uint32_t width, std::uint32_t height) {
  for (std::size_t p : JpegSegments(jpeg)) {
    if (jpeg[p + 1] == 0xC0 || jpeg[p + 1] == 0xC2) {
      jpeg[p + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[p + 6] = static_cast<std::uint8_t>(height);
      jpeg[p + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[p + 8] = static_cast<std::uint8_t>(width);
    }
  }
  return jpeg;
}

// The JPEG with its first scan (header and coded data) repeated: a progression the library
// warns about and goes on decoding, one pass over the picture per scan.
inline Bytes WithRepeatedFirstScan(const Bytes& jpeg, int times) {
  const std::size_t sos = JpegSegments(jpeg).back();
  std::size_t end = sos + 2;
  while (end + 1 < jpeg.size() && !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 &&
                                    (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7)))
    ++end;
  Bytes out(jpeg.begin(), jpeg.begin() + static_cast<long>(end));
  const Bytes scan(jpeg.begin() + static_cast<long>(sos), jpeg.begin() + static_cast<long>(end));
  for (int i = 1; i < times; ++i) Append(out, scan);
  out.insert(out.end(), jpeg.begin() + static_cast<long>(end), jpeg.end());
  return out;
}

// ---- BMP ----

inline Bytes BmpFile(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression,
                     const Bytes& pixels) {
  const std::uint32_t palette = bits <= 8 ? 2 : 0;
  const std::uint32_t offset = 14 + 40 + 4 * palette;
  Bytes b = {'B', 'M'};
  Put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  Put32(b, static_cast<std::uint32_t>(height));
  Put16(b, 1);
  Put16(b, static_cast<std::uint32_t>(bits));
  Put32(b, compression);
  Put32(b, static_cast<std::uint32_t>(pixels.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, palette);
  Put32(b, 0);
  for (std::uint32_t i = 0; i < palette; ++i) Put32(b, i ? 0xFFFFFF : 0xFF0000);
  Append(b, pixels);
  return b;
}

// ---- GIF ----

// A GIF whose logical screen has the given size, holding one red pixel.
inline Bytes GifFile(std::uint32_t width, std::uint32_t height) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(b, width);
  Put16(b, height);
  Append(b, {0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF});  // two colours: red, blue
  Append(b, {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0});     // a 1 x 1 image
  Append(b, {2, 2, 0x44, 0x01, 0, 0x3B});           // codes clear, 0, end; trailer
  return b;
}

// ---- Icons ----

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

inline void PutPngChunk(Bytes& b, const Bytes& typeAndData) {
  PutBig32(b, static_cast<std::uint32_t>(typeAndData.size() - 4));
  Append(b, typeAndData);
  PutBig32(b, Crc32(typeAndData.data(), typeAndData.size()));
}

// A PNG file of the given size without pixel data.
inline Bytes PngFile(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header = {'I', 'H', 'D', 'R'};
  PutBig32(header, width);
  PutBig32(header, height);
  Append(header, {8, 6, 0, 0, 0});
  PutPngChunk(b, header);
  PutPngChunk(b, {'I', 'D', 'A', 'T'});
  PutPngChunk(b, {'I', 'E', 'N', 'D'});
  return b;
}

// A 32-bit device-independent bitmap as icons hold it, its height counting the mask.
inline Bytes IconBitmap(std::int32_t width, std::int32_t height) {
  Bytes b;
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  Put32(b, static_cast<std::uint32_t>(2 * height));
  Put16(b, 1);
  Put16(b, 32);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  return b;
}

// An icon of count directory entries, all pointing at the one image (or at offset, if given).
inline Bytes IconFile(const Bytes& image, unsigned count = 1, std::uint32_t offset = 0) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, count);
  if (offset == 0) offset = 6 + 16 * count;
  for (unsigned i = 0; i < count; ++i) {
    Append(b, {0, 0, 0, 0});
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, static_cast<std::uint32_t>(image.size()));
    Put32(b, offset);
  }
  Append(b, image);
  return b;
}

// A lossless WebP file of width x height (each at most 16384, the format's limit) whose data
// stops after its header.
inline Bytes WebpFile(std::uint32_t width, std::uint32_t height) {
  const std::uint32_t bits = (width - 1) | (height - 1) << 14 | 1u << 28;  // with alpha
  Bytes b = {'R', 'I', 'F', 'F'};
  Put32(b, 4 + 8 + 5);
  Append(b, {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
  Put32(b, 5);
  b.push_back(0x2F);
  Put32(b, bits);
  return b;
}

// A grey TIFF file of width x height whose one strip holds a single byte.
inline Bytes TiffFile(std::uint32_t width, std::uint32_t height) {
  Bytes b = {'I', 'I', 42, 0};
  Put32(b, 8);
  const std::uint32_t entries[][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},
                                      {259, 3, 1},     {262, 3, 1},      {273, 4, 0},
                                      {277, 3, 1},     {278, 4, height}, {279, 4, 1}};
  const std::uint32_t count = sizeof entries / sizeof entries[0];
  const std::uint32_t strip = 8 + 2 + count * 12 + 4;
  Put16(b, count);
  for (const auto& [tag, type, value] : entries) {
    Put16(b, tag);
    Put16(b, type);
    Put32(b, 1);
    Put32(b, tag == 273 ? strip : value);
  }
  Put32(b, 0);
  b.push_back(0);
  return b;
}

// The start of a JPEG XL codestream that declares width x height (each below 2^18), with
// default metadata and no picture data.
inline Bytes JxlFile(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0xFF, 0x0A};
  std::uint64_t bits = 0;
  int used = 0;
  const auto put = [&](std::uint64_t value, int count) {
    bits |= value << used;
    used += count;
  };
  put(0, 1);  // not small
  put(2, 2);  // height - 1 in 18 bits
  put(height - 1, 18);
  put(0, 3);  // width given
  put(2, 2);
  put(width - 1, 18);
  put(1, 1);  // default metadata
  for (int i = 0; i < used; i += 8) b.push_back(static_cast<std::uint8_t>(bits >> i));
  return b;
}

// A HEIF file with the size its first ispe box declares changed to width x height.
inline Bytes WithIspe(Bytes heif, std::uint32_t width, std::uint32_t height) {
  const Bytes name = {'i', 's', 'p', 'e'};
  const auto at = std::search(heif.begin(), heif.end(), name.begin(), name.end());
  if (at == heif.end()) return {};
  Bytes size;
  PutBig32(size, width);
  PutBig32(size, height);
  std::copy(size.begin(), size.end(), at + 8);  // after the version and flags
  return heif;
}

}  // namespace crafted

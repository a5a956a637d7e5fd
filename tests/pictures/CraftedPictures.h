#pragma once
// Crafted picture files for the tests and the memory benchmark: tiny files that declare huge
// sizes, thousands of scans or icon images.

#include <algorithm>
#include <array>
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

// A small PNG file whose text chunk after the picture data declares length bytes, where the
// file ends.
inline Bytes PngWithLongText(std::uint32_t length) {
  Bytes b = PngFile(1, 1);
  b.resize(b.size() - 12);  // the end chunk
  PutBig32(b, length);
  Append(b, {'t', 'E', 'X', 't', 'a', 0, 'b'});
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

// A HEIF file whose first item (in the item location box) has the length of its first extent
// set to 0; the box's offset and length fields must be 4 bytes long, as the encoders write them.
inline Bytes WithEmptyFirstItem(Bytes heif) {
  const Bytes name = {'i', 'l', 'o', 'c'};
  const auto at = std::search(heif.begin(), heif.end(), name.begin(), name.end());
  if (at == heif.end() || at[8] != 0x44) return {};
  const int version = at[4];
  const std::size_t baseSize = at[9] >> 4;
  const std::size_t indexSize = version == 0 ? 0 : at[9] & 15;
  // version and flags, sizes, item count, item id, method (versions 1 and 2), data reference,
  // base offset, extent count, extent index, extent offset
  const std::size_t idSize = version < 2 ? 2 : 4;
  const std::size_t length = 4 + 4 + 2 + idSize + idSize + (version == 0 ? 0 : 2) + 2 +
                             baseSize + 2 + indexSize + 4;
  std::fill(at + static_cast<std::ptrdiff_t>(length), at + static_cast<std::ptrdiff_t>(length + 4), 0);
  return heif;
}

inline void PutBig16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}

// A box of the given type around payload; a full box puts its version and flags first.
inline Bytes HeifBox(const char* type, const Bytes& payload) {
  Bytes box;
  PutBig32(box, static_cast<std::uint32_t>(8 + payload.size()));
  box.insert(box.end(), type, type + 4);
  Append(box, payload);
  return box;
}
inline Bytes HeifFullBox(const char* type, std::uint32_t versionAndFlags, const Bytes& payload) {
  Bytes full;
  PutBig32(full, versionAndFlags);
  Append(full, payload);
  return HeifBox(type, full);
}

// The box of the given type that heif (a one-picture file from heif-enc) holds, whole.
inline Bytes HeifBoxOf(const Bytes& heif, const char* type) {
  const auto at = std::search(heif.begin(), heif.end(), type, type + 4);
  if (at < heif.begin() + 4) return {};
  const auto start = at - 4;
  const std::size_t size = std::size_t{start[0]} << 24 | std::size_t{start[1]} << 16 |
                           std::size_t{start[2]} << 8 | start[3];
  if (size < 8 || size > static_cast<std::size_t>(heif.end() - start)) return {};
  return Bytes(start, start + static_cast<std::ptrdiff_t>(size));
}

// A grid picture of rows x columns tiles, each the one picture of heif (a file from heif-enc,
// its picture tileSide pixels square), whose grid descriptor declares gridWidth x gridHeight
// and whose ispe box declares ispeWidth x ispeHeight.
inline Bytes HeifGrid(const Bytes& heif, std::uint32_t tileSide, std::uint32_t rows,
                      std::uint32_t columns, std::uint32_t gridWidth, std::uint32_t gridHeight,
                      std::uint32_t ispeWidth, std::uint32_t ispeHeight) {
  const Bytes hvcC = HeifBoxOf(heif, "hvcC");
  const Bytes mdat = HeifBoxOf(heif, "mdat");
  if (hvcC.empty() || mdat.empty()) return {};
  const Bytes coded(mdat.begin() + 8, mdat.end());
  Bytes ftyp = {'h', 'e', 'i', 'c', 0, 0, 0, 0, 'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'};
  Bytes hdlr(4, 0);
  Append(hdlr, {'p', 'i', 'c', 't'});
  hdlr.resize(hdlr.size() + 13, 0);
  // Item 1 is the grid, item 2 the tile; the tile is hidden (flags 1).
  const auto infe = [](std::uint32_t id, const char* type, std::uint32_t flags) {
    Bytes entry;
    PutBig16(entry, id);
    PutBig16(entry, 0);
    entry.insert(entry.end(), type, type + 4);
    entry.push_back(0);
    return HeifFullBox("infe", 0x02000000u | flags, entry);
  };
  Bytes items;
  PutBig16(items, 2);
  Append(items, infe(1, "grid", 0));
  Append(items, infe(2, "hvc1", 1));
  Bytes dimg;
  PutBig16(dimg, 1);
  PutBig16(dimg, rows * columns);
  for (std::uint32_t i = 0; i < rows * columns; ++i) PutBig16(dimg, 2);
  const auto ispe = [](std::uint32_t width, std::uint32_t height) {
    Bytes size;
    PutBig32(size, width);
    PutBig32(size, height);
    return HeifFullBox("ispe", 0, size);
  };
  Bytes properties = hvcC;
  Append(properties, ispe(tileSide, tileSide));
  Append(properties, ispe(ispeWidth, ispeHeight));
  // Grid: its ispe (3); tile: hvcC, essential (0x81), and its ispe (2).
  Bytes associations;
  PutBig32(associations, 2);
  Append(associations, {0, 1, 1, 3, 0, 2, 2, 0x81, 2});
  Bytes iprp = HeifBox("ipco", properties);
  Append(iprp, HeifFullBox("ipma", 0, associations));
  // The descriptor with 32-bit sizes (flags 1).
  Bytes grid = {0, 1, static_cast<std::uint8_t>(rows - 1), static_cast<std::uint8_t>(columns - 1)};
  PutBig32(grid, gridWidth);
  PutBig32(grid, gridHeight);
  // Version 1 locations with 4-byte offsets and lengths: the grid in idat (method 1), the tile
  // in mdat at an offset known once the header is laid out.
  const auto meta = [&](std::uint32_t tileAt) {
    Bytes locations = {0x44, 0x00};
    PutBig16(locations, 2);
    for (const auto& [id, method, offset, length] :
         {std::array<std::uint32_t, 4>{1, 1, 0, static_cast<std::uint32_t>(grid.size())},
          std::array<std::uint32_t, 4>{2, 0, tileAt, static_cast<std::uint32_t>(coded.size())}}) {
      PutBig16(locations, id);
      PutBig16(locations, method);
      PutBig16(locations, 0);
      PutBig16(locations, 1);
      PutBig32(locations, offset);
      PutBig32(locations, length);
    }
    Bytes pitm;
    PutBig16(pitm, 1);
    Bytes boxes = HeifFullBox("hdlr", 0, hdlr);
    Append(boxes, HeifFullBox("pitm", 0, pitm));
    Append(boxes, HeifFullBox("iloc", 0x01000000u, locations));
    Append(boxes, HeifFullBox("iinf", 0, items));
    Append(boxes, HeifFullBox("iref", 0, HeifBox("dimg", dimg)));
    Append(boxes, HeifBox("iprp", iprp));
    Append(boxes, HeifBox("idat", grid));
    return HeifFullBox("meta", 0, boxes);
  };
  Bytes file = HeifBox("ftyp", ftyp);
  Append(file, meta(static_cast<std::uint32_t>(file.size() + meta(0).size() + 8)));
  Append(file, mdat);
  return file;
}

}  // namespace crafted

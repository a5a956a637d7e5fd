#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "raster/Bitmap.h"

// Given the upright size of a picture, the smallest scale (0, 1] at which it may be delivered.
using ReductionFor = std::function<double(Size upright)>;

// What a decoder hands back: the upright picture, reduced as the reduction allowed, and the
// colour profile embedded in its file (empty when there is none). Transparent parts are over
// white. When inks is set, each pixel holds the four inks of a printed picture instead of a
// colour, bytes cyan, magenta, yellow and black in memory order, inverted as Adobe stores them.
struct DecodedPicture {
  Bitmap bitmap;
  std::vector<std::uint8_t> iccProfile;
  bool inks = false;
};

// A decoder reads a whole file held in memory. It checks the size its file declares against
// the picture limits (PictureLimits.h) before it allocates any pixel, and raises
// EInvalidGraphic (or a subclass) for a damaged file.
using PictureDecoder = DecodedPicture (*)(const std::uint8_t* data, std::size_t size,
                                          const ReductionFor& reduction);

// The decoders, one file each (JPEG's in JpegFile.h).
DecodedPicture DecodeBmp(const std::uint8_t* data, std::size_t size, const ReductionFor& reduction);
DecodedPicture DecodeIcon(const std::uint8_t* data, std::size_t size, const ReductionFor& reduction);
DecodedPicture DecodeGif(const std::uint8_t* data, std::size_t size, const ReductionFor& reduction);
DecodedPicture DecodePng(const std::uint8_t* data, std::size_t size, const ReductionFor& reduction);
// Refuses a PNG file with a chunk that runs past its end (EInvalidGraphic: "kind image is not
// valid (…)") before a reader allocates what the chunk declares; true when a colour profile comes
// before the picture data.
bool CheckPngChunks(const std::uint8_t* data, std::size_t size, const std::string& kind);
DecodedPicture DecodeWebp(const std::uint8_t* data, std::size_t size, const ReductionFor& reduction);
DecodedPicture DecodeTiff(const std::uint8_t* data, std::size_t size, const ReductionFor& reduction);
DecodedPicture DecodeHeif(const std::uint8_t* data, std::size_t size, const ReductionFor& reduction);
DecodedPicture DecodeJxl(const std::uint8_t* data, std::size_t size, const ReductionFor& reduction);
DecodedPicture DecodeWindowsMetafile(const std::uint8_t* data, std::size_t size,
                                     const ReductionFor& reduction);
DecodedPicture DecodeEnhancedMetafile(const std::uint8_t* data, std::size_t size,
                                      const ReductionFor& reduction);

#pragma once

#include <cstddef>
#include <cstdint>

#include "players/picture/PictureDecoder.h"

// Decodes a JPEG file held in memory into an upright bitmap: the EXIF orientation is applied,
// and the picture is reduced while decoding (by n/8, n = 1..8) as far as reduction allows.
// Grey, colour and CMYK pictures are read; a damaged or truncated one raises EJPEG.
// The picture is delivered in sRGB (see ToSrgb).
Bitmap DecodeJpeg(const std::uint8_t* data, std::size_t size, const ReductionFor& reduction);

// The same picture as decoded, with the colour profile of its APP2 segments; a CMYK or YCCK
// picture is delivered as inks.
DecodedPicture DecodeJpegPicture(const std::uint8_t* data, std::size_t size,
                                 const ReductionFor& reduction);

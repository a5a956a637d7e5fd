#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "players/picture/PictureDecoder.h"
#include "raster/Bitmap.h"

// Loads a picture file as a bitmap of the picture's own size in sRGB, choosing the format by
// the file's extension without regard to case: bmp, ico (its largest image), wmf, emf, jpg,
// jpeg, gif (its first frame), png, webp, tif, tiff, heic, heif, avif and jxl (their first
// frame or primary picture). Transparent parts come out white. A picture may be delivered
// reduced, as reduction allows; one with an embedded colour profile is converted to sRGB.
//
// Only a regular file is read: a missing file, a folder, a named pipe or a device raises
// EFOpenError at once. An unknown extension, an empty or damaged file raises EInvalidGraphic
// (EJPEG for JPEG files); a picture or file larger than the picture limits (PictureLimits.h)
// EOutOfMemory, before its pixels are allocated.
Bitmap LoadPicture(const std::string& path, const ReductionFor& reduction = {});

// Decodes a picture file's bytes as LoadPicture does, the format given by the lower-case
// extension ext.
Bitmap DecodePicture(const std::string& ext, const std::uint8_t* data, std::size_t size,
                     const ReductionFor& reduction = {});

// The lower-case extension of path without its dot; empty when it has none.
std::string PictureExtension(const std::string& path);

#pragma once

#include <cstdio>
#include <string>

#include "raster/Bitmap.h"

// Bits per pixel of a BMP file: 24 drops the fourth byte of each pixel, 32 keeps it as it is.
enum class BmpDepth { k24 = 24, k32 = 32 };

// Saves a bitmap as a BMP file (rows bottom-up, no compression). Raises EFCreateError when the
// file cannot be created and EWriteError when it cannot be written whole; no partial file is
// left behind then.
void SaveBmp(const Bitmap& bitmap, const std::string& path, BmpDepth depth = BmpDepth::k24);

// Writes bitmap to out as SaveBmp does; false when not everything could be written. Raises
// EWriteError for a bitmap too large for the format, before anything is written.
bool WriteBmp(const Bitmap& bitmap, std::FILE* out, BmpDepth depth = BmpDepth::k24);

#pragma once

#include <cstddef>
#include <cstdint>

#include "players/picture/JpegFile.h"
#include "raster/Bitmap.h"

// Draws a metafile on white at its own size in pixels at 96 pixels per inch, reduced by the
// scale that reduction gives for that size (none when it is empty): the records that pictures
// use (pens, brushes, fonts, lines, rectangles, ellipses, polygons, Bézier curves, paths, text
// and embedded bitmaps, with the window and viewport mapping) are played; others are skipped.
// A file that is not a metafile, or whose records run past its end, raises EInvalidGraphic; one
// whose reduced size is still too large raises EOutOfMemory before anything is allocated.

// A Windows metafile, with or without its placeable header.
Bitmap RenderWindowsMetafile(const std::uint8_t* data, std::size_t size,
                             const ReductionFor& reduction = {});
// An enhanced metafile.
Bitmap RenderEnhancedMetafile(const std::uint8_t* data, std::size_t size,
                              const ReductionFor& reduction = {});

#pragma once

#include <QByteArray>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <string>

#include "players/picture/PictureDecoder.h"

// Bytes for Qt's readers, without a copy.
QByteArray RawBytes(const std::uint8_t* data, std::size_t size);

// Reads the first image of data in the given format (a Qt reader's name) with Qt's image
// readers, within the picture limit: the size of the picture (canvas, when the reader announces
// a smaller frame) is checked before any pixel is allocated, and Qt's own allocation is held to
// the limit too. A reader that can decode reduced does so as far as reduction allows. The
// picture's colour space, when its reader reports one other than sRGB, comes back as its
// profile. A damaged picture raises EInvalidGraphic naming kind ("kind image is not valid").
DecodedPicture ReadWithQt(const QByteArray& data, const char* format, const std::string& kind,
                          const ReductionFor& reduction = {}, QSize canvas = {});

#include "players/picture/QtImageReader.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "platform/Errors.h"
#include "players/picture/PictureLimits.h"

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;

// Holds Qt's image allocation limit at the picture limit while the object lives. The limit is
// process-wide; pictures are loaded on the user-interface thread only.
class ReaderAllocationLimit {
 public:
  ReaderAllocationLimit() : previous_(QImageReader::allocationLimit()) {
    QImageReader::setAllocationLimit(static_cast<int>(kMaxPictureBytes / kMiB));
  }
  ~ReaderAllocationLimit() { QImageReader::setAllocationLimit(previous_); }
  ReaderAllocationLimit(const ReaderAllocationLimit&) = delete;
  ReaderAllocationLimit& operator=(const ReaderAllocationLimit&) = delete;

 private:
  int previous_;
};

// Copies an image into a bitmap of its size, putting its transparent parts over white, the
// colour of a new bitmap it is drawn on. Converts a strip of rows at a time, so that no second
// copy of a large picture is made.
void CopyImage(const QImage& image, Bitmap& bitmap) {
  constexpr int kStripRows = 64;
  const bool alpha = image.hasAlphaChannel();
  const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  for (int top = 0; top < image.height(); top += kStripRows) {
    const int rows = std::min(kStripRows, image.height() - top);
    const QImage strip = image.copy(0, top, image.width(), rows).convertToFormat(format);
    for (int y = 0; y < rows; ++y) {
      const auto* in = reinterpret_cast<const Pixel*>(strip.constScanLine(y));
      Pixel* out = bitmap.Row(top + y);
      for (int x = 0; x < strip.width(); ++x) {
        const Pixel p = in[x];
        const std::uint32_t under = alpha ? 255 - (p >> 24) : 0;
        out[x] = (p & 0x00FFFFFF) + under * 0x010101;
      }
    }
  }
}

// Bits per pixel of the image Qt decodes onto before it is copied into the bitmap; 32 when the
// reader does not announce its format.
int QtImageBits(QImage::Format format) {
  return format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
}

// The profile of a colour space other than sRGB.
std::vector<std::uint8_t> ProfileOf(const QColorSpace& space) {
  if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb)) return {};
  const QByteArray icc = space.iccProfile();
  return {icc.begin(), icc.end()};
}

// Reads a 32-bit RGB image straight into a bitmap, which Qt's readers reuse when it has the
// image's size and format; copies it when the reader makes an image of its own after all.
DecodedPicture ReadIntoBitmap(QImageReader& reader, QSize size) {
  DecodedPicture picture{Bitmap(size.width(), size.height()), {}, false};
  Bitmap& bitmap = picture.bitmap;
  QImage view(bitmap.Bits(), size.width(), size.height(), static_cast<qsizetype>(bitmap.Stride()),
              QImage::Format_RGB32);
  if (!reader.read(&view) || view.size() != size) return {};
  picture.iccProfile = ProfileOf(view.colorSpace());
  if (view.constBits() != bitmap.Bits()) {
    CopyImage(view, bitmap);
    return picture;
  }
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    Pixel* row = bitmap.Row(y);
    for (std::int32_t x = 0; x < bitmap.Width(); ++x) row[x] &= 0x00FFFFFF;
  }
  return picture;
}

// Asks a reader that can decode reduced for the size reduction allows; returns the size the
// reader will deliver. Such a reader still reads every pixel, so the picture must fit the
// budget of pixels decoded whole.
QSize ChooseScaledSize(QImageReader& reader, QSize size, const ReductionFor& reduction) {
  if (!reduction || size.isEmpty() || !reader.supportsOption(QImageIOHandler::ScaledSize)) {
    return size;
  }
  const double scale = reduction(Size{size.width(), size.height()});
  if (!(scale > 0) || scale >= 1) return size;
  CheckDecodedSize(size.width(), size.height());
  const QSize scaled(std::max(1, static_cast<int>(std::ceil(size.width() * scale))),
                     std::max(1, static_cast<int>(std::ceil(size.height() * scale))));
  reader.setScaledSize(scaled);
  return scaled;
}

}  // namespace

QByteArray RawBytes(const std::uint8_t* data, std::size_t size) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

DecodedPicture ReadWithQt(const QByteArray& data, const char* format, const std::string& kind,
                          const ReductionFor& reduction, QSize canvas) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoTransform(false);
  const QSize declared = canvas.isValid() ? canvas : reader.size();
  const QSize size = ChooseScaledSize(reader, declared, reduction);
  const bool direct = reader.imageFormat() == QImage::Format_RGB32 && !size.isEmpty();
  if (!size.isEmpty()) {
    CheckPictureSize(size.width(), size.height(), direct ? 0 : QtImageBits(reader.imageFormat()));
  }
  const ReaderAllocationLimit limit;
  if (direct) {
    DecodedPicture picture = ReadIntoBitmap(reader, size);
    if (picture.bitmap.IsEmpty()) throw EInvalidGraphic(kind + " image is not valid");
    return picture;
  }
  const QImage image = reader.read();
  if (image.isNull() || image.width() == 0 || image.height() == 0) {
    throw EInvalidGraphic(kind + " image is not valid");
  }
  CheckPictureSize(image.width(), image.height(), image.depth());
  DecodedPicture picture{Bitmap(image.width(), image.height()), ProfileOf(image.colorSpace()),
                         false};
  CopyImage(image, picture.bitmap);
  return picture;
}

/*
 * Converts between picture files and Bitmap through Qt's QImage. LoadPicture decodes any format Qt
 * reads into a 32-bit Bitmap. SavePicture writes a Bitmap as BMP or PNG, chosen by the file suffix
 * regardless of case.
 */
#include "PictureFiles.h"

#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstring>

#include "platform/Errors.h"
#include "players/picture/BmpWriter.h"

namespace {

}  // namespace

Bitmap LoadPicture(const std::string& path) {
  const QString name = QString::fromStdString(path);
  // Checking for a regular file first separates a missing path (open error) from a file whose
  // content cannot be decoded.
  if (!QFileInfo(name).isFile()) throw EFOpenError("Cannot open file \"" + path + "\"");
  QImage image(name);
  if (image.isNull()) throw EInvalidGraphic("\"" + path + "\" is not a picture that can be read");
  image = image.convertToFormat(QImage::Format_RGB32);
  Bitmap bitmap(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    // After conversion to RGB32 every source row holds 4-byte pixels, so one Stride-sized copy
    // moves a row.
    std::memcpy(bitmap.Row(y), image.constScanLine(y), bitmap.Stride());
  }
  return bitmap;
}

void SavePicture(const Bitmap& bitmap, const std::string& path) {
  const QString name = QString::fromStdString(path);
  const QString suffix = QFileInfo(name).suffix().toLower();
  if (suffix == "bmp") {
    SaveBmp(bitmap, path, BmpDepth::k32);
    return;
  }
  if (suffix != "png") {
    throw EConvertError("\"" + path + "\": the output must end in .bmp or .png");
  }
  // 32-bit RGBA, opaque: the bitmap's fourth byte is not an alpha channel.
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    auto* line = reinterpret_cast<Pixel*>(image.scanLine(y));
    const Pixel* row = bitmap.Row(y);
    // Setting the top byte to 0xFF makes every PNG pixel fully opaque, whatever the bitmap holds
    // there.
    for (std::int32_t x = 0; x < bitmap.Width(); ++x) line[x] = row[x] | 0xFF000000u;
  }
  if (!image.save(name, "PNG")) throw EFCreateError("Cannot create file \"" + path + "\"");
}

#include "players/picture/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/Errors.h"
#include "players/picture/PictureLimits.h"
#include "players/picture/metafile/Metafile.h"

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;
// The largest picture file read: more than a picture within the pixel limit needs in any of
// the formats, uncompressed.
constexpr std::int64_t kMaxFileBytes = 256 * kMiB;
// Real icons hold a handful of sizes; the directory may claim up to 65535.
constexpr unsigned kMaxIconImages = 256;

[[noreturn]] void CannotOpen(const std::string& path, const std::string& reason) {
  throw EFOpenError("Cannot open file \"" + path + "\". " + reason);
}

void RequireRegularFile(const std::string& path, const struct stat& info) {
  if (!S_ISREG(info.st_mode)) CannotOpen(path, "It is not a regular file.");
}

// An open file descriptor, closed when the object goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// The bytes of a regular file, read whole. Anything else (a folder, a named pipe, a device) is
// refused before it is opened, and again after: the descriptor is opened without blocking and
// checked before a byte is read, so a pipe or a device swapped in meanwhile cannot stall it.
class FileBytes {
 public:
  explicit FileBytes(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) CannotOpen(path, std::strerror(errno));
    RequireRegularFile(path, info);
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) CannotOpen(path, std::strerror(errno));
    if (::fstat(file.Get(), &info) != 0) CannotOpen(path, std::strerror(errno));
    RequireRegularFile(path, info);
    if (info.st_size > kMaxFileBytes) {
      throw EOutOfMemory("Picture file \"" + path + "\" is too large (" +
                         std::to_string(info.st_size) + " bytes)");
    }
    ReadAll(path, file.Get(), static_cast<std::size_t>(info.st_size));
  }
  const std::uint8_t* Data() const { return bytes_.data(); }
  std::size_t Size() const { return bytes_.size(); }

 private:
  // Reads up to size bytes; a file that shrank meanwhile gives what it still holds.
  void ReadAll(const std::string& path, int fd, std::size_t size) {
    bytes_.resize(size);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t got = ::read(fd, bytes_.data() + done, size - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        throw EReadError("Cannot read file \"" + path + "\". " + std::strerror(errno));
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes_.resize(done);
  }

  std::vector<std::uint8_t> bytes_;
};

// Bytes for Qt's readers, without a copy.
QByteArray RawBytes(const std::uint8_t* data, std::size_t size) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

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

// Reads a 32-bit RGB image straight into a bitmap, which Qt's readers reuse when it has the
// image's size and format; copies it when the reader makes an image of its own after all.
Bitmap ReadIntoBitmap(QImageReader& reader, QSize size) {
  Bitmap bitmap(size.width(), size.height());
  QImage view(bitmap.Bits(), size.width(), size.height(), static_cast<qsizetype>(bitmap.Stride()),
              QImage::Format_RGB32);
  if (!reader.read(&view) || view.size() != size) return {};
  if (view.constBits() != bitmap.Bits()) {
    CopyImage(view, bitmap);
    return bitmap;
  }
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    Pixel* row = bitmap.Row(y);
    for (std::int32_t x = 0; x < bitmap.Width(); ++x) row[x] &= 0x00FFFFFF;
  }
  return bitmap;
}

// Reads the first image of data in the given format, within the picture limit: the size of
// the picture (canvas, when the reader announces a smaller frame) is checked before any pixel
// is allocated, and Qt's own allocation is held to the limit too. A 32-bit RGB picture is
// decoded into the bitmap itself; any other onto an image of Qt's, then copied, and the two
// together must fit in the limit.
Bitmap ReadWithQt(const QByteArray& data, const char* format, const std::string& kind,
                  QSize canvas = {}) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoTransform(false);
  const QSize size = canvas.isValid() ? canvas : reader.size();
  const bool direct = reader.imageFormat() == QImage::Format_RGB32 && !size.isEmpty();
  if (!size.isEmpty()) {
    CheckPictureSize(size.width(), size.height(), direct ? 0 : QtImageBits(reader.imageFormat()));
  }
  const ReaderAllocationLimit limit;
  if (direct) {
    Bitmap bitmap = ReadIntoBitmap(reader, size);
    if (bitmap.IsEmpty()) throw EInvalidGraphic(kind + " image is not valid");
    return bitmap;
  }
  const QImage image = reader.read();
  if (image.isNull() || image.width() == 0 || image.height() == 0) {
    throw EInvalidGraphic(kind + " image is not valid");
  }
  CheckPictureSize(image.width(), image.height(), image.depth());
  Bitmap bitmap(image.width(), image.height());
  CopyImage(image, bitmap);
  return bitmap;
}

std::uint32_t Little16(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}
std::uint32_t Little32(const std::uint8_t* p) {
  return Little16(p) | Little16(p + 2) << 16;
}

constexpr std::size_t kIconHeader = 6;
constexpr std::size_t kIconEntry = 16;

// The directory entry of the icon's largest image whose data lies inside the file (the first
// of equals); raises EInvalidGraphic when there is none.
const std::uint8_t* LargestIconEntry(const std::uint8_t* data, std::size_t size) {
  const std::string invalid = "Icon image is not valid";
  if (size < kIconHeader || Little16(data) != 0 || Little16(data + 2) < 1 ||
      Little16(data + 2) > 2) {
    throw EInvalidGraphic(invalid);
  }
  const unsigned count = Little16(data + 4);
  if (count > kMaxIconImages) {
    throw EInvalidGraphic("Icon holds too many images (" + std::to_string(count) + ")");
  }
  if (size < kIconHeader + kIconEntry * count) throw EInvalidGraphic(invalid);
  const std::uint8_t* best = nullptr;
  std::int64_t bestPixels = 0;
  for (unsigned i = 0; i < count; ++i) {
    const std::uint8_t* entry = data + kIconHeader + kIconEntry * i;
    const std::uint32_t bytes = Little32(entry + 8);
    const std::uint32_t offset = Little32(entry + 12);
    if (bytes == 0 || offset > size || bytes > size - offset) continue;
    // A side of 0 in the directory stands for 256.
    const std::int64_t pixels =
        std::int64_t{entry[0] ? entry[0] : 256} * (entry[1] ? entry[1] : 256);
    if (pixels > bestPixels) {
      best = entry;
      bestPixels = pixels;
    }
  }
  if (best == nullptr) throw EInvalidGraphic(invalid);
  return best;
}

// Reads one image of an icon: a PNG file, or a device-independent bitmap with its mask, which
// Qt's icon reader decodes from a directory of this one image.
Bitmap ReadIconImage(const std::uint8_t* entry, const std::uint8_t* image, std::size_t size) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= sizeof kPng && std::memcmp(image, kPng, sizeof kPng) == 0) {
    return ReadWithQt(RawBytes(image, size), "png", "Icon");
  }
  constexpr std::size_t kInfoHeader = 40;
  if (size < kInfoHeader || Little32(image) < kInfoHeader) {
    throw EInvalidGraphic("Icon image is not valid");
  }
  // The bitmap's height counts the mask's rows as well.
  const auto width = static_cast<std::int32_t>(Little32(image + 4));
  const std::int64_t height =
      std::abs(std::int64_t{static_cast<std::int32_t>(Little32(image + 8))});
  if (width <= 0 || height < 2) throw EInvalidGraphic("Icon image is not valid");
  CheckPictureSize(width, height / 2, 32);
  QByteArray single;
  single.reserve(static_cast<qsizetype>(kIconHeader + kIconEntry + size));
  single.append("\0\0\1\0\1\0", kIconHeader);
  single.append(reinterpret_cast<const char*>(entry), 12);
  const char offset[4] = {static_cast<char>(kIconHeader + kIconEntry), 0, 0, 0};
  single.append(offset, 4);
  single.append(reinterpret_cast<const char*>(image), static_cast<qsizetype>(size));
  return ReadWithQt(single, "ico", "Icon");
}

// Icons give their largest image, decoding only that one.
Bitmap ReadIcon(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* entry = LargestIconEntry(data, size);
  return ReadIconImage(entry, data + Little32(entry + 12), Little32(entry + 8));
}

// GIF files give their first frame, drawn on the logical screen their header declares: Qt's
// reader announces the frame's size, so the screen's is given here.
Bitmap ReadGif(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kScreenEnd = 10;
  if (size < kScreenEnd || std::memcmp(data, "GIF8", 4) != 0) {
    throw EInvalidGraphic("GIF image is not valid");
  }
  const QSize screen(static_cast<int>(Little16(data + 6)), static_cast<int>(Little16(data + 8)));
  return ReadWithQt(RawBytes(data, size), "gif", "GIF", screen.isEmpty() ? QSize() : screen);
}

[[noreturn]] void UnknownExtension(const std::string& ext) {
  throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
}

}  // namespace

std::string PictureExtension(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

Bitmap DecodePicture(const std::string& ext, const std::uint8_t* data, std::size_t size,
                     const ReductionFor& reduction) {
  if (ext == "jpg" || ext == "jpeg") return DecodeJpeg(data, size, reduction);
  if (ext == "wmf") return RenderWindowsMetafile(data, size, reduction);
  if (ext == "emf") return RenderEnhancedMetafile(data, size, reduction);
  if (ext == "bmp") return ReadWithQt(RawBytes(data, size), "bmp", "Bitmap");
  if (ext == "ico") return ReadIcon(data, size);
  if (ext == "gif") return ReadGif(data, size);
  UnknownExtension(ext);
}

Bitmap LoadPicture(const std::string& path, const ReductionFor& reduction) {
  const std::string ext = PictureExtension(path);
  const bool known = ext == "bmp" || ext == "ico" || ext == "gif" || ext == "jpg" ||
                     ext == "jpeg" || ext == "wmf" || ext == "emf";
  if (!known) UnknownExtension(ext);
  const FileBytes file(path);
  return DecodePicture(ext, file.Data(), file.Size(), reduction);
}

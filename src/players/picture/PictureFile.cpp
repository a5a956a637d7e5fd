#include "players/picture/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/Errors.h"
#include "players/picture/ColourProfile.h"
#include "players/picture/JpegFile.h"
#include "players/picture/PictureDecoder.h"

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;
// The largest picture file read: more than a picture within the pixel limit needs in any of
// the formats, uncompressed.
constexpr std::int64_t kMaxFileBytes = 256 * kMiB;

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

struct PictureFormat {
  const char* extension;
  PictureDecoder decode;
};

// The formats by extension, in lower case.
constexpr PictureFormat kFormats[] = {
    {"bmp", DecodeBmp},          {"ico", DecodeIcon},
    {"gif", DecodeGif},          {"jpg", DecodeJpegPicture},
    {"jpeg", DecodeJpegPicture}, {"wmf", DecodeWindowsMetafile},
    {"emf", DecodeEnhancedMetafile}, {"png", DecodePng},
    {"webp", DecodeWebp},        {"tif", DecodeTiff},
    {"tiff", DecodeTiff},        {"heic", DecodeHeif},
    {"heif", DecodeHeif},        {"avif", DecodeHeif},
    {"jxl", DecodeJxl},
};

// The decoder of a lower-case extension; raises EInvalidGraphic for an unknown one.
PictureDecoder DecoderFor(const std::string& ext) {
  for (const PictureFormat& format : kFormats) {
    if (ext == format.extension) return format.decode;
  }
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
  return ToSrgb(DecoderFor(ext)(data, size, reduction));
}

Bitmap LoadPicture(const std::string& path, const ReductionFor& reduction) {
  const std::string ext = PictureExtension(path);
  const PictureDecoder decode = DecoderFor(ext);
  const FileBytes file(path);
  return ToSrgb(decode(file.Data(), file.Size(), reduction));
}

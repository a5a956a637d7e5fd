#include "players/picture/PictureFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/Errors.h"
#include "platform/RegularFile.h"
#include "players/picture/ColourProfile.h"
#include "players/picture/JpegFile.h"
#include "players/picture/PictureDecoder.h"

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;
// The largest picture file read: more than a picture within the pixel limit needs in any of
// the formats, uncompressed.
constexpr std::int64_t kMaxFileBytes = 256 * kMiB;

// The bytes of the picture file at path; a file that shrank while it was read gives what it
// still held.
std::vector<std::uint8_t> ReadPictureFile(const std::string& path) {
  TFileContents file = ReadRegularFile(path, kMaxFileBytes);
  switch (file.failure) {
    case TFileFailure::None:
    case TFileFailure::Short:
      return std::move(file.bytes);
    case TFileFailure::Open:
      throw EFOpenError("Cannot open file \"" + path + "\". " + file.reason);
    case TFileFailure::NotRegular:
      throw EFOpenError("Cannot open file \"" + path + "\". It is not a regular file.");
    case TFileFailure::TooLarge:
      throw EOutOfMemory("Picture file \"" + path + "\" is larger than " +
                         std::to_string(kMaxFileBytes) + " bytes");
    case TFileFailure::Read:
      break;
  }
  throw EReadError("Cannot read file \"" + path + "\". " + file.reason);
}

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
  const std::vector<std::uint8_t> file = ReadPictureFile(path);
  return ToSrgb(decode(file.data(), file.size(), reduction));
}

// WebP pictures through libwebp, which decodes a still picture reduced; an animation's first
// frame through Qt's reader.
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Errors.h"
#include "players/picture/PictureLimits.h"
#include "players/picture/QtImageReader.h"

namespace {

[[noreturn]] void Invalid() {
  throw EInvalidGraphic("WebP image is not valid");
}

struct DemuxDeleter {
  void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

// The colour profile of the ICCP chunk; empty when there is none.
std::vector<std::uint8_t> IccProfile(const std::uint8_t* data, std::size_t size) {
  const WebPData bytes{data, size};
  const std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&bytes));
  WebPChunkIterator chunk{};
  if (!demux || !WebPDemuxGetChunk(demux.get(), "ICCP", 1, &chunk)) return {};
  std::vector<std::uint8_t> profile(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
  WebPDemuxReleaseChunkIterator(&chunk);
  return profile;
}

// The size to decode a picture of the given size at, as reduction allows.
Size ScaledSize(Size size, const ReductionFor& reduction) {
  const double scale = reduction ? reduction(size) : 1.0;
  if (!(scale > 0) || scale >= 1) return size;
  return {std::max(1, static_cast<int>(std::ceil(size.width * scale))),
          std::max(1, static_cast<int>(std::ceil(size.height * scale)))};
}

// Puts the premultiplied transparent parts over white and clears the fourth byte.
void OverWhite(Bitmap& bitmap) {
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    Pixel* row = bitmap.Row(y);
    for (std::int32_t x = 0; x < bitmap.Width(); ++x) {
      row[x] = (row[x] & 0x00FFFFFF) + (255 - (row[x] >> 24)) * 0x010101;
    }
  }
}

// Decodes a still picture straight into a bitmap of the given size.
Bitmap DecodeStill(const std::uint8_t* data, std::size_t size, Size declared, Size delivered) {
  Bitmap bitmap(delivered.width, delivered.height);
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) Invalid();
  if (delivered.width != declared.width || delivered.height != declared.height) {
    config.options.use_scaling = 1;
    config.options.scaled_width = delivered.width;
    config.options.scaled_height = delivered.height;
  }
  config.output.colorspace = MODE_bgrA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = bitmap.Bits();
  config.output.u.RGBA.stride = static_cast<int>(bitmap.Stride());
  config.output.u.RGBA.size = bitmap.Stride() * static_cast<std::size_t>(bitmap.Height());
  const VP8StatusCode status = WebPDecode(data, size, &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) Invalid();
  OverWhite(bitmap);
  return bitmap;
}

}  // namespace

// A still picture is decoded reduced as far as reduction allows; it must fit the budget of
// pixels decoded whole, which a lossless picture needs.
DecodedPicture DecodeWebp(const std::uint8_t* data, std::size_t size,
                          const ReductionFor& reduction) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) Invalid();
  if (features.has_animation) return ReadWithQt(RawBytes(data, size), "webp", "WebP");
  const Size declared{features.width, features.height};
  CheckDecodedSize(declared.width, declared.height);
  const Size delivered = ScaledSize(declared, reduction);
  CheckPictureSize(delivered.width, delivered.height);
  return {DecodeStill(data, size, declared, delivered), IccProfile(data, size), false};
}

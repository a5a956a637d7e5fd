// HEIF pictures (HEIC, with HEVC inside) and AVIF pictures (AV1) through libheif.
#include <libheif/heif.h>

#include <memory>
#include <string>

#include "platform/Errors.h"
#include "players/picture/ColourProfile.h"
#include "players/picture/PictureDecoder.h"
#include "players/picture/PictureLimits.h"
#include "players/picture/ShrinkDecoded.h"

namespace {

struct HeifDeleter {
  void operator()(heif_context* context) const { heif_context_free(context); }
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
  void operator()(heif_image* image) const { heif_image_release(image); }
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
template <typename T>
using HeifPtr = std::unique_ptr<T, HeifDeleter>;

// The library refuses sizes beyond its own limits as a failed allocation.
void Check(const heif_error& error) {
  if (error.code == heif_error_Memory_allocation_error) {
    throw EOutOfMemory(std::string("HEIF picture is too large (") + error.message + ")");
  }
  if (error.code != heif_error_Ok) {
    throw EInvalidGraphic(std::string("HEIF image is not valid (") + error.message + ")");
  }
}

HeifPtr<heif_image_handle> PrimaryImage(heif_context* context, const std::uint8_t* data,
                                        std::size_t size) {
  Check(heif_context_read_from_memory_without_copy(context, data, size, nullptr));
  heif_image_handle* handle = nullptr;
  Check(heif_context_get_primary_image_handle(context, &handle));
  return HeifPtr<heif_image_handle>(handle);
}

// The profile a colr box of colour numbers (nclx) stands for; none for sRGB's primaries and
// tone curve, or the high dynamic range curves, which are read as sRGB's.
std::vector<std::uint8_t> NclxProfile(const heif_image_handle* handle) {
  heif_color_profile_nclx* numbers = nullptr;
  const heif_error error = heif_image_handle_get_nclx_color_profile(handle, &numbers);
  const std::unique_ptr<heif_color_profile_nclx, decltype(&heif_nclx_color_profile_free)> owned(
      numbers, &heif_nclx_color_profile_free);
  Check(error);
  const bool linear = numbers->transfer_characteristics == heif_transfer_characteristic_linear;
  const heif_color_primaries primaries = numbers->color_primaries;
  if (!linear && (primaries == heif_color_primaries_ITU_R_BT_709_5 ||
                  primaries == heif_color_primaries_unspecified)) {
    return {};
  }
  return RgbProfile({numbers->color_primary_red_x, numbers->color_primary_red_y,
                     numbers->color_primary_green_x, numbers->color_primary_green_y,
                     numbers->color_primary_blue_x, numbers->color_primary_blue_y,
                     numbers->color_primary_white_x, numbers->color_primary_white_y},
                    linear);
}

// The colour profile the picture's colr box holds, or stands for.
std::vector<std::uint8_t> IccProfile(const heif_image_handle* handle) {
  const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
  if (type == heif_color_profile_type_nclx) return NclxProfile(handle);
  if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) return {};
  std::vector<std::uint8_t> profile(heif_image_handle_get_raw_color_profile_size(handle));
  if (profile.empty()) return {};
  Check(heif_image_handle_get_raw_color_profile(handle, profile.data()));
  return profile;
}

// Decodes the primary picture whole, its own rotation, mirroring and cropping applied, as
// 8-bit red, green, blue and, when it has one, alpha.
HeifPtr<heif_image> DecodeWhole(const heif_image_handle* handle, bool alpha) {
  const HeifPtr<heif_decoding_options> options(heif_decoding_options_alloc());
  options->ignore_transformations = 0;
  options->convert_hdr_to_8bit = 1;
  heif_image* image = nullptr;
  Check(heif_decode_image(handle, &image, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          options.get()));
  return HeifPtr<heif_image>(image);
}

}  // namespace

// The picture is decoded whole when its declared size fits the decoding budget, then reduced.
DecodedPicture DecodeHeif(const std::uint8_t* data, std::size_t size,
                          const ReductionFor& reduction) {
  const HeifPtr<heif_context> context(heif_context_alloc());
  const HeifPtr<heif_image_handle> handle = PrimaryImage(context.get(), data, size);
  const Size upright{heif_image_handle_get_width(handle.get()),
                     heif_image_handle_get_height(handle.get())};
  CheckDecodedSize(upright.width, upright.height);
  const int factor = ShrinkFactor(upright, reduction);
  const Size delivered = ShrunkSize(upright, factor);
  CheckPictureSize(delivered.width, delivered.height);
  const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  const HeifPtr<heif_image> image = DecodeWhole(handle.get(), alpha);
  const Size decoded{heif_image_get_width(image.get(), heif_channel_interleaved),
                     heif_image_get_height(image.get(), heif_channel_interleaved)};
  if (decoded.width != upright.width || decoded.height != upright.height) {
    throw EInvalidGraphic("HEIF image is not valid (its size differs from the declared one)");
  }
  int stride = 0;
  const std::uint8_t* pixels =
      heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  if (pixels == nullptr) throw EInvalidGraphic("HEIF image is not valid");
  return {ShrinkDecoded(pixels, static_cast<std::size_t>(stride), decoded, alpha ? 4 : 3, factor),
          IccProfile(handle.get()), false};
}

// HEIF pictures (HEIC, with HEVC inside) and AVIF pictures (AV1) through libheif.
#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// ---- The output size a grid picture declares ----
// libheif allocates a grid picture at the size its grid descriptor declares, whatever the
// picture's ispe box says, before it decodes any tile. The descriptor is read here so that the
// budget covers that size too.

// Big-endian fields of a box's payload; reading past its end fails.
class Fields {
 public:
  Fields(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Left() const { return size_ - at_; }
  std::uint64_t Read(std::size_t bytes) {
    if (bytes > Left()) throw EInvalidGraphic("HEIF image is not valid (a box is cut short)");
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value = value << 8 | data_[at_ + i];
    at_ += bytes;
    return value;
  }
  Fields Box(std::string_view& type) {
    const std::size_t start = at_;
    std::uint64_t size = Read(4);
    Read(4);  // the type, returned from the bytes themselves below
    if (size == 1) size = Read(8);
    if (size == 0) size = Left() + (at_ - start);
    const std::size_t header = at_ - start;
    if (size < header || size - header > Left())
      throw EInvalidGraphic("HEIF image is not valid (a box is cut short)");
    type = std::string_view(reinterpret_cast<const char*>(data_ + start + 4), 4);
    Fields payload(data_ + at_, static_cast<std::size_t>(size - header));
    at_ += payload.size_;
    return payload;
  }
  Fields Range(std::uint64_t offset, std::uint64_t length) const {
    if (offset > size_ || length > size_ - offset)
      throw EInvalidGraphic("HEIF image is not valid (an item lies past its data)");
    return {data_ + offset, static_cast<std::size_t>(length)};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The first box of the given type among the boxes that fill fields.
std::optional<Fields> FindBox(Fields fields, std::string_view wanted) {
  while (fields.Left() > 0) {
    std::string_view type;
    Fields payload = fields.Box(type);
    if (type == wanted) return payload;
  }
  return std::nullopt;
}

// Where an item's data lies, from the item location box: its first extent, in the file (method
// 0) or in the item data box (method 1).
struct Location {
  int method;
  std::uint64_t offset;
  std::uint64_t length;
};

// What the item boxes say of the primary item, and whether a coded picture has no data.
struct Items {
  std::optional<Fields> meta;
  std::string primaryType;
  std::optional<Location> primaryLocation;
  bool codedPictureWithoutData = false;
};

// The first extent of item id, from the item location box (its first entry for the id), and
// the ids of the items without a byte of data, in empty.
std::optional<Location> ReadLocations(Fields iloc, heif_item_id id,
                                      std::vector<std::uint64_t>& empty) {
  std::optional<Location> found;
  const int version = static_cast<int>(iloc.Read(4) >> 24);
  const std::uint64_t sizes = iloc.Read(2);
  const std::size_t offsetSize = sizes >> 12 & 15, lengthSize = sizes >> 8 & 15;
  const std::size_t baseSize = sizes >> 4 & 15, indexSize = version == 0 ? 0 : sizes & 15;
  for (std::uint64_t count = iloc.Read(version < 2 ? 2 : 4); count > 0; --count) {
    const std::uint64_t item = iloc.Read(version < 2 ? 2 : 4);
    const int method = version == 0 ? 0 : static_cast<int>(iloc.Read(2) & 15);
    iloc.Read(2);  // data reference index
    const std::uint64_t base = iloc.Read(baseSize);
    const std::uint64_t extents = iloc.Read(2);
    bool hasData = false;
    for (std::uint64_t e = 0; e < extents; ++e) {
      iloc.Read(indexSize);
      const std::uint64_t offset = iloc.Read(offsetSize);
      const std::uint64_t length = iloc.Read(lengthSize);
      if (item == id && e == 0 && !found) found = Location{method, base + offset, length};
      hasData = hasData || length > 0;
    }
    if (!hasData) empty.push_back(item);
  }
  return found;
}

// Reads the item information box (infe of version 2 or 3): the primary item's type (its first
// entry counts), and whether an AV1 or HEVC picture is among the items without data (sorted).
void ReadTypes(Fields iinf, heif_item_id id, const std::vector<std::uint64_t>& empty,
               Items& items) {
  const int version = static_cast<int>(iinf.Read(4) >> 24);
  for (std::uint64_t count = iinf.Read(version == 0 ? 2 : 4); count > 0; --count) {
    std::string_view type;
    Fields infe = iinf.Box(type);
    const int infeVersion = static_cast<int>(infe.Read(4) >> 24);
    if (type != "infe" || infeVersion < 2) continue;
    const std::uint64_t item = infe.Read(infeVersion == 2 ? 2 : 4);
    infe.Read(2);  // protection index
    const std::uint64_t itemType = infe.Read(4);
    const char name[4] = {static_cast<char>(itemType >> 24), static_cast<char>(itemType >> 16),
                          static_cast<char>(itemType >> 8), static_cast<char>(itemType)};
    const std::string_view typeName(name, 4);
    if (item == id && items.primaryType.empty()) items.primaryType = typeName;
    if ((typeName == "av01" || typeName == "hvc1") &&
        std::binary_search(empty.begin(), empty.end(), item))
      items.codedPictureWithoutData = true;
  }
}

// The items of the file's meta box; nothing when it has no meta box or no item boxes.
Items ReadItems(Fields file, heif_item_id primary) {
  Items items;
  items.meta = FindBox(file, "meta");
  if (!items.meta) return items;
  items.meta->Read(4);  // version and flags
  const std::optional<Fields> iinf = FindBox(*items.meta, "iinf");
  const std::optional<Fields> iloc = FindBox(*items.meta, "iloc");
  if (!iinf || !iloc) return items;
  std::vector<std::uint64_t> empty;
  items.primaryLocation = ReadLocations(*iloc, primary, empty);
  std::sort(empty.begin(), empty.end());
  ReadTypes(*iinf, primary, empty, items);
  return items;
}

// The output size the primary picture's grid descriptor declares; none when the primary
// picture is no grid or its descriptor lies where this reader does not look (another item).
std::optional<Size> GridOutputSize(Fields file, const Items& items) {
  const std::optional<Location>& extent = items.primaryLocation;
  if (items.primaryType != "grid" || !extent || extent->method > 1) return std::nullopt;
  const std::optional<Fields> idat = extent->method == 1 ? FindBox(*items.meta, "idat") : file;
  if (!idat) throw EInvalidGraphic("HEIF image is not valid (its grid has no descriptor)");
  Fields grid = idat->Range(extent->offset, extent->length);
  grid.Read(1);  // version
  const std::size_t fieldSize = (grid.Read(1) & 1) != 0 ? 4 : 2;
  grid.Read(2);  // rows and columns
  const std::uint64_t width = grid.Read(fieldSize);
  return Size{static_cast<std::int32_t>(std::min<std::uint64_t>(width, INT32_MAX)),
              static_cast<std::int32_t>(std::min<std::uint64_t>(grid.Read(fieldSize), INT32_MAX))};
}

// libheif hands a coded picture without a byte of data to its AV1 decoder, which refuses it and
// keeps the buffer made for it: such a file is refused here, before any picture is decoded.
void CheckCodedPicturesHaveData(const Items& items) {
  if (items.codedPictureWithoutData)
    throw EInvalidGraphic("HEIF image is not valid (a coded picture has no data)");
}

// Refuses, before anything is decoded, a picture beyond the decoding budget: by its declared
// size, upright and before any cropping (the size libheif decodes), by the output size of its
// grid, and through libheif's own limit on the sides of the pictures it composes, which covers
// the canvas of overlay pictures as well.
void CheckDeclaredSizes(heif_context* context, const heif_image_handle* handle, Size upright,
                        Fields file, const Items& items) {
  CheckDecodedSize(upright.width, upright.height);
  const Size stored{heif_image_handle_get_ispe_width(handle),
                    heif_image_handle_get_ispe_height(handle)};
  if (stored.width > 0 || stored.height > 0) CheckDecodedSize(stored.width, stored.height);
  if (const std::optional<Size> grid = GridOutputSize(file, items))
    CheckDecodedSize(grid->width, grid->height);
  // A coded picture may exceed its declared size by the padding its encoder adds, up to one
  // coding block of 64 pixels.
  constexpr int kCodingPadding = 64;
  const int longest = std::max({upright.width, upright.height, stored.width, stored.height});
  heif_context_set_maximum_image_size_limit(context, longest + kCodingPadding + 1);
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
  heif_item_id primary = 0;
  Check(heif_context_get_primary_image_ID(context.get(), &primary));
  const Fields file(data, size);
  const Items items = ReadItems(file, primary);
  CheckDeclaredSizes(context.get(), handle.get(), upright, file, items);
  CheckCodedPicturesHaveData(items);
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

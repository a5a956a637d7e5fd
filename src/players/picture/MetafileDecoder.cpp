/*
 * Turns the two metafile renderers into picture decoders; each rendered bitmap comes back with an
 * empty colour profile and not as inks.
 */
#include "players/picture/PictureDecoder.h"
#include "players/picture/metafile/Metafile.h"

DecodedPicture DecodeWindowsMetafile(const std::uint8_t* data, std::size_t size,
                                     const ReductionFor& reduction) {
  return {RenderWindowsMetafile(data, size, reduction), {}, false};
}

DecodedPicture DecodeEnhancedMetafile(const std::uint8_t* data, std::size_t size,
                                      const ReductionFor& reduction) {
  return {RenderEnhancedMetafile(data, size, reduction), {}, false};
}

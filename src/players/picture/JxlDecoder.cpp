// JPEG XL pictures through libjxl.
#include <jxl/decode.h>
#include <jxl/decode_cxx.h>
#include <jxl/thread_parallel_runner.h>
#include <jxl/thread_parallel_runner_cxx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "players/picture/PictureDecoder.h"
#include "players/picture/PictureLimits.h"
#include "players/picture/ShrinkDecoded.h"

namespace {

// Every failure in the file ends here, so the reason given is wrapped into one EInvalidGraphic
// message.
[[noreturn]] void Invalid(const std::string& why) {
  throw EInvalidGraphic("JPEG XL image is not valid (" + why + ")");
}

// Any status other than plain success, including an event status, counts as a failure, and what
// becomes the reason.
void Check(JxlDecoderStatus status, const char* what) {
  if (status != JXL_DEC_SUCCESS) Invalid(what);
}

// All four fields must match. An encoding with sRGB primaries but another transfer function is not
// sRGB, so its profile is kept.
bool IsSrgb(const JxlColorEncoding& c) {
  return c.color_space == JXL_COLOR_SPACE_RGB && c.white_point == JXL_WHITE_POINT_D65 &&
         c.primaries == JXL_PRIMARIES_SRGB && c.transfer_function == JXL_TRANSFER_FUNCTION_SRGB;
}

// The colour profile of the pixels the decoder delivers; none when they are sRGB.
std::vector<std::uint8_t> DataProfile(const JxlDecoder* decoder) {
  // The encoded form is tried first. When the decoder cannot give it, or gives one that is not
  // sRGB, the ICC bytes are fetched instead.
  JxlColorEncoding encoding{};
  if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                         &encoding) == JXL_DEC_SUCCESS &&
      IsSrgb(encoding)) {
    return {};
  }
  // When no profile size can be had, the pixels are delivered with an empty profile, which the
  // caller takes as sRGB.
  std::size_t size = 0;
  if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
      JXL_DEC_SUCCESS) {
    return {};
  }
  // The buffer has exactly the size the decoder reported; failing to fill it raises, because a
  // half-read profile would misconvert colours.
  std::vector<std::uint8_t> profile(size);
  Check(JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       profile.data(), profile.size()),
        "colour profile");
  return profile;
}

// One decoding: the events come in order, the basic information first; the pixels of the
// first frame end it.
class JxlSession {
 public:
  // The decoder and thread runner are owned through libjxl's smart pointers. The input is closed
  // at once, so the whole file must already be in data.
  JxlSession(const std::uint8_t* data, std::size_t size, const ReductionFor& reduction)
      : decoder_(JxlDecoderMake(nullptr)),
        runner_(JxlThreadParallelRunnerMake(nullptr,
                                            JxlThreadParallelRunnerDefaultNumWorkerThreads())),
        reduction_(reduction) {
    if (!decoder_ || !runner_) throw EOutOfMemory("Cannot start decoding a JPEG XL picture");
    Check(JxlDecoderSetParallelRunner(decoder_.get(), JxlThreadParallelRunner, runner_.get()),
          "threads");
    // Only these three events are reported; everything else runs inside JxlDecoderProcessInput.
    Check(JxlDecoderSubscribeEvents(decoder_.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                        JXL_DEC_FULL_IMAGE),
          "events");
    Check(JxlDecoderSetInput(decoder_.get(), data, size), "input");
    // With the input closed, a truncated file reports NEED_MORE_INPUT, and Run turns that into an
    // error instead of waiting for more bytes.
    JxlDecoderCloseInput(decoder_.get());
  }

  // The cases depend on their order. BASIC_INFO sets upright_, channels_ and factor_, which
  // NEED_IMAGE_OUT_BUFFER and FULL_IMAGE use. Returning at the first FULL_IMAGE leaves any later
  // frames undecoded.
  DecodedPicture Run() {
    for (;;) {
      const JxlDecoderStatus status = JxlDecoderProcessInput(decoder_.get());
      if (status == JXL_DEC_BASIC_INFO) {
        OnBasicInfo();
      } else if (status == JXL_DEC_COLOR_ENCODING) {
        picture_.iccProfile = DataProfile(decoder_.get());
      } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
        OnNeedBuffer();
      } else if (status == JXL_DEC_FULL_IMAGE) {
        // The decoded buffer is upright at full size; ShrinkDecoded reduces it by factor_.
        picture_.bitmap = ShrinkDecoded(pixels_.get(), Stride(), upright_, channels_, factor_);
        return std::move(picture_);
      } else if (status == JXL_DEC_NEED_MORE_INPUT) {
        Invalid("the file ends early");
      } else {
        // SUCCESS before any FULL_IMAGE means the file held no frame.
        Invalid(status == JXL_DEC_SUCCESS ? "no picture" : "damaged data");
      }
    }
  }

 private:
  // Checks the declared size before anything is decoded.
  void OnBasicInfo() {
    JxlBasicInfo info{};
    Check(JxlDecoderGetBasicInfo(decoder_.get(), &info), "basic information");
    CheckDecodedSize(info.xsize, info.ysize);
    // Orientations from JXL_ORIENT_TRANSPOSE upward swap the axes. The decoder delivers the pixels
    // already turned, so upright_ is the size of the output buffer.
    const bool swap = info.orientation >= JXL_ORIENT_TRANSPOSE;
    upright_ = {static_cast<std::int32_t>(swap ? info.ysize : info.xsize),
                static_cast<std::int32_t>(swap ? info.xsize : info.ysize)};
    factor_ = ShrinkFactor(upright_, reduction_);
    const Size delivered = ShrunkSize(upright_, factor_);
    // The whole-picture budget is checked on the stored size; the delivery limit is checked on the
    // reduced size, both before any pixel is allocated.
    CheckPictureSize(delivered.width, delivered.height);
    // With alpha the pixels come as four 8-bit channels, otherwise as three.
    channels_ = info.alpha_bits > 0 ? 4 : 3;
  }

  void OnNeedBuffer() {
    const JxlPixelFormat format{static_cast<std::uint32_t>(channels_), JXL_TYPE_UINT8,
                                JXL_NATIVE_ENDIAN, 0};
    std::size_t bytes = 0;
    Check(JxlDecoderImageOutBufferSize(decoder_.get(), &format, &bytes), "buffer size");
    // The decoder must want rows with no padding. For example, 1000 wide with 3 channels gives a
    // stride of 3000, so 600 rows need 1,800,000 bytes. Any other size is refused.
    if (bytes != Stride() * static_cast<std::size_t>(upright_.height)) Invalid("buffer size");
    pixels_.reset(new std::uint8_t[bytes]);
    Check(JxlDecoderSetImageOutBuffer(decoder_.get(), &format, pixels_.get(), bytes), "buffer");
  }

  std::size_t Stride() const {
    return static_cast<std::size_t>(upright_.width) * static_cast<std::size_t>(channels_);
  }

  JxlDecoderPtr decoder_;
  JxlThreadParallelRunnerPtr runner_;
  // A reference: the ReductionFor must outlive the session, which DecodeJxl ensures by keeping
  // both in one call.
  const ReductionFor& reduction_;
  // Filled across events (profile, then bitmap) and moved out by Run.
  DecodedPicture picture_;
  Size upright_;
  int channels_ = 3;
  int factor_ = 1;
  // The decoder writes into this buffer, so it must live until FULL_IMAGE has been handled.
  std::unique_ptr<std::uint8_t[]> pixels_;
};

}  // namespace

// The first frame is decoded whole, turned upright, when its declared size fits the decoding
// budget, then reduced.
DecodedPicture DecodeJxl(const std::uint8_t* data, std::size_t size,
                         const ReductionFor& reduction) {
  JxlSession session(data, size, reduction);
  return session.Run();
}

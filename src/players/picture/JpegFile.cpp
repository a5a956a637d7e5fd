#include "players/picture/JpegFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/Errors.h"
#include "players/picture/ColourProfile.h"
#include "players/picture/Orientation.h"
#include "players/picture/PictureLimits.h"

namespace {

// A progressive file may hold any number of scans, each a pass over the whole picture; real
// files have a few dozen at most.
constexpr int kMaxScans = 500;
// A file of several scans is held whole as coefficients before any row comes out: like a picture
// decoded whole, it gets the budget of decoded pixels (a 24-megapixel photo needs 72 MB).
constexpr std::int64_t kMaxCoefficientBytes = kMaxDecodedBytes;
// The library's own working memory: the coefficient buffers, and row buffers besides.
constexpr long kLibraryMemory = static_cast<long>(kMaxCoefficientBytes) + 16 * 1024 * 1024;

std::uint32_t BigEndian16(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 8 | p[1];
}

// The orientation of the first APP1 EXIF segment before the picture data that gives one other
// than 1; 1 when none does. Walks the segments by their lengths, so it reads each byte once.
int JpegOrientation(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 2;  // after the start-of-image marker
  while (at + 4 <= size && data[at] == 0xFF) {
    const std::uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;  // picture data or end of image
    const std::size_t length = BigEndian16(data + at + 2);
    if (length < 2 || length > size - at - 2) break;
    if (marker == JPEG_APP0 + 1) {
      const int o = ExifOrientation(data + at + 4, length - 2);
      if (o != 1) return o;
    }
    at += 2 + length;
  }
  return 1;
}

// A decompression session. Every call into the library is made from a member function that
// sets the error jump target first; the library's fatal errors jump back there and become an
// EJPEG. No object with a destructor lives between a jump target and the library call.
class JpegSession {
 public:
  JpegSession(const std::uint8_t* data, std::size_t size) {
    info_.err = jpeg_std_error(&error_.pub);
    error_.pub.error_exit = &JpegSession::ErrorExit;
    error_.pub.emit_message = &JpegSession::EmitMessage;
    progress_.progress_monitor = &JpegSession::CountScans;
    if (setjmp(error_.jump)) Fail();
    jpeg_create_decompress(&info_);
    created_ = true;
    info_.mem->max_memory_to_use = kLibraryMemory;
    info_.progress = &progress_;
    jpeg_mem_src(&info_, data, static_cast<unsigned long>(size));
    jpeg_save_markers(&info_, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info_, TRUE);
  }
  ~JpegSession() {
    if (created_) jpeg_destroy_decompress(&info_);
  }
  JpegSession(const JpegSession&) = delete;
  JpegSession& operator=(const JpegSession&) = delete;

  Size StoredSize() const {
    return {static_cast<std::int32_t>(info_.image_width),
            static_cast<std::int32_t>(info_.image_height)};
  }
  bool Cmyk() const {
    return info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
  }

  // The colour profile the APP2 segments hold; empty when there is none or it is incomplete.
  std::vector<std::uint8_t> IccProfile() {
    if (setjmp(error_.jump)) Fail();
    JOCTET* bytes = nullptr;
    unsigned int length = 0;
    if (!jpeg_read_icc_profile(&info_, &bytes, &length)) return {};
    const std::unique_ptr<JOCTET, decltype(&std::free)> owned(bytes, &std::free);
    return {bytes, bytes + length};
  }

  // Chooses decoding at scale n/8 and returns the size that will be delivered.
  Size Scale(unsigned n) {
    if (setjmp(error_.jump)) Fail();
    info_.scale_num = n;
    info_.scale_denom = 8;
    info_.out_color_space = Cmyk() ? JCS_CMYK : JCS_EXT_BGRX;
    info_.dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(&info_);
    return {static_cast<std::int32_t>(info_.output_width),
            static_cast<std::int32_t>(info_.output_height)};
  }

  // The bytes of the whole-picture coefficient buffers that a file of several scans needs,
  // whatever the scale; 0 for a file of one scan, which is decoded a few rows at a time.
  std::int64_t CoefficientBytes() {
    if (setjmp(error_.jump)) Fail();
    if (!jpeg_has_multiple_scans(&info_)) return 0;
    std::int64_t total = 0;
    for (int c = 0; c < info_.num_components; ++c) {
      const jpeg_component_info& comp = info_.comp_info[c];
      total += RoundUp(comp.width_in_blocks, comp.h_samp_factor) *
               RoundUp(comp.height_in_blocks, comp.v_samp_factor) *
               static_cast<std::int64_t>(sizeof(JBLOCK));
    }
    return total;
  }

  void Start() {
    if (setjmp(error_.jump)) Fail();
    jpeg_start_decompress(&info_);
  }

  // Reads the next rows into rows[0..count); returns how many were read.
  unsigned ReadRows(std::uint8_t** rows, unsigned count) {
    if (setjmp(error_.jump)) Fail();
    return jpeg_read_scanlines(&info_, rows, count);
  }
  bool RowsLeft() const { return info_.output_scanline < info_.output_height; }

  void Finish() {
    if (setjmp(error_.jump)) Fail();
    jpeg_finish_decompress(&info_);
  }

 private:
  struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
  };

  static std::int64_t RoundUp(std::int64_t n, std::int64_t step) {
    return (n + step - 1) / step * step;
  }

  static void CountScans(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxScans) return;
    auto* error = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(error->message, sizeof error->message, "more than %d scans", kMaxScans);
    std::longjmp(error->jump, 1);
  }

  static void ErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
  }

  // Warnings are tolerated, except that the data ends early: the picture is damaged then.
  static void EmitMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
      info->err->error_exit(info);
    }
  }

  [[noreturn]] void Fail() {
    if (created_) jpeg_destroy_decompress(&info_);
    created_ = false;
    throw EJPEG(std::string("JPEG error: ") + error_.message);
  }

  jpeg_decompress_struct info_{};
  ErrorManager error_{};
  jpeg_progress_mgr progress_{};
  bool created_ = false;
};

// The smallest n in 1..8 with n/8 at least the reduction allowed.
unsigned ScaleEighths(double reduction) {
  for (unsigned n = 1; n < 8; ++n) {
    if (n >= reduction * 8) return n;
  }
  return 8;
}

// Reads rows straight into the bitmap: colour pictures stored upright.
void ReadRowsInPlace(JpegSession& session, Bitmap& bitmap) {
  std::vector<std::uint8_t*> rows(static_cast<std::size_t>(bitmap.Height()));
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    rows[static_cast<std::size_t>(y)] = reinterpret_cast<std::uint8_t*>(bitmap.Row(y));
  }
  unsigned done = 0;
  while (session.RowsLeft()) {
    const unsigned got =
        session.ReadRows(rows.data() + done, static_cast<unsigned>(bitmap.Height()) - done);
    if (got == 0) throw EJPEG("JPEG error: no more rows");
    done += got;
  }
}

// Reads rows one at a time and puts each in its upright place.
void ReadRowsTurned(JpegSession& session, Bitmap& upright, std::int32_t width, int orientation) {
  std::vector<Pixel> pixels(static_cast<std::size_t>(width));
  auto* row = reinterpret_cast<std::uint8_t*>(pixels.data());
  for (std::int32_t y = 0; session.RowsLeft(); ++y) {
    if (session.ReadRows(&row, 1) != 1) throw EJPEG("JPEG error: no more rows");
    PlaceRow(upright, pixels.data(), y, orientation);
  }
}

// Decodes the picture, delivered at the given stored size, into an upright bitmap; a CMYK
// picture's four inks fill each pixel's four bytes.
Bitmap DecodeRows(JpegSession& session, Size stored, int orientation) {
  const bool swap = SwapsAxes(orientation);
  Bitmap bitmap(swap ? stored.height : stored.width, swap ? stored.width : stored.height);
  session.Start();
  if (orientation >= 2 && orientation <= 8) {
    ReadRowsTurned(session, bitmap, stored.width, orientation);
  } else {
    ReadRowsInPlace(session, bitmap);
  }
  session.Finish();
  return bitmap;
}

}  // namespace

DecodedPicture DecodeJpegPicture(const std::uint8_t* data, std::size_t size,
                                 const ReductionFor& reduction) {
  if (size == 0) throw EJPEG("JPEG error: empty file");
  JpegSession session(data, size);
  const int orientation = JpegOrientation(data, size);
  Size upright = session.StoredSize();
  if (SwapsAxes(orientation)) upright = {upright.height, upright.width};
  const Size delivered = session.Scale(ScaleEighths(reduction ? reduction(upright) : 1.0));
  CheckPictureSize(delivered.width, delivered.height);
  if (session.CoefficientBytes() > kMaxCoefficientBytes) {
    throw EOutOfMemory("JPEG picture of " + std::to_string(upright.width) + " x " +
                       std::to_string(upright.height) + " pixels in several scans is too large");
  }
  DecodedPicture picture{{}, session.IccProfile(), session.Cmyk()};
  picture.bitmap = DecodeRows(session, delivered, orientation);
  return picture;
}

Bitmap DecodeJpeg(const std::uint8_t* data, std::size_t size, const ReductionFor& reduction) {
  return ToSrgb(DecodeJpegPicture(data, size, reduction));
}

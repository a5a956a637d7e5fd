// Crafted pictures: tiny files that declare huge sizes, thousands of scans or icon images, and
// names that are no regular files. Each is prepared as the picture player does, in a child
// process whose address space is limited, and must end in the expected error or a bitmap,
// never in a crash, an exhausted memory or a wait.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "JpegTestFiles.h"
#include "platform/Errors.h"
#include "players/picture/PicManager.h"
#include "showdata/SaverBase.h"
#include "showdata/ShowWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr rlim_t kAddressSpace = rlim_t{1} << 30;
constexpr unsigned kHangSeconds = 20;

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutBig32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}
void Append(Bytes& b, const Bytes& more) {
  b.insert(b.end(), more.begin(), more.end());
}

// ---- JPEG ----

Bytes SmallJpeg(bool progressive = false) {
  return EncodeJpeg(
      16, 16, [](int x, int) { return x < 8 ? 0xFF0000u : 0x0000FFu; }, 3, {}, 90, progressive);
}

// Offsets of the JPEG's marker segments (at their 0xFF) up to its first scan's header.
std::vector<std::size_t> JpegSegments(const Bytes& jpeg) {
  std::vector<std::size_t> at;
  for (std::size_t p = 2; p + 4 <= jpeg.size();) {
    at.push_back(p);
    if (jpeg[p + 1] == 0xDA) break;
    p += 2 + (std::size_t{jpeg[p + 2]} << 8 | jpeg[p + 3]);
  }
  return at;
}

// The JPEG with the size in its frame header replaced.
Bytes WithJpegSize(Bytes jpeg, std::uint32_t width, std::uint32_t height) {
  for (std::size_t p : JpegSegments(jpeg)) {
    if (jpeg[p + 1] == 0xC0 || jpeg[p + 1] == 0xC2) {
      jpeg[p + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[p + 6] = static_cast<std::uint8_t>(height);
      jpeg[p + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[p + 8] = static_cast<std::uint8_t>(width);
    }
  }
  return jpeg;
}

// The JPEG with its first scan (header and coded data) repeated: a progression the library
// warns about and goes on decoding, one pass over the picture per scan.
Bytes WithRepeatedFirstScan(const Bytes& jpeg, int times) {
  const std::size_t sos = JpegSegments(jpeg).back();
  std::size_t end = sos + 2;
  while (end + 1 < jpeg.size() &&
         !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 && (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7)))
    ++end;
  Bytes out(jpeg.begin(), jpeg.begin() + static_cast<long>(end));
  const Bytes scan(jpeg.begin() + static_cast<long>(sos), jpeg.begin() + static_cast<long>(end));
  for (int i = 1; i < times; ++i) Append(out, scan);
  out.insert(out.end(), jpeg.begin() + static_cast<long>(end), jpeg.end());
  return out;
}

// ---- BMP ----

Bytes BmpFile(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression,
              const Bytes& pixels) {
  const std::uint32_t palette = bits <= 8 ? 2 : 0;
  const std::uint32_t offset = 14 + 40 + 4 * palette;
  Bytes b = {'B', 'M'};
  Put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  Put32(b, static_cast<std::uint32_t>(height));
  Put16(b, 1);
  Put16(b, static_cast<std::uint32_t>(bits));
  Put32(b, compression);
  Put32(b, static_cast<std::uint32_t>(pixels.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, palette);
  Put32(b, 0);
  for (std::uint32_t i = 0; i < palette; ++i) Put32(b, i ? 0xFFFFFF : 0xFF0000);
  Append(b, pixels);
  return b;
}

// ---- GIF ----

// A GIF whose logical screen has the given size, holding one red pixel.
Bytes GifFile(std::uint32_t width, std::uint32_t height) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(b, width);
  Put16(b, height);
  Append(b, {0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF});  // two colours: red, blue
  Append(b, {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0});     // a 1 x 1 image
  Append(b, {2, 2, 0x44, 0x01, 0, 0x3B});           // codes clear, 0, end; trailer
  return b;
}

// ---- Icons ----

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void PutPngChunk(Bytes& b, const Bytes& typeAndData) {
  PutBig32(b, static_cast<std::uint32_t>(typeAndData.size() - 4));
  Append(b, typeAndData);
  PutBig32(b, Crc32(typeAndData.data(), typeAndData.size()));
}

// A PNG file of the given size without pixel data.
Bytes PngFile(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header = {'I', 'H', 'D', 'R'};
  PutBig32(header, width);
  PutBig32(header, height);
  Append(header, {8, 6, 0, 0, 0});
  PutPngChunk(b, header);
  PutPngChunk(b, {'I', 'D', 'A', 'T'});
  PutPngChunk(b, {'I', 'E', 'N', 'D'});
  return b;
}

// A 32-bit device-independent bitmap as icons hold it, its height counting the mask.
Bytes IconBitmap(std::int32_t width, std::int32_t height) {
  Bytes b;
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  Put32(b, static_cast<std::uint32_t>(2 * height));
  Put16(b, 1);
  Put16(b, 32);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  return b;
}

// An icon of count directory entries, all pointing at the one image (or at offset, if given).
Bytes IconFile(const Bytes& image, unsigned count = 1, std::uint32_t offset = 0) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, count);
  if (offset == 0) offset = 6 + 16 * count;
  for (unsigned i = 0; i < count; ++i) {
    Append(b, {0, 0, 0, 0});
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, static_cast<std::uint32_t>(image.size()));
    Put32(b, offset);
  }
  Append(b, image);
  return b;
}

// ---- The preparation in a child ----

TSaverBase ShowWithFitMode(int fitMode) {
  ShowSpec show;
  show.fitMode = static_cast<std::uint8_t>(fitMode);
  const Bytes bytes = EncodeShow(show);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  TSaverBase saver;
  saver.LoadShow(in, bytes.size());
  return saver;
}

// Prepares source for a 1920 x 1080 screen in a child process with a limited address space;
// returns "bitmap", or the class and message of the error raised, or the signal that ended it.
std::string PrepareInChild(const std::string& source, const std::string& target, int fitMode) {
  const TSaverBase saver = ShowWithFitMode(fitMode);
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    const rlimit limit{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &limit);
    alarm(kHangSeconds);
    std::string outcome = "bitmap";
    try {
      TPicManager manager;
      manager.SetClientRect(Rect{0, 0, 1920, 1080});
      manager.MakeFile(source, target, saver);
    } catch (const Exception& e) {
      outcome = std::string(e.ClassName()) + ": " + e.Message();
    } catch (const std::exception& e) {
      outcome = std::string("std::exception: ") + e.what();
    }
    [[maybe_unused]] const auto written = write(out[1], outcome.data(), outcome.size());
    _exit(0);
  }
  close(out[1]);
  std::string outcome;
  char buffer[256];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
    outcome.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return outcome;
}

struct Case {
  const char* what;
  std::string name;
  Bytes bytes;
  int fitMode;
  std::string outcome;  // "bitmap", or the error's class followed by ": " and the message's start
};

class HostilePictureTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }
  std::string Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return Path(name);
  }
  void Expect(const std::string& path, int fitMode, const std::string& outcome) const {
    const std::string got = PrepareInChild(path, Path("prepared.bmp"), fitMode);
    EXPECT_EQ(got.substr(0, outcome.size()), outcome) << got;
  }
  QTemporaryDir dir_;
};

TEST_F(HostilePictureTest, CraftedFilesEndInTheirErrorOrABitmapWithinBoundedMemory) {
  const Bytes cut8000 = WithJpegSize(SmallJpeg(), 8000, 8000);
  const std::vector<Case> cases = {
      {"JPEG declaring 65500 x 65500", "huge.jpg", WithJpegSize(SmallJpeg(), 65500, 65500), 2,
       "EOutOfMemory: Picture is too large (8188 x 8188"},
      {"JPEG of 8000 x 8000 whose data stops early: reduced while decoding", "cut.jpg", cut8000,
       2, "bitmap"},
      {"the same JPEG kept at its own size", "own.jpg", cut8000, 3,
       "EOutOfMemory: Picture is too large (8000 x 8000"},
      {"progressive JPEG declaring 20000 x 20000", "progressive.jpg",
       WithJpegSize(SmallJpeg(true), 20000, 20000), 2, "EOutOfMemory: JPEG picture of 20000"},
      {"progressive JPEG of 3000 scans", "scans.jpg",
       WithRepeatedFirstScan(SmallJpeg(true), 3000), 2, "EJPEG: JPEG error: more than 500 scans"},
      {"BMP declaring 16000 x 16000", "huge.bmp", BmpFile(16000, 16000, 24, 0, {}), 1,
       "EOutOfMemory: Picture is too large (16000 x 16000"},
      {"BMP of one column 100000 high", "tall.bmp", BmpFile(1, 100000, 8, 1, {0, 1}), 1,
       "EOutOfMemory: Picture is too large (1 x 100000"},
      {"run-length BMP of 4096 x 4096 in 2 bytes", "rle.bmp", BmpFile(4096, 4096, 8, 1, {0, 1}),
       1, "bitmap"},
      {"GIF declaring 20000 x 20000", "huge.gif", GifFile(20000, 20000), 2,
       "EOutOfMemory: Picture is too large (20000 x 20000"},
      {"GIF of 4000 x 4000 holding one pixel", "screen.gif", GifFile(4000, 4000), 3, "bitmap"},
      {"icon whose PNG declares 60000 x 60000", "png.ico", IconFile(PngFile(60000, 60000)), 2,
       "EOutOfMemory: Picture is too large (60000 x 60000"},
      {"icon whose bitmap declares 100000 x 100000", "dib.ico",
       IconFile(IconBitmap(100000, 100000)), 2,
       "EOutOfMemory: Picture is too large (100000 x 100000"},
      {"icon of 5000 images", "many.ico", IconFile(IconBitmap(16, 16), 5000), 2,
       "EInvalidGraphic: Icon holds too many images (5000)"},
      {"icon whose image lies past the file's end", "past.ico",
       IconFile(IconBitmap(16, 16), 1, 0x7FFFFFF0), 2, "EInvalidGraphic: Icon image is not valid"},
      {"unknown extension", "picture.tiff", SmallJpeg(), 2,
       "EInvalidGraphic: Unknown picture file extension (.tiff)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Expect(Write(c.name, c.bytes), c.fitMode, c.outcome);
  }
}

TEST_F(HostilePictureTest, NamesThatAreNoRegularFilesAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(Path("pipe.jpg").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(Path("folder.bmp").c_str(), 0700), 0);
  ASSERT_EQ(symlink("/dev/zero", Path("zero.gif").c_str()), 0);
  ASSERT_EQ(symlink("/dev/urandom", Path("random.ico").c_str()), 0);
  for (const char* name : {"pipe.jpg", "folder.bmp", "zero.gif", "random.ico"}) {
    SCOPED_TRACE(name);
    Expect(Path(name), 2, "EFOpenError: Cannot open file \"" + Path(name) + "\". It is not a regular file.");
  }
  Expect(Path("missing.jpg"), 2, "EFOpenError: Cannot open file \"" + Path("missing.jpg") + "\". No such file");
}

}  // namespace

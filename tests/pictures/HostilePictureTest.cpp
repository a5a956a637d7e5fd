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

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "CraftedPictures.h"
#include "platform/Errors.h"
#include "players/picture/PicManager.h"
#include "showdata/SaverBase.h"
#include "showdata/ShowWriter.h"

namespace {

using crafted::Bytes;
using namespace crafted;

// The child's address-space limit is 2^30 bytes, one GiB. An allocation past it fails inside the
// child instead of draining the test machine's memory.
constexpr rlim_t kAddressSpace = rlim_t{1} << 30;
// A child still working after this many seconds gets SIGALRM, whose default action ends it.
// PrepareInChild then reports it as "signal N", so the case fails instead of waiting.
constexpr unsigned kHangSeconds = 20;

// ---- The preparation in a child ----

TSaverBase ShowWithFitMode(int fitMode) {
  ShowData show;
  show.fitMode = static_cast<std::uint8_t>(fitMode);
  const Bytes bytes = EncodeShow(show);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  TSaverBase saver;
  // The byte count passed is the length of the encoding just made, so the whole stream is read.
  saver.LoadShow(in, bytes.size());
  return saver;
}

// Prepares source for a 1920 x 1080 screen in a child process with a limited address space;
// returns "bitmap", or the class and message of the error raised, or the signal that ended it.
std::string PrepareInChild(const std::string& source, const std::string& target, int fitMode) {
  // Built in the parent before fork, so the child only inherits it and its limited address space
  // is left to the preparation itself.
  const TSaverBase saver = ShowWithFitMode(fitMode);
  int out[2];
  // Without a pipe the outcome cannot be heard, so the call returns a text that no case expects.
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    // The child only writes, so it drops the read end.
    close(out[0]);
    const rlimit limit{kAddressSpace, kAddressSpace};
    // The soft and hard limits are equal, so nothing in the child can raise the limit again.
    setrlimit(RLIMIT_AS, &limit);
    alarm(kHangSeconds);
    std::string outcome = "bitmap";
    try {
      TPicManager manager;
      // The fit modes are judged against this screen size. Modes 1 and 2 can fit a large picture
      // down to it, while mode 3 keeps the picture's own size, as the paired cases below show.
      manager.SetClientRect(Rect{0, 0, 1920, 1080});
      manager.MakeFile(source, target, saver);
    } catch (const Exception& e) {
      // The class name and message, joined by ": ", form the text whose start each case's outcome
      // is compared with.
      outcome = std::string(e.ClassName()) + ": " + e.Message();
    } catch (const std::exception& e) {
      // Standard exceptions get their own prefix, so they never match an expected error class.
      outcome = std::string("std::exception: ") + e.what();
    }
    // The outcome is one short text sent in a single write; its result is ignored, since the child
    // exits right after.
    [[maybe_unused]] const auto written = write(out[1], outcome.data(), outcome.size());
    // _exit skips the atexit handlers and static destructors copied from the parent test process.
    // This keeps the child from running test teardown or flushing the parent's buffered output a
    // second time.
    _exit(0);
  }
  // The parent must close its write end, or read would never see end of file after the child
  // exits.
  close(out[1]);
  std::string outcome;
  char buffer[256];
  // Reads until end of file or an error, in pieces of up to 256 bytes, so a long message arrives
  // whole.
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
    outcome.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A crash, a kill or the alarm ends the child by a signal. That is reported in place of any text
  // it may have written.
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return outcome;
}

struct Case {
  const char* what;
  // The file name in the temporary folder; its extension picks the decoder, as the .psd case
  // shows.
  std::string name;
  Bytes bytes;
  int fitMode;
  std::string outcome;  // "bitmap", or the error's class followed by ": " and the message's start
};

// Gives each test its own temporary folder, which QTemporaryDir removes with its contents when the
// fixture is destroyed.
class HostilePictureTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }
  // The ofstream is a temporary, so it is flushed and closed at the end of the statement, before
  // the child opens the file.
  std::string Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return Path(name);
  }
  // Only the start of the result is compared, as long as the expected text. Every call prepares
  // into the same prepared.bmp.
  void Expect(const std::string& path, int fitMode, const std::string& outcome) const {
    const std::string got = PrepareInChild(path, Path("prepared.bmp"), fitMode);
    EXPECT_EQ(got.substr(0, outcome.size()), outcome) << got;
  }
  QTemporaryDir dir_;
};

TEST_F(HostilePictureTest, CraftedFilesEndInTheirErrorOrABitmapWithinBoundedMemory) {
  // Declares 8000 x 8000 on a small JPEG, so its data stops early. It serves two cases that differ
  // only in fit mode.
  const Bytes cut8000 = WithJpegSize(SmallJpeg(), 8000, 8000);
  // A full 24-bit pixel array of 4100 × 4100 × 3 = 50,430,000 zero bytes. Each row of 12,300 bytes
  // is already a multiple of four.
  const Bytes full4100 = BmpFile(4100, 4100, 24, 0, Bytes(std::size_t{4100} * 4100 * 3));
  // For 65500 x 65500, even the smallest eighth is too large: 65500 / 8 = 8187.5, rounded up to
  // the 8188 in the message. Paired cases show mode 2 reducing a large picture while reading it,
  // where mode 3 refuses it.
  const std::vector<Case> cases = {
      {"JPEG declaring 65500 x 65500", "huge.jpg", WithJpegSize(SmallJpeg(), 65500, 65500), 2,
       "EOutOfMemory: Picture is too large (8188 x 8188"},
      {"JPEG of 8000 x 8000 whose data stops early: reduced while decoding", "cut.jpg", cut8000, 2,
       "bitmap"},
      {"the same JPEG kept at its own size", "own.jpg", cut8000, 3,
       "EOutOfMemory: Picture is too large (8000 x 8000"},
      {"progressive JPEG declaring 20000 x 20000", "progressive.jpg",
       WithJpegSize(SmallJpeg(true), 20000, 20000), 2, "EOutOfMemory: JPEG picture of 20000"},
      {"progressive JPEG declaring 6000 x 4000: its coefficients are within their budget",
       "24mp.jpg", WithJpegSize(SmallJpeg(true), 6000, 4000), 2, "bitmap"},
      {"progressive JPEG of 3000 scans", "scans.jpg", WithRepeatedFirstScan(SmallJpeg(true), 3000),
       2, "EJPEG: JPEG error: more than 500 scans"},
      {"BMP declaring 16000 x 16000", "huge.bmp", BmpFile(16000, 16000, 24, 0, {}), 1,
       "EOutOfMemory: Picture is too large (16000 x 16000"},
      {"BMP of 4100 x 4100 with every row, beyond the pixel limit: reduced as it is read",
       "photo.bmp", full4100, 2, "bitmap"},
      {"the same BMP kept at its own size", "photo.bmp", full4100, 3,
       "EOutOfMemory: Picture is too large (4100 x 4100"},
      {"BMP of one column 100000 high", "tall.bmp", BmpFile(1, 100000, 8, 1, {0, 1}), 1,
       "EOutOfMemory: Picture is too large (1 x 100000"},
      {"run-length BMP of 3600 x 3600 in 2 bytes", "rle.bmp", BmpFile(3600, 3600, 8, 1, {0, 1}), 1,
       "bitmap"},
      {"GIF declaring 20000 x 20000", "huge.gif", GifFile(20000, 20000), 2,
       "EOutOfMemory: Picture is too large (20000 x 20000"},
      {"GIF of 2800 x 2800 holding one pixel", "screen.gif", GifFile(2800, 2800), 3, "bitmap"},
      {"icon whose PNG declares 60000 x 60000", "png.ico", IconFile(PngFile(60000, 60000)), 2,
       "EOutOfMemory: Picture is too large (60000 x 60000"},
      {"icon whose bitmap declares 100000 x 100000", "dib.ico",
       IconFile(IconBitmap(100000, 100000)), 2,
       "EOutOfMemory: Picture is too large (100000 x 100000"},
      {"icon of 5000 images", "many.ico", IconFile(IconBitmap(16, 16), 5000), 2,
       "EInvalidGraphic: Icon holds too many images (5000)"},
      {"icon whose image lies past the file's end", "past.ico",
       IconFile(IconBitmap(16, 16), 1, 0x7FFFFFF0), 2, "EInvalidGraphic: Icon image is not valid"},
      {"PNG declaring 100000 x 100000", "huge.png", PngFile(100000, 100000), 2,
       "EOutOfMemory: Picture is too large (100000 x 100000"},
      {"PNG whose text chunk declares 1.9 GB in a file of 70 bytes", "text.png",
       PngWithLongText(0x74000000), 2,
       "EInvalidGraphic: PNG image is not valid (a chunk runs past the end of the file)"},
      {"icon whose PNG has the same chunk", "text.ico", IconFile(PngWithLongText(0x74000000)), 2,
       "EInvalidGraphic: Icon image is not valid (a chunk runs past the end of the file)"},
      {"WebP of 16384 x 16384, the format's largest", "huge.webp", WebpFile(16384, 16384), 2,
       "EOutOfMemory: Picture is too large (16384 x 16384"},
      {"TIFF declaring 100000 x 100000", "huge.tif", TiffFile(100000, 100000), 2,
       "EOutOfMemory: Picture is too large (100000 x 100000"},
      {"JPEG XL declaring 100000 x 100000", "huge.jxl", JxlFile(100000, 100000), 2,
       "EOutOfMemory: Picture is too large (100000 x 100000"},
      {"unknown extension", "picture.psd", SmallJpeg(), 2,
       "EInvalidGraphic: Unknown picture file extension (.psd)"},
  };
  // Each case runs in its own child, so one crash or hang cannot affect the others. The second
  // photo.bmp case rewrites the same bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Expect(Write(c.name, c.bytes), c.fitMode, c.outcome);
  }
}

// HEIF and AVIF pictures are decoded whole: within the budget, a 48-megapixel phone photo; a
// tiny file that declares far more gets the error report before anything is decoded, also a grid
// picture whose descriptor declares more than its ispe box, a picture coded larger than it
// declares, and a picture without data.
TEST_F(HostilePictureTest, HeifPicturesAreDecodedWholeWithinTheirBudget) {
  // Runs an external encoder in the temporary folder and waits up to 300000 ms for a zero exit
  // code. It returns the target's bytes, or an empty vector if the file is missing.
  const auto encode = [&](const QStringList& command, const std::string& target) {
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    process.start(command.first(), command.mid(1));
    EXPECT_TRUE(process.waitForFinished(300000) && process.exitCode() == 0)
        << command.join(' ').toStdString();
    std::ifstream in(Path(target), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  QImage(64, 64, QImage::Format_RGB32).save(QString::fromStdString(Path("small.png")));
  QImage(256, 256, QImage::Format_RGB32).save(QString::fromStdString(Path("coded.png")));
  // 8000 × 6000 = 48,000,000 pixels, the size of the phone photo that must decode within the
  // budget.
  QImage photo(8000, 6000, QImage::Format_RGB32);
  photo.fill(Qt::darkCyan);
  photo.save(QString::fromStdString(Path("photo.jpg")), nullptr, 50);
  const Bytes heic = encode({"heif-enc", "-q", "50", "small.png", "-o", "small.heic"}, "small.heic");
  const Bytes avif = encode({"avifenc", "-s", "10", "small.png", "small.avif"}, "small.avif");
  const Bytes codedHeic =
      encode({"heif-enc", "-q", "10", "-p", "preset=ultrafast", "coded.png", "-o", "coded.heic"},
             "coded.heic");
  const Bytes codedAvif = encode({"avifenc", "-s", "10", "coded.png", "coded.avif"}, "coded.avif");
  // An empty result means an encoder failed or is absent, so the cases built from these bytes
  // would test nothing.
  ASSERT_FALSE(heic.empty() || avif.empty() || codedHeic.empty() || codedAvif.empty());
  encode({"heif-enc", "-q", "30", "-p", "preset=ultrafast", "photo.jpg", "-o", "photo.heic"},
         "photo.heic");
  // The coded cases take the 256 x 256 encodings but declare 64 x 64 in ispe, so the decoder
  // library's own limit text appears inside the message.
  const std::vector<Case> cases = {
      {"HEIC declaring 100000 x 100000", "huge.heic", WithIspe(heic, 100000, 100000), 2,
       "EOutOfMemory: HEIF picture is too large"},
      {"AVIF declaring 100000 x 100000", "huge.avif", WithIspe(avif, 100000, 100000), 2,
       "EOutOfMemory: HEIF picture is too large"},
      {"HEIC declaring 9000 x 8000, beyond the budget", "budget.heic", WithIspe(heic, 9000, 8000),
       2, "EOutOfMemory: Picture is too large (9000 x 8000"},
      {"HEIC coded at 256 x 256 declaring 64 x 64", "coded.heic", WithIspe(codedHeic, 64, 64), 2,
       "EOutOfMemory: HEIF picture is too large (Memory allocation error: Security limit exceeded: "
       "Coded image size 256x256"},
      {"AVIF coded at 256 x 256 declaring 64 x 64", "coded.avif", WithIspe(codedAvif, 64, 64), 2,
       "EOutOfMemory: HEIF picture is too large (Memory allocation error: Security limit exceeded: "
       "Coded image size 256x256"},
      {"AVIF whose picture has no data", "empty.avif", WithEmptyFirstItem(avif), 2,
       "EInvalidGraphic: HEIF image is not valid (a coded picture has no data)"},
      {"HEIC whose picture has no data", "empty.heic", WithEmptyFirstItem(heic), 2,
       "EInvalidGraphic: HEIF image is not valid (a coded picture has no data)"},
      {"grid of one tile four times", "grid.heic", HeifGrid(heic, 64, 2, 2, 128, 128, 128, 128), 2,
       "bitmap"},
      {"grid of one tile declaring 100000 x 100000", "huge-grid.heic",
       HeifGrid(heic, 64, 2, 2, 100000, 100000, 100000, 100000), 2,
       "EOutOfMemory: HEIF picture is too large"},
      {"grid whose descriptor declares 30000 x 30000 and its ispe 128 x 128", "false-grid.heic",
       HeifGrid(heic, 64, 2, 2, 30000, 30000, 128, 128), 2,
       "EOutOfMemory: Picture is too large (30000 x 30000"},
      {"grid whose descriptor declares 30000 x 300 and its ispe 300 x 300", "wide-grid.heic",
       HeifGrid(heic, 64, 2, 2, 30000, 300, 300, 300), 2,
       "EOutOfMemory: HEIF picture is too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Expect(Write(c.name, c.bytes), c.fitMode, c.outcome);
  }
  // The 48-megapixel photo must come out as a bitmap, while the 9000 x 8000 case, 72,000,000
  // pixels, is refused.
  Expect(Path("photo.heic"), 2, "bitmap");
}

TEST_F(HostilePictureTest, NamesThatAreNoRegularFilesAreRefusedWithoutWaiting) {
  // A FIFO with no writer would block a reader's open. Preparing it must be refused before the
  // alarm ends the child.
  ASSERT_EQ(mkfifo(Path("pipe.jpg").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(Path("folder.bmp").c_str(), 0700), 0);
  // Device links give endless data: /dev/zero and /dev/urandom never end, so reading one whole
  // would never finish.
  ASSERT_EQ(symlink("/dev/zero", Path("zero.gif").c_str()), 0);
  ASSERT_EQ(symlink("/dev/urandom", Path("random.ico").c_str()), 0);
  for (const char* name : {"pipe.jpg", "folder.bmp", "zero.gif", "random.ico"}) {
    SCOPED_TRACE(name);
    // The message quotes the full path and gives the reason after it.
    Expect(Path(name), 2,
           "EFOpenError: Cannot open file \"" + Path(name) + "\". It is not a regular file.");
  }
  // A name that does not exist is refused with a different reason, checked only by its start.
  Expect(Path("missing.jpg"), 2,
         "EFOpenError: Cannot open file \"" + Path("missing.jpg") + "\". No such file");
}

}  // namespace

// Writes crafted pictures into a folder for the memory benchmark (peak_memory.sh) and prints
// one line per file: its name, the fit mode to prepare it with, and what it is.
//   craft-pictures FOLDER
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CraftedPictures.h"

namespace {

// One crafted picture: the file name it is written under, the fit mode printed beside it for
// preparing it, a description for the printed list, and the file's bytes.
struct Crafted {
  const char* name;
  int fitMode;
  const char* what;
  crafted::Bytes bytes;
};

std::vector<Crafted> Pictures() {
  using namespace crafted;
  // These three pictures are built once and each is shared by two entries, one prepared with fit
  // mode 1 or 2 and an "-own" one with fit mode 3, so each pair differs only in fit mode.
  const Bytes cut = WithJpegSize(SmallJpeg(), 8000, 8000);
  const Bytes rle = BmpFile(3600, 3600, 8, 1, {0, 1});
  const Bytes screen = GifFile(2800, 2800);
  return {
      {"huge.jpg", 2, "JPEG declaring 65500 x 65500", WithJpegSize(SmallJpeg(), 65500, 65500)},
      {"cut.jpg", 2, "JPEG declaring 8000 x 8000, data for 16 x 16", cut},
      {"cut-own.jpg", 3, "the same, kept at its own size", cut},
      {"wide.jpg", 2, "JPEG declaring 65500 x 2000", WithJpegSize(SmallJpeg(), 65500, 2000)},
      {"progressive.jpg", 2, "progressive JPEG declaring 20000 x 20000",
       WithJpegSize(SmallJpeg(true), 20000, 20000)},
      {"progressive-3000.jpg", 2, "progressive JPEG declaring 3000 x 3000",
       WithJpegSize(SmallJpeg(true), 3000, 3000)},
      {"scans.jpg", 2, "progressive JPEG of 3000 scans",
       WithRepeatedFirstScan(SmallJpeg(true), 3000)},
      {"huge.bmp", 1, "BMP declaring 16000 x 16000", BmpFile(16000, 16000, 24, 0, {})},
      {"rle.bmp", 1, "run-length BMP of 3600 x 3600 in 2 bytes, stretched", rle},
      {"rle-own.bmp", 3, "the same, kept at its own size", rle},
      {"column.bmp", 1, "run-length BMP of 1 x 65535, stretched", BmpFile(1, 65535, 8, 1, {0, 1})},
      {"row.bmp", 1, "run-length BMP of 65535 x 1, stretched", BmpFile(65535, 1, 8, 1, {0, 1})},
      {"huge.gif", 2, "GIF declaring 20000 x 20000", GifFile(20000, 20000)},
      {"screen.gif", 2, "GIF of 2800 x 2800 holding one pixel", screen},
      {"screen-own.gif", 3, "the same, kept at its own size", screen},
      {"png.ico", 2, "icon whose PNG declares 60000 x 60000", IconFile(PngFile(60000, 60000))},
      {"png-4000.ico", 3, "icon whose PNG declares 4000 x 4000, kept at its own size",
       IconFile(PngFile(4000, 4000))},
      {"dib.ico", 2, "icon whose bitmap declares 100000 x 100000",
       IconFile(IconBitmap(100000, 100000))},
      {"many.ico", 2, "icon of 5000 images", IconFile(IconBitmap(16, 16), 5000)},
  };
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the folder, is accepted; anything else prints the usage and exits with
  // 2. The folder is not created here.
  if (argc != 2) {
    std::fprintf(stderr, "usage: craft-pictures FOLDER\n");
    return 2;
  }
  // Each picture is written to FOLDER/name, replacing any file of that name, in the order Pictures
  // lists them.
  for (const Crafted& c : Pictures()) {
    std::ofstream(std::string(argv[1]) + "/" + c.name, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    // Tab-separated, so each line still splits into its three fields, although the descriptions
    // hold spaces.
    std::printf("%s\t%d\t%s\n", c.name, c.fitMode, c.what);
  }
  return 0;
}

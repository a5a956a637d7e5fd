// Every style's frames, pinned: for each style at progress 1, 25, 50, 75 and 99, on two picture
// pairs of odd sizes, the composed frame's bytes must hash to the digest stored in
// golden-frames.txt beside this file. The pictures run gradients and a pattern in different
// directions and carry a lopsided mark in one corner, so that a frame drawn mirrored, turned,
// shifted by a pixel or not at all changes its digest. Random styles start from a fixed seed.
//
// A frame that differs is written as a BMP into the test's temporary folder, under
// golden-frames/avx2 or golden-frames/plain after the processor path; the failure names the
// file. To record the digests again after a deliberate change of what a style draws, run the
// test binary itself (not through CTest, whose processes would race for the file):
//   SHOWSAVER_RECORD_GOLDEN=1 build/bin/golden_frames_tests [--gtest_filter=*/Style61]
// Recording keeps the stored digests of the styles that did not run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "effects/EffectTable.h"
#include "effects/FrameComposer.h"
#include "players/picture/BmpWriter.h"
#include "platform/Random.h"
#include "raster/Bitmap.h"
#include "raster/RowGather.h"

namespace {

struct FrameKey {
  int style;
  int width;
  int height;
  int progress;
  friend bool operator<(const FrameKey& a, const FrameKey& b) {
    return std::tie(a.style, a.width, a.height, a.progress) <
           std::tie(b.style, b.width, b.height, b.progress);
  }
};

struct PictureSize {
  int width;
  int height;
};

constexpr PictureSize kSizes[] = {{97, 61}, {641, 479}};
constexpr int kProgress[] = {1, 25, 50, 75, 99};
constexpr std::uint32_t kSeed = 12345;

std::uint8_t Ramp(int at, int length) {
  return static_cast<std::uint8_t>(length > 1 ? at * 255 / (length - 1) : 0);
}

// A 12 x 9 mark shaped like an F: a column on the left, a long bar on top, a short one below.
bool InMark(int x, int y) {
  return x < 12 && y < 9 && (x < 3 || y < 2 || (y >= 4 && y < 6 && x < 8));
}

// The old picture brightens to the right in red and downwards in green; the new one brightens
// to the left in green and upwards in blue. A third channel changes from every pixel to the next.
Bitmap GoldenPicture(int w, int h, bool isNew) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto pattern = static_cast<std::uint8_t>(x * 5 + y * 11 + (isNew ? 128 : 0));
      Pixel p = isNew ? MakePixel(pattern, Ramp(w - 1 - x, w), Ramp(h - 1 - y, h), 0xFF)
                      : MakePixel(Ramp(x, w), Ramp(y, h), pattern, 0xFF);
      if (InMark(x, y)) p = isNew ? MakePixel(255, 255, 0, 0xFF) : MakePixel(0, 255, 255, 0xFF);
      b.SetPixel(x, y, p);
    }
  }
  return b;
}

std::uint64_t Fnv1a64(const Bitmap& b) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  const std::size_t size = b.Stride() * static_cast<std::size_t>(b.Height());
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ b.Bits()[i]) * 0x100000001b3u;
  }
  return hash;
}

bool Recording() {
  const char* value = std::getenv("SHOWSAVER_RECORD_GOLDEN");
  return value != nullptr && *value != '\0';
}

// The stored digests, one frame a line: style, width, height, progress, digest in hex.
std::map<FrameKey, std::uint64_t>& Stored() {
  static std::map<FrameKey, std::uint64_t> digests = [] {
    std::map<FrameKey, std::uint64_t> read;
    std::ifstream in(GOLDEN_FRAMES_FILE);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      FrameKey key{};
      std::uint64_t digest = 0;
      if (fields >> key.style >> key.width >> key.height >> key.progress >> std::hex >> digest) {
        read[key] = digest;
      }
    }
    return read;
  }();
  return digests;
}

void WriteStored() {
  std::ofstream out(GOLDEN_FRAMES_FILE);
  out << "# FNV-1a 64 digests of composed frames, written by GoldenFramesTest.cpp (see there).\n"
         "# style width height progress digest\n";
  for (const auto& [key, digest] : Stored()) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    out << key.style << ' ' << key.width << ' ' << key.height << ' ' << key.progress << ' ' << hex
        << '\n';
  }
}

std::string FailedFramePath(const FrameKey& key, const Bitmap& frame) {
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / "golden-frames" / (UseAvx2() ? "avx2" : "plain");
  std::filesystem::create_directories(folder);
  const std::filesystem::path path =
      folder / ("style" + std::to_string(key.style) + "-progress" + std::to_string(key.progress) +
                "-" + std::to_string(key.width) + "x" + std::to_string(key.height) + ".bmp");
  SaveBmp(frame, path.string(), BmpDepth::k32);
  return path.string();
}

class GoldenFrames : public testing::TestWithParam<int> {
 protected:
  static void TearDownTestSuite() {
    if (Recording()) WriteStored();
  }
};

TEST_P(GoldenFrames, MatchTheStoredDigests) {
  const int style = GetParam();
  ASSERT_TRUE(FindEffect(style) && FindEffect(style)->Proc) << "style " << style << " has no procedure";
  for (const PictureSize size : kSizes) {
    const Bitmap old = GoldenPicture(size.width, size.height, false);
    const Bitmap picture = GoldenPicture(size.width, size.height, true);
    Bitmap screen(size.width, size.height);
    for (const int progress : kProgress) {
      SetRandSeed(kSeed);
      RenderFrame(screen, old, picture, style, progress);
      const FrameKey key{style, size.width, size.height, progress};
      const std::uint64_t digest = Fnv1a64(screen);
      if (Recording()) {
        Stored()[key] = digest;
        continue;
      }
      const auto stored = Stored().find(key);
      if (stored == Stored().end()) {
        ADD_FAILURE() << "no stored digest for style " << style << " at progress " << progress
                      << " on " << size.width << " x " << size.height << " in "
                      << GOLDEN_FRAMES_FILE;
      } else if (stored->second != digest) {
        ADD_FAILURE() << "style " << style << " \"" << StyleName(style) << "\" at progress "
                      << progress << " on " << size.width << " x " << size.height
                      << " draws a different frame (digest " << std::hex << digest << ", stored "
                      << stored->second << std::dec << "); the frame is in "
                      << FailedFramePath(key, screen);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, GoldenFrames, testing::Range(1, kLastStyle + 1),
                         [](const testing::TestParamInfo<int>& param) {
                           return "Style" + std::to_string(param.param);
                         });

}  // namespace

// Reducing pictures that were decoded whole: whole-number factors, averaged blocks (partial at
// the edges) and transparent parts over white.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "players/picture/ShrinkDecoded.h"

namespace {

TEST(ShrinkDecoded, FactorIsTheLargestWholeReductionAllowed) {
  struct Case {
    double allowed;
    int factor;
  };
  for (const Case c : {Case{1.0, 1}, Case{0.75, 1}, Case{0.5, 2}, Case{0.36, 2}, Case{0.2, 5},
                       Case{0.0, 1}}) {
    EXPECT_EQ(ShrinkFactor({8000, 6000}, [&](Size) { return c.allowed; }), c.factor)
        << c.allowed;
  }
  EXPECT_EQ(ShrinkFactor({8000, 6000}, {}), 1);
  EXPECT_EQ(ShrunkSize({5, 3}, 2), (Size{3, 2}));
}

TEST(ShrinkDecoded, AveragesBlocksWithPartialEdgesAndPutsTransparencyOverWhite) {
  // 5 x 3 pixels of red, green, blue, alpha: column x has red 40 * x, row y green 100 * y;
  // the last row is fully transparent.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const std::uint8_t alpha = y == 2 ? 0 : 255;
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(40 * x),
                               static_cast<std::uint8_t>(100 * y), 10, alpha});
    }
  }
  const Bitmap b = ShrinkDecoded(rgba.data(), 5 * 4, {5, 3}, 4, 2);
  ASSERT_EQ(b.GetSize(), (Size{3, 2}));
  EXPECT_EQ(b.PixelAt(0, 0), MakePixel(20, 50, 10));    // 2 x 2 block
  EXPECT_EQ(b.PixelAt(2, 0), MakePixel(160, 50, 10));   // 1 x 2 block at the right edge
  EXPECT_EQ(b.PixelAt(1, 1), MakePixel(255, 255, 255)); // transparent row at the bottom
  const Bitmap same = ShrinkDecoded(rgba.data(), 5 * 4, {5, 3}, 4, 1);
  EXPECT_EQ(same.PixelAt(3, 1), MakePixel(120, 100, 10));
  const std::vector<std::uint8_t> rgb = {1, 2, 3, 5, 6, 7};
  EXPECT_EQ(ShrinkDecoded(rgb.data(), 6, {2, 1}, 3, 2).PixelAt(0, 0), MakePixel(3, 4, 5));
}

}  // namespace

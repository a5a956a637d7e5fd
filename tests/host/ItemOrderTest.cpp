/*
 * Checks the item-sequencing and idle-shutdown rules by calling them directly, with no window.
 * Stepping in order wraps past the last item. A random pick avoids the previous item and writes
 * the new pick back into the caller's remembered value. KnownNextItem predicts the next item
 * wherever the pick does not depend on the draw. IdleShutdownDue compares the elapsed ticks with
 * the set minutes. Draws and ticks are chosen by hand, so every expected result is exact.
 */
#include <gtest/gtest.h>

#include "host/IdleShutdown.h"
#include "host/ItemOrder.h"

namespace {

TEST(ItemOrder, InOrderWrapsToTheFirstItem) {
  std::vector<int> picks;
  std::int32_t current = -1;
  // Starting from -1, the first call gives 0. With 3 items, the seventh call has wrapped twice: 0,
  // 1, 2, 0, 1, 2, 0.
  for (int i = 0; i < 7; ++i) picks.push_back(current = NextItemInOrder(current, 3));
  EXPECT_EQ(picks, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  // With a single item, both the starting -1 and item 0 lead to item 0.
  EXPECT_EQ(NextItemInOrder(-1, 1), 0);
  EXPECT_EQ(NextItemInOrder(0, 1), 0);
}

TEST(ItemOrder, RandomWithTwoItemsAlternatesWhateverTheDraws) {
  for (const auto& draws : std::vector<std::vector<int>>{
           {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 0, 1, 1}}) {
    // prevRandom starts at 0, so the first pick must be 1. With two items the other item is picked
    // whatever the draw, so every draw sequence gives 1, 0, 1, 0.
    std::int32_t prevRandom = 0;
    std::vector<int> picks;
    for (int draw : draws) picks.push_back(NextItemAtRandom(draw, prevRandom, 2));
    EXPECT_EQ(picks, (std::vector<int>{1, 0, 1, 0}));
    // prevRandom follows each pick, so it ends on the fourth pick, 0.
    EXPECT_EQ(prevRandom, 0);
  }
}

TEST(ItemOrder, RandomWithOneItemIsAlwaysTheFirst) {
  std::int32_t prevRandom = 0;
  // With one item there is no other item to move to, so item 0 comes back on every call.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(NextItemAtRandom(0, prevRandom, 1), 0);
}

TEST(ItemOrder, RandomNeverRepeatsAndFavoursTheItemAfterThePrevious) {
  for (std::int32_t previous = 0; previous < 4; ++previous) {
    std::vector<int> hits(4, 0);
    // Each draw from 0 to 3 is tried against the same previous item. The pick must differ from
    // previous, and prevRandom must be set to the pick.
    for (std::int32_t draw = 0; draw < 4; ++draw) {
      std::int32_t prevRandom = previous;
      const std::int32_t pick = NextItemAtRandom(draw, prevRandom, 4);
      EXPECT_NE(pick, previous);
      EXPECT_EQ(prevRandom, pick);
      ++hits[static_cast<std::size_t>(pick)];
    }
    // Across the four draws, the item after previous is hit twice; for example, previous 3 favours
    // item 0.
    EXPECT_EQ(hits[static_cast<std::size_t>((previous + 1) % 4)], 2);
  }
}

TEST(ItemOrder, TheNextItemIsKnownAheadExceptAtRandomAmongThreeOrMore) {
  EXPECT_EQ(KnownNextItem(1, 3, false), 2);
  EXPECT_EQ(KnownNextItem(2, 3, false), 0);
  EXPECT_EQ(KnownNextItem(0, 1, false), 0);
  EXPECT_EQ(KnownNextItem(0, 1, true), 0);
  // -1 means the next item cannot be known ahead, because with three or more items the random pick
  // depends on the draw.
  EXPECT_EQ(KnownNextItem(0, 3, true), -1);
  // At random between two, the known item is the one the pick gives whatever the draw.
  for (std::int32_t current = 0; current < 2; ++current)
    for (std::int32_t draw = 0; draw < 2; ++draw) {
      std::int32_t prevRandom = current;
      // prevRandom is reset to current for every draw, so each pick starts from the same state as
      // the prediction.
      EXPECT_EQ(KnownNextItem(current, 2, true), NextItemAtRandom(draw, prevRandom, 2));
    }
}

// One row of the idle-shutdown table: the mode flags, the set minutes, the tick the idle time
// counts from, the current tick, and the expected answer.
struct DueCase {
  const char* name;
  bool isPreview;
  bool enabled;
  std::uint16_t minutes;
  std::uint32_t startTick;
  std::uint32_t now;
  bool due;
};

TEST(IdleShutdown, DueOnlyAfterStrictlyMoreThanTheMinutes) {
  // Minutes count as 60000 ticks each, and the elapsed time must exceed them: 5 minutes is 300000,
  // so 300000 is not due but 300001 is. The wrap rows start 0x100 ticks before the 32-bit counter
  // wraps and still see exactly 60000 or 60001 elapsed. 65535 × 60000 = 3932100000 still fits in
  // 32 bits.
  const std::vector<DueCase> cases{
      {"exactly the minutes", false, true, 5, 1000, 1000 + 300000, false},
      {"one millisecond more", false, true, 5, 1000, 1000 + 300001, true},
      {"minutes 0, tick unchanged", false, true, 0, 77, 77, false},
      {"minutes 0, tick moved on", false, true, 0, 77, 78, true},
      {"across the counter's wrap, exactly", false, true, 1, 0xFFFFFF00u, 60000u - 0x100u, false},
      {"across the counter's wrap, due", false, true, 1, 0xFFFFFF00u, 60001u - 0x100u, true},
      {"largest setting, exactly", false, true, 65535, 0, 65535u * 60000u, false},
      {"largest setting, due", false, true, 65535, 0, 65535u * 60000u + 1, true},
      {"preview is never due", true, true, 0, 0, 1000000, false},
      {"disabled is never due", false, false, 0, 0, 1000000, false},
  };
  // The row's name is streamed into the failure message, so a failing row names itself.
  for (const DueCase& c : cases)
    EXPECT_EQ(IdleShutdownDue(c.isPreview, c.enabled, c.minutes, c.startTick, c.now), c.due)
        << c.name;
}

}  // namespace

/*
 * Checks the style catalogue and its three lookups. EffectTable holds one entry per style in style
 * order, so style n sits at index n - 1. StyleName turns a number into a name, FindEffect turns it
 * into the entry with its drawing procedure, and StyleByName turns a name back into a number.
 * Style 0 ("Custom") has a name but no entry, and numbers outside 1..kLastStyle give an empty name
 * and a null entry. The last test walks a full copy of the catalogue and cross-checks all three
 * lookups for every style against it.
 */
#include "effects/EffectTable.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

TEST(EffectTableTest, HoldsTheCataloguedNamesInStyleOrder) {
  // Index 0 is style 1 and index 170 is style 171, the last one. Names are compared exactly as
  // stored, misspellings ("Unven", "sqeeze", "apear") included, so correcting a spelling in the
  // table breaks these checks and any lookup by the old name.
  EXPECT_STREQ(EffectTable[0].Name, "Expand from right");
  EXPECT_STREQ(EffectTable[50].Name, "Appear and Contract to middle");
  EXPECT_STREQ(EffectTable[75].Name, "Unven shred from bottom");
  EXPECT_STREQ(EffectTable[133].Name, "Push and sqeeze down");
  EXPECT_STREQ(EffectTable[144].Name, "Rectangles apear from left and disapear to right");
  EXPECT_STREQ(EffectTable[170].Name, "Random Bars Vertical");
  // Two names are repeated, and only those two.
  std::set<std::string> names;
  // A set keeps one copy of each name, so a count two below the 171 entries means exactly two
  // names are shared, assuming no name appears three times.
  for (const TEffectEntry& entry : EffectTable) names.insert(entry.Name);
  EXPECT_EQ(names.size(), 169u);
  // The repeats are styles 33 and 34, which carry the names of styles 18 and 25.
  EXPECT_EQ(StyleName(33), "Expand from bottom");
  EXPECT_EQ(StyleName(34), "Expand in from top");
}

TEST(EffectTableTest, NamesOfStyleNumbers) {
  // "Custom" is returned for style 0 even though FindEffect(0) is null: the name exists without a
  // table entry.
  EXPECT_EQ(StyleName(0), "Custom");
  EXPECT_EQ(StyleName(18), "Expand from bottom");
  // 172 is one past kLastStyle, so it is the first number out of range on the high side, as -1 is
  // on the low side.
  EXPECT_EQ(StyleName(172), "");
  EXPECT_EQ(StyleName(-1), "");
  EXPECT_EQ(FindEffect(0), nullptr);
  EXPECT_EQ(FindEffect(172), nullptr);
  // The pointer must be the table's own element, not a copy, so callers can compare entries by
  // address.
  EXPECT_EQ(FindEffect(171), &EffectTable[170]);
}

// Matching ignores letter case only; spaces must match exactly, so a trailing space finds nothing.
TEST(EffectTableTest, LookupByNameIgnoresCaseAndTakesTheFirstMatch) {
  // "Expand from bottom" is carried by styles 18 and 33, and the lower number wins.
  EXPECT_EQ(StyleByName("Expand from bottom"), 18);
  EXPECT_EQ(StyleByName("eXPAND FROM BOTTOM"), 18);
  // Styles 25 and 34 share this name, so the first match, 25, is returned.
  EXPECT_EQ(StyleByName("expand in from top"), 25);
  // Lookup by name reaches style 0 even though FindEffect(0) gives no entry.
  EXPECT_EQ(StyleByName("custom"), 0);
  EXPECT_EQ(StyleByName("CUSTOM"), 0);
  EXPECT_EQ(StyleByName("Random Bars Vertical"), 171);
  EXPECT_EQ(StyleByName("Expand from bottom "), std::nullopt);
  EXPECT_EQ(StyleByName("No such effect"), std::nullopt);
  // An empty string matches no name, not even one that happens to be empty.
  EXPECT_EQ(StyleByName(""), std::nullopt);
}

TEST(EffectTableTest, EveryStyleHasItsProcedure) {
  // The loop starts at 1 because style 0 has no entry to check.
  for (int style = 1; style <= kLastStyle; ++style)
    EXPECT_TRUE(FindEffect(style) && FindEffect(style)->Proc) << style;
  EXPECT_EQ(FindEffect(0), nullptr);  // "Custom" is drawn by the caller
  EXPECT_EQ(FindEffect(172), nullptr);
  // Negative numbers are rejected as well as those above kLastStyle.
  EXPECT_EQ(FindEffect(-5), nullptr);
}

// The whole catalogue, by style number: every entry's name, the lookup of that name (the first
// style that carries it), and a procedure.
TEST(EffectTableTest, EveryOneOfTheCataloguedStyles) {
  // The array's length is kLastStyle, so a list with more names than styles fails to compile.
  const std::array<const char*, kLastStyle> catalogue{
      "Expand from right",
      "Expand from left",
      "Slide in from right",
      "Slide in from left",
      "Reveal from left",
      "Reveal from right",
      "Expand in from right",
      "Expand in from left",
      "Expand in to middle",
      "Expand out from middle",
      "Reveal out from middle",
      "Reveal in from sides",
      "Expand in from sides",
      "Unroll from left",
      "Unroll from right",
      "Build up from right",
      "Build up from left",
      "Expand from bottom",
      "Expand from top",
      "Slide in from bottom",
      "Slide in from top",
      "Reveal from top",
      "Reveal from bottom",
      "Expand in from bottom",
      "Expand in from top",
      "Expand in to middle (horiz)",
      "Expand out from middle (horiz)",
      "Reveal from middle (horiz)",
      "Slide in from top / bottom",
      "Expand in from top / bottom",
      "Unroll from top",
      "Unroll from bottom",
      "Expand from bottom",
      "Expand in from top",
      "Expand from bottom right",
      "Expand from top right",
      "Expand from top left",
      "Expand from bottom left",
      "Slide in from bottom right",
      "Slide in from top right",
      "Slide in from top left",
      "Slide in from bottom left",
      "Reveal from top left",
      "Reveal from bottom left",
      "Reveal from bottom right",
      "Reveal from top right",
      "Appear and Contract to top left",
      "Appear and Contract to bottom left",
      "Appear and Contract to bottom right",
      "Appear and Contract to top right",
      "Appear and Contract to middle",
      "Expand out from centre",
      "Reveal out from centre",
      "Reveal in to centre",
      "Quarters Reveal in to middle",
      "Quarters Expand to middle",
      "Quarters Slide in to middle",
      "Curved Reveal from left",
      "Curved Reveal from right",
      "Bars in from right",
      "Bars in from left",
      "Bars left then right",
      "Bars right then left",
      "Bars from both sides",
      "Uneven shred from right",
      "Uneven shred from left",
      "Uneven shred out from middle (horiz)",
      "Uneven shred in to middle (horiz)",
      "Curved Reveal from top",
      "Curved Reveal from bottom",
      "Bars from bottom",
      "Bars from top",
      "Bars top then bottom",
      "Bars bottom then top",
      "Bars from top and bottom",
      "Unven shred from bottom",
      "Uneven shred from top",
      "Uneven shred from horizon",
      "Uneven shred in to horizon",
      "Curved reveal from top left",
      "Curved reveal from top right",
      "Curved reveal from bottom left",
      "Curved reveal from bottom right",
      "Elliptic reveal out from centre",
      "Elliptic reveal in to centre",
      "Criss Cross reveal from bottom right",
      "Criss Cross reveal from top right",
      "Criss Cross reveal from bottom left",
      "Criss Cross reveal from top left",
      "Criss Cross reveal bounce from top left",
      "Criss Cross reveal bounce from bottom left",
      "Criss Cross reveal bounce from top right",
      "Criss Cross reveal bounce from bottom right",
      "Criss Cross reveal from right top and bottom",
      "Criss Cross reveal from left top and bottom",
      "Criss Cross reveal from left right and bottom",
      "Criss Cross reveal from left right and top",
      "Criss Cross reveal from top left right and bottom",
      "Criss Cross reveal from bottom left top right",
      "Uneven shred from bottom and right",
      "Uneven shred from top and right",
      "Uneven shred from bottom and left",
      "Uneven shred from top and left",
      "Uneven shred from horiz and right",
      "Uneven shred from horiz and left",
      "Uneven shred from bottom and vert middle",
      "Uneven shred from top and vert middle",
      "Uneven shred from centre",
      "Uneven shred to centre",
      "Reveal diagonal from top left",
      "Reveal diagonal from top right",
      "Reveal diagonal from bottom left",
      "Reveal diagonal from bottom right",
      "Diagonal sweep from top left bottom right anticlockwise",
      "Diagonal sweep from top left bottom right clockwise",
      "Starburst clockwise from center",
      "Triangular shred",
      "Fade",
      "Pivot from top left",
      "Pivot from bottom left",
      "Pivot from top right",
      "Pivot from bottom right",
      "Speckle appear from right",
      "Speckle appear from left",
      "Speckle appear from bottom",
      "Speckle appear from top",
      "Random squares appear",
      "Push right",
      "Push left",
      "Push and squeeze right",
      "Push and squeeze left",
      "Push down",
      "Push up",
      "Push and sqeeze down",
      "Push and sqeeze up",
      "Blind vertically",
      "Blind horizontally",
      "Uneven blind from left",
      "Uneven blind from right",
      "Uneven blind from top",
      "Uneven blind from bottom",
      "Rectangular shred",
      "Sweep clockwise",
      "Sweep anticlockwise",
      "Rectangles apear from left and disapear to right",
      "Rectangles apear from right and disapear to left",
      "Rectangles apear from up and disapear to bottom",
      "Rectangles apear from bottom and disapear to up",
      "Rotational rectangle in center",
      "Rotational star in center",
      "Spiral rectangle",
      "Circular shred",
      "Reveal V from left",
      "Reveal V from right",
      "Reveal V from top",
      "Reveal V from bottom",
      "Bow Tie Horizontal",
      "Bow Tie Vertical",
      "Diagonal Cross In",
      "Diagonal Cross Out",
      "Starburst anticlockwise from center",
      "Zigzag Horizontal",
      "Zigzag Vertical",
      "Diamond shred",
      "Reveal diamond out from centre",
      "Reveal diamond in to centre",
      "Diagonal Box Out",
      "Pixelate",
      "Dissolve",
      "Random Bars Horizontal",
      "Random Bars Vertical",
  };
  // Both this list and EffectTable are indexed by style - 1.
  for (int style = 1; style <= kLastStyle; ++style) {
    const char* name = catalogue[static_cast<std::size_t>(style - 1)];
    EXPECT_STREQ(EffectTable[static_cast<std::size_t>(style - 1)].Name, name) << style;
    EXPECT_EQ(StyleName(style), name) << style;
    // The expected lookup result is the lowest style carrying the same name. The loop walks down
    // from style - 1 to 1 and overwrites first on every match, so the last match it finds, the
    // smallest style, is the one kept. For style 33 it finds 18 and expects 18; for style 18
    // nothing earlier matches, so it expects 18 itself.
    int first = style;
    for (int earlier = style - 1; earlier >= 1; --earlier)
      if (std::string(catalogue[static_cast<std::size_t>(earlier - 1)]) == name) first = earlier;
    EXPECT_EQ(StyleByName(name), first) << style;
    // ASSERT ends the test here, so the next line never dereferences a null entry.
    ASSERT_NE(FindEffect(style), nullptr) << style;
    EXPECT_NE(FindEffect(style)->Proc, nullptr) << style;
  }
}

}  // namespace

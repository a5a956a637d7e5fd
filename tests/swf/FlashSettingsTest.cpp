/*
 * Checks how a show's stored colour and fit mode become the Flash player's background colour and
 * scale mode.
 */
#include "players/swf/FlashSettings.h"

#include <gtest/gtest.h>

TEST(FlashSettings, BackgroundColorPutsRedHighAndBlueLow) {
  EXPECT_EQ(FlashBackgroundColor(0x336699), 0x02996633);
  EXPECT_EQ(FlashBackgroundColor(0x000000), 0x02000000);
  EXPECT_EQ(FlashBackgroundColor(0xFFFFFF), 0x02FFFFFF);
  // The input's low byte is red, so 0x0000FF comes out with FF in the red position.
  EXPECT_EQ(FlashBackgroundColor(0x0000FF), 0x02FF0000);  // pure red
  EXPECT_EQ(FlashBackgroundColor(0xAB0000FF), 0x02FF0000);  // the fourth byte is not a colour
}

TEST(FlashSettings, BackgroundColorResolvesSystemColours) {
  // A top byte of 0xFF marks a system colour index in the low byte, which is looked up instead of
  // used as a colour.
  EXPECT_EQ(FlashBackgroundColor(0xFF00000D), 0x023399FF);  // highlight: 51, 153, 255
  EXPECT_EQ(FlashBackgroundColor(0xFF000012), 0x02000000);  // button text
  EXPECT_EQ(FlashBackgroundColor(0xFF0000C8), 0x02F0F0F0);  // no such index: the button face
}

TEST(FlashSettings, ScaleModeFollowsTheFitMode) {
  // Fit modes 0 and 2 share scale mode 2; mode 1 maps to 0.
  EXPECT_EQ(FlashScaleMode(0), 2);
  EXPECT_EQ(FlashScaleMode(1), 0);
  EXPECT_EQ(FlashScaleMode(2), 2);
  // Any fit mode above 2 gives no scale mode.
  EXPECT_EQ(FlashScaleMode(3), std::nullopt);
  EXPECT_EQ(FlashScaleMode(255), std::nullopt);
}

#pragma once

#include <array>
#include <cstdint>

// A colour as a show stores it: 0x00BBGGRR, or a system colour when the top byte is 0xFF (the
// low byte is then the system colour's index). Every surface that shows a show's colour (the
// window, the video panel, the transition view, the prepared pictures, the Flash player)
// resolves it with RgbOfShowColor, so a system colour looks the same on all of them.

namespace show_color_detail {

constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red | (green << 8) | (blue << 16);
}

// The desktop's default scheme, by system colour index.
inline constexpr std::array<std::uint32_t, 31> kSystemColors{
    Rgb(200, 200, 200),  // 0 scroll bar
    Rgb(0, 0, 0),        // 1 desktop
    Rgb(153, 180, 209),  // 2 active caption
    Rgb(191, 205, 219),  // 3 inactive caption
    Rgb(240, 240, 240),  // 4 menu
    Rgb(255, 255, 255),  // 5 window
    Rgb(100, 100, 100),  // 6 window frame
    Rgb(0, 0, 0),        // 7 menu text
    Rgb(0, 0, 0),        // 8 window text
    Rgb(0, 0, 0),        // 9 caption text
    Rgb(180, 180, 180),  // 10 active border
    Rgb(244, 247, 252),  // 11 inactive border
    Rgb(171, 171, 171),  // 12 application workspace
    Rgb(51, 153, 255),   // 13 highlight
    Rgb(255, 255, 255),  // 14 highlighted text
    Rgb(240, 240, 240),  // 15 button face
    Rgb(160, 160, 160),  // 16 button shadow
    Rgb(109, 109, 109),  // 17 grey text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(67, 78, 84),     // 19 inactive caption text
    Rgb(255, 255, 255),  // 20 button highlight
    Rgb(105, 105, 105),  // 21 3-D dark shadow
    Rgb(227, 227, 227),  // 22 3-D light
    Rgb(0, 0, 0),        // 23 tooltip text
    Rgb(255, 255, 225),  // 24 tooltip background
    Rgb(240, 240, 240),  // 25 unused: button face
    Rgb(0, 102, 204),    // 26 hot-tracked item
    Rgb(185, 209, 234),  // 27 active caption gradient
    Rgb(215, 228, 242),  // 28 inactive caption gradient
    Rgb(51, 153, 255),   // 29 menu highlight
    Rgb(240, 240, 240),  // 30 menu bar
};
inline constexpr std::uint8_t kButtonFace = 15;

}  // namespace show_color_detail

// color as 0x00BBGGRR: a system colour by the default scheme (an unknown index gives the
// button face), any other colour without its top byte.
constexpr std::uint32_t RgbOfShowColor(std::uint32_t color) {
  using namespace show_color_detail;
  if ((color >> 24) != 0xFF) return color & 0x00FFFFFF;
  const std::uint32_t index = color & 0xFF;
  return index < kSystemColors.size() ? kSystemColors[index] : kSystemColors[kButtonFace];
}

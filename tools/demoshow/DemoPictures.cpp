// Draws the demo show's pictures: a few landscapes made of gradients and simple shapes,
// written as 24-bit BMP files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "players/picture/BmpWriter.h"

namespace {

// Channels are nominally 0..255 but stay unclamped doubles until WriteBmp converts them, so a
// painter may overshoot.
struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  // Clamping t pins the result to a end or b end: t = -0.5 gives a, t = 1.7 gives b, and
  // Mix({0,0,0}, {200,100,50}, 0.25) gives {50,25,12.5}.
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

using Painter = std::function<Rgb(double x, double y)>;  // x, y in 0..1, y downward

// Paints a picture of the given size and saves it as a 24-bit BMP file.
void WriteBmp(const std::string& path, int width, int height, const Painter& paint) {
  Bitmap bitmap(width, height);
  // Clamps to 0..255, then the conversion truncates: 254.9 becomes 254, -3 becomes 0, 300 becomes
  // 255.
  const auto channel = [](double v) { return static_cast<Pixel>(std::clamp(v, 0.0, 255.0)); };
  for (int y = 0; y < height; ++y) {
    Pixel* row = bitmap.Row(y);
    for (int x = 0; x < width; ++x) {
      // Samples each pixel's centre, so for width 1280 x runs from 0.5/1280 to 1279.5/1280 and a
      // painter never sees exactly 0 or 1.
      const Rgb c = paint((x + 0.5) / width, (y + 0.5) / height);
      // Packs the pixel as 0x00RRGGBB, with blue in the low byte.
      row[x] = channel(c.b) | channel(c.g) << 8 | channel(c.r) << 16;
    }
  }
  SaveBmp(bitmap, path);
}

Rgb Sunset(double x, double y) {
  const Rgb sky = Mix({40, 20, 90}, {250, 140, 60}, y / 0.62);
  // The vertical offset is weighted by 0.6, so the disc reaches further up and down than sideways
  // in 0..1 coordinates; its lower part is hidden because the water test below runs first.
  const double sun = std::hypot(x - 0.5, (y - 0.55) * 0.6);
  // Water below the horizon at 0.62 darkens toward the bottom, and the sine term shifts t by up to
  // 0.1 to make ripples across x.
  if (y > 0.62) return Mix({30, 40, 90}, {5, 10, 30}, (y - 0.62) / 0.38 + 0.1 * std::sin(x * 90));
  // Solid sun within 0.09, then a glow that fades into the sky colour at distance 0.2.
  return sun < 0.09 ? Rgb{255, 220, 120} : Mix({255, 200, 110}, sky, sun / 0.2);
}

Rgb Mountains(double x, double y) {
  // Two ridge lines built from sines: the far one wanders around 0.45 by up to 0.12, the near one
  // around 0.62 by up to 0.13.
  const double far = 0.45 + 0.08 * std::sin(x * 9.0) + 0.04 * std::sin(x * 23.0);
  const double near = 0.62 + 0.1 * std::sin(x * 5.0 + 1.3) + 0.03 * std::sin(x * 31.0);
  // The near ridge is tested first, so it covers the far one where they overlap.
  if (y > near) return Mix({40, 90, 50}, {20, 50, 30}, (y - near) * 3);
  if (y > far) return Mix({90, 110, 150}, {60, 80, 120}, (y - far) * 4);
  // Dividing by the ridge height makes the sky reach its light colour exactly at the ridge in each
  // column.
  return Mix({150, 200, 245}, {225, 240, 255}, y / far);
}

Rgb Waves(double x, double y) {
  const double wave = std::sin(x * 18 + std::sin(y * 7) * 2) * 0.5 + 0.5;
  // The power of 12 keeps only the crests (0.9^12 is about 0.28, 0.5^12 about 0.0002), and
  // multiplying by y makes the foam stronger toward the bottom.
  return Mix(Mix({10, 60, 120}, {20, 160, 190}, y), {230, 250, 255}, std::pow(wave, 12) * y);
}

Rgb Aurora(double x, double y) {
  // A bell-shaped band that is 1 on the line y = 0.35 + 0.12 sin(6x) and falls to e^-1 at 1/9 away
  // from it.
  const double band = std::exp(-std::pow((y - 0.35 - 0.12 * std::sin(x * 6)) * 9, 2));
  // fmod keeps the sign, so a negative product never passes 0.997 and about 0.3% of the positive
  // ones become stars.
  const bool star = std::fmod(std::sin(x * 12.9898 + y * 78.233) * 43758.5453, 1.0) > 0.997;
  const Rgb night = star ? Rgb{240, 240, 255} : Mix({5, 10, 30}, {10, 25, 50}, y);
  // The bottom fifth is flat ground with no stars and no band.
  return y > 0.8 ? Rgb{15, 20, 25} : Mix(night, {60, 230, 150}, band);
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the output folder; anything else exits with code 2.
  if (argc != 2) {
    std::cerr << "usage: demo-pictures FOLDER\n";
    return 2;
  }
  const std::string folder = argv[1];
  WriteBmp(folder + "/sunset.bmp", 1280, 800, Sunset);
  WriteBmp(folder + "/mountains.bmp", 1280, 800, Mountains);
  WriteBmp(folder + "/waves.bmp", 1024, 768, Waves);
  WriteBmp(folder + "/aurora.bmp", 1280, 720, Aurora);
  return 0;
}

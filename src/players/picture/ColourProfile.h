#pragma once

#include "players/picture/PictureDecoder.h"

// The decoded picture in sRGB. A picture whose file embeds a colour profile is converted from
// the colour space the profile describes, with the perceptual intent: colour pictures by an RGB
// profile, printed ones (inks) by a CMYK profile. Inks without a usable profile are read by the
// plain formula (each colour is its ink times black); a colour picture without one, or with a
// profile that is damaged or does not fit its pixels, is delivered as decoded.
Bitmap ToSrgb(DecodedPicture picture);

// The chromaticities (x, y) of a colour space's red, green, blue and white.
struct Chromaticities {
  double redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
};

// A colour profile for a picture whose file gives its colour space as numbers (as a HEIF
// file's nclx box does) rather than as a profile: the given primaries with sRGB's tone curve,
// or with a linear one. Empty when it cannot be made.
std::vector<std::uint8_t> RgbProfile(const Chromaticities& primaries, bool linear);

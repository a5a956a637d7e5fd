#pragma once

#include "players/picture/PictureDecoder.h"

// The decoded picture in sRGB. A picture whose file embeds a colour profile is converted from
// the colour space the profile describes, with the perceptual intent: colour pictures by an RGB
// profile, printed ones (inks) by a CMYK profile. Inks without a usable profile are read by the
// plain formula (each colour is its ink times black); a colour picture without one, or with a
// profile that is damaged or does not fit its pixels, is delivered as decoded.
Bitmap ToSrgb(DecodedPicture picture);

/*
 * Converts decoded pictures to sRGB with Little CMS and builds RGB ICC profiles from
 * chromaticities. ToSrgb uses the picture's embedded profile only when it describes the expected
 * colour space, CMYK for ink pictures and RGB otherwise, and transforms each row in place. Without
 * a usable profile, ink pictures are converted by PlainInks and other pictures pass through
 * unchanged. RgbProfile gives three channels the same tone curve and serialises the result, or
 * returns an empty vector on failure. Every Little CMS handle is owned by a unique_ptr whose
 * deleter frees it.
 */
#include "players/picture/ColourProfile.h"

#include <lcms2.h>

#include <memory>

namespace {

struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
  void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

// The embedded profile when it describes the given colour space; none otherwise.
Profile OpenProfile(const std::vector<std::uint8_t>& icc, cmsColorSpaceSignature space) {
  if (icc.empty()) return nullptr;
  Profile profile(cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size())));
  // A profile for another colour space is dropped, so the caller falls back as if there were none.
  if (profile && cmsGetColorSpace(profile.get()) != space) profile.reset();
  return profile;
}

// The transform from the embedded profile to sRGB; none when there is no usable profile.
Transform ToSrgbTransform(const std::vector<std::uint8_t>& icc, bool inks) {
  const Profile source = OpenProfile(icc, inks ? cmsSigCmykData : cmsSigRgbData);
  if (!source) return nullptr;
  const Profile srgb(cmsCreate_sRGBProfile());
  // The ink input is 8-bit CMYK with inverted values; both sides use 4-byte pixels, so one buffer
  // can be converted in place. A failed creation gives a null Transform, which is treated as no
  // profile.
  return Transform(cmsCreateTransform(source.get(), inks ? TYPE_CMYK_8_REV : TYPE_BGRA_8,
                                      srgb.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL, 0));
}

// Each colour is its inverted ink times black.
void PlainInks(Bitmap& bitmap) {
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    Pixel* row = bitmap.Row(y);
    for (std::int32_t x = 0; x < bitmap.Width(); ++x) {
      const Pixel p = row[x];
      // The fourth byte is black, and the other three are inverted inks scaled by it: 200 with k
      // 128 gives 200 * 128 / 255 = 100.
      const unsigned k = p >> 24;
      row[x] = MakePixel(static_cast<std::uint8_t>((p & 0xFF) * k / 255),
                         static_cast<std::uint8_t>((p >> 8 & 0xFF) * k / 255),
                         static_cast<std::uint8_t>((p >> 16 & 0xFF) * k / 255));
    }
  }
}

struct CurveDeleter {
  void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using Curve = std::unique_ptr<cmsToneCurve, CurveDeleter>;

// sRGB's tone curve, or a linear one.
Curve ToneCurve(bool linear) {
  // Parametric type 4 takes gamma, a, b, c and d: Y = (aX + b)^gamma for X >= d and Y = cX below
  // d. Type 1 with gamma 1.0 is the identity.
  static constexpr cmsFloat64Number kSrgb[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  static constexpr cmsFloat64Number kLinear[] = {1.0};
  return Curve(linear ? cmsBuildParametricToneCurve(nullptr, 1, kLinear)
                      : cmsBuildParametricToneCurve(nullptr, 4, kSrgb));
}

}  // namespace

std::vector<std::uint8_t> RgbProfile(const Chromaticities& c, bool linear) {
  const cmsCIExyY white{c.whiteX, c.whiteY, 1};
  const cmsCIExyYTRIPLE primaries{
      {c.redX, c.redY, 1}, {c.greenX, c.greenY, 1}, {c.blueX, c.blueY, 1}};
  const Curve curve = ToneCurve(linear);
  if (!curve) return {};
  // All three channels share one curve.
  cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
  const Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
  cmsUInt32Number size = 0;
  // The first call, with no buffer, only reports the size; the second call writes the bytes. An
  // empty result is what OpenProfile treats as no profile.
  if (!profile || !cmsSaveProfileToMem(profile.get(), nullptr, &size)) return {};
  std::vector<std::uint8_t> bytes(size);
  if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size)) return {};
  return bytes;
}

// The picture is taken by value, so its bitmap can be moved out as the result.
Bitmap ToSrgb(DecodedPicture picture) {
  Bitmap& bitmap = picture.bitmap;
  const Transform transform = ToSrgbTransform(picture.iccProfile, picture.inks);
  if (!transform) {
    if (picture.inks) PlainInks(bitmap);
    return std::move(bitmap);
  }
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    Pixel* row = bitmap.Row(y);
    // The transform reads and writes the same row buffer, Width() pixels at a time.
    cmsDoTransform(transform.get(), row, row, static_cast<cmsUInt32Number>(bitmap.Width()));
    // The fourth byte of a delivered pixel is 0.
    if (picture.inks) {
      for (std::int32_t x = 0; x < bitmap.Width(); ++x) row[x] &= 0x00FFFFFF;
    }
  }
  return std::move(bitmap);
}

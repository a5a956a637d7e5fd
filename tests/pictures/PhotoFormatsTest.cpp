// Today's photo formats and their colour profiles, with fixtures made by the formats' own
// encoders (heif-enc, avifenc, cjxl, cwebp) and ImageMagick, and profiles from colord.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "players/picture/PictureFile.h"
#include "showdata/ItemKinds.h"

namespace {

const std::string kProfiles = "/usr/share/color/icc/colord/";

struct Rgb {
  int red, green, blue;
};

// Reads red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, ignoring anything above;
// a pixel of 0x00DC1E1E gives (220, 30, 30).
Rgb ColourAt(const Bitmap& bitmap, int x, int y) {
  const Pixel p = bitmap.PixelAt(x, y);
  return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
          static_cast<int>(p & 0xFF)};
}

::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance) {
  // Each channel is checked on its own, so with a tolerance of 12 the colour (232, 18, 42) passes
  // against (220, 30, 30) but (233, 30, 30) fails; the failure message carries both colours.
  if (std::abs(got.red - want.red) <= tolerance && std::abs(got.green - want.green) <= tolerance &&
      std::abs(got.blue - want.blue) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << got.red << ", " << got.green << ", " << got.blue << "), want ("
         << want.red << ", " << want.green << ", " << want.blue << ") within " << tolerance;
}

class PhotoFormatsTest : public ::testing::Test {
 protected:
  // Joins the temporary folder and a name, so LoadPicture reads the very file a command run by Run
  // wrote under its relative name.
  std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }

  // Runs a command line (program and arguments, names relative to the temporary folder).
  void Run(const QStringList& command) const {
    // An ASSERT failing here returns only from Run, so each caller goes on to LoadPicture, whose
    // own failure then adds to the report.
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    // Merged channels put the tool's error output into readAll, which is printed when the exit
    // code is not zero.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    ASSERT_TRUE(process.waitForFinished(120000)) << command.join(' ').toStdString();
    ASSERT_EQ(process.exitCode(), 0) << command.join(' ').toStdString() << "\n"
                                     << process.readAll().toStdString();
  }

  // Made anew for each test, so no file written by one test is seen by another.
  QTemporaryDir dir_;
};

// An encoder's command line: source and target are filled in.
struct Encoder {
  // Also the file LoadPicture reads, so its extension, in whatever case, chooses the decoder.
  const char* target;
  QStringList (*command)(const QString& source, const QString& target);
  // Largest difference allowed in any channel: 0 for lossless output, 12 for lossy.
  int tolerance;
};

const Encoder kEncoders[] = {
    {"photo.PNG", [](const QString& s, const QString& t) { return QStringList{"convert", s, "PNG32:" + t}; }, 0},
    {"photo.tif", [](const QString& s, const QString& t) { return QStringList{"convert", s, t}; }, 0},
    {"photo.webp", [](const QString& s, const QString& t) { return QStringList{"cwebp", "-quiet", "-q", "90", "-metadata", "icc", s, "-o", t}; }, 12},
    {"lossless.WebP", [](const QString& s, const QString& t) { return QStringList{"cwebp", "-quiet", "-lossless", "-metadata", "icc", s, "-o", t}; }, 0},
    {"photo.HEIC", [](const QString& s, const QString& t) { return QStringList{"heif-enc", "-q", "90", s, "-o", t}; }, 12},
    {"photo.avif", [](const QString& s, const QString& t) { return QStringList{"avifenc", "-s", "8", "--min", "0", "--max", "10", s, t}; }, 12},
    {"photo.jxl", [](const QString& s, const QString& t) { return QStringList{"cjxl", "--quiet", "-d", "1", s, t}; }, 12},
    {"lossless.jxl", [](const QString& s, const QString& t) { return QStringList{"cjxl", "--quiet", "-d", "0", s, t}; }, 0},
};

TEST_F(PhotoFormatsTest, EachFormatGivesItsColoursWithTransparentPartsOverWhite) {
  // Quarters: red, green, blue and, at the bottom right, transparent; sRGB without a profile.
  Run({"convert", "-size", "64x64", "xc:none", "-fill", "rgb(220,30,30)", "-draw",
       "rectangle 0,0 31,31", "-fill", "rgb(40,170,60)", "-draw", "rectangle 32,0 63,31",
       "-fill", "rgb(30,60,200)", "-draw", "rectangle 0,32 31,63", "-define", "png:exclude-chunks=gAMA,cHRM", "PNG32:quarters.png"});
  // Every target name differs, so each encoder's output is a file of its own.
  for (const Encoder& encoder : kEncoders) {
    SCOPED_TRACE(encoder.target);
    Run(encoder.command("quarters.png", encoder.target));
    Bitmap b;
    ASSERT_NO_THROW(b = LoadPicture(Path(encoder.target)));
    ASSERT_EQ(b.GetSize(), (Size{64, 64}));
    EXPECT_TRUE(Near(ColourAt(b, 16, 16), {220, 30, 30}, encoder.tolerance));
    EXPECT_TRUE(Near(ColourAt(b, 48, 16), {40, 170, 60}, encoder.tolerance));
    EXPECT_TRUE(Near(ColourAt(b, 16, 48), {30, 60, 200}, encoder.tolerance));
    // The transparent quarter must come out as white, not black or the colour behind it.
    EXPECT_TRUE(Near(ColourAt(b, 48, 48), {255, 255, 255}, encoder.tolerance));
  }
}

TEST_F(PhotoFormatsTest, EmbeddedProfilesShowTheSrgbColourTheyStandFor) {
  // A green far from what its numbers mean in sRGB once stored in a wide colour space. There one
  // step of a stored number moves the colour by several steps of sRGB: lossy files get more room.
  const Rgb green{40, 180, 60};
  for (const char* profile : {"AdobeRGB1998.icc", "ProPhotoRGB.icc"}) {
    SCOPED_TRACE(profile);
    // The first profile labels the bare source as sRGB; the second converts the pixels into the
    // wide space and embeds that profile.
    Run({"convert", "-size", "32x32", "xc:rgb(40,180,60)", "-profile",
         QString::fromStdString(kProfiles + "sRGB.icc"), "-profile",
         QString::fromStdString(kProfiles + profile), "PNG24:wide.png"});
    // The stored numbers, read as sRGB, are far from the colour they stand for.
    Run({"convert", "wide.png", "+profile", "*", "PNG24:bare.png"});
    // Unless the stored numbers are more than 30 away from the green in some channel, passing the
    // checks below would prove nothing.
    ASSERT_FALSE(Near(ColourAt(LoadPicture(Path("bare.png")), 8, 8), green, 30));
    // Sampling 1x1 keeps full colour resolution, so only quantisation, not halved chroma, moves
    // the green.
    Run({"convert", "wide.png", "-quality", "95", "-sampling-factor", "1x1", "wide.jpg"});
    // The PNG gets 3 for rounding in the profile conversion; the JPEG gets 8 for its loss.
    std::vector<std::pair<std::string, int>> files = {{"wide.png", 3}, {"wide.jpg", 8}};
    for (const Encoder& encoder : kEncoders) {
      const std::string target = std::string("wide-") + encoder.target;
      Run(encoder.command("wide.png", QString::fromStdString(target)));
      // Lossless files get 3 rather than 0, as the green passes through the profile conversion and
      // rounds.
      files.emplace_back(target, encoder.tolerance == 0 ? 3 : encoder.tolerance);
    }
    for (const auto& [name, tolerance] : files) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(Near(ColourAt(LoadPicture(Path(name)), 16, 16), green, tolerance));
    }
  }
}

TEST_F(PhotoFormatsTest, AvifColourNumbersOfDisplayP3ShowTheSrgbColourTheyStandFor) {
  // sRGB's pure green in Display P3's numbers.
  Run({"convert", "-size", "32x32", "xc:rgb(117,251,76)", "-define",
       "png:exclude-chunks=gAMA,cHRM", "PNG24:p3.png"});
  // Quantisers 0 to 2 keep the file close to lossless, and 4:4:4 keeps colour at full resolution,
  // so the tolerance of 10 covers mostly the conversion to sRGB.
  Run({"avifenc", "-s", "8", "-y", "444", "--min", "0", "--max", "2", "--cicp", "12/13/6", "p3.png",
       "p3.avif"});
  EXPECT_TRUE(Near(ColourAt(LoadPicture(Path("p3.avif")), 16, 16), {0, 255, 0}, 10));
}

TEST_F(PhotoFormatsTest, CmykJpegShowsItsColours) {
  Run({"convert", "-size", "16x16", "xc:rgb(220,30,30)", "-colorspace", "CMYK", "-quality", "95",
       "cmyk.jpg"});
  // Passes only if the decoder turns the CMYK back into RGB; an inverted or ignored conversion
  // lands far outside 12.
  EXPECT_TRUE(Near(ColourAt(LoadPicture(Path("cmyk.jpg")), 8, 8), {220, 30, 30}, 12));
}

TEST_F(PhotoFormatsTest, EveryPictureExtensionHasADecoder) {
  // Only extensions of the picture kind are tried; each must reach a decoder that rejects the
  // text.
  for (const ItemExtension& item : kItemExtensions) {
    if (item.kind != ikPicture) continue;
    const std::string name = Path("damaged" + std::string(item.extension));
    // The temporary stream closes at the end of this statement, so its bytes are on disk before
    // LoadPicture opens the file.
    std::ofstream(name, std::ios::binary) << "not a picture";
    try {
      LoadPicture(name);
      ADD_FAILURE() << item.extension << " accepted";
    } catch (const EInvalidGraphic& e) {
      // An error of any other type escapes the catch and fails the test as well.
      EXPECT_EQ(std::string(e.Message()).find("Unknown picture file extension"), std::string::npos)
          << item.extension;
    }
  }
}

}  // namespace

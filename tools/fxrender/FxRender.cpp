/*
 * Runs the fxrender command. RunFxRender parses the arguments into a map from option name to
 * value, then either prints the usage, the version or the style list, or renders transition
 * frames. Rendering loads the old and new pictures, which must match in size, may seed the random
 * generator, and has RenderFrame draw into a screen bitmap. That bitmap is saved once for --out,
 * or once per progress step into a folder for --frames. Usage mistakes throw UsageError and end
 * with code 2 plus the usage text; other failures arrive as Exception and end with code 1.
 */
#include "FxRender.h"

#include <QCommandLineParser>
#include <QDir>
#include <QString>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>

#include "PictureFiles.h"
#include "effects/EffectTable.h"
#include "effects/FrameComposer.h"
#include "platform/Errors.h"
#include "platform/Random.h"

namespace {

// Progress added between saved frames: 100 / 4 gives 25 frames.
constexpr int kFrameStep = 4;

constexpr const char* kUsage =
    "usage: fxrender --list\n"
    "       fxrender --style S --progress P --old A --new B --out O [--seed N]\n"
    "       fxrender --style S --old A --new B --frames DIR [--seed N]\n"
    "       fxrender --help | --version\n"
    "S is a style number (1..171) or name; A and B are pictures of the same size (BMP, PNG);\n"
    "O ends in .bmp or .png; DIR receives frame-001.png, frame-002.png, ... at progress\n"
    "4, 8, ..., 100.\n";

struct UsageError {
  std::string message;
};

// The whole text must be the number: "12" parses, while "+12", " 12", "12x" and values beyond long
// long give nullopt.
std::optional<long long> ParseNumber(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// --name value pairs (also --name=value), and the switches alone. An option given twice, an
// unknown one and any argument that is not an option are usage errors.
std::map<std::string, std::string> ParseOptions(const std::vector<std::string>& args) {
  static const char* const kValued[] = {"style", "progress", "old", "new", "out", "frames", "seed"};
  static const char* const kSwitches[] = {"list", "help", "version"};
  QCommandLineParser parser;
  // Single-dash words are read as long options, so -style works like --style.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const char* name : kValued) parser.addOption(QCommandLineOption(name, name, "value"));
  for (const char* name : kSwitches) parser.addOption(QCommandLineOption(name, name));
  // -h is renamed to --help below, so -h together with --help counts as given twice.
  parser.addOption(QCommandLineOption("h", "help"));
  QStringList arguments{"fxrender"};
  for (const std::string& arg : args) arguments << QString::fromStdString(arg);
  if (!parser.parse(arguments)) throw UsageError{parser.errorText().toStdString()};
  if (!parser.positionalArguments().isEmpty())
    throw UsageError{"unknown argument \"" + parser.positionalArguments()[0].toStdString() + "\""};
  std::map<std::string, std::string> options;
  // A name appears once per occurrence on the command line, so a second --style hits the count
  // check below.
  for (const QString& name : parser.optionNames()) {
    const std::string key = "--" + (name == "h" ? std::string("help") : name.toStdString());
    const QStringList values = parser.values(name);
    if (options.count(key)) throw UsageError{key + " given twice"};
    // Switches carry no value and are stored as an empty string; only their presence matters.
    options[key] = values.isEmpty() ? "" : values.back().toStdString();
  }
  return options;
}

// A style number or name that fxrender can draw.
int ParseStyle(const std::string& text) {
  const std::optional<long long> number = ParseNumber(text);
  std::optional<int> style;
  if (number) {
    // A number outside 1..kLastStyle leaves style empty and ends in the unknown-style error below.
    if (*number >= 1 && *number <= kLastStyle) style = static_cast<int>(*number);
  } else {
    style = StyleByName(text);
  }
  // An empty optional never equals kCustomStyle, so only a style that was actually found reaches
  // this error.
  if (style == kCustomStyle) {
    throw EInvalidOperation(
        "style 0 \"Custom\" is drawn by the program that shows the "
        "transition; fxrender draws styles 1 to 171");
  }
  if (!style) {
    throw EConvertError("unknown style \"" + text + "\" (fxrender --list shows the styles)");
  }
  return *style;
}

int ParseProgress(const std::string& text) {
  const std::optional<long long> number = ParseNumber(text);
  if (!number || *number < 0 || *number > 100) {
    throw EConvertError("progress \"" + text + "\" is not a whole number from 0 to 100");
  }
  return static_cast<int>(*number);
}

std::uint32_t ParseSeed(const std::string& text) {
  const std::optional<long long> number = ParseNumber(text);
  // Accepts the full unsigned 32-bit range, so the cast below never wraps.
  if (!number || *number < 0 || *number > 0xFFFFFFFFLL) {
    throw EConvertError("seed \"" + text + "\" is not a whole number from 0 to 4294967295");
  }
  return static_cast<std::uint32_t>(*number);
}

// Returns a reference into the map, valid only while options lives.
const std::string& Required(const std::map<std::string, std::string>& options,
                            const std::string& name) {
  const auto it = options.find(name);
  if (it == options.end()) throw UsageError{"missing " + name};
  return it->second;
}

void List(std::ostream& out) {
  for (int style = 1; style <= kLastStyle; ++style) {
    out << style << '\t' << StyleName(style);
    out << '\n';
  }
}

struct Pictures {
  Bitmap oldPicture;
  Bitmap newPicture;
};

Pictures LoadPair(const std::map<std::string, std::string>& options) {
  // Both pictures load before the size check, so a missing or unreadable file is reported first.
  Pictures pair{LoadPicture(Required(options, "--old")), LoadPicture(Required(options, "--new"))};
  if (pair.oldPicture.GetSize() != pair.newPicture.GetSize()) {
    const auto text = [](const Bitmap& b) {
      return std::to_string(b.Width()) + " x " + std::to_string(b.Height());
    };
    throw EInvalidGraphic("the pictures differ in size: " + text(pair.oldPicture) + " and " +
                          text(pair.newPicture));
  }
  return pair;
}

void RenderOne(const std::map<std::string, std::string>& options, int style) {
  const int progress = ParseProgress(Required(options, "--progress"));
  const std::string& out = Required(options, "--out");
  const Pictures pair = LoadPair(options);
  // Sized from the new picture, which after LoadPair equals the old one.
  Bitmap screen(pair.newPicture.Width(), pair.newPicture.Height());
  RenderFrame(screen, pair.oldPicture, pair.newPicture, style, progress);
  SavePicture(screen, out);
}

void RenderAll(const std::map<std::string, std::string>& options, int style) {
  const QString dir = QString::fromStdString(Required(options, "--frames"));
  const Pictures pair = LoadPair(options);
  // mkpath also succeeds when the folder already exists, so existing frame files get overwritten.
  if (!QDir().mkpath(dir)) {
    throw EFCreateError("Cannot create the folder \"" + dir.toStdString() + "\"");
  }
  Bitmap screen(pair.newPicture.Width(), pair.newPicture.Height());
  int number = 0;
  // Progress runs 4, 8, ..., 100; the min keeps the last step at exactly 100 so the loop ends.
  // Progress 0 is never drawn.
  for (int progress = kFrameStep;; progress = std::min(progress + kFrameStep, 100)) {
    RenderFrame(screen, pair.oldPicture, pair.newPicture, style, progress);
    char name[32];
    // Frames are numbered from 1: progress 4 gives frame-001.png and progress 100 gives
    // frame-025.png.
    std::snprintf(name, sizeof name, "frame-%03d.png", ++number);
    SavePicture(screen, QDir(dir).filePath(name).toStdString());
    if (progress == 100) break;
  }
}

}  // namespace

int RunFxRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const auto options = ParseOptions(args);
    // Help and version take priority over any other options, though an option parse error is still
    // reported first.
    if (options.count("--help")) {
      out << kUsage;
      return 0;
    }
    if (options.count("--version")) {
      out << "fxrender " << SHOWSAVER_VERSION << "\n";
      return 0;
    }
    if (options.count("--list")) {
      // --list must stand alone; any other option with it is a usage error.
      if (options.size() != 1) throw UsageError{"--list takes no other arguments"};
      List(out);
      return 0;
    }
    const bool one = options.count("--out") > 0;
    const bool all = options.count("--frames") > 0;
    // Exactly one of --out and --frames must be given.
    if (one == all) throw UsageError{"give either --out or --frames"};
    if (all && options.count("--progress")) throw UsageError{"--frames draws every progress"};
    const int style = ParseStyle(Required(options, "--style"));
    // The seed is set before any frame is drawn, so the same seed repeats the same random choices.
    if (options.count("--seed")) SetRandSeed(ParseSeed(options.at("--seed")));
    if (one) {
      RenderOne(options, style);
    } else {
      RenderAll(options, style);
    }
    return 0;
  } catch (const UsageError& e) {
    err << "fxrender: " << e.message << "\n" << kUsage;
    return 2;
  } catch (const Exception& e) {
    err << "fxrender: " << e.Message() << "\n";
    return 1;
  }
}

// fxgallery: plays every transition effect in turn between two pictures, for show authors.
//   fxgallery [options] [FIRST SECOND]
#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>
#include <string>

#include "platform/DisplayCheck.h"
#include "platform/Errors.h"
#include "tools/fxgallery/GalleryWindow.h"
#include "transition/Picture.h"

namespace {

// A built-in picture: a gradient with a large letter, so that every effect shows clearly.
QImage BuiltInPicture(QColor from, QColor to, const QString& letter) {
  // Fixed 960 x 540, which is below the 1280 x 800 cap that main applies later.
  QImage image(960, 540, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 960, 540);
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  painter.fillRect(image.rect(), gradient);
  painter.setPen(QPen(Qt::white, 6));
  // Eight white vertical lines, at x = 60, 180, ..., 900, give edges that make movement and wipes
  // visible.
  for (int x = 60; x < 960; x += 120) painter.drawLine(x, 0, x, 540);
  QFont font = painter.font();
  font.setPixelSize(360);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(image.rect(), Qt::AlignCenter, letter);
  return image;
}

QImage LoadPicture(const QString& fileName) {
  TPicture picture;
  picture.LoadFromFile(fileName);
  return picture.Graphic().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationVersion(SHOWSAVER_VERSION);
  QCommandLineParser parser;
  parser.setApplicationDescription("Plays every transition effect in turn between two pictures.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("first", "The first picture (a built-in one when left out).");
  parser.addPositionalArgument("second", "The second picture.");
  const QCommandLineOption effect("effect", "Effect to start with (1..171).", "n", "1");
  const QCommandLineOption step("step", "Progress per frame, 1..100.", "percent", "4");
  const QCommandLineOption delay("delay", "Time per frame.", "ms", "40");
  const QCommandLineOption reverse("reverse", "Run the effects backwards.");
  const QCommandLineOption quitAfter("quit-after", "Quit after this many effects.", "n", "0");
  parser.addOptions({effect, step, delay, reverse, quitAfter});
  // The usage and the version need no display: they are printed before a window could be made.
  const std::string firstArgument = argc > 1 ? argv[1] : "";
  // Only checked as the first argument; a help or version option later on the line is handled by
  // the second process call after the display check.
  if (firstArgument == "--help" || firstArgument == "-h" || firstArgument == "--version") {
    // A QCoreApplication needs no display, and process prints the usage or version and exits for
    // these options.
    QCoreApplication info(argc, argv);
    parser.process(info);
  }
  // A non-empty text from MissingDisplay means no window can be opened, so the program ends with
  // code 1 before QApplication is made.
  if (const std::string missing = MissingDisplay("fxgallery"); !missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 1;
  }
  QApplication app(argc, argv);
  // Parses again, now reporting unknown options and handling --help or --version placed after
  // other arguments.
  parser.process(app);

  QImage first;
  QImage second;
  const QStringList files = parser.positionalArguments();
  try {
    // Either two pictures or none; a single one reaches showHelp, which prints the usage and exits
    // with code 2.
    if (files.size() == 2) {
      // A picture that fails to load ends the program with code 1 through the Exception handler
      // below.
      first = LoadPicture(files[0]);
      second = LoadPicture(files[1]);
    } else if (files.isEmpty()) {
      first = BuiltInPicture(QColor(20, 60, 160), QColor(120, 200, 255), "A");
      second = BuiltInPicture(QColor(170, 40, 20), QColor(255, 200, 60), "B");
    } else {
      parser.showHelp(2);
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "fxgallery: %s\n", e.Message().c_str());
    return 1;
  }
  // Both pictures at one size, so that each effect starts from the picture shown.
  const QSize size = first.size().boundedTo(QSize(1280, 800));
  first = first.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // The second picture is stretched to the first's exact size, ignoring its own aspect ratio, so
  // both frames match pixel for pixel.
  second = second.scaled(first.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

  GalleryOptions options;
  // toInt yields 0 for text that is not a whole number.
  options.firstStyle = parser.value(effect).toInt();
  options.step = parser.value(step).toInt();
  options.delay = parser.value(delay).toInt();
  options.reverse = parser.isSet(reverse);
  options.quitAfter = parser.value(quitAfter).toInt();
  GalleryWindow window(first, second, options);
  window.show();
  // Runs the event loop and returns its exit code.
  return QApplication::exec();
}

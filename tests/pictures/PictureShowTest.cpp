// Picture shows end to end: a show made with mkshow, played by a player copy under the virtual
// display, watched through screenshots and the diagnostic log; and a damaged first picture,
// which must reach the error report.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <fstream>

#include "JpegTestFiles.h"
#include "host/ShowApplication.h"
#include "host/ShowError.h"
#include "host/ShowSaver.h"
#include "players/picture/BmpWriter.h"
#include "showdata/ShowWriter.h"
#include "transition/TransitionView.h"

namespace {

std::string At(const QTemporaryDir& dir, const char* name) {
  return QDir(dir.path()).filePath(name).toStdString();
}

void WriteJpeg(const std::string& path, std::uint32_t rgb) {
  const auto bytes = EncodeJpeg(96, 64, [rgb](int, int) { return rgb; });
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

int RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(program, args);
  p.waitForFinished(30000);
  return p.exitCode();
}

QStringList LogLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

int CountWith(const QStringList& lines, const QString& text) {
  int n = 0;
  for (const QString& line : lines) n += line.contains(text);
  return n;
}

QColor ScreenCentre() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QImage shot = screen->grabWindow(0).toImage();
  return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
         std::abs(a.blue() - b.blue()) < 40;
}

std::vector<std::string> PreparedFiles(const QTemporaryDir& dir) {
  std::vector<std::string> names;
  for (const QString& name : QDir(dir.path()).entryList({"tmppic*"}, QDir::Files)) {
    names.push_back(name.toStdString());
  }
  return names;
}

// Starts a built player that logs to log, with Qt's screen scale when one is given.
void StartPlayer(QProcess& saver, const QString& player, const QString& log,
                 const QStringList& arguments = {}, const QString& scaleFactor = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SHOWSAVER_LOG", log);
  if (!scaleFactor.isEmpty()) env.insert("QT_SCALE_FACTOR", scaleFactor);
  env.insert("SHOWSAVER_POWEROFF_COMMAND", "true");
  saver.setProcessEnvironment(env);
  saver.setProcessChannelMode(QProcess::ForwardedChannels);
  saver.start(player, arguments);
}

// The colours at the screen's centre of the first count pictures shown: after each transition
// ends the picture stays three seconds, room enough on a busy machine to look at it before the
// next item starts.
std::vector<QColor> WatchPictures(const QString& log, std::size_t count) {
  std::vector<QColor> seen;
  QElapsedTimer clock;
  clock.start();
  while (seen.size() < count && clock.elapsed() < 10000 * static_cast<qint64>(count)) {
    QThread::msleep(20);
    if (CountWith(LogLines(log), "item-done") > static_cast<int>(seen.size())) {
      QThread::msleep(150);
      seen.push_back(ScreenCentre());
      EXPECT_EQ(CountWith(LogLines(log), "item-start"), static_cast<int>(seen.size()))
          << "picture " << seen.size() - 1 << " was looked at after its hold";
    }
  }
  return seen;
}

TEST(PictureShow, PlaysThePicturesInOrderAndLeavesNoFilesAfterTheKeyThatEndsIt) {
  QTemporaryDir dir;
  const QColor red(230, 20, 20), green(20, 200, 40), blue(30, 40, 220);
  WriteJpeg(At(dir, "red.JPG"), 0xE61414);
  SaveBmp(Bitmap(80, 60, MakePixel(20, 200, 40)), At(dir, "green.bmp"));
  WriteJpeg(At(dir, "blue.jpeg"), 0x1E28DC);
  const QString show = QString::fromStdString(At(dir, "show.dat"));
  const QString player = QString::fromStdString(At(dir, "player"));
  ASSERT_EQ(RunTool(MKSHOW_BINARY,
                    {"create", show, "--seconds", "3", "--fit", "proportional", "--background",
                     "#000000", "--exit-on", "key", QString::fromStdString(At(dir, "red.JPG")),
                     QString::fromStdString(At(dir, "green.bmp")),
                     QString::fromStdString(At(dir, "blue.jpeg"))}),
            0);
  ASSERT_EQ(RunTool(MKSHOW_BINARY, {"build", show, player, "--player", SHOWSAVER_BINARY}), 0);

  const QString log = QString::fromStdString(At(dir, "log.txt"));
  QProcess saver;
  StartPlayer(saver, player, log);
  ASSERT_TRUE(saver.waitForStarted());
  const std::vector<QColor> expected = {red, green, blue, red};
  const std::vector<QColor> seen = WatchPictures(log, expected.size());
  ASSERT_EQ(seen.size(), expected.size()) << LogLines(log).join('\n').toStdString();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(Near(seen[i], expected[i]))
        << "picture " << i << " shows " << seen[i].name().toStdString();
  }
  EXPECT_EQ(PreparedFiles(dir),
            (std::vector<std::string>{"tmppic0000.bmp", "tmppic0001.bmp", "tmppic0002.bmp"}));
  const QStringList lines = LogLines(log);
  EXPECT_EQ(CountWith(lines, "item-start index=0 kind=0"), 2);
  EXPECT_EQ(CountWith(lines, "item-start index=1 kind=0"), 1);

  ASSERT_EQ(RunTool("xdotool", {"key", "a"}), 0);
  ASSERT_TRUE(saver.waitForFinished(10000));
  EXPECT_EQ(saver.exitCode(), 0);
  EXPECT_EQ(CountWith(LogLines(log), "exit trigger=key"), 1);
  EXPECT_TRUE(PreparedFiles(dir).empty());
}

// A folder of today's photos, each made by its format's encoder from a flat colour; the JPEG
// holds its colour in Adobe RGB with the profile embedded (a green whose numbers, read as sRGB,
// are far from it) and must show the sRGB colour.
TEST(PictureShow, PlaysTodaysPhotoFormatsInTheirColours) {
  QTemporaryDir dir;
  const auto path = [&](const char* name) { return QString::fromStdString(At(dir, name)); };
  struct Photo {
    const char* name;
    QColor colour;
    QStringList encoder;  // from source.png
  };
  const std::vector<Photo> photos = {
      {"phone.HEIC", QColor(220, 40, 40), {"heif-enc", "-q", "90", "source.png", "-o"}},
      {"web.avif", QColor(40, 200, 60), {"avifenc", "-s", "8", "source.png"}},
      {"download.webp", QColor(40, 60, 220), {"cwebp", "-quiet", "-q", "90", "source.png", "-o"}},
      {"modern.jxl", QColor(230, 210, 40), {"cjxl", "--quiet", "source.png"}},
      {"screenshot.png", QColor(200, 40, 200), {"convert", "source.png"}},
      {"scan.tif", QColor(40, 200, 200), {"convert", "source.png"}},
      {"camera.jpg", QColor(40, 180, 60),
       {"convert", "source.png", "-profile", "/usr/share/color/icc/colord/sRGB.icc", "-profile",
        "/usr/share/color/icc/colord/AdobeRGB1998.icc", "-quality", "95"}},
  };
  QStringList items = {"create", path("show.dat"), "--seconds", "3", "--fit", "stretch",
                       "--exit-on", "key"};
  for (const Photo& photo : photos) {
    QImage source(96, 64, QImage::Format_RGB32);
    source.fill(photo.colour);
    ASSERT_TRUE(source.save(path("source.png")));
    QProcess encoder;
    encoder.setWorkingDirectory(dir.path());
    encoder.start(photo.encoder.first(), photo.encoder.mid(1) << path(photo.name));
    ASSERT_TRUE(encoder.waitForFinished(60000) && encoder.exitCode() == 0) << photo.name;
    items << path(photo.name);
  }
  ASSERT_EQ(RunTool(MKSHOW_BINARY, items), 0);
  ASSERT_EQ(RunTool(MKSHOW_BINARY,
                    {"build", path("show.dat"), path("player"), "--player", SHOWSAVER_BINARY}),
            0);
  QProcess saver;
  StartPlayer(saver, path("player"), path("log.txt"));
  ASSERT_TRUE(saver.waitForStarted());
  const std::vector<QColor> seen = WatchPictures(path("log.txt"), photos.size());
  ASSERT_EQ(seen.size(), photos.size()) << LogLines(path("log.txt")).join('\n').toStdString();
  for (std::size_t i = 0; i < photos.size(); ++i) {
    EXPECT_TRUE(Near(seen[i], photos[i].colour))
        << photos[i].name << " shows " << seen[i].name().toStdString();
  }
  ASSERT_EQ(RunTool("xdotool", {"key", "a"}), 0);
  ASSERT_TRUE(saver.waitForFinished(10000));
}

// One-pixel black and white stripes, columns or rows, starting with black.
Bitmap Stripes(QSize size, bool vertical) {
  Bitmap stripes(size.width(), size.height(), MakePixel(255, 255, 255));
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      if ((vertical ? x : y) % 2 == 0) stripes.SetPixel(x, y, MakePixel(0, 0, 0));
    }
  }
  return stripes;
}

// How many pixels of a band across the middle of the shot break the stripes: every column
// along the rows of the band for vertical stripes, every row along its columns otherwise.
int BrokenStripes(const QImage& shot, bool vertical) {
  constexpr int kBand = 16;
  const int across = vertical ? shot.width() : shot.height();
  const int middle = (vertical ? shot.height() : shot.width()) / 2;
  int broken = 0;
  for (int line = middle - kBand / 2; line < middle + kBand / 2; ++line) {
    for (int i = 0; i < across; ++i) {
      const QRgb pixel = vertical ? shot.pixel(i, line) : shot.pixel(line, i);
      broken += (pixel & 0xFFFFFF) != (i % 2 == 0 ? 0x000000u : 0xFFFFFFu);
    }
  }
  return broken;
}

// A player copy of a show of two pictures of the given size, one of vertical stripes and one of
// horizontal ones, fitted by fit.
QString StripesPlayer(const QTemporaryDir& dir, QSize size, const char* fit) {
  const auto path = [&](const char* name) { return QString::fromStdString(At(dir, name)); };
  SaveBmp(Stripes(size, true), At(dir, "columns.bmp"));
  SaveBmp(Stripes(size, false), At(dir, "rows.bmp"));
  EXPECT_EQ(RunTool(MKSHOW_BINARY, {"create", path("show.dat"), "--seconds", "3", "--fit", fit,
                                    "--exit-on", "key", path("columns.bmp"), path("rows.bmp")}),
            0);
  EXPECT_EQ(RunTool(MKSHOW_BINARY,
                    {"build", path("show.dat"), path("player"), "--player", SHOWSAVER_BINARY}),
            0);
  return path("player");
}

// On a screen scaled by Qt, a picture as large as the panel in device pixels is shown one to
// one: every stripe of one-pixel stripes stays on screen after the transition from the
// background, and after the one from the other picture.
TEST(PictureShow, PanelSizedStripesStayExactOnAScaledScreen) {
  // This process runs unscaled: its grabs hold the panel's pixels.
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_EQ(screen->devicePixelRatio(), 1.0);
  const QSize panel = screen->geometry().size();
  struct Scaled {
    const char* factor;
    const char* fit;
  };
  for (const Scaled scaled :
       {Scaled{"2", "proportional"}, Scaled{"1.5", "stretch"}, Scaled{"1.5", "center"}}) {
    SCOPED_TRACE(std::string("scale ") + scaled.factor + ", fit " + scaled.fit);
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return QString::fromStdString(At(dir, name)); };
    QProcess saver;
    StartPlayer(saver, StripesPlayer(dir, panel, scaled.fit), path("log.txt"), {}, scaled.factor);
    ASSERT_TRUE(saver.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    int shown = 0;
    while (shown < 2 && clock.elapsed() < 30000) {
      QThread::msleep(20);
      if (CountWith(LogLines(path("log.txt")), "item-done") <= shown) continue;
      QThread::msleep(150);
      const QImage shot = screen->grabWindow(0).toImage();
      ASSERT_EQ(shot.size(), panel);
      EXPECT_EQ(BrokenStripes(shot, shown == 0), 0) << "picture " << shown;
      ++shown;
    }
    EXPECT_EQ(shown, 2) << LogLines(path("log.txt")).join('\n').toStdString();
    ASSERT_EQ(RunTool("xdotool", {"key", "a"}), 0);
    ASSERT_TRUE(saver.waitForFinished(10000));
  }
}

// Drawing into a window it is given, as for XScreenSaver, a scaled player fills the window's
// device pixels one to one.
TEST(PictureShow, StripesStayExactInAGivenWindowOnAScaledScreen) {
  QWidget host;
  host.setWindowFlags(Qt::FramelessWindowHint);
  host.setGeometry(40, 40, 600, 400);
  host.show();
  QElapsedTimer clock;
  clock.start();
  while (!host.windowHandle()->isExposed() && clock.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  for (const char* factor : {"2", "1.5"}) {
    SCOPED_TRACE(std::string("scale ") + factor);
    QTemporaryDir dir;
    const QString log = QString::fromStdString(At(dir, "log.txt"));
    QProcess saver;
    StartPlayer(saver, StripesPlayer(dir, host.size(), "stretch"), log,
                {"--window-id", QString::number(host.winId())}, factor);
    ASSERT_TRUE(saver.waitForStarted());
    clock.restart();
    while (CountWith(LogLines(log), "item-done") == 0 && clock.elapsed() < 15000)
      QThread::msleep(20);
    ASSERT_EQ(CountWith(LogLines(log), "item-done"), 1) << LogLines(log).join('\n').toStdString();
    const QImage shot = host.screen()->grabWindow(host.winId()).toImage();
    ASSERT_EQ(shot.size(), host.size());
    EXPECT_EQ(BrokenStripes(shot, true), 0);
    saver.terminate();
    ASSERT_TRUE(saver.waitForFinished(10000));
  }
}

TEST(PictureShow, DamagedFirstPictureReachesTheErrorReport) {
  QTemporaryDir dir;
  std::ofstream(At(dir, "broken.jpg"), std::ios::binary) << "\xFF\xD8\xFF\xE0 this is no JPEG";
  ShowData showData;
  showData.items = {{ikPicture, "", "broken.jpg", ".jpg"}};
  const auto data = EncodeShow(showData);
  std::ofstream(At(dir, "show.dat"), std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  const auto trailer = EncodeTrailer(At(dir, "show.dat"));
  std::ofstream(At(dir, "player"), std::ios::binary)
      .write(reinterpret_cast<const char*>(trailer.data()),
             static_cast<std::streamsize>(trailer.size()));

  QString report;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<TfrmShowError*>(QApplication::activeModalWidget())) {
      report = dialog->Memo1->toPlainText();
      dialog->reject();
    }
  });
  watch.start(20);
  TfrmShowSaver window(nullptr, TShowWindowOptions{QString::fromStdString(At(dir, "player")), 0});
  window.IsPreview = true;  // leaves the cursor and the input filter alone
  window.setGeometry(0, 0, 320, 240);
  window.show();
  watch.stop();

  EXPECT_TRUE(report.contains("Error Class:EJPEG")) << report.toStdString();
  EXPECT_TRUE(report.contains("function     :PlayPicture")) << report.toStdString();
  EXPECT_TRUE(report.contains("Lines     :16")) << report.toStdString();
  EXPECT_TRUE(report.contains("JPEG")) << report.toStdString();
  EXPECT_FALSE(window.Timer1->isActive());
  EXPECT_TRUE(PreparedFiles(dir).empty());
  window.close();
}

TEST(PictureShow, OnlyTheProgressOfOneHundredEnablesTimer1) {
  TfrmShowSaver window;
  TCustomTransitionView& view = *window.TransitionView1;
  view.Picture().SetBitmap(Bitmap(16, 16, MakePixel(1, 2, 3)));
  view.SetManual(true);  // progress written by the test, on this thread
  view.StartTransition();
  ASSERT_TRUE(view.Running());
  view.SetProgress(99);
  EXPECT_EQ(view.Progress(), 99);
  EXPECT_FALSE(window.Timer1->isActive());
  view.SetProgress(100);
  EXPECT_TRUE(window.Timer1->isActive());
  view.StopTransition();
}

}  // namespace

int main(int argc, char** argv) {
  TShowApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

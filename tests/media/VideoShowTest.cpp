#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "MediaFiles.h"
#include "ShowFixture.h"

namespace {

QString ReadLog(const QString& path) {
  QFile log(path);
  return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

QColor ScreenPixel(const QPoint& at) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, at.x(), at.y(), 1, 1)
      .toImage()
      .pixelColor(0, 0);
}

// The player itself, on the virtual display with its real video output: a video show with
// music runs from video to video, draws the picture into the panel in the show's colour, and
// ends on the screen-saver command.
TEST(VideoShow, PlaysFromVideoToVideoOnTheScreenAndEndsOnTheScreenSaverCommand) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs the X display";
  ShowData showData;
  showData.showKind = ikVideo;
  showData.fitMode = 0;             // natural size, centred
  showData.backColor = 0x00FF0000;  // blue
  showData.exitOnMouseMove = showData.exitOnClick = showData.exitOnKey = false;
  showData.items = {{ikVideo, "", "red.y4m", ".y4m"}, {ikVideo, "", "red2.y4m", ".y4m"}};
  showData.music = {{"", "tune.mid"}};
  TTestShow show(showData);
  WriteSolidY4m(show.Folder() + "red.y4m", 320, 240, 25, 81, 90, 240);
  WriteSolidY4m(show.Folder() + "red2.y4m", 320, 240, 25, 81, 90, 240);
  WriteBytes(show.Folder() + "tune.mid", MidiData(8));
  const QString log = QString::fromStdString(show.Folder() + "show.log");

  QProcess player;
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert("SHOWSAVER_LOG", log);
  player.setProcessEnvironment(environment);
  player.start(show.MakePlayerCopy(SHOWSAVER_EXECUTABLE, "show.scr"), {});
  ASSERT_TRUE(player.waitForStarted());

  // Items 0, 1, 0: each video's end started the next one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ReadLog(log).count("item-start index=0") >= 2; }, 20000))
      << ReadLog(log).toStdString();
  const QString text = ReadLog(log);
  EXPECT_GE(text.count("item-done index=0"), 1);
  EXPECT_GE(text.count("item-start index=1"), 1);
  EXPECT_EQ(text.count("error"), 0) << text.toStdString();

  // On a busy machine the third item's picture may reach the screen a little after its start.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QColor video;
  const bool shown = QTest::qWaitFor(
      [&] {
        video = ScreenPixel(screen.center());
        return video.red() > 180 && video.green() < 80 && video.blue() < 80;
      },
      5000);
  EXPECT_TRUE(shown) << "the centre shows " << video.name().toStdString();
  const QColor background = ScreenPixel(screen.topLeft() + QPoint(10, 10));
  EXPECT_GT(video.red(), 180);
  EXPECT_LT(video.green(), 80);
  EXPECT_LT(video.blue(), 80);
  EXPECT_EQ(background, QColor(0, 0, 255));

  player.terminate();  // SIGTERM stands for the screen-saver command
  ASSERT_TRUE(player.waitForFinished(10000));
  EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
  EXPECT_EQ(ReadLog(log).count("exit trigger=screensave"), 1);
}

// The close button is drawn above the video's picture, and a click on it ends the show (the
// show's other exit triggers are off).
TEST(VideoShow, TheCloseButtonShowsAboveAPlayingVideoAndAClickOnItEndsTheShow) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs the X display";
  ShowData showData;
  showData.showKind = ikVideo;
  showData.fitMode = 1;  // the whole window
  showData.closeButton = true;
  showData.exitOnMouseMove = showData.exitOnClick = showData.exitOnKey = false;
  showData.items = {{ikVideo, "", "red.y4m", ".y4m"}};
  TTestShow show(showData);
  WriteSolidY4m(show.Folder() + "red.y4m", 320, 240, 100, 81, 90, 240);
  const QString log = QString::fromStdString(show.Folder() + "show.log");

  QProcess player;
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert("SHOWSAVER_LOG", log);
  player.setProcessEnvironment(environment);
  player.start(show.MakePlayerCopy(SHOWSAVER_EXECUTABLE, "show.scr"), {});
  ASSERT_TRUE(player.waitForStarted());

  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QPoint button = screen.topRight() + QPoint(-8, 8);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ScreenPixel(screen.center()).red() > 180; }, 10000))
      << ReadLog(log).toStdString();
  const QColor underButton = ScreenPixel(button);
  EXPECT_FALSE(underButton.red() > 180 && underButton.green() < 80) << "the video covers it";
  EXPECT_FALSE(ReadLog(log).contains("item-done")) << "the video no longer plays";

  QProcess::execute("xdotool", {"mousemove", QString::number(button.x()),
                                QString::number(button.y()), "click", "1"});
  ASSERT_TRUE(player.waitForFinished(10000));
  EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
  EXPECT_EQ(ReadLog(log).count("exit trigger=close-button"), 1) << ReadLog(log).toStdString();
}

}  // namespace

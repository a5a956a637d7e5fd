// The real showsaver on a headless KWin with two outputs: every item kind fills both outputs,
// seen through KWin's screenshots; and the mouse-move trigger, where no program can read the
// pointer's position before the pointer enters one of its windows, with the pointer moved
// through KWin's fake input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <utility>

#include "MediaFiles.h"
#include "RedItem.h"
#include "ShowFixture.h"
#include "tests/web/TestMovies.h"

namespace {

const QString kPlayer = QStringLiteral(SHOWSAVER_BINARY);
const QString kFakePointer = QStringLiteral(FAKE_POINTER_BINARY);
const QString kSocket = QStringLiteral("showsaver-kwin");

// A headless KWin of the test's own with two outputs of 640 × 480 side by side, which lets
// its clients inject input and take screenshots. It needs a session bus.
class KWinDisplay {
 public:
  KWinDisplay() {
    const QString installed = QStandardPaths::findExecutable("kwin_wayland");
    // The packaged binary carries a file capability that may not be granted here; a copy under
    // the same name (which KWin's own platform plugin insists on) carries none.
    QDir(work_.path()).mkpath("bin");
    QDir(work_.path()).mkpath("runtime");
    QFile::setPermissions(Runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString copy = work_.filePath("bin/kwin_wayland");
    if (!QFile::copy(installed, copy)) return;
    QProcessEnvironment environment = Environment();
    environment.insert("KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1");
    environment.insert("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1");
    server_.setProcessEnvironment(environment);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.start(copy, {"--virtual", "--no-lockscreen", "--socket", kSocket, "--width", "640",
                         "--height", "480", "--output-count", "2"});
    ready_ = QTest::qWaitFor([&] { return QFile::exists(Runtime() + "/" + kSocket); }, 15000);
  }
  ~KWinDisplay() {
    server_.terminate();
    server_.waitForFinished();
  }
  bool Ready() const { return ready_; }
  // Both outputs, or a null image when the screenshot failed.
  static QImage Screenshot() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    QFile reader;
    reader.open(ends[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    QVariantMap metadata;
    {
      const QDBusUnixFileDescriptor writer(ends[1]);  // holds a copy
      ::close(ends[1]);
      QDBusInterface shooter("org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                             "org.kde.KWin.ScreenShot2");
      const QDBusReply<QVariantMap> reply = shooter.call(
          "CaptureArea", 0, 0, 1280u, 480u, QVariantMap(), QVariant::fromValue(writer));
      if (!reply.isValid()) return {};
      metadata = reply.value();
    }
    // KWin writes the pixels after its answer, and closes its end when done.
    const QByteArray pixels = reader.readAll();
    const int height = metadata.value("height").toInt();
    const qsizetype stride = metadata.value("stride").toInt();
    if (metadata.value("type").toString() != "raw" || pixels.size() < stride * height) return {};
    return QImage(reinterpret_cast<const uchar*>(pixels.constData()),
                  metadata.value("width").toInt(), height, stride,
                  static_cast<QImage::Format>(metadata.value("format").toInt()))
        .copy();
  }
  // This process's environment in a Wayland session on this compositor without an X display.
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", Runtime());
    environment.insert("WAYLAND_DISPLAY", kSocket);
    environment.insert("XDG_SESSION_TYPE", "wayland");
    environment.remove("DISPLAY");
    return environment;
  }

 private:
  QString Runtime() const { return work_.filePath("runtime"); }

  QTemporaryDir work_;
  QProcess server_;
  bool ready_ = false;
};

// The compositor's pointer, placed with FakePointer.
class Pointer {
 public:
  explicit Pointer(const QProcessEnvironment& environment) {
    helper_.setProcessEnvironment(environment);
    helper_.start(kFakePointer, {});
    helper_.waitForStarted();
  }
  ~Pointer() {
    helper_.closeWriteChannel();
    helper_.waitForFinished();
  }
  // True once the compositor has the pointer at x, y.
  bool MoveTo(int x, int y) {
    helper_.write(QString("%1 %2\n").arg(x).arg(y).toUtf8());
    return QTest::qWaitFor([&] { return helper_.canReadLine(); }, 5000) &&
           helper_.readLine().trimmed() == "ok";
  }
  QString Errors() { return QString::fromUtf8(helper_.readAllStandardError()); }

 private:
  QProcess helper_;
};

// A running showsaver with its diagnostic log.
class Player {
 public:
  Player(const QString& executable, QProcessEnvironment environment) {
    environment.insert("SHOWSAVER_LOG", log_.filePath("show.log"));
    environment.insert("SHOWSAVER_POWEROFF_COMMAND", "true");
    process_.setProcessEnvironment(environment);
    process_.start(executable, {});
    process_.waitForStarted();
  }
  ~Player() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished();
  }
  QString Log() const {
    QFile file(log_.filePath("show.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  bool WaitForLog(const QString& text, int milliseconds = 15000) const {
    return QTest::qWaitFor([&] { return Log().contains(text); }, milliseconds);
  }
  // True when the process ended with status 0 within the time given.
  bool WaitForCleanExit(int milliseconds = 10000) {
    return QTest::qWaitFor([&] { return process_.state() == QProcess::NotRunning; },
                           milliseconds) &&
           process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
  }
  bool Running() const { return process_.state() == QProcess::Running; }
  qint64 Pid() const { return process_.processId(); }
  QString Errors() { return QString::fromUtf8(process_.readAllStandardError()); }

 private:
  QTemporaryDir log_;
  QProcess process_;
};

TEST(WaylandPointer, TheThresholdCountsFromTheFirstPositionAWindowSees) {
  if (QStandardPaths::findExecutable("kwin_wayland").isEmpty())
    GTEST_SKIP() << "kwin_wayland is not installed";
  KWinDisplay kwin;
  ASSERT_TRUE(kwin.Ready());
  Pointer pointer(kwin.Environment());
  // On the first output's right edge, far from the origin, where a start read from a position
  // the program cannot know would lie.
  ASSERT_TRUE(pointer.MoveTo(639, 200)) << pointer.Errors().toStdString();
  ShowData showData = SilentShow(1);
  showData.exitOnMouseMove = true;
  showData.showSeconds = 60;
  const TTestShow show(showData);
  Player player(show.MakePlayerCopy(kPlayer, "Pointer.scr"), kwin.Environment());
  ASSERT_TRUE(player.WaitForLog("[1] setup-done")) << player.Log().toStdString();
  ASSERT_TRUE(player.WaitForLog("[0] setup-done")) << player.Log().toStdString();
  EXPECT_TRUE(player.Log().contains("platform=wayland")) << player.Log().toStdString();
  // Whether the windows see the pointer where it stands or only once it moves, the first
  // position seen is 639 or 640 across, and these moves, over to the second output and back,
  // stay within 2 pixels of it.
  for (const auto& [x, y] : {std::pair{640, 200}, std::pair{641, 201}, std::pair{639, 202}}) {
    ASSERT_TRUE(pointer.MoveTo(x, y));
    QTest::qWait(300);
  }
  EXPECT_TRUE(player.Running()) << player.Log().toStdString();
  EXPECT_FALSE(player.Log().contains("exit")) << player.Log().toStdString();
  // 3 pixels on, in the second output's window: the pointer enters it, and moves no further.
  ASSERT_TRUE(pointer.MoveTo(643, 202));
  EXPECT_TRUE(player.WaitForCleanExit()) << player.Log().toStdString();
  EXPECT_TRUE(player.Log().contains("[0] exit trigger=mouse-move")) << player.Log().toStdString();
  EXPECT_TRUE(player.Log().contains("[1] exit trigger=mouse-move")) << player.Log().toStdString();
}

bool IsRed(const QColor& color) {
  return color.red() > 200 && color.green() < 60 && color.blue() < 60;
}

// Every item kind: a show of one red item, stretched over a blue background, with the close
// button, on a compositor of the suite's own.
class KWinShow : public testing::TestWithParam<std::uint8_t> {
 protected:
  static void SetUpTestSuite() {
    if (!QStandardPaths::findExecutable("kwin_wayland").isEmpty())
      kwin_ = std::make_unique<KWinDisplay>();
  }
  static void TearDownTestSuite() { kwin_.reset(); }

  static std::unique_ptr<KWinDisplay> kwin_;
};
std::unique_ptr<KWinDisplay> KWinShow::kwin_;

TEST_P(KWinShow, TheItemFillsEachOutputUnderTheCloseButtonAndSigtermEndsTheShow) {
  if (!kwin_) GTEST_SKIP() << "kwin_wayland is not installed";
  ASSERT_TRUE(kwin_->Ready());
  const QTemporaryDir files;
  const TTestShow show(RedItemShow(GetParam(), files.path().toStdString() + "/"));
  Player player(show.MakePlayerCopy(kPlayer, "KWin.scr"), kwin_->Environment());
  // The two windows set up one after the other: a Flash movie's page loads in each.
  ASSERT_TRUE(player.WaitForLog("[1] item-start index=0", 45000))
      << player.Log().toStdString() << player.Errors().toStdString();
  ASSERT_TRUE(player.WaitForLog("[0] item-start index=0")) << player.Log().toStdString();
  // Red from each output's top edge to its bottom edge. (A Flash movie keeps its proportions:
  // the sides may show the background.)
  QImage shot;
  const auto filled = [&shot](int left) {
    return IsRed(shot.pixelColor(left + 320, 240)) && IsRed(shot.pixelColor(left + 320, 1)) &&
           IsRed(shot.pixelColor(left + 320, 478));
  };
  const bool shown = QTest::qWaitFor(
      [&] {
        shot = KWinDisplay::Screenshot();
        return shot.size() == QSize(1280, 480) && filled(0) && filled(640);
      },
      30000);
  EXPECT_TRUE(shown) << "screenshot " << shot.width() << "x" << shot.height() << "\n"
                     << player.Log().toStdString() << player.Errors().toStdString();
  for (const int right : {640, 1280})
    EXPECT_FALSE(IsRed(shot.pixelColor(right - 8, 8))) << "no close button left of x=" << right;
  ::kill(static_cast<pid_t>(player.Pid()), SIGTERM);
  EXPECT_TRUE(player.WaitForCleanExit()) << player.Errors().toStdString();
  // Either the event loop ended the show or, on a machine too loaded for it to answer in time,
  // the signal's deadline did; both leave no temporary file behind.
  const QStringList left = show.TemporaryFiles();
  EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
  EXPECT_FALSE(player.Log().contains("error")) << player.Log().toStdString();
}

std::string KindName(const testing::TestParamInfo<std::uint8_t>& kind) {
  const char* names[] = {"Picture", "Flash", "Video", "Website"};
  return names[kind.param];
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KWinShow,
                         testing::Values(ikPicture, ikVideo, ikWebsite, ikFlash), KindName);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

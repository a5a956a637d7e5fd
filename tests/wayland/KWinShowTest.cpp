// The mouse-move trigger of a show on a Wayland compositor, where no program can read the
// pointer's position before the pointer enters one of its windows: the real showsaver on a
// headless KWin with two outputs, its pointer moved through KWin's fake input.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

#include "ShowFixture.h"

namespace {

const QString kPlayer = QStringLiteral(SHOWSAVER_BINARY);
const QString kFakePointer = QStringLiteral(FAKE_POINTER_BINARY);
const QString kSocket = QStringLiteral("showsaver-pointer");

// A headless KWin of the test's own with two outputs of 640 × 480 side by side, which lets
// its clients inject input.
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
  // Far from the origin, where a start read from a position the program cannot know would lie.
  ASSERT_TRUE(pointer.MoveTo(300, 200)) << pointer.Errors().toStdString();
  ShowData showData = SilentShow(1);
  showData.exitOnMouseMove = true;
  showData.showSeconds = 60;
  const TTestShow show(showData);
  Player player(show.MakePlayerCopy(kPlayer, "Pointer.scr"), kwin.Environment());
  ASSERT_TRUE(player.WaitForLog("[1] setup-done")) << player.Log().toStdString();
  ASSERT_TRUE(player.WaitForLog("[0] setup-done")) << player.Log().toStdString();
  EXPECT_TRUE(player.Log().contains("platform=wayland")) << player.Log().toStdString();
  // Whether the window sees the pointer as it appears under it or only as it first moves, the
  // first position seen is at most a pixel off on each axis, and these moves stay within 2.
  for (const auto& [x, y] : {std::pair{301, 201}, std::pair{302, 202}, std::pair{300, 200}}) {
    ASSERT_TRUE(pointer.MoveTo(x, y));
    QTest::qWait(300);
  }
  EXPECT_TRUE(player.Running()) << player.Log().toStdString();
  EXPECT_FALSE(player.Log().contains("exit")) << player.Log().toStdString();
  ASSERT_TRUE(pointer.MoveTo(304, 200));
  EXPECT_TRUE(player.WaitForCleanExit()) << player.Log().toStdString();
  // One movement on the first output ends the show on both.
  EXPECT_TRUE(player.Log().contains("[0] exit trigger=mouse-move")) << player.Log().toStdString();
  EXPECT_TRUE(player.Log().contains("[1] exit trigger=mouse-move")) << player.Log().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

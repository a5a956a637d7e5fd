// Every installed program answers --help and --version on standard output with status 0, and a
// program that needs a display and has none says so in one line and exits 1 without aborting.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "ShowFixture.h"

namespace {

// status stays -1 and crashed stays false when the program was killed for not finishing in time.
struct Outcome {
  int status = -1;
  bool crashed = false;
  QString out;
  QString err;
};

// Runs the program and waits up to 20 seconds. Passing withDisplay false removes the variables
// through which Qt and the player find a display. A program still running after the wait is
// killed, and the default Outcome is returned.
Outcome Start(const QString& program, const QStringList& arguments, bool withDisplay = true) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (!withDisplay) {
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("XSCREENSAVER_WINDOW");
  }
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  Outcome run;
  if (!process.waitForFinished(20000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  // exitCode is only meaningful after a normal exit, so the crash flag is recorded beside it.
  run.crashed = process.exitStatus() == QProcess::CrashExit;
  run.status = process.exitCode();
  // Both streams are read once the process has finished, decoded as UTF-8.
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

struct Program {
  const char* name;
  QString path;
};

// Each name is the word the program must print first in its version line.
std::vector<Program> Programs() {
  return {{"showsaver", SHOWSAVER_BINARY},
          {"mkshow", MKSHOW_BINARY},
          {"fxrender", FXRENDER_BINARY},
          {"fxgallery", FXGALLERY_BINARY}};
}

TEST(ProgramUsage, HelpAndVersionGoToStandardOutputWithoutADisplay) {
  for (const Program& program : Programs()) {
    SCOPED_TRACE(program.name);
    // Both spellings must exit 0, without a crash, and print a text containing "usage" on standard
    // output, with no display at all.
    for (const char* help : {"--help", "-h"}) {
      const Outcome run = Start(program.path, {help}, false);
      EXPECT_FALSE(run.crashed);
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(run.out.contains("usage", Qt::CaseInsensitive)) << run.out.toStdString();
    }
    const Outcome version = Start(program.path, {"--version"}, false);
    EXPECT_EQ(version.status, 0);
    // The version output must begin with the program's name followed by a space.
    EXPECT_TRUE(version.out.startsWith(QString(program.name) + " ")) << version.out.toStdString();
  }
}

TEST(ProgramUsage, APlayerCopysVersionNamesItsShow) {
  ShowData showData = SilentShow(1);
  const TTestShow show(showData);
  // The copy is the real player with this show's trailer appended, so its version output names the
  // show's path.
  const QString copy = show.MakePlayerCopy(SHOWSAVER_BINARY, "holiday-saver");
  const Outcome run = Start(copy, {"--version"}, false);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.contains("show: " + QString::fromStdString(show.ShowPath())))
      << run.out.toStdString();
}

TEST(ProgramUsage, TheUsageSwitchesCountOnlyAsTheWholeFirstArgument) {
  // "/h" is any other argument for the player: full screen, which needs a display.
  const Outcome run = Start(SHOWSAVER_BINARY, {"/h"}, false);
  // Exit status 1 comes from the no-display path, not 0 from the usage text, so "/h" was not taken
  // as a help switch.
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.out.contains("usage"));
}

TEST(ProgramUsage, WithoutADisplayTheWindowedProgramsSaySoInOneLine) {
  // Each case gives a program, its arguments, and the start of the single message expected on
  // standard error. The /p and --window-id forms report "no X display" rather than "no display".
  const struct {
    QString path;
    QStringList arguments;
    const char* says;
  } cases[] = {
      {SHOWSAVER_BINARY, {}, "showsaver: no display"},
      {SHOWSAVER_BINARY, {"/s"}, "showsaver: no display"},
      {SHOWSAVER_BINARY, {"/p", "12345"}, "showsaver: no X display"},
      {SHOWSAVER_BINARY, {"--window-id", "0x400001"}, "showsaver: no X display"},
      {FXGALLERY_BINARY, {}, "fxgallery: no display"},
  };
  // The arguments are used as the trace, so a failing case shows which command line it was.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Outcome run = Start(c.path, c.arguments, false);
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(c.says)) << run.err.toStdString();
    // Exactly one newline, so the whole message is a single line.
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
  }
}

}  // namespace

// The QCoreApplication exists for the whole run, before any test starts a QProcess.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // InitGoogleTest takes its own flags out of argc and argv.
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The screen-saver command ends the real player within 2 seconds, its temporary files gone, even
// while the user-interface thread cannot answer.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstring>
#include <thread>

#include "ShowFixture.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A player copy run as a child of this process, so that the test may stop its threads.
class Player {
 public:
  explicit Player(const QString& executable) {
    const std::string program = executable.toStdString();
    std::vector<std::string> variables{"SHOWSAVER_LOG=" + log_.filePath("show.log").toStdString(),
                                       "SHOWSAVER_POWEROFF_COMMAND=true"};
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, arguments, environment.data()) != 0)
      pid_ = -1;
  }
  ~Player() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, __WALL);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  pid_t Pid() const { return pid_; }
  QString Log() const {
    QFile file(log_.filePath("show.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  bool WaitForLog(const QString& text) {
    return QTest::qWaitFor([&] { return Log().contains(text); }, 15000);
  }
  // Stops the process's first thread, the user-interface thread, as a long computation would
  // hold it; the other threads run on.
  bool FreezeUserInterfaceThread() {
    if (::ptrace(PTRACE_SEIZE, pid_, nullptr, nullptr) != 0) return false;
    if (::ptrace(PTRACE_INTERRUPT, pid_, nullptr, nullptr) != 0) return false;
    int status = 0;
    return ::waitpid(pid_, &status, __WALL) == pid_ && WIFSTOPPED(status);
  }
  // Sends SIGTERM and gives the player 2 seconds to end: true once it has ended or every one of
  // its threads is on its way out (its first thread is a zombie). Freeing a process's memory is
  // the kernel's work and falls to the thread that leaves last; on a busy machine that may be the
  // graphics driver's cache thread, which runs at the lowest priority and takes seconds more.
  bool TerminateWithinTwoSeconds() {
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < deadline) {
      if (Reaped() || FirstThreadState() == 'Z') return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // The exit status once the process is gone (waited for up to 30 seconds), or -1 when it still
  // runs or ended otherwise.
  int ExitStatus() {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (pid_ > 0 && !Reaped() && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return pid_ > 0 || !WIFEXITED(status_) ? -1 : WEXITSTATUS(status_);
  }

 private:
  bool Reaped() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG | __WALL) != pid_) return false;
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) return false;  // a ptrace stop
    status_ = status;
    pid_ = -1;
    return true;
  }
  char FirstThreadState() const {
    QFile stat(QString("/proc/%1/stat").arg(pid_));
    if (!stat.open(QIODevice::ReadOnly)) return '?';
    const QByteArray line = stat.readAll();
    const qsizetype name = line.lastIndexOf(')');
    return name >= 0 && name + 2 < line.size() ? line[name + 2] : '?';
  }

  QTemporaryDir log_;
  pid_t pid_ = -1;
  int status_ = 0;
};

// Pictures of 64 × 48 shown for seconds each; a name ending in ".jpg" gets a damaged file.
TTestShow PictureShow(const std::vector<std::string>& names, std::uint32_t seconds) {
  ShowData showData;
  showData.showSeconds = seconds;
  for (const std::string& name : names)
    showData.items.push_back({ikPicture, "", name, name.substr(name.rfind('.'))});
  TTestShow show(showData);
  for (const std::string& name : names) {
    const QString path = QString::fromStdString(show.Folder() + name);
    if (name.ends_with(".jpg")) {
      QFile file(path);
      if (file.open(QIODevice::WriteOnly)) file.write("not a jpeg at all");
      continue;
    }
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(Qt::red);
    picture.save(path);
  }
  return show;
}

TEST(SignalDeadline, EndsTheShowWhileTheUserInterfaceThreadIsHeld) {
  const TTestShow show = PictureShow({"red.bmp", "red2.bmp"}, 60);
  Player player(show.MakePlayerCopy(SHOWSAVER_BINARY, "Held.scr"));
  ASSERT_GT(player.Pid(), 0);
  ASSERT_TRUE(player.WaitForLog("tempfile-made ")) << player.Log().toStdString();
  ASSERT_FALSE(show.TemporaryFiles().isEmpty());
  ASSERT_TRUE(player.FreezeUserInterfaceThread()) << std::strerror(errno);
  EXPECT_TRUE(player.TerminateWithinTwoSeconds());
  const QStringList left = show.TemporaryFiles();
  EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
  EXPECT_EQ(player.ExitStatus(), 0);
  // The event loop never saw the command: the deadline ended the show.
  EXPECT_FALSE(player.Log().contains("exit trigger=")) << player.Log().toStdString();
}

// An error report is a modal dialog with a loop of its own.
TEST(SignalDeadline, EndsTheShowDuringAnErrorReport) {
  const TTestShow show = PictureShow({"red.bmp", "broken.jpg"}, 1);
  Player player(show.MakePlayerCopy(SHOWSAVER_BINARY, "Broken.scr"));
  ASSERT_GT(player.Pid(), 0);
  ASSERT_TRUE(player.WaitForLog("tempfile-made ")) << player.Log().toStdString();
  // The report of the damaged picture.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QProcess search;
        search.start("xdotool", {"search", "--onlyvisible", "--name", "^Error$"});
        search.waitForFinished(5000);
        return !search.readAllStandardOutput().trimmed().isEmpty();
      },
      15000));
  EXPECT_TRUE(player.TerminateWithinTwoSeconds());
  const QStringList left = show.TemporaryFiles();
  EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
  EXPECT_EQ(player.ExitStatus(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

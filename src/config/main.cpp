// showsaver-config: makes, previews and installs a show in a window.
//   showsaver-config [SHOW.dat | PLAYER-COPY]
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <string>

#include "config/ConfigWindow.h"
#include "platform/DisplayCheck.h"

namespace {

constexpr const char* kUsage =
    "Usage: showsaver-config [SHOW.dat]\n"
    "Makes, previews and installs a show of pictures, Flash movies, videos or web pages.\n"
    "SHOW.dat is a show-data file, or a player copy whose show is opened.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (first == "--version") {
    std::puts("showsaver-config " SHOWSAVER_VERSION);
    return 0;
  }
  if (argc > 2 || (first.starts_with('-') && first.size() > 1)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (const std::string missing = MissingDisplay("showsaver-config"); !missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 1;
  }
  // Started by a player's configure mode, the tool inherits the player's standard output and
  // error, which may be a pipe that closes as the player ends: a later warning must not end
  // the tool.
  std::signal(SIGPIPE, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setApplicationName("showsaver-config");
  QApplication::setApplicationVersion(SHOWSAVER_VERSION);
  ConfigWindow window;
  window.show();
  if (!first.empty()) window.OpenShow(QString::fromLocal8Bit(first.c_str()));
  return QApplication::exec();
}

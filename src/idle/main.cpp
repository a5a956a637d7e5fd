// showsaver-idle: starts a player when the desktop has been idle.
#include <QCoreApplication>
#include <filesystem>
#include <iostream>

#include "idle/Autostart.h"
#include "idle/IdleDaemon.h"
#include "idle/IdleOptions.h"
#include "idle/Status.h"
#include "platform/DisplayCheck.h"
#include "platform/Errors.h"

namespace {

constexpr const char* kProgram = "showsaver-idle";

// Writes an autostart entry that reruns this binary with the same wait and player. Its arguments
// are --after, the original text such as "10m", then the player and its arguments.
int Install(const IdleOptions& options) {
  std::vector<std::string> arguments{"--after", options.afterText};
  arguments.insert(arguments.end(), options.command.begin(), options.command.end());
  // Uses the running executable's resolved path, so the entry does not depend on PATH or on the
  // current directory.
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::filesystem::path path = InstallAutostart(self, arguments);
  std::cout << "wrote " << path.string() << ":\n" << AutostartEntry(self, arguments);
  return 0;
}

int Uninstall() {
  const bool removed = UninstallAutostart();
  // A missing entry is not an error: both outcomes exit with 0.
  std::cout << (removed ? "removed " : "no autostart entry at ") << AutostartPath().string()
            << "\n";
  return 0;
}

// --status and the daemon need a display and the event loop.
int RunWithDisplay(int argc, char** argv, const IdleOptions& options) {
  // The display is checked before the application object is made, so a missing display becomes a
  // message and exit status 1.
  const std::string missing = MissingDisplay(kProgram);
  if (!missing.empty()) {
    std::cerr << missing << "\n";
    return 1;
  }
  QCoreApplication application(argc, argv);
  if (options.mode == IdleOptions::Mode::kStatus) {
    PrintStatus();
    return 0;
  }
  // ChooseIdleSource may throw; main reports that and returns 1. The daemon lives on this stack
  // for as long as the event loop runs.
  IdleDaemon daemon(options, ChooseIdleSource());
  return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  IdleOptions options;
  try {
    options = ParseIdleOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::cerr << kProgram << ": " << error.what() << " (showsaver-idle --help shows the usage)\n";
    return 2;
  }
  try {
    switch (options.mode) {
      case IdleOptions::Mode::kHelp:
        std::cout << kIdleUsage;
        return 0;
      case IdleOptions::Mode::kVersion:
        std::cout << kProgram << " " << SHOWSAVER_VERSION << "\n";
        return 0;
      case IdleOptions::Mode::kInstall:
        return Install(options);
      case IdleOptions::Mode::kUninstall:
        return Uninstall();
      case IdleOptions::Mode::kStatus:
      case IdleOptions::Mode::kRun:
        return RunWithDisplay(argc, argv, options);
    }
  } catch (const Exception& error) {
    // Exception derives from std::exception, so it must be caught first to be reported through
    // Message.
    std::cerr << kProgram << ": " << error.Message() << "\n";
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << error.what() << "\n";
  }
  return 1;
}

// A stand-in for an application that asks for no screen saver. Reads lines from its input:
//   inhibit APPLICATION REASON   prints the cookie
//   uninhibit COOKIE             prints "ok"
// and leaves the session bus when its input ends.
#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusReply>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QDBusInterface screenSaver("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                             "org.freedesktop.ScreenSaver");
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream words(line);
    std::string command;
    std::string first;
    std::string second;
    words >> command >> first >> second;
    if (command == "inhibit") {
      const QDBusReply<uint> cookie =
          screenSaver.call("Inhibit", QString::fromStdString(first), QString::fromStdString(second));
      std::cout << (cookie.isValid() ? std::to_string(cookie.value()) : "error") << std::endl;
    } else if (command == "uninhibit") {
      const QDBusReply<void> done = screenSaver.call("UnInhibit", static_cast<uint>(std::stoul(first)));
      std::cout << (done.isValid() ? "ok" : "error") << std::endl;
    }
  }
  return 0;
}

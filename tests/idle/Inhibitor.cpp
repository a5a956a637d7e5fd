// Stand-ins for the other programs on the session bus, driven by lines on standard input:
//   inhibit APPLICATION REASON   as an application: Inhibit, prints the cookie
//   uninhibit COOKIE             as an application: UnInhibit, prints "ok"
//   desktop                      owns org.freedesktop.ScreenSaver as a desktop does
//   active 0|1                   what that desktop's GetActive answers
//   mutter                       serves GNOME's idle monitor, idle since this line
// It leaves the session bus when its input ends.
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <iostream>
#include <sstream>
#include <string>

namespace {

class Desktop : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public:
  bool active = false;

 public slots:
  Q_SCRIPTABLE bool GetActive() const { return active; }
};

class IdleMonitor : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")

 public:
  QElapsedTimer since;

 public slots:
  Q_SCRIPTABLE qulonglong GetIdletime() const { return static_cast<qulonglong>(since.elapsed()); }
};

bool Serve(const QString& name, const QString& path, QObject* object) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  return bus.registerObject(path, object, QDBusConnection::ExportScriptableSlots) &&
         bus.registerService(name);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QDBusInterface screenSaver("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                             "org.freedesktop.ScreenSaver");
  Desktop desktop;
  IdleMonitor monitor;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    std::string line;
    if (!std::getline(std::cin, line)) {
      QCoreApplication::quit();
      return;
    }
    std::istringstream words(line);
    std::string command, first, second;
    words >> command >> first >> second;
    std::string answer = "error";
    if (command == "inhibit") {
      const QDBusReply<uint> cookie = screenSaver.call("Inhibit", QString::fromStdString(first),
                                                       QString::fromStdString(second));
      if (cookie.isValid()) answer = std::to_string(cookie.value());
    } else if (command == "uninhibit") {
      const QDBusReply<void> done =
          screenSaver.call("UnInhibit", static_cast<uint>(std::stoul(first)));
      if (done.isValid()) answer = "ok";
    } else if (command == "desktop") {
      if (Serve("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", &desktop))
        answer = "ok";
    } else if (command == "active") {
      desktop.active = first == "1";
      answer = "ok";
    } else if (command == "mutter") {
      monitor.since.start();
      if (Serve("org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core", &monitor))
        answer = "ok";
    }
    std::cout << answer << std::endl;
  });
  return QCoreApplication::exec();
}

#include "Inhibitor.moc"

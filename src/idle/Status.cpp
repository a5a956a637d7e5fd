/*
 * Prints --status. PrintStatus opens the source that ChooseIdleSource would give the daemon and
 * prints its name and idle time. It then asks the running daemon for its own report over the
 * session bus.
 */
#include "idle/Status.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <cstdio>
#include <iostream>

#include "idle/IdleSource.h"

namespace {

QString DaemonStatus() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return "daemon: unknown (no session bus)\n";
  const QDBusReply<QString> reply = bus.call(QDBusMessage::createMethodCall(
      "org.showsaver.Idle", "/org/showsaver/Idle", "org.showsaver.Idle", "Status"));
  if (reply.isValid()) return reply.value();
  // Any failure of the Status call, including having no daemon on the bus, lands here.
  const QString owner = bus.interface()->serviceOwner("org.freedesktop.ScreenSaver").value();
  return "daemon: not running\ninhibitions: " +
         (owner.isEmpty() ? QString("none seen (nothing serves org.freedesktop.ScreenSaver)")
                          : "kept by the desktop (" + owner + ")") +
         "\n";
}

}  // namespace

void PrintStatus() {
  const std::unique_ptr<IdleSource> source = ChooseIdleSource();
  std::cout << "idle source: " << source->Name() << "\n";
  if (const auto idle = source->IdleTime()) {
    char seconds[32];
    // Converts milliseconds to tenths of a second: 123456 gives "123.5s".
    std::snprintf(seconds, sizeof seconds, "%.1fs", static_cast<double>(idle->count()) / 1000);
    std::cout << "idle time: " << seconds << "\n";
  } else {
    std::cout << "idle time: not told by this source\n";
  }
  std::cout << DaemonStatus().toStdString() << std::flush;
}

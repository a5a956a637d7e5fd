/*
 * Reads GNOME's idle time over the session bus for the polled base class. Open checks that the
 * service exists and that the interface is valid. IdleTime makes one blocking GetIdletime call per
 * poll and turns a failed reply into Lost.
 */
#include "idle/MutterIdleSource.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace {

constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";

}  // namespace

std::unique_ptr<MutterIdleSource> MutterIdleSource::Open() {
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  if (bus == nullptr || !bus->isServiceRegistered(kService).value()) return nullptr;
  // The constructor is private, so std::make_unique cannot reach it.
  auto source = std::unique_ptr<MutterIdleSource>(new MutterIdleSource);
  if (!source->monitor_.isValid()) return nullptr;
  return source;
}

MutterIdleSource::MutterIdleSource()
    : monitor_(kService, "/org/gnome/Mutter/IdleMonitor/Core", kService,
               QDBusConnection::sessionBus()) {}

std::string MutterIdleSource::Name() const {
  return "GNOME org.gnome.Mutter.IdleMonitor";
}

std::optional<std::chrono::milliseconds> MutterIdleSource::IdleTime() {
  const QDBusReply<qulonglong> reply = monitor_.call("GetIdletime");
  if (!reply.isValid()) {
    emit Lost("GNOME's idle monitor did not answer: " + reply.error().message());
    return std::nullopt;
  }
  return std::chrono::milliseconds(reply.value());
}

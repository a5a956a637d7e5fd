#pragma once

#include <QDBusInterface>
#include <memory>

#include "idle/IdleSource.h"

// GNOME's compositor's idle time: org.gnome.Mutter.IdleMonitor on the session bus.
class MutterIdleSource : public PolledIdleSource {
  Q_OBJECT

 public:
  // Null when the session bus has no such service.
  static std::unique_ptr<MutterIdleSource> Open();

  std::string Name() const override;
  std::optional<std::chrono::milliseconds> IdleTime() override;

 private:
  MutterIdleSource();

  QDBusInterface monitor_;
};

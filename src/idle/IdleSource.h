#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

// Where the session's idle time comes from. Watch arms the source: it emits Idle once the
// user has given no input for `after`, counted from the last input or from the Watch call,
// whichever is later. Each Watch replaces the one before; Stop disarms. Lost means the
// source is gone (the display server ended), and the daemon ends with it.
class IdleSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // Named in the log and by --status.
  virtual std::string Name() const = 0;
  // The time since the last input, when the source can tell it.
  virtual std::optional<std::chrono::milliseconds> IdleTime() = 0;
  virtual void Watch(std::chrono::milliseconds after) = 0;
  virtual void Stop() = 0;

 signals:
  void Idle();
  void Lost(const QString& why);
};

// A source that can only be asked for the idle time: it wakes up when the idle time could
// first reach the goal, asks, and sleeps again for what is left.
class PolledIdleSource : public IdleSource {
  Q_OBJECT

 public:
  explicit PolledIdleSource(QObject* parent = nullptr);
  void Watch(std::chrono::milliseconds after) override;
  void Stop() override;

 private:
  void Check();

  QTimer timer_;
  std::chrono::milliseconds after_{};
  std::chrono::steady_clock::time_point since_;
};

// The first usable source: ext-idle-notify-v1 or GNOME's idle monitor on Wayland, GNOME's
// idle monitor or the X server's counter on X11. Throws EInvalidOperation naming what it
// looked for when none is usable.
std::unique_ptr<IdleSource> ChooseIdleSource();

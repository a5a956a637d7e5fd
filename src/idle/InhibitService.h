#pragma once

#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <vector>

// Applications ask for no screen saver through org.freedesktop.ScreenSaver on the session bus.
// When no other program owns that name, this serves it (on /org/freedesktop/ScreenSaver and
// /ScreenSaver) and keeps the inhibitions itself, dropping an application's when it leaves the
// bus. When the desktop owns it, the desktop keeps them: then its GetActive is asked, and on
// Wayland the compositor's idle notification already waits while anything inhibits idling.
class InhibitService : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public:
  explicit InhibitService(QObject* parent = nullptr);

  // Whether the show must not start now: an application inhibits it here, or the desktop's
  // own screen saver is active.
  bool HeldOff();
  bool Inhibited() const { return !inhibitions_.empty(); }
  // The show is running (GetActive, ActiveChanged).
  void SetActive(bool active);
  // Who serves the interface and the inhibitions, one per line.
  QString Describe() const;

 public slots:
  Q_SCRIPTABLE uint Inhibit(const QString& application, const QString& reason);
  Q_SCRIPTABLE void UnInhibit(uint cookie);
  Q_SCRIPTABLE bool GetActive() const { return active_; }
  Q_SCRIPTABLE void SimulateUserActivity();

 signals:
  Q_SCRIPTABLE void ActiveChanged(bool active);
  // The first inhibition came or the last one went.
  void InhibitedChanged(bool inhibited);
  void UserActivity();

 private:
  struct Inhibition {
    uint cookie;
    QString owner;  // the application's unique bus name
    QString application;
    QString reason;
  };
  void OwnerLeft(const QString& owner);
  void Release(std::vector<Inhibition>::iterator inhibition, const char* how);

  bool served_ = false;
  QString desktop_;  // the name's owner when it is not this program
  bool active_ = false;
  uint nextCookie_ = 1;
  std::vector<Inhibition> inhibitions_;
  QDBusServiceWatcher owners_;
};

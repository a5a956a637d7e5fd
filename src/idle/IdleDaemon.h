#pragma once

#include <QObject>
#include <QProcess>
#include <memory>

#include "idle/IdleOptions.h"
#include "idle/IdleSource.h"
#include "idle/InhibitService.h"
#include "platform/ScreenSaveSignals.h"

// The daemon: waits until the session has been idle long enough while nothing inhibits the
// show, starts the player, waits for it to end, and waits again. A player that fails or
// crashes is logged and started at the next idle period like any other. SIGTERM, SIGINT and
// SIGHUP end the player with SIGTERM, then the daemon. It owns org.showsaver.Idle on the
// session bus, so that a second daemon refuses to start and --status can ask this one.
class IdleDaemon : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.showsaver.Idle")

 public:
  // Throws EInvalidOperation when another daemon runs in this session.
  IdleDaemon(const IdleOptions& options, std::unique_ptr<IdleSource> source,
             QObject* parent = nullptr);
  ~IdleDaemon() override;
  IdleDaemon(const IdleDaemon&) = delete;
  IdleDaemon& operator=(const IdleDaemon&) = delete;

 public slots:
  // What the daemon is doing and the inhibitions, for --status.
  Q_SCRIPTABLE QString Status() const;

 private:
  bool PlayerRunning() const { return player_.state() != QProcess::NotRunning; }
  void Arm();
  void OnIdle();
  void StartPlayer();
  void OnPlayerEnd(int exitCode, QProcess::ExitStatus status);
  void OnPlayerError(QProcess::ProcessError error);
  void OnInhibitedChanged(bool inhibited);
  void Stop(int signalNumber);
  void OnSourceLost(const QString& why);
  void EndPlayer();

  IdleOptions options_;
  std::unique_ptr<IdleSource> source_;
  InhibitService* service_ = nullptr;  // made once the bus name is ours
  QProcess player_;
  TScreenSaveSignals signals_;
};

/*
 * Runs the idle loop around one player process. The constructor claims the bus name, prepares the
 * player from options_.command, and arms the idle source. Arm, OnIdle and StartPlayer move the
 * daemon from waiting to showing. OnPlayerEnd and OnPlayerError return to Arm, while inhibition
 * changes stop or re-arm the source only when no player runs. Stop and OnSourceLost end the player
 * through EndPlayer and leave the event loop with 0 or 1.
 */
#include "idle/IdleDaemon.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <csignal>

#include "host/ShowLog.h"
#include "platform/Errors.h"

namespace {

constexpr const char* kName = "org.showsaver.Idle";
constexpr const char* kPath = "/org/showsaver/Idle";
// Each of the two waits in EndPlayer uses this limit, so ending a stubborn player can block for
// about ten seconds.
constexpr int kPlayerGraceMs = 5000;

}  // namespace

IdleDaemon::IdleDaemon(const IdleOptions& options, std::unique_ptr<IdleSource> source,
                       QObject* parent)
    : QObject(parent), options_(options), source_(std::move(source)) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a session bus the name is never claimed, and the daemon still runs; a second daemon is
  // refused only when a bus is there.
  if (bus.isConnected() && !bus.registerService(kName))
    throw EInvalidOperation("showsaver-idle already runs in this session");
  // Only Q_SCRIPTABLE slots, here Status, can be called over the bus.
  bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots);
  service_ = new InhibitService(this);
  ShowLog(0, "idle-source " + source_->Name());

  // ParseRun never returns an empty command, and FindPlayer has already made its first element an
  // absolute path.
  player_.setProgram(QString::fromStdString(options_.command.front()));
  QStringList arguments;
  for (auto it = options_.command.begin() + 1; it != options_.command.end(); ++it)
    arguments << QString::fromStdString(*it);
  player_.setArguments(arguments);
  // The player's output and errors go straight to the daemon's own streams.
  player_.setProcessChannelMode(QProcess::ForwardedChannels);
  // Its own process group, so that ending it ends whatever it started.
  player_.setChildProcessModifier([] { ::setpgid(0, 0); });

  connect(source_.get(), &IdleSource::Idle, this, &IdleDaemon::OnIdle);
  connect(source_.get(), &IdleSource::Lost, this, &IdleDaemon::OnSourceLost);
  connect(service_, &InhibitService::InhibitedChanged, this, &IdleDaemon::OnInhibitedChanged);
  // User activity restarts the wait only between shows; during a show it is ignored, and
  // OnPlayerEnd arms again afterwards.
  connect(service_, &InhibitService::UserActivity, this, [this] {
    if (!PlayerRunning()) Arm();
  });
  connect(&player_, &QProcess::finished, this, &IdleDaemon::OnPlayerEnd);
  connect(&player_, &QProcess::errorOccurred, this, &IdleDaemon::OnPlayerError);
  connect(&signals_, &TScreenSaveSignals::ScreenSaveCommand, this, &IdleDaemon::Stop);
  // The first idle wait starts as soon as the daemon is built.
  Arm();
}

IdleDaemon::~IdleDaemon() {
  EndPlayer();
  QDBusConnection::sessionBus().unregisterObject(kPath);
  QDBusConnection::sessionBus().unregisterService(kName);
}

QString IdleDaemon::Status() const {
  QString state;
  if (PlayerRunning())
    state = QString("showing (player pid %1)").arg(player_.processId());
  else if (service_->Inhibited())
    state = "held off by inhibitions";
  else
    state = QString("waiting for %1 of idle time").arg(QString::fromStdString(options_.afterText));
  return QString("daemon (pid %1): ").arg(::getpid()) + state + "\n" + service_->Describe();
}

// Starts the idle wait over, unless the player runs or something inhibits the show.
void IdleDaemon::Arm() {
  // While anything inhibits the show, the source is stopped so no Idle arrives;
  // OnInhibitedChanged(false) calls Arm again.
  if (service_->Inhibited()) {
    source_->Stop();
    return;
  }
  source_->Watch(options_.after);
  ShowLog(0, "waiting after=" + options_.afterText);
}

void IdleDaemon::OnIdle() {
  ShowLog(0, "idle-reached");
  // This is checked at the moment idleness is reached; when held off, the wait starts over instead
  // of starting a show.
  if (service_->HeldOff()) {
    ShowLog(0, "held-off by=desktop-active");
    Arm();
    return;
  }
  StartPlayer();
}

void IdleDaemon::StartPlayer() {
  player_.start();
  // waitForStarted blocks until the process either runs or fails, so SetActive(true) follows only
  // a real start.
  if (!player_.waitForStarted()) return;  // OnPlayerError has logged it and waits again.
  ShowLog(0, "player-start pid=" + std::to_string(player_.processId()));
  service_->SetActive(true);
}

void IdleDaemon::OnPlayerEnd(int exitCode, QProcess::ExitStatus status) {
  if (status == QProcess::CrashExit)
    ShowLog(0, "player-crash signal=" + std::to_string(exitCode));
  else
    ShowLog(0, "player-end status=" + std::to_string(exitCode));
  service_->SetActive(false);
  Arm();
}

void IdleDaemon::OnPlayerError(QProcess::ProcessError error) {
  if (error != QProcess::FailedToStart) return;  // The others come with finished.
  ShowLog(0, "player-failed " + player_.errorString().toStdString());
  Arm();
}

void IdleDaemon::OnInhibitedChanged(bool inhibited) {
  // While a show plays, inhibition changes are not acted on; the Arm in OnPlayerEnd reads the
  // inhibition state at that point.
  if (PlayerRunning()) return;
  if (inhibited)
    source_->Stop();
  else
    Arm();
}

void IdleDaemon::Stop(int signalNumber) {
  ShowLog(0, "stop signal=" + std::to_string(signalNumber));
  EndPlayer();
  // After the loop returns, the destructor's EndPlayer finds no player and returns at once.
  QCoreApplication::exit(0);
}

void IdleDaemon::OnSourceLost(const QString& why) {
  ShowLog(0, "source-lost " + why.toStdString());
  EndPlayer();
  QCoreApplication::exit(1);
}

// SIGTERM to the player's process group; SIGKILL if it is still there after the grace time.
void IdleDaemon::EndPlayer() {
  if (!PlayerRunning()) return;
  // Disconnecting first keeps the finish caused by this shutdown from reaching OnPlayerEnd, which
  // would arm the source again.
  disconnect(&player_, nullptr, this, nullptr);
  const auto group = static_cast<pid_t>(player_.processId());
  ::kill(-group, SIGTERM);
  if (!player_.waitForFinished(kPlayerGraceMs)) ::kill(-group, SIGKILL);
  // The second wait collects the process after SIGKILL.
  player_.waitForFinished(kPlayerGraceMs);
  ShowLog(0, "player-stopped");
}

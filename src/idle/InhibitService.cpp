/*
 * Serves or watches the screen-saver inhibition interface for the daemon. The constructor decides
 * once whether this process owns the name. Inhibit and UnInhibit keep a list keyed by cookie, and
 * OwnerLeft drops the entries of applications that leave the bus. Release is where entries go, and
 * it emits InhibitedChanged(false) when the list empties. HeldOff adds the desktop's GetActive
 * when another program owns the name.
 */
#include "idle/InhibitService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <algorithm>

#include "host/ShowLog.h"

namespace {

constexpr const char* kName = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kShortPath = "/ScreenSaver";

std::string Quoted(const QString& text) {
  return '"' + text.toStdString() + '"';
}

}  // namespace

InhibitService::InhibitService(QObject* parent) : QObject(parent) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    ShowLog(0, "inhibit-service none (no session bus: inhibitions are not seen)");
    return;
  }
  owners_.setConnection(bus);
  owners_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  connect(&owners_, &QDBusServiceWatcher::serviceUnregistered, this, &InhibitService::OwnerLeft);
  constexpr auto kExport = QDBusConnection::ExportScriptableContents;
  // The && stops at the first failure, so the bus name is claimed only after both object paths are
  // registered. On any failure both paths are unregistered below, so no half-served interface
  // stays on the bus.
  served_ = bus.registerObject(kPath, this, kExport) &&
            bus.registerObject(kShortPath, this, kExport) && bus.registerService(kName);
  if (served_) {
    ShowLog(0, "inhibit-service served");
    return;
  }
  bus.unregisterObject(kPath);
  bus.unregisterObject(kShortPath);
  // The owner is read only here, so desktop_ names whoever held the name at start-up.
  desktop_ = bus.interface()->serviceOwner(kName).value();
  ShowLog(0, "inhibit-service desktop owner=" + desktop_.toStdString());
}

bool InhibitService::HeldOff() {
  if (Inhibited()) return true;
  if (desktop_.isEmpty()) return false;
  // This call blocks for at most 2000 ms. An error or a timeout counts as not active, so an
  // unreachable desktop never holds the show off.
  const QDBusReply<bool> active = QDBusConnection::sessionBus().call(
      QDBusMessage::createMethodCall(kName, kPath, kName, "GetActive"), QDBus::Block, 2000);
  return active.isValid() && active.value();
}

void InhibitService::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  emit ActiveChanged(active);
}

QString InhibitService::Describe() const {
  if (!served_ && desktop_.isEmpty()) return "inhibitions: not seen (no session bus)\n";
  if (!served_) return "inhibitions: kept by the desktop (" + desktop_ + ")\n";
  QString text = QString("inhibitions: %1 (served here)\n").arg(inhibitions_.size());
  for (const Inhibition& inhibition : inhibitions_)
    text += "  " + inhibition.application + ": " + inhibition.reason + "\n";
  return text;
}

uint InhibitService::Inhibit(const QString& application, const QString& reason) {
  // The caller's unique bus name lets the entry be dropped when that connection leaves. A direct
  // C++ call has no message, gets an empty owner and is not watched.
  const QString owner = calledFromDBus() ? message().service() : QString();
  // Cookies start at 1 and grow by one per call.
  const uint cookie = nextCookie_++;
  inhibitions_.push_back({cookie, owner, application, reason});
  if (!owner.isEmpty()) owners_.addWatchedService(owner);
  ShowLog(0, "inhibited application=" + Quoted(application) + " reason=" + Quoted(reason) +
                 " cookie=" + std::to_string(cookie));
  if (inhibitions_.size() == 1) emit InhibitedChanged(true);
  return cookie;
}

void InhibitService::UnInhibit(uint cookie) {
  const auto found = std::find_if(inhibitions_.begin(), inhibitions_.end(),
                                  [cookie](const Inhibition& i) { return i.cookie == cookie; });
  if (found != inhibitions_.end()) Release(found, "uninhibit");
}

void InhibitService::SimulateUserActivity() {
  ShowLog(0, "user-activity simulated");
  emit UserActivity();
}

void InhibitService::OwnerLeft(const QString& owner) {
  owners_.removeWatchedService(owner);
  const auto ownedBy = [&owner](const Inhibition& i) { return i.owner == owner; };
  // Each Release erases an entry and invalidates iterators, so the search restarts from the front
  // until no entry of that owner is left.
  for (auto it = std::find_if(inhibitions_.begin(), inhibitions_.end(), ownedBy);
       it != inhibitions_.end();
       it = std::find_if(inhibitions_.begin(), inhibitions_.end(), ownedBy))
    Release(it, "left-bus");
}

void InhibitService::Release(std::vector<Inhibition>::iterator inhibition, const char* how) {
  ShowLog(0, "released application=" + Quoted(inhibition->application) +
                 " cookie=" + std::to_string(inhibition->cookie) + " by=" + how);
  inhibitions_.erase(inhibition);
  if (inhibitions_.empty()) emit InhibitedChanged(false);
}

/*
 * Shares the polling logic of the sources that can only be asked for the idle time, and picks the
 * session's source. Watch arms a single-shot timer for the whole wait. Each timeout runs Check,
 * which either emits Idle or rearms the timer for the rest of the wait. Stop cancels the timer.
 */
#include "idle/IdleSource.h"

#include <algorithm>
#include <cstdlib>

#include "idle/MutterIdleSource.h"
#include "idle/WaylandIdleSource.h"
#include "idle/X11IdleSource.h"
#include "platform/Errors.h"

using std::chrono::milliseconds;

PolledIdleSource::PolledIdleSource(QObject* parent) : IdleSource(parent) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &PolledIdleSource::Check);
}

void PolledIdleSource::Watch(milliseconds after) {
  after_ = after;
  since_ = std::chrono::steady_clock::now();
  timer_.start(after_);
}

void PolledIdleSource::Stop() {
  timer_.stop();
}

void PolledIdleSource::Check() {
  const std::optional<milliseconds> idle = IdleTime();
  if (!idle) return;  // Lost has been emitted.
  const auto sinceWatch =
      std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - since_);
  // The smaller count measures from the later of the last input and the Watch call. With after
  // 600000 ms and input 120000 ms ago, reached is 120000 and the timer is rearmed for 480005 ms.
  const milliseconds reached = std::min(*idle, sinceWatch);
  if (reached >= after_) {
    emit Idle();
    return;
  }
  // Input came since the last look: the rest of the wait, and a little for the clocks to agree.
  timer_.start(after_ - reached + milliseconds(5));
}

std::unique_ptr<IdleSource> ChooseIdleSource() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool onWayland = wayland != nullptr && *wayland != '\0';
  if (onWayland) {
    if (auto source = WaylandIdleSource::Open()) return source;
  }
  if (auto source = MutterIdleSource::Open()) return source;
  if (onWayland)
    throw EInvalidOperation(
        "no idle source: the Wayland compositor offers no ext-idle-notify-v1 and "
        "org.gnome.Mutter.IdleMonitor is not on the session bus");
  // X11IdleSource::Open throws when the X display cannot be reached, and that exception leaves
  // this function.
  if (auto source = X11IdleSource::Open()) return source;
  throw EInvalidOperation(
      "no idle source: the X server has no MIT-SCREEN-SAVER extension and "
      "org.gnome.Mutter.IdleMonitor is not on the session bus");
}

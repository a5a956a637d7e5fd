/*
 * Wraps one libmpv handle for use on the user-interface thread. Events reach onEvent by two paths:
 * the wakeup callback, which libmpv may call from any thread, queues a Drain call on pump_ so the
 * event loop empties the queue; WaitFor pulls events itself while Load or a caller blocks. Load
 * issues loadfile paused and uses WaitFor to watch its own playlist entry load or end. live_
 * counts players from a successful constructor to the destructor.
 */
#include "platform/MciMpv.h"

#include <mpv/client.h>

#include <algorithm>
#include <chrono>
#include <clocale>

#include "platform/Errors.h"

namespace {

// A negative libmpv status becomes EMCIDeviceError with libmpv's text for it; zero or positive
// passes.
void Check(int status, const std::string& what) {
  if (status < 0) throw EMCIDeviceError(what + ": " + mpv_error_string(status));
}

}  // namespace

MpvPlayer::MpvPlayer(const Options& options) {
  // libmpv refuses to start under a locale whose decimal separator is not a point.
  std::setlocale(LC_NUMERIC, "C");
  handle_ = mpv_create();
  if (!handle_) throw EMCIDeviceError("The media player could not be started");
  for (const auto& [name, value] : options) {
    const int status = mpv_set_option_string(handle_, name.c_str(), value.c_str());
    if (status < 0) {
      // The handle is destroyed before Check throws, because a constructor that throws never
      // reaches the destructor.
      mpv_terminate_destroy(handle_);
      Check(status, "Media player option " + name + "=" + value);
    }
  }
  const int status = mpv_initialize(handle_);
  if (status < 0) {
    mpv_terminate_destroy(handle_);
    Check(status, "The media player could not be started");
  }
  // The queued connection makes Drain run on pump_'s thread through its event loop, not inside
  // libmpv's callback.
  mpv_set_wakeup_callback(
      handle_,
      [](void* data) {
        auto* self = static_cast<MpvPlayer*>(data);
        QMetaObject::invokeMethod(
            &self->pump_, [self] { self->Drain(); }, Qt::QueuedConnection);
      },
      this);
  // Counted last, so a constructor that throws leaves live_ unchanged.
  ++live_;
}

MpvPlayer::~MpvPlayer() {
  --live_;
  // The callback is cleared first so no further Drain is queued for a player being destroyed.
  mpv_set_wakeup_callback(handle_, nullptr, nullptr);
  mpv_terminate_destroy(handle_);
}

// Pausing first keeps the new file from starting to sound. loadfile returns a map whose
// playlist_entry_id identifies the new entry; entry stays 0 when no map comes back.
MpvPlayer::Loaded MpvPlayer::Load(const std::string& url, int timeoutMs) {
  SetPause(true);
  const char* command[] = {"loadfile", url.c_str(), "replace", nullptr};
  mpv_node result{};
  if (mpv_command_ret(handle_, command, &result) < 0) return {0, "the file was refused"};
  std::int64_t entry = 0;
  if (result.format == MPV_FORMAT_NODE_MAP) {
    for (int i = 0; i < result.u.list->num; ++i) {
      if (std::string_view(result.u.list->keys[i]) == "playlist_entry_id")
        entry = result.u.list->values[i].u.int64;
    }
  }
  mpv_free_node_contents(&result);

  bool started = false;
  Loaded loaded{entry, {}};
  const bool finished = WaitFor(
      [&](const mpv_event& event) {
        // FILE_LOADED ends the wait only after START_FILE for this entry was seen. An END_FILE for
        // this entry ends it with entry 0: an error reason gives libmpv's text, any other reason
        // gives "the file has no content".
        if (event.event_id == MPV_EVENT_START_FILE)
          started = static_cast<mpv_event_start_file*>(event.data)->playlist_entry_id == entry;
        if (event.event_id == MPV_EVENT_FILE_LOADED) return started;
        if (event.event_id != MPV_EVENT_END_FILE) return false;
        const auto* end = static_cast<mpv_event_end_file*>(event.data);
        if (end->playlist_entry_id != entry) return false;
        loaded = {0, end->reason == MPV_END_FILE_REASON_ERROR ? mpv_error_string(end->error)
                                                              : "the file has no content"};
        return true;
      },
      timeoutMs);
  // The half-opened file is stopped before the timeout is reported.
  if (!finished) {
    Unload();
    return {0, "the file took too long to open"};
  }
  return loaded;
}

void MpvPlayer::Unload() {
  const char* command[] = {"stop", nullptr};
  mpv_command(handle_, command);
}

void MpvPlayer::SetPause(bool paused) {
  int flag = paused ? 1 : 0;
  mpv_set_property(handle_, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::SetOption(const char* name, const char* value) {
  mpv_set_property_string(handle_, name, value);
}

void MpvPlayer::Observe(const char* property) {
  // Reply ID 0 and flag format: changes arrive through onEvent as property-change events.
  mpv_observe_property(handle_, 0, property, MPV_FORMAT_FLAG);
}

// Returns fallback whenever libmpv cannot give the property as a double; Int does the same for
// 64-bit integers.
double MpvPlayer::Double(const char* property, double fallback) const {
  double value = fallback;
  return mpv_get_property(handle_, property, MPV_FORMAT_DOUBLE, &value) < 0 ? fallback : value;
}

std::int64_t MpvPlayer::Int(const char* property, std::int64_t fallback) const {
  std::int64_t value = fallback;
  return mpv_get_property(handle_, property, MPV_FORMAT_INT64, &value) < 0 ? fallback : value;
}

bool MpvPlayer::WaitFor(const std::function<bool(const mpv_event&)>& done, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  // A steady-clock deadline is fixed once, so every event received counts against the same
  // timeoutMs.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    const auto left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    // With whileWaiting set, each wait lasts at most 0.01 s so it is called regularly; otherwise
    // the wait runs for all the time left.
    const mpv_event* event = mpv_wait_event(handle_, whileWaiting ? std::min(left, 0.01) : left);
    if (whileWaiting) whileWaiting();
    // A wait that times out or is woken yields MPV_EVENT_NONE, which neither onEvent nor done
    // sees.
    if (event->event_id == MPV_EVENT_NONE) continue;
    if (onEvent) onEvent(*event);
    if (done(*event)) return true;
  }
}

void MpvPlayer::Drain() {
  while (true) {
    // Timeout 0 takes only what is already queued and stops at the first empty poll.
    const mpv_event* event = mpv_wait_event(handle_, 0);
    if (event->event_id == MPV_EVENT_NONE) return;
    if (onEvent) onEvent(*event);
  }
}

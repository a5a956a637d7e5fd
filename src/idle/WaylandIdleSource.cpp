/*
 * Gets idle notices pushed by the compositor instead of polling. Open connects, and one roundtrip
 * lets OnGlobal bind the first seat and the idle notifier. A QSocketNotifier on the display's
 * socket then runs Dispatch when events arrive, which in turn calls OnIdled. Watch replaces any
 * earlier notification with a new one for the asked time, and Stop destroys it.
 */
#include "idle/WaylandIdleSource.h"

#include <wayland-client.h>

#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"

namespace {

// These empty handlers fill listener slots whose events need no action here.
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
void OnResumed(void*, ext_idle_notification_v1*) {}

}  // namespace

std::unique_ptr<WaylandIdleSource> WaylandIdleSource::Open() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return nullptr;
  auto source = std::unique_ptr<WaylandIdleSource>(new WaylandIdleSource(display));
  // Returning null destroys source, whose destructor disconnects the display.
  if (wl_display_roundtrip(display) < 0 || source->seat_ == nullptr || source->notifier_ == nullptr)
    return nullptr;
  source->readable_ =
      new QSocketNotifier(wl_display_get_fd(display), QSocketNotifier::Read, source.get());
  connect(source->readable_, &QSocketNotifier::activated, source.get(),
          &WaylandIdleSource::Dispatch);
  return source;
}

WaylandIdleSource::WaylandIdleSource(wl_display* display) : display_(display) {
  static constexpr wl_registry_listener kListener{&WaylandIdleSource::OnGlobal, &OnGlobalRemove};
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kListener, this);
}

// readable_ goes first so that nothing watches the socket once the connection closes. Stop and the
// other destroy calls still need the display, so it is disconnected last.
WaylandIdleSource::~WaylandIdleSource() {
  delete readable_;
  Stop();
  if (notifier_ != nullptr) ext_idle_notifier_v1_destroy(notifier_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

std::string WaylandIdleSource::Name() const {
  return "Wayland ext-idle-notify-v1";
}

void WaylandIdleSource::OnGlobal(void* data, wl_registry* registry, uint32_t name,
                                 const char* interface, uint32_t) {
  auto* source = static_cast<WaylandIdleSource*>(data);
  // The first seat: a desktop session has one.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && source->seat_ == nullptr)
    source->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
    source->notifier_ = static_cast<ext_idle_notifier_v1*>(
        wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
}

void WaylandIdleSource::OnIdled(void* data, ext_idle_notification_v1*) {
  emit static_cast<WaylandIdleSource*>(data)->Idle();
}

void WaylandIdleSource::Watch(std::chrono::milliseconds after) {
  static constexpr ext_idle_notification_v1_listener kListener{&WaylandIdleSource::OnIdled,
                                                               &OnResumed};
  // Only one notification is held: the old one is destroyed before its replacement is asked for.
  Stop();
  notification_ = ext_idle_notifier_v1_get_idle_notification(
      notifier_, static_cast<uint32_t>(after.count()), seat_);
  ext_idle_notification_v1_add_listener(notification_, &kListener, this);
  // The flush sends the request to the compositor at once instead of waiting for the next
  // dispatch.
  wl_display_flush(display_);
}

void WaylandIdleSource::Stop() {
  if (notification_ == nullptr) return;
  ext_idle_notification_v1_destroy(notification_);
  notification_ = nullptr;
  wl_display_flush(display_);
}

void WaylandIdleSource::Dispatch() {
  if (wl_display_dispatch(display_) >= 0) return;
  // Disabling the notifier keeps a closed socket from firing it again and again.
  readable_->setEnabled(false);
  emit Lost("the Wayland compositor closed the connection");
}

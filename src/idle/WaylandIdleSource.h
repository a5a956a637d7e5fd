#pragma once

#include <QSocketNotifier>
#include <memory>

#include "idle/IdleSource.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;

// The compositor's idle notification (ext-idle-notify-v1): it says when the seat has been
// idle for the time asked, and keeps quiet while an application inhibits idling.
class WaylandIdleSource : public IdleSource {
  Q_OBJECT

 public:
  // Null when WAYLAND_DISPLAY cannot be reached or the compositor lacks the protocol.
  static std::unique_ptr<WaylandIdleSource> Open();
  ~WaylandIdleSource() override;
  WaylandIdleSource(const WaylandIdleSource&) = delete;
  WaylandIdleSource& operator=(const WaylandIdleSource&) = delete;

  std::string Name() const override;
  // The protocol tells only when the idle time is reached.
  std::optional<std::chrono::milliseconds> IdleTime() override { return std::nullopt; }
  void Watch(std::chrono::milliseconds after) override;
  void Stop() override;

 private:
  explicit WaylandIdleSource(wl_display* display);
  static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
  static void OnIdled(void* data, ext_idle_notification_v1* notification);
  void Dispatch();

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  ext_idle_notifier_v1* notifier_ = nullptr;
  ext_idle_notification_v1* notification_ = nullptr;
  QSocketNotifier* readable_ = nullptr;
};

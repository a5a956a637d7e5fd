#include "platform/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool CanReachX11(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reached;
}

// The compositor's socket: WAYLAND_DISPLAY as a path, or a name in XDG_RUNTIME_DIR.
bool CanReachWayland(const std::string& display) {
  const std::string path =
      display.front() == '/' ? display : Environment("XDG_RUNTIME_DIR") + "/" + display;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool reached = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return reached;
}

}  // namespace

std::string MissingDisplay(const std::string& program, bool needsX11) {
  const std::string platform = Environment("QT_QPA_PLATFORM");
  if (!platform.empty() && !platform.starts_with("xcb") && !platform.starts_with("wayland"))
    return {};
  const std::string hint = " (run it in a desktop session, or on a virtual display: xvfb-run " +
                           program + " ...)";
  const std::string x11 = Environment("DISPLAY");
  const std::string wayland = Environment("WAYLAND_DISPLAY");
  const bool x11Only = needsX11 || platform.starts_with("xcb");
  if (!x11Only && !wayland.empty() && CanReachWayland(wayland)) return {};
  if (!x11.empty() && CanReachX11(x11)) return {};
  if (x11Only && x11.empty()) return program + ": no X display: DISPLAY is not set" + hint;
  if (x11.empty() && wayland.empty())
    return program + ": no display: neither DISPLAY nor WAYLAND_DISPLAY is set" + hint;
  return program + ": cannot reach the display " + (x11.empty() ? wayland : x11) + hint;
}

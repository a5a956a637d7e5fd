#include "platform/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

struct Disconnect {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// A connection that reaches the server stays open while the process lives: an X server started
// for this program alone (xvfb-run) resets when its last client leaves, and refused the
// application's own connection that came while it did.
bool CanReachX11(const std::string& display) {
  static Connection held;
  Connection connection(xcb_connect(display.c_str(), nullptr));
  if (xcb_connection_has_error(connection.get()) != 0) return false;
  held = std::move(connection);
  return true;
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

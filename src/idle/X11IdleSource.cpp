/*
 * Polls the X server's idle counter through the MIT-SCREEN-SAVER extension. Open connects to
 * DISPLAY and finds the root window of the default screen. IdleTime asks for that root's time
 * since the last input and turns a missing reply into Lost.
 */
#include "idle/X11IdleSource.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include "platform/Errors.h"

namespace {

// xcb replies are allocated with malloc and the caller frees them; Reply does this when it goes
// out of scope.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

}  // namespace

std::unique_ptr<X11IdleSource> X11IdleSource::Open() {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection) != 0) {
    // xcb_connect returns a connection object even when it fails, and that object must still be
    // released.
    xcb_disconnect(connection);
    throw EInvalidOperation("cannot reach the X display for its idle time");
  }
  const xcb_query_extension_reply_t* extension =
      xcb_get_extension_data(connection, &xcb_screensaver_id);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // Steps to the default screen. With fewer screens than that number, rem reaches 0 and Open
  // returns null.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (extension == nullptr || !extension->present || screens.rem == 0) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::unique_ptr<X11IdleSource>(new X11IdleSource(connection, screens.data->root));
}

X11IdleSource::X11IdleSource(xcb_connection_t* connection, unsigned root)
    : connection_(connection), root_(root) {}

X11IdleSource::~X11IdleSource() {
  xcb_disconnect(connection_);
}

std::string X11IdleSource::Name() const {
  return "X11 MIT-SCREEN-SAVER";
}

std::optional<std::chrono::milliseconds> X11IdleSource::IdleTime() {
  const Reply<xcb_screensaver_query_info_reply_t> info(xcb_screensaver_query_info_reply(
      connection_, xcb_screensaver_query_info(connection_, root_), nullptr));
  if (!info) {
    emit Lost("the X server closed the connection");
    return std::nullopt;
  }
  return std::chrono::milliseconds(info->ms_since_user_input);
}

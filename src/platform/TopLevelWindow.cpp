/*
 * Finds, raises and measures other programs' X11 windows through XCB, and clears the title of the
 * program's own Qt window. Each function except ClearWindowTitle opens its own XConnection to the
 * default display and closes it on return; ClearWindowTitle uses Qt's connection. Title lookups
 * read _NET_WM_NAME, then WM_NAME. FindTopLevelWindow checks the window manager's client list when
 * there is one and otherwise walks the whole window tree breadth-first. Replies are held in Reply,
 * which frees them with std::free.
 */
#include "platform/TopLevelWindow.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

// One connection to the display, closed when it goes out of scope.
class XConnection {
 public:
  // With no display name, xcb_connect uses the DISPLAY environment variable and stores the default
  // screen number; a failed connect still returns a connection object, which Ok reports as failed.
  XConnection() : connection_(xcb_connect(nullptr, &screenNumber_)) {}
  ~XConnection() { xcb_disconnect(connection_); }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  bool Ok() const { return xcb_connection_has_error(connection_) == 0; }
  xcb_connection_t* Get() const { return connection_; }
  // Walks the setup's screen list forward screenNumber_ times to reach that screen's root window.
  xcb_window_t Root() const {
    auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber_ && it.rem > 0; ++i) xcb_screen_next(&it);
    return it.data->root;
  }
  // only_if_exists is 0, so the atom is created when missing; NONE comes back only when no reply
  // arrives.
  xcb_atom_t Atom(const char* name) const {
    auto cookie =
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection_, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

 private:
  int screenNumber_ = 0;
  xcb_connection_t* connection_;
};

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

std::string TextProperty(const XConnection& x, xcb_window_t window, xcb_atom_t property) {
  // Asks for at most 1024 32-bit units, so 4096 bytes, of any type; only 8-bit formatted values
  // count as text, anything else gives an empty string. A 5000-byte title comes back cut to 4096
  // bytes.
  auto cookie = xcb_get_property(x.Get(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(x.Get(), cookie, nullptr),
                                        &std::free);
  if (!reply || reply->format != 8) return {};
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::vector<xcb_window_t> Children(const XConnection& x, xcb_window_t window) {
  Reply<xcb_query_tree_reply_t> reply(
      xcb_query_tree_reply(x.Get(), xcb_query_tree(x.Get(), window), nullptr), &std::free);
  // A failed query counts as a window with no children.
  if (!reply) return {};
  const xcb_window_t* first = xcb_query_tree_children(reply.get());
  return {first, first + xcb_query_tree_children_length(reply.get())};
}

// A window manager following the EWMH conventions names a window in this root property; any
// non-empty value counts as one running.
bool WindowManagerRuns(const XConnection& x) {
  auto cookie = xcb_get_property(x.Get(), 0, x.Root(), x.Atom("_NET_SUPPORTING_WM_CHECK"),
                                 XCB_ATOM_WINDOW, 0, 1);
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(x.Get(), cookie, nullptr),
                                        &std::free);
  return reply && xcb_get_property_value_length(reply.get()) > 0;
}

bool HasTitle(const XConnection& x, xcb_window_t window, xcb_atom_t netWmName,
              const std::string& title) {
  // Either property matching exactly is enough.
  return TextProperty(x, window, netWmName) == title ||
         TextProperty(x, window, XCB_ATOM_WM_NAME) == title;
}

// The client windows the window manager lists, or none when no window manager keeps the list.
std::optional<std::vector<xcb_window_t>> ClientList(const XConnection& x) {
  // Up to 65536 window ids are requested (1 << 16 units of 32 bits).
  auto cookie = xcb_get_property(x.Get(), 0, x.Root(), x.Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW,
                                 0, 1 << 16);
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(x.Get(), cookie, nullptr),
                                        &std::free);
  // A missing property, or one of another type or format, counts as no list, which sends the
  // caller to the tree search.
  if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32) return std::nullopt;
  const auto* first = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
  const auto count =
      static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / sizeof(xcb_window_t);
  return std::vector<xcb_window_t>(first, first + count);
}

// The window tree below the root, level by level: a window manager may put a client window
// into a frame at any depth.
std::optional<xcb_window_t> FindInTree(const XConnection& x, xcb_atom_t netWmName,
                                       const std::string& title) {
  // Each window's children are all checked before any grandchild, so the match nearest the root
  // wins; the root itself is never checked.
  std::deque<xcb_window_t> pending{x.Root()};
  while (!pending.empty()) {
    for (xcb_window_t child : Children(x, pending.front())) {
      if (HasTitle(x, child, netWmName, title)) return child;
      pending.push_back(child);
    }
    pending.pop_front();
  }
  return std::nullopt;
}

}  // namespace

std::optional<ForeignWindowId> FindTopLevelWindow(const std::string& title) {
  XConnection x;
  if (!x.Ok()) return std::nullopt;
  const xcb_atom_t netWmName = x.Atom("_NET_WM_NAME");
  const auto clients = ClientList(x);
  // An existing but empty client list gives none without searching the tree.
  if (!clients) return FindInTree(x, netWmName, title);
  for (xcb_window_t client : *clients)
    if (HasTitle(x, client, netWmName, title)) return client;
  return std::nullopt;
}

void SetForegroundWindow(ForeignWindowId window) {
  XConnection x;
  if (!x.Ok()) return;
  // With no window manager, the window is restacked and focused directly; otherwise
  // _NET_ACTIVE_WINDOW asks the window manager to do both.
  if (!WindowManagerRuns(x)) {
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(x.Get(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(x.Get(), XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(x.Get());
    return;
  }
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = x.Atom("_NET_ACTIVE_WINDOW");
  message.data.data32[0] = 2;  // the request comes from a pager-like tool, not the application
  message.data.data32[1] = XCB_CURRENT_TIME;
  // Sent to the root with the substructure masks, as EWMH expects for requests to the window
  // manager.
  xcb_send_event(x.Get(), 0, x.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(x.Get());
}

std::optional<ForeignSize> ForeignClientSize(ForeignWindowId window) {
  XConnection x;
  if (!x.Ok()) return std::nullopt;
  Reply<xcb_get_geometry_reply_t> reply(
      xcb_get_geometry_reply(x.Get(), xcb_get_geometry(x.Get(), window), nullptr), &std::free);
  if (!reply) return std::nullopt;
  // The window's own width and height, from the geometry reply.
  return ForeignSize{reply->width, reply->height};
}

void ClearWindowTitle(const QWindow& window) {
  // The X11 interface is null when the application runs on another platform, and then nothing is
  // changed.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return;
  // The toolkit's own connection, so that this comes after the title it has set.
  xcb_connection_t* connection = x11->connection();
  const auto atom = [connection](const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  };
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t utf8 = atom("UTF8_STRING");
  // Both title properties are set to zero-length values of their usual types; the flush sends the
  // requests without waiting for replies.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_NAME"), utf8, 8, 0,
                      nullptr);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      0, nullptr);
  xcb_flush(connection);
}

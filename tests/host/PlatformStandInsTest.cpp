/*
 * Tests three platform replacements. The first is a counted cursor show and hide, carried out with
 * Qt's override cursor. The second reads a tool path from vornhelm.conf in the XDG configuration
 * folders. The third finds a top-level X window by its title. The cursor test first brings the
 * shared count back to zero. The ConfigRegistry fixture points both XDG variables at folders of a
 * new temporary directory for each test. XWindows builds real windows over its own xcb connection
 * and can set the root's _NET_CLIENT_LIST.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ConfigRegistry.h"
#include "platform/CursorCount.h"
#include "platform/TopLevelWindow.h"

namespace {

// The cursor counts as hidden only when Qt's application override cursor is the blank cursor;
// having no override, or any other shape, counts as shown.
bool CursorHidden() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::BlankCursor;
}

TEST(CursorCount, HiddenWhileTheCountIsNegative) {
  // Windows of earlier tests may have been destroyed with the cursor hidden: start from 0.
  while (CursorShowCount() < 0) ShowCursor(true);
  while (CursorShowCount() > 0) ShowCursor(false);
  // Each ShowCursor call returns the count after its change. The cursor is hidden from -1 downward
  // and reappears only when the count is back at 0.
  EXPECT_EQ(ShowCursor(false), -1);
  EXPECT_TRUE(CursorHidden());
  EXPECT_EQ(ShowCursor(false), -2);
  EXPECT_EQ(ShowCursor(true), -1);
  EXPECT_TRUE(CursorHidden());
  EXPECT_EQ(ShowCursor(true), 0);
  EXPECT_FALSE(CursorHidden());
  // Shown more often than hidden: the count rises and the cursor stays visible.
  EXPECT_EQ(ShowCursor(true), 1);
  // Going from 1 back to 0 does not hide the cursor; only a negative count does.
  EXPECT_EQ(ShowCursor(false), 0);
  EXPECT_FALSE(CursorHidden());
}

class ConfigRegistry : public testing::Test {
 protected:
  // Three new folders: home is the user folder, and first and second are the system folders in
  // search order.
  void SetUp() override {
    ASSERT_TRUE(QDir(root_.path()).mkpath("home"));
    ASSERT_TRUE(QDir(root_.path()).mkpath("first"));
    ASSERT_TRUE(QDir(root_.path()).mkpath("second"));
    qputenv("XDG_CONFIG_HOME", root_.filePath("home").toLocal8Bit());
    // The two system folders are joined with a colon, as XDG_CONFIG_DIRS expects, and first is
    // searched before second.
    qputenv("XDG_CONFIG_DIRS",
            (root_.filePath("first") + ":" + root_.filePath("second")).toLocal8Bit());
  }
  // Unset so that later tests see the process's own environment again.
  void TearDown() override {
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_DIRS");
  }
  // Replaces any earlier vornhelm.conf in that folder. A failed ASSERT here returns only from this
  // helper; the test goes on.
  void Write(const QString& folder, const QByteArray& text) {
    QFile file(root_.filePath(folder + "/vornhelm.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // The folder and the files in it are removed when the fixture is destroyed after each test.
  QTemporaryDir root_;
};

// An empty path is read both with no file at all and with a file that lacks the T key.
TEST_F(ConfigRegistry, MissingFileOrKeyReadsEmpty) {
  EXPECT_EQ(ReadConfigToolPath(), "");
  Write("home", "Other=/bin/true\n");
  EXPECT_EQ(ReadConfigToolPath(), "");
}

// Each write adds a file to a folder earlier in the search order, and that earlier folder wins.
// The home value keeps its space.
TEST_F(ConfigRegistry, UserFolderFirstThenTheSystemFoldersInOrder) {
  Write("second", "T=/opt/second/tool\n");
  EXPECT_EQ(ReadConfigToolPath(), "/opt/second/tool");
  Write("first", "T=/opt/first/tool\n");
  EXPECT_EQ(ReadConfigToolPath(), "/opt/first/tool");
  Write("home", "T=/home/u/my tool\n");
  EXPECT_EQ(ReadConfigToolPath(), "/home/u/my tool");
}

// Windows of this test on the display, destroyed with it, and the root's client list, which
// stands for a window manager's while the test sets it.
class XWindows {
 public:
  // Connects to the display named by the environment and takes the root window of the first
  // screen.
  XWindows() : connection_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  }
  ~XWindows() {
    // Waited for: the display outlives this test, and a client list left behind would stand
    // for a window manager in every later test.
    std::free(xcb_request_check(connection_,
                                xcb_delete_property_checked(connection_, root_, ClientListAtom())));
    // Windows are destroyed in reverse order of creation, so each child goes before the parent it
    // was created under.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
      xcb_destroy_window(connection_, *it);
    // Flushed so the destroy requests reach the server before the connection is closed.
    xcb_flush(connection_);
    xcb_disconnect(connection_);
  }
  xcb_window_t Root() const { return root_; }
  // Creates a 10×10 window under parent, which is never mapped, with depth and visual copied from
  // the parent. Flushing at once lets the lookup's own connection see the window.
  xcb_window_t Create(xcb_window_t parent, const std::string& title = {}) {
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, parent, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    // WM_NAME is set only for a non-empty title, as 8-bit STRING data.
    if (!title.empty())
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                          XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(title.size()),
                          title.data());
    xcb_flush(connection_);
    windows_.push_back(window);
    return window;
  }
  // Replaces the root's client list with the given windows as 32-bit ids.
  void SetClientList(const std::vector<xcb_window_t>& clients) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, ClientListAtom(),
                        XCB_ATOM_WINDOW, 32, static_cast<std::uint32_t>(clients.size()),
                        clients.data());
    xcb_flush(connection_);
  }

 private:
  // Interns the atom with only_if_exists 0, so the atom is created if it is absent. A missing
  // reply gives XCB_ATOM_NONE. xcb allocates the reply with malloc, so it is released with
  // std::free.
  xcb_atom_t ClientListAtom() {
    const char* name = "_NET_CLIENT_LIST";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  std::vector<xcb_window_t> windows_;
};

// The process id keeps the titles apart from windows of other test runs on the same display.
std::string UniqueTitle(const char* stem) {
  return std::string(stem) + "-" + std::to_string(::getpid());
}

TEST(TopLevelWindow, FoundAtAnyDepthOfTheTreeWithoutAWindowManager) {
  XWindows x;
  const std::string title = UniqueTitle("deep");
  // Three untitled windows are nested under the root, and the titled client sits under the deepest
  // one. With no client list, the window is still found four levels down.
  const xcb_window_t frame = x.Create(x.Create(x.Create(x.Root())));
  const xcb_window_t client = x.Create(frame, title);
  EXPECT_EQ(FindTopLevelWindow(title), client);
  // A search string that only extends an existing title finds nothing.
  EXPECT_EQ(FindTopLevelWindow(title + "-other"), std::nullopt);
}

TEST(TopLevelWindow, TheWindowManagersClientListIsAskedWhereThereIsOne) {
  XWindows x;
  const std::string title = UniqueTitle("listed");
  // Has the searched title and sits directly under the root, but is left out of the client list.
  const xcb_window_t unlisted = x.Create(x.Root(), title);
  const xcb_window_t client = x.Create(x.Create(x.Create(x.Root())), title);
  const xcb_window_t other = x.Create(x.Root(), "someone else");
  // Once a list exists, the deep client is found through it.
  x.SetClientList({other, client});
  EXPECT_EQ(FindTopLevelWindow(title), client);
  x.SetClientList({other});
  // With the client dropped from the list, nothing is found, even though unlisted still carries
  // the title. Its id is printed on failure.
  EXPECT_EQ(FindTopLevelWindow(title), std::nullopt) << "window " << unlisted;
}

}  // namespace

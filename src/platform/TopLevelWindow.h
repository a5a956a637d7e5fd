#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QWindow;

// Top-level windows of other programs on the X display, found by their exact title: among the
// window manager's clients (_NET_CLIENT_LIST) when it lists them, anywhere in the window tree
// otherwise.
using ForeignWindowId = std::uint32_t;

// The first top-level window titled exactly title, or none (also when no display is reachable).
std::optional<ForeignWindowId> FindTopLevelWindow(const std::string& title);
// Raises window and gives it the input focus: through the window manager when one runs,
// directly otherwise.
void SetForegroundWindow(ForeignWindowId window);
// The size of window's client area; none when the window does not exist.
struct ForeignSize {
  int width;
  int height;
};
std::optional<ForeignSize> ForeignClientSize(ForeignWindowId window);

// Takes away the title the toolkit puts on a window whose title is empty (the application's
// name), so that its frame shows no title. Only X11 windows have it taken away.
void ClearWindowTitle(const QWindow& window);

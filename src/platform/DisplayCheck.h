#pragma once

#include <string>

// Why the program cannot show a window, as one line that says how to get a display; empty
// when it can. Asked before the user-interface library chooses a platform, which would abort
// the process without one. A platform chosen in QT_QPA_PLATFORM other than xcb and wayland
// (offscreen, for example) needs no display. needsX11: only an X server will do (windows of
// other programs are X11 windows).
std::string MissingDisplay(const std::string& program, bool needsX11 = false);

#pragma once

#include <QString>
#include <QVariant>
#include <QWebEnginePage>

#include "tests/web/WaitFor.h"

// Runs script in page and returns its result, or an invalid value when none came in time.
inline QVariant RunPageScript(QWebEnginePage& page, const QString& script) {
  QVariant result;
  bool done = false;
  page.runJavaScript(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  WaitFor([&] { return done; });
  return result;
}

// Marks the window of every hidden frame of the Flash page that holds a movie; AheadMarked
// tells whether the movie now on show plays in one of them, that is, whether it was loaded
// ahead.
inline void MarkHiddenFrames(QWebEnginePage& page) {
  RunPageScript(page, R"(document.querySelectorAll('#box > iframe.spare').forEach((f) => {
    const player = f.contentDocument.body.firstElementChild;
    if (player && player.ruffle().metadata) f.contentWindow.loadedAhead = true;
  }))");
}
inline bool AheadMarked(QWebEnginePage& page) {
  return RunPageScript(page,
                       "!!document.querySelector('#box > iframe:not(.spare)')"
                       ".contentWindow.loadedAhead")
      .toBool();
}

#pragma once

#include <memory>

#include "idle/IdleSource.h"

struct xcb_connection_t;

// The X server's own idle counter, read through the MIT-SCREEN-SAVER extension.
class X11IdleSource : public PolledIdleSource {
  Q_OBJECT

 public:
  // Null when the server lacks the extension; throws EInvalidOperation when it cannot be
  // reached.
  static std::unique_ptr<X11IdleSource> Open();
  ~X11IdleSource() override;
  X11IdleSource(const X11IdleSource&) = delete;
  X11IdleSource& operator=(const X11IdleSource&) = delete;

  std::string Name() const override;
  std::optional<std::chrono::milliseconds> IdleTime() override;

 private:
  X11IdleSource(xcb_connection_t* connection, unsigned root);

  xcb_connection_t* connection_;
  unsigned root_;
};

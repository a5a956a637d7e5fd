#pragma once

#include <QOffscreenSurface>
#include <QOpenGLWidget>

#include <functional>

struct mpv_handle;
struct mpv_render_context;

// The area of the display panel a libmpv player draws its picture into, through libmpv's
// OpenGL render interface: the picture is part of the window's own scene, so any widget can sit
// above it, on X11 and Wayland alike. The last frame stays until a new one replaces it: the
// surface draws only when the player has a new frame or its size changes.
class TVideoSurface : public QOpenGLWidget {
 public:
  explicit TVideoSurface(QWidget* display);
  ~TVideoSurface() override;

  // Lets the player with this handle draw here. The surface shows so that its drawing context
  // exists; false when there is none (no OpenGL, or the window is not on screen), in which case
  // the player gets no picture. Call it after the player is initialised and before it loads
  // a file.
  bool Attach(mpv_handle* handle);
  // Ends the drawing for the attached player; required before the player is destroyed.
  void Detach();
  // Serves the attached player: a frame it has ready is drawn at once and shows with the
  // window's next paint. The player's notices call it through the event loop; a wait for the
  // player that holds up the event loop has to call it while it waits.
  void Serve();
  // Called when the surface is about to stop drawing for good (it goes, or its drawing context
  // goes with its window): the attached player has to be released then.
  std::function<void()> OnRelease;

 protected:
  void resizeGL(int width, int height) override;
  void paintGL() override;

 private:
  void Draw();

  void Release();
  void ContextLost(QOpenGLContext* context);

  QOffscreenSurface offscreen_;  // to free the drawing resources once the widget's is gone
  mpv_handle* handle_ = nullptr;
  mpv_render_context* render_ = nullptr;
  bool hasFrame_ = false;  // the attached player has given a frame
  bool mustDraw_ = true;   // the framebuffer is new
};

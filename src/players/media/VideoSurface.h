#pragma once

#include <QOffscreenSurface>
#include <QOpenGLWidget>

#include <functional>
#include <list>
#include <string_view>

struct mpv_handle;
struct mpv_render_context;

// The area of the display panel libmpv players draw their pictures into, through libmpv's
// OpenGL render interface: the picture is part of the window's own scene, so any widget can sit
// above it, on X11 and Wayland alike. Several players may be attached; the frames of one of them
// are shown, the others keep theirs until they are shown. The last frame stays until a new one
// replaces it: the surface draws only when the shown player has a new frame or its size changes.
class TVideoSurface : public QOpenGLWidget {
 public:
  explicit TVideoSurface(QWidget* display);
  ~TVideoSurface() override;

  // Lets the player with this handle draw here. The surface shows so that its drawing context
  // exists; false when there is none (no OpenGL, or the window is not on screen), in which case
  // the player gets no picture. Call it after the player is initialised and before it loads
  // a file.
  bool Attach(mpv_handle* handle);
  // Ends the drawing for an attached player; required before the player is destroyed.
  void Detach(mpv_handle* handle);
  // Shows the frames of an attached player from now on, starting with the one it has ready. Until
  // it has one the picture shown before stays, and so does a frame drawn that the window has not
  // presented yet: the switch waits for it.
  void SetShown(mpv_handle* handle);
  // The attached player loads another file: the frames it had are not shown again.
  void Forget(mpv_handle* handle);
  // Serves the attached players: a frame the shown one has ready is drawn at once and shows with
  // the window's next paint. The players' notices call it through the event loop; a wait for a
  // player that holds up the event loop has to call it while it waits.
  void Serve();
  // Called when the surface is about to stop drawing for good (it goes, or its drawing context
  // goes with its window): the attached players have to be released then.
  std::function<void()> OnRelease;
  // Told "video-frame" when the first frame of a newly shown player is drawn, and "video-shown"
  // once the window has presented it.
  std::function<void(std::string_view step)> OnTrace;

 protected:
  void resizeGL(int width, int height) override;
  void paintGL() override;

 private:
  struct Player {
    TVideoSurface* surface;
    mpv_handle* handle;
    mpv_render_context* render;
    bool hasFrame;  // it has given a frame
  };

  Player* Find(mpv_handle* handle);
  void Show(Player* player);
  void Presented();
  void Draw();
  void Release();
  void ContextLost(QOpenGLContext* context);

  QOffscreenSurface offscreen_;  // to free the drawing resources once the widget's is gone
  std::list<Player> players_;    // stable addresses: the players' notices carry them
  Player* shown_ = nullptr;
  bool mustDraw_ = true;         // the framebuffer is new
  bool unpresented_ = false;     // a frame has been drawn that the window has not presented yet
  Player* shownNext_ = nullptr;  // shown once it has
  enum class Traced { Nothing, Shown, Drawn };
  Traced traced_ = Traced::Nothing;  // the steps of the shown player's first frame
};

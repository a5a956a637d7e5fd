#include "players/media/VideoSurface.h"

#include <mpv/render_gl.h>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <utility>

namespace {

void* ProcAddress(void*, const char* name) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

}  // namespace

TVideoSurface::TVideoSurface(QWidget* display) : QOpenGLWidget(display) {
  // The framebuffer keeps its picture between paints: a paint without a new frame leaves it.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  connect(this, &QOpenGLWidget::frameSwapped, this, &TVideoSurface::Presented);
  hide();
}

TVideoSurface::~TVideoSurface() {
  if (context()) disconnect(context(), nullptr, this, nullptr);
  Release();
}

void TVideoSurface::Release() {
  if (OnRelease) OnRelease();
  while (!players_.empty()) Detach(players_.front().handle);
}

bool TVideoSurface::Attach(mpv_handle* handle) {
  Detach(handle);
  show();
  if (!context() || !context()->isValid()) return false;
  // The context goes when the window it draws for does: the players are released first.
  disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, nullptr);
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
          [this, lost = context()] { ContextLost(lost); });
  if (!offscreen_.isValid()) {
    offscreen_.setFormat(context()->format());
    offscreen_.create();
  }
  makeCurrent();
  mpv_opengl_init_params gl{ProcAddress, nullptr};
  // The X display lets the player hand decoded frames from the video hardware straight to the
  // drawing context.
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
      {x11 ? MPV_RENDER_PARAM_X11_DISPLAY : MPV_RENDER_PARAM_INVALID,
       x11 ? x11->display() : nullptr},
      {MPV_RENDER_PARAM_INVALID, nullptr}};
  mpv_render_context* render = nullptr;
  const int status = mpv_render_context_create(&render, handle, params);
  doneCurrent();
  if (status < 0) return false;
  // The notice comes on a thread of the player: it is served on this one. The player may be
  // waiting for that (to draw, or to run a change on this thread), also while this thread waits
  // for one of the player's events.
  Player& player = players_.emplace_back(Player{this, handle, render, false});
  mpv_render_context_set_update_callback(
      render,
      [](void* attached) {
        const auto* which = static_cast<Player*>(attached);
        TVideoSurface* self = which->surface;
        QMetaObject::invokeMethod(
            self, [self] { self->Serve(); }, Qt::QueuedConnection);
        mpv_wakeup(which->handle);
      },
      &player);
  return true;
}

void TVideoSurface::ContextLost(QOpenGLContext* context) {
  if (!players_.empty()) context->makeCurrent(&offscreen_);
  Release();
}

void TVideoSurface::Detach(mpv_handle* handle) {
  const auto player = std::find_if(players_.begin(), players_.end(),
                                   [handle](const Player& p) { return p.handle == handle; });
  if (player == players_.end()) return;
  // The player's drawing resources belong to this surface's context (made current by
  // ContextLost when the widget has lost it). Left current: its owner frees its own next.
  makeCurrent();
  mpv_render_context_free(player->render);
  if (shown_ == &*player) shown_ = nullptr;
  if (shownNext_ == &*player) shownNext_ = nullptr;
  players_.erase(player);
}

TVideoSurface::Player* TVideoSurface::Find(mpv_handle* handle) {
  const auto player = std::find_if(players_.begin(), players_.end(),
                                   [handle](const Player& p) { return p.handle == handle; });
  return player == players_.end() ? nullptr : &*player;
}

void TVideoSurface::Forget(mpv_handle* handle) {
  if (Player* player = Find(handle)) player->hasFrame = false;
}

void TVideoSurface::Presented() {
  unpresented_ = false;
  if (traced_ == Traced::Drawn) {
    traced_ = Traced::Nothing;
    if (OnTrace) OnTrace("video-shown");
  }
  if (shownNext_) Show(std::exchange(shownNext_, nullptr));
}

void TVideoSurface::SetShown(mpv_handle* handle) {
  Player* player = Find(handle);
  if (!player) return;
  // A hidden surface presents nothing: there is no frame to wait for.
  if (unpresented_ && isVisible() && player != shown_) {
    shownNext_ = player;
    return;
  }
  shownNext_ = nullptr;
  Show(player);
}

void TVideoSurface::Show(Player* player) {
  if (shown_ == player) return;
  shown_ = player;
  traced_ = Traced::Shown;
  if (!shown_->hasFrame) return;
  makeCurrent();
  Draw();
  doneCurrent();
  update();
}

void TVideoSurface::Serve() {
  bool drawn = false;
  for (Player& player : players_) {
    // Asked of every player: it also runs what the player waits to have done on this thread.
    if ((mpv_render_context_update(player.render) & MPV_RENDER_UPDATE_FRAME) == 0) continue;
    player.hasFrame = true;
    if (&player != shown_) continue;
    makeCurrent();
    Draw();
    doneCurrent();
    drawn = true;
  }
  if (drawn) update();
}

void TVideoSurface::resizeGL(int, int) {
  mustDraw_ = true;
}

void TVideoSurface::paintGL() {
  if (!mustDraw_) return;
  mustDraw_ = false;
  if (!shown_ || !shown_->hasFrame) {
    // Until the first frame the surface shows the panel's colour, as if it were not there.
    const QColor color = parentWidget()->palette().color(QPalette::Window);
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(color.redF(), color.greenF(), color.blueF(), 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  Draw();
}

// The shown player's frame into the framebuffer, which is current.
void TVideoSurface::Draw() {
  const qreal ratio = devicePixelRatioF();
  mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()),
                     static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), 0};
  int flip = 1;
  int block = 0;  // the player times its frames
  mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                               {MPV_RENDER_PARAM_FLIP_Y, &flip},
                               {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  mpv_render_context_render(shown_->render, params);
  unpresented_ = true;
  if (traced_ != Traced::Shown) return;
  traced_ = Traced::Drawn;
  if (OnTrace) OnTrace("video-frame");
}

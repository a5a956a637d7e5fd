#include "players/media/VideoSurface.h"

#include <mpv/render_gl.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace {

void* ProcAddress(void*, const char* name) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

}  // namespace

TVideoSurface::TVideoSurface(QWidget* display) : QOpenGLWidget(display) {
  // The framebuffer keeps its picture between paints: a paint without a new frame leaves it.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  hide();
}

TVideoSurface::~TVideoSurface() {
  if (context()) disconnect(context(), nullptr, this, nullptr);
  Release();
}

void TVideoSurface::Release() {
  if (OnRelease) OnRelease();
  Detach();
}

bool TVideoSurface::Attach(mpv_handle* handle) {
  Detach();
  show();
  if (!context() || !context()->isValid()) return false;
  // The context goes when the window it draws for does: the player is released first.
  disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, nullptr);
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
          [this, lost = context()] { ContextLost(lost); });
  if (!offscreen_.isValid()) {
    offscreen_.setFormat(context()->format());
    offscreen_.create();
  }
  makeCurrent();
  mpv_opengl_init_params gl{ProcAddress, nullptr};
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
      {MPV_RENDER_PARAM_INVALID, nullptr}};
  const int status = mpv_render_context_create(&render_, handle, params);
  doneCurrent();
  if (status < 0) {
    render_ = nullptr;
    return false;
  }
  // The notice comes on a thread of the player: it is served on this one. The player may be
  // waiting for that (to draw, or to run a change on this thread), also while this thread waits
  // for one of the player's events.
  handle_ = handle;
  mpv_render_context_set_update_callback(
      render_,
      [](void* surface) {
        auto* self = static_cast<TVideoSurface*>(surface);
        QMetaObject::invokeMethod(self, [self] { self->Serve(); }, Qt::QueuedConnection);
        mpv_wakeup(self->handle_);
      },
      this);
  hasFrame_ = false;
  mustDraw_ = true;
  return true;
}

void TVideoSurface::ContextLost(QOpenGLContext* context) {
  if (render_) context->makeCurrent(&offscreen_);
  Release();
}

void TVideoSurface::Detach() {
  if (!render_) return;
  // The player's drawing resources belong to this surface's context (made current by
  // ContextLost when the widget has lost it). Left current: its owner frees its own next.
  makeCurrent();
  mpv_render_context_free(render_);
  render_ = nullptr;
}

void TVideoSurface::Serve() {
  if (!render_ || (mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME) == 0) return;
  hasFrame_ = true;
  makeCurrent();
  Draw();
  doneCurrent();
  update();
}

void TVideoSurface::resizeGL(int, int) {
  mustDraw_ = true;
}

void TVideoSurface::paintGL() {
  if (!mustDraw_) return;
  mustDraw_ = false;
  if (!render_ || !hasFrame_) {
    // Until the first frame the surface shows the panel's colour, as if it were not there.
    const QColor color = parentWidget()->palette().color(QPalette::Window);
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(color.redF(), color.greenF(), color.blueF(), 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  Draw();
}

// Into the framebuffer, which is current.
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
  mpv_render_context_render(render_, params);
}

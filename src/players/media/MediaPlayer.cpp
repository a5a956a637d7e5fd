#include "players/media/MediaPlayer.h"

#include <mpv/client.h>

#include <algorithm>
#include <cmath>

#include "platform/Errors.h"
#include "players/media/VideoSurface.h"

namespace {

constexpr int kOpenTimeoutMs = 10000;
constexpr int kFirstFrameTimeoutMs = 5000;

MpvPlayer::Options& ExtraOptions() {
  static MpvPlayer::Options options;
  return options;
}

MpvPlayer::Options DefaultOptions() {
  // The picture is drawn by the video surface and stretches to it; keep-open holds the last
  // frame and reports the end through eof-reached; the video output stays from one file to the
  // next. Input belongs to the show window, not the player.
  return {{"vo", "libmpv"},
          {"ao", "pulse,alsa,null"},
          {"keep-open", "yes"},
          {"keepaspect", "no"},
          {"idle", "yes"},
          {"terminal", "no"},
          {"load-scripts", "no"},
          {"osd-level", "0"},
          {"input-default-bindings", "no"},
          {"input-vo-keyboard", "no"},
          {"input-cursor", "no"},
          {"cursor-autohide", "no"},
          {"stop-screensaver", "no"},
          {"force-window", "yes"}};
}

std::int32_t Milliseconds(double seconds) {
  return static_cast<std::int32_t>(std::lround(std::max(0.0, seconds) * 1000));
}

}  // namespace

void TMediaPlayer::SetPlayerOptions(const MpvPlayer::Options& options) {
  ExtraOptions() = options;
}

TMediaPlayer::TMediaPlayer(QWidget* owner) : QWidget(owner) {
  hide();
}

TMediaPlayer::~TMediaPlayer() {
  ReleasePlayer();
  if (surface_) {
    surface_->OnRelease = nullptr;
    delete surface_;
  }
}

void TMediaPlayer::SetDisplay(QWidget* display) {
  ReleasePlayer();
  delete surface_;
  display_ = display;
  if (!display_) return;
  surface_ = new TVideoSurface(display_);
  surface_->OnRelease = [this] { ReleasePlayer(); };
}

void TMediaPlayer::MakePlayer() {
  auto options = DefaultOptions();
  const auto& extra = ExtraOptions();
  options.insert(options.end(), extra.begin(), extra.end());
  player_ = std::make_unique<MpvPlayer>(options);
  if (surface_) surface_->Attach(player_->Handle());
  player_->Observe("eof-reached");
  player_->onEvent = [this](const mpv_event& event) { OnEvent(event); };
}

void TMediaPlayer::ReleasePlayer() {
  // The player's drawing ends before the player does.
  if (surface_) surface_->Detach();
  player_.reset();
  entry_ = 0;
  playing_ = ended_ = notifyPending_ = false;
}

void TMediaPlayer::Open() {
  Close();
  if (!player_) MakePlayer();
  const auto loaded = player_->Load(fileName_, kOpenTimeoutMs);
  if (loaded.entry == 0) {
    if (surface_) surface_->hide();
    throw EMCIDeviceError("Cannot open the file \"" + fileName_ + "\": " + loaded.error);
  }
  entry_ = loaded.entry;
  QSize natural(0, 0);
  if (player_->Int("current-tracks/video/id", 0) > 0) {
    player_->WaitFor(
        [this](const mpv_event& event) {
          return event.event_id == MPV_EVENT_VIDEO_RECONFIG && player_->Int("dwidth", 0) > 0;
        },
        kFirstFrameTimeoutMs);
    natural = {static_cast<int>(player_->Int("dwidth", 0)),
               static_cast<int>(player_->Int("dheight", 0))};
  }
  // The surface takes its place when playback starts, so that it moves only once.
  displayRect_ = {QPoint(0, 0), natural};
}

void TMediaPlayer::Close() {
  if (entry_ == 0) return;
  // The file stays loaded, paused on its frame, until the next one replaces it: the picture
  // goes from one video to the next without a blank in between.
  player_->SetPause(true);
  entry_ = 0;
  playing_ = ended_ = notifyPending_ = false;
}

void TMediaPlayer::Play() {
  if (entry_ == 0) throw EMCIDeviceError("No media file is open");
  notifyPending_ = true;
  if (ended_) {
    Ended();
    return;
  }
  playing_ = true;
  if (surface_) {
    surface_->setGeometry(displayRect_);
    surface_->show();
  }
  player_->SetPause(false);
}

void TMediaPlayer::SetDisplayRect(const QRect& rect) {
  displayRect_ = rect;
  if (surface_ && playing_) surface_->setGeometry(rect);
}

std::int32_t TMediaPlayer::Position() const {
  if (entry_ == 0) return 0;
  // A file played to its end stands at its end, even where its last frame starts earlier.
  if (ended_) return Length();
  return Milliseconds(player_->Double("time-pos", 0));
}

std::int32_t TMediaPlayer::Length() const {
  return entry_ == 0 ? 0 : Milliseconds(player_->Double("duration", 0));
}

void TMediaPlayer::OnEvent(const mpv_event& event) {
  if (entry_ == 0 || !playing_) return;
  if (event.event_id == MPV_EVENT_PROPERTY_CHANGE) {
    const auto* property = static_cast<const mpv_event_property*>(event.data);
    if (std::string_view(property->name) == "eof-reached" && property->format == MPV_FORMAT_FLAG &&
        *static_cast<int*>(property->data))
      Ended();
  } else if (event.event_id == MPV_EVENT_END_FILE) {
    // A decoder that fails part of the way ends the file like its end does.
    if (static_cast<const mpv_event_end_file*>(event.data)->playlist_entry_id == entry_) Ended();
  }
}

void TMediaPlayer::Ended() {
  playing_ = false;
  ended_ = true;
  if (!notifyPending_) return;
  notifyPending_ = false;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (OnNotify) OnNotify(this);
      },
      Qt::QueuedConnection);
}

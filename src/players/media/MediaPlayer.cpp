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
  // next. Input belongs to the show window, not the player. Video hardware decodes where the
  // machine has it.
  return {{"vo", "libmpv"},
          {"hwdec", "auto-safe"},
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

// A number for a request the player answers later, told apart from every other.
std::uint64_t NextRequest() {
  static std::uint64_t last = 0;
  return ++last;
}

// Reads the natural size of the file a player loads from its events, the picture's once the
// player has set up its video output. read is the number of the pending read (0 before the
// output is set up). True once size holds the picture's size, or 0 × 0 for a file that is ready
// to play without a video output.
bool TakeNaturalSize(mpv_handle* handle, const mpv_event& event, std::uint64_t& read, QSize& size) {
  if (event.event_id == MPV_EVENT_VIDEO_RECONFIG) {
    read = NextRequest();
    NextRequest();  // read + 1, the height
    size = {};
    mpv_get_property_async(handle, read, "dwidth", MPV_FORMAT_INT64);
    mpv_get_property_async(handle, read + 1, "dheight", MPV_FORMAT_INT64);
    return false;
  }
  if (event.event_id == MPV_EVENT_PLAYBACK_RESTART && read == 0) {
    size = {0, 0};
    return true;
  }
  if (event.event_id != MPV_EVENT_GET_PROPERTY_REPLY || read == 0 ||
      (event.reply_userdata != read && event.reply_userdata != read + 1))
    return false;
  const auto* property = static_cast<const mpv_event_property*>(event.data);
  const int value = event.error >= 0 && property->format == MPV_FORMAT_INT64
                        ? static_cast<int>(*static_cast<const std::int64_t*>(property->data))
                        : 0;
  if (event.reply_userdata == read)
    size.setWidth(value);
  else
    size.setHeight(value);
  return size.width() > 0 && size.height() > 0;
}

// The picture's natural size once the player has set up its video output; 0 × 0 for a file that
// is ready to play without one, or when that takes longer than timeoutMs. Read through the event
// queue: a plain read waits for the player, which may itself be waiting for this thread to draw
// the first frame.
QSize WaitForNaturalSize(MpvPlayer& player, int timeoutMs) {
  std::uint64_t read = 0;
  QSize size;
  const bool known = player.WaitFor(
      [&](const mpv_event& event) { return TakeNaturalSize(player.Handle(), event, read, size); },
      timeoutMs);
  return known && size.width() > 0 && size.height() > 0 ? size : QSize(0, 0);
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
  surface_->OnTrace = [this](std::string_view step) { Trace(step); };
}

std::unique_ptr<MpvPlayer> TMediaPlayer::MakePlayer() {
  auto options = DefaultOptions();
  const auto& extra = ExtraOptions();
  options.insert(options.end(), extra.begin(), extra.end());
  auto player = std::make_unique<MpvPlayer>(options);
  if (surface_ && surface_->Attach(player->Handle()))
    player->whileWaiting = [surface = surface_] {
      if (surface) surface->Serve();
    };
  player->Observe("eof-reached");
  // The two players trade places: each event goes to the place its player has now.
  player->onEvent = [this, self = player.get()](const mpv_event& event) {
    if (self == player_.get())
      OnEvent(event);
    else if (self == next_.get())
      OnNextEvent(event);
  };
  return player;
}

void TMediaPlayer::ReleasePlayer() {
  // The players' drawing ends before the players do.
  for (const auto* player : {&player_, &next_})
    if (surface_ && *player) surface_->Detach((*player)->Handle());
  player_.reset();
  next_.reset();
  loading_ = {};
  entry_ = 0;
  playing_ = ended_ = notifyPending_ = false;
}

void TMediaPlayer::Open() {
  Close();
  if (TakeNext()) return;
  if (!player_) player_ = MakePlayer();
  const auto loaded = player_->Load(fileName_, kOpenTimeoutMs);
  if (loaded.entry == 0) {
    if (surface_) surface_->hide();
    throw EMCIDeviceError("Cannot open the file \"" + fileName_ + "\": " + loaded.error);
  }
  entry_ = loaded.entry;
  // The surface takes its place when playback starts, so that it moves only once.
  naturalSize_ = WaitForNaturalSize(*player_, kFirstFrameTimeoutMs);
  displayRect_ = {QPoint(0, 0), naturalSize_};
}

void TMediaPlayer::Prefetch(const std::string& fileName, bool anySize) {
  if (!next_) {
    try {
      next_ = MakePlayer();
    } catch (const EMCIDeviceError&) {
      return;  // Open meets the same error and reports it
    }
  }
  loading_ = {};
  loading_.fileName = fileName;
  loading_.anySize = anySize;
  loading_.request = NextRequest();
  if (surface_) surface_->Forget(next_->Handle());
  // Asked without waiting: the player may be waiting for this thread to draw.
  int paused = 1;
  mpv_set_property_async(next_->Handle(), 0, "pause", MPV_FORMAT_FLAG, &paused);
  const char* command[] = {"loadfile", fileName.c_str(), "replace", nullptr};
  if (mpv_command_async(next_->Handle(), loading_.request, command) < 0) loading_.failed = true;
}

// Takes over the file loaded in the second player when it is FileName: false when it is not, or
// it has failed.
bool TMediaPlayer::TakeNext() {
  if (!next_ || loading_.fileName != fileName_) return false;
  const auto settled = [this] { return loading_.failed || (loading_.loaded && loading_.sized); };
  if (!settled()) next_->WaitFor([&](const mpv_event&) { return settled(); }, kOpenTimeoutMs);
  const Loading loading = std::exchange(loading_, {});
  if (loading.failed || !loading.loaded || !loading.sized) return false;
  std::swap(player_, next_);
  Trace("video-switch");
  entry_ = loading.entry;
  naturalSize_ = loading.size;
  displayRect_ = {QPoint(0, 0), naturalSize_};
  return true;
}

void TMediaPlayer::Close() {
  if (entry_ == 0) return;
  // The file stays loaded, paused on its frame, until the next one replaces it: the picture
  // goes from one video to the next without a blank in between. Asked without waiting: the
  // player may be waiting for this thread to draw a frame it no longer shows.
  int paused = 1;
  mpv_set_property_async(player_->Handle(), 0, "pause", MPV_FORMAT_FLAG, &paused);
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
    surface_->SetShown(player_->Handle());
  }
  // Asked without waiting, for the same reason as the natural size.
  int paused = 0;
  mpv_set_property_async(player_->Handle(), 0, "pause", MPV_FORMAT_FLAG, &paused);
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

void TMediaPlayer::OnNextEvent(const mpv_event& event) {
  Loading& l = loading_;
  if (l.fileName.empty()) return;
  switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
      if (event.reply_userdata != l.request) return;
      if (event.error < 0) {
        l.failed = true;
        return;
      }
      if (const auto& result = static_cast<const mpv_event_command*>(event.data)->result;
          result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i)
          if (std::string_view(result.u.list->keys[i]) == "playlist_entry_id")
            l.entry = result.u.list->values[i].u.int64;
      }
      break;
    case MPV_EVENT_START_FILE:
      // The command answers before its file starts.
      l.started = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
      break;
    case MPV_EVENT_FILE_LOADED:
      l.loaded = l.entry != 0 && l.started == l.entry;
      break;
    case MPV_EVENT_END_FILE:
      if (static_cast<const mpv_event_end_file*>(event.data)->playlist_entry_id == l.entry)
        l.failed = true;
      break;
    default:
      if (l.loaded && !l.sized)
        l.sized = TakeNaturalSize(next_->Handle(), event, l.sizeRead, l.size);
  }
}

void TMediaPlayer::Trace(std::string_view step) const {
  if (OnTrace) OnTrace(step);
}

// The loaded file's first frame replaces the open file's last one, ahead of the Open and Play
// that take it over, where it fills the same rectangle: the surface shows it as soon as it has
// it, without waiting for the show to start the next item.
void TMediaPlayer::ShowNext() {
  const Loading& l = loading_;
  if (!surface_ || !next_ || l.failed || !l.loaded || !l.sized) return;
  if (!l.anySize && l.size != naturalSize_) return;
  surface_->SetShown(next_->Handle());
}

void TMediaPlayer::Ended() {
  if (playing_) {
    Trace("video-end");
    ShowNext();
  }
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

#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/MciMpv.h"

class TVideoSurface;

// The media-player component that plays the video items: it opens a file, draws its picture
// into a rectangle of its display panel, plays it and reports the end through OnNotify. Built
// on libmpv; position and length are in milliseconds.
class TMediaPlayer : public QWidget {
 public:
  // Options given to every player made after the call, after the defaults (tests use the null
  // outputs).
  static void SetPlayerOptions(const MpvPlayer::Options& options);

  // Hidden, with owner as its parent.
  explicit TMediaPlayer(QWidget* owner);
  ~TMediaPlayer() override;

  // The panel the picture is drawn into.
  void SetDisplay(QWidget* display);
  QWidget* Display() const { return display_; }
  void SetFileName(const std::string& fileName) { fileName_ = fileName; }
  const std::string& FileName() const { return fileName_; }

  // Opens FileName, closing the file open before. Throws EMCIDeviceError when the file cannot
  // be opened. The display rectangle is then the picture's natural size at (0, 0).
  void Open();
  // Loads a file in the background, paused on its first frame, while the open one plays: an Open
  // of that file then takes it over at once. Replaces the file loaded before this way; a file
  // that fails is opened again by Open, which reports the error. Its first frame takes the place
  // of the open file's last one the moment that file ends, when it will fill the same rectangle:
  // always when anySize (the picture is stretched to the display rectangle), otherwise when both
  // have the same natural size.
  void Prefetch(const std::string& fileName, bool anySize);
  // Closes the open file. Its last frame stays in the panel until the next file replaces it.
  void Close();
  // Starts playback; OnNotify follows once it has run to the end. Throws EMCIDeviceError when
  // no file is open.
  void Play();

  // The area of the display panel that the picture fills.
  QRect DisplayRect() const { return displayRect_; }
  void SetDisplayRect(const QRect& rect);
  std::int32_t Position() const;
  std::int32_t Length() const;

  std::function<void(QObject* sender)> OnNotify;
  // Short steps of the way from one file to the next, for the diagnostic log: "video-end" (the
  // open file has played to its end), "video-switch" (Open takes over the file loaded before),
  // "video-frame" (a newly shown file's first frame is drawn), "video-shown" (the window has
  // presented it).
  std::function<void(std::string_view step)> OnTrace;

 private:
  // What is known of the file loading in the second player.
  struct Loading {
    std::string fileName;       // empty when none
    std::uint64_t request = 0;  // its loadfile command's number
    std::int64_t entry = 0;     // its playlist entry, once the command has answered
    std::int64_t started = 0;   // the entry the player last started
    bool loaded = false;        // its file has loaded
    bool failed = false;
    std::uint64_t sizeRead = 0;  // the pending read of its natural size
    QSize size;
    bool sized = false;    // size holds its natural size
    bool anySize = false;  // its picture fills the display rectangle whatever its size
  };

  std::unique_ptr<MpvPlayer> MakePlayer();
  void ReleasePlayer();
  bool TakeNext();
  void OnEvent(const struct mpv_event& event);
  void OnNextEvent(const struct mpv_event& event);
  void Ended();
  void ShowNext();
  void Trace(std::string_view step) const;

  std::unique_ptr<MpvPlayer> player_;  // the open file's
  std::unique_ptr<MpvPlayer> next_;    // the one that loads the file expected next
  Loading loading_;
  QPointer<QWidget> display_;
  QPointer<TVideoSurface> surface_;
  std::string fileName_;
  std::int64_t entry_ = 0;  // the open file's entry in the player; 0 when none is open
  bool playing_ = false;
  bool ended_ = false;
  bool notifyPending_ = false;
  QRect displayRect_;
  QSize naturalSize_;  // the open file's
};

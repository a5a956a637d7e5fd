#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "showdata/SaverBase.h"

class MciNotifyEvent;
class QLabel;
class QTimer;
class TApplicationEvents;
class TFlashPlayer;
class TItemPlayer;
class TKRVButton;
class TMusicPlayer;
class TPicturePlayer;
class TTempFiles;
class TTransitionView;
class TVideoPlayer;
class TWebsitePlayer;

// How a show window is made: which player copy names its show, and which monitor it covers.
struct TShowWindowOptions {
  QString playerPath;  // empty: this program's own executable
  int monitorIndex = 0;
};

// The show window: a borderless, topmost window that covers one monitor or fills the preview
// area. Its set-up loads the show and starts the music and the first item; its exit routine
// ExitSaver is the one way a show ends. It owns everything the show uses.
//
// Each kind of item has a player of its own (players/), which reaches the window only through
// a TPlayerSite. The window's player routines hand the call on to their player.
class TfrmShowSaver : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmShowSaver(QWidget* parent = nullptr, TShowWindowOptions options = {});
  ~TfrmShowSaver() override;

  // Life cycle and exit triggers.
  void FormCreate();
  void FormShow();
  // Ends the show; trigger names the cause in the diagnostic log. Runs once.
  void ExitSaver(std::string_view trigger = "other");
  bool ApplicationEvents1Message(QObject* receiver, QEvent* event);
  void KRVButton1Click();

  // The sequencer.
  void PlayRes();
  void Timer1Timer();
  void StopAny();
  // Players call this when their item is done: enables Timer1. Safe from any thread.
  void ItemDone();

  // The idle shutdown: true when the countdown ran out and the computer is to be powered off.
  bool ShutdownDue();

  // The players' routines.
  std::string SndMciStr(const std::string& command);
  void PlayMusic();
  void MciNotify(const MciNotifyEvent& message);
  void PlayVideo();
  void mdpNotify(QObject* sender);
  void PlayPicture();
  void TransitionView1Progress(QObject* sender);
  void PlayFlash();
  void timeFlashTimer();
  void PlayWebsite();
  void WebBrowser1DocumentComplete(QObject* sender, const QString& address);

  // Error reports: the handler of every unhandled error of the process, and the players' own.
  void AppException(QObject* sender, const std::exception& error);
  void ReportPlayerError(const std::exception& error);

  // One line of the diagnostic log, with this window's monitor index.
  void Log(std::string_view event) const;

  // Components.
  QWidget* pnVedeo = nullptr;
  TTransitionView* TransitionView1 = nullptr;
  QWidget* pnWebPreView = nullptr;
  QLabel* lblWebsitePre = nullptr;
  TKRVButton* KRVButton1 = nullptr;
  QTimer* Timer1 = nullptr;
  TApplicationEvents* ApplicationEvents1 = nullptr;

  // The players: one per kind of item, and the music.
  std::unique_ptr<TPicturePlayer> PicturePlayer;
  std::unique_ptr<TFlashPlayer> FlashPlayer;
  std::unique_ptr<TVideoPlayer> VideoPlayer;
  std::unique_ptr<TWebsitePlayer> WebsitePlayer;
  std::unique_ptr<TMusicPlayer> MusicPlayer;
  // The prepared pictures and silent copies, made when the window is shown.
  std::unique_ptr<TTempFiles> TempFiles;

  // Fields.
  std::unique_ptr<TSaverBase> Saver;
  std::string TraceLine;
  std::string TraceFunction;
  // Unknown until the first position a window sees where the platform cannot tell it.
  std::optional<QPoint> StartCursor;
  std::int32_t PrevRandom = 0;
  std::int32_t CurrentItem = 0;
  std::uint32_t StartTick = 0;
  bool IsPreview = false;
  // Drawn inside a window of another program (XScreenSaver), which owns the input and the
  // cursor there: the show plays in full but reads no input and leaves the cursor alone.
  bool IsHosted = false;
  // False when another process of the same user plays the music of the show.
  bool PlaysMusic = true;

  // The effect style of the item being started, for the log; players that draw one set it.
  int ItemStyle = -1;
  const int MonitorIndex;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A close that ExitSaver did not ask for: the window manager's (Alt+F4, a panel's close).
  void closeEvent(QCloseEvent* event) override;

 private:
  class Site;
  void CreateComponents();
  void CreatePlayers();
  // The player of items of kind, or none for a kind no player plays.
  TItemPlayer* PlayerFor(std::uint8_t kind) const;
  void SetColor(const QColor& color);
  // The item timer's interval, cut to the longest the timer can count.
  void SetItemInterval(std::int64_t milliseconds);
  void ShowWebsitePreview();
  void ShowCloseButton();
  void Report(const std::vector<std::string>& lines);
  // Diagnostic log entries for what the players do (ShowDiagnostics.cpp).
  std::vector<std::string> TemporaryFiles() const;
  void LogMadeFiles(const std::vector<std::string>& known) const;
  void LogDeletedFiles(const std::vector<std::string>& made) const;
  void LogMusicStarted();
  // True when the window covers a monitor of its own: neither a preview nor hosted.
  bool OwnsScreen() const { return !IsPreview && !IsHosted; }

  QString playerPath_;
  std::unique_ptr<Site> site_;
  bool setUpStarted_ = false;
  bool exited_ = false;
  // This window's show ended without ending the others: the shared music and the application
  // go on.
  bool endedAlone_ = false;
  int closeButtonRightMargin_ = 0;
};

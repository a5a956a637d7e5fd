#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <utility>

class QEventLoop;
class QWebEngineView;
class TFlashSchemeHandler;

// The Flash control of a Flash show: one long-lived web page running Ruffle's web build, behind
// the operations the player performs on a Flash control. It is created hidden as a child of the
// show window; the page starts loading at once, so that the first movie starts sooner.
//
// The current frame of an ActionScript 1 or 2 movie comes from the frame reports of the copy it
// plays (see SwfFrameReports.h); for other movies it is estimated from the time played and the
// frame rate, and reaches the last frame when the movie's playing time has passed.
class TFlashControl : public QWidget {
  Q_OBJECT
 public:
  explicit TFlashControl(QWidget* parent);
  ~TFlashControl() override;

  // Stopping the movie halts it at once; stopping playback also leaves it stopped.
  void Stop();
  void StopPlay();
  // Covers the parent's whole client area and follows its size from now on.
  void AlignToParent();
  // 0x02RRGGBB: the colour around the movie and behind it.
  void SetBackgroundColor(std::int32_t value);
  std::int32_t BackgroundColor() const { return backgroundColor_; }
  // 0 show all, 1 no border, 2 exact fit, 3 no scale; other values are ignored.
  void SetScaleMode(int mode);
  int ScaleMode() const { return scaleMode_; }
  // Loads the movie in file and returns once its frame count is known, stopped at its first
  // frame. A file that cannot be read or played raises an error. When the application is told
  // to quit, or the control is freed, while it waits for the movie, it returns at once without
  // error and without a movie: the caller must not assume the control still exists.
  void SetMovie(const std::string& file);
  std::int32_t TotalFrames() const { return totalFrames_; }
  // Frames per second, as the movie declares it.
  double FrameRate() const { return frameRate_; }
  // Loads the movie in file ahead, hidden and stopped at its first frame, while the current one
  // plays: a later SetMovie of the same file, unchanged and with the same settings, then only
  // shows it. A file that cannot be read raises its error; a movie that cannot be played is
  // dropped, and SetMovie loads it as any other and reports it. Does nothing before the page
  // has started.
  void PrepareMovie(const std::string& file);
  // True once the movie loaded ahead is ready to be shown: for measurements.
  bool MoviePrepared() const { return prepared_.ready; }
  void Play();
  std::int32_t FrameNum() const;
  // A muted control plays without sound (volume 0).
  void SetMuted(bool muted);
  // True when receiver is the control or one of its windows, to which input over the movie is
  // addressed.
  bool OwnsReceiver(const QObject* receiver) const;

  // The time from the start of the last SetMovie call to the first frame report, in
  // milliseconds (-1 until then), waiting for the page included: for measurements.
  qint64 MillisecondsToFirstFrame() const { return firstFrameMs_; }
  // The number of Flash pages alive in the process.
  static int LivePages() { return livePages_; }
  // The control's start-up steps, each with the milliseconds from the control's construction to
  // its first occurrence: "made" (web engine and profile), "page" (the page has started),
  // "compiled" (Ruffle's WebAssembly), "fetched" (a movie's data reached the page),
  // "instantiated" (a movie's Ruffle instance), "loaded" (the movie is known), "frame" (its
  // first frame played). For measurements.
  const QList<QPair<QString, qint64>>& StartSteps() const { return steps_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Page;
  void OnPageMessage(const QString& message);
  void RunScript(const QString& script);
  void RecordStep(const QString& step);
  // The settings a movie is loaded with, as the page takes them.
  QString LoadOptions() const;
  // From here on, the page's messages about load serial count, and those of earlier loads
  // are stale.
  void BeginLoad(int serial, bool reportsFrames);
  // Shows the movie loaded ahead when it is file, unchanged and loaded with today's settings.
  bool ShowPrepared(const std::string& file);
  // Waits until the page has the movie of the load begun last.
  void AwaitMovie(const std::string& file);
  // Abandoned: the control was freed, or the application was told to quit.
  enum class Wait { Done, TimedOut, Abandoned };
  // Runs the event loop (without user input) until done() holds or timeoutMs passes.
  Wait WaitUntil(const std::function<bool()>& done, int timeoutMs);

  static inline int livePages_ = 0;
  QWebEngineView* view_ = nullptr;
  TFlashSchemeHandler* scheme_ = nullptr;
  QEventLoop* waiting_ = nullptr;
  bool pageReady_ = false;
  bool alignToParent_ = false;
  std::int32_t backgroundColor_ = 0x02FFFFFF;
  int scaleMode_ = 0;
  bool muted_ = false;

  // Numbers the movies handed to the page: it tags its load replies and frame reports with it.
  int lastSerial_ = 0;
  int loadSerial_ = 0;  // the movie of the last SetMovie call
  struct Prepared {
    int serial = 0;  // none when 0
    std::string file;
    std::pair<qint64, qint64> stamp;  // the file's size and modification time
    QString options;
    bool reportsFrames = false;
    bool ready = false;
  } prepared_;
  bool loaded_ = false;
  QString loadError_;
  bool reportsFrames_ = false;
  std::int32_t totalFrames_ = 0;
  double frameRate_ = 0;
  std::int32_t reportedFrame_ = 0;
  bool playing_ = false;
  qint64 playedMs_ = 0;
  QElapsedTimer playClock_;
  QElapsedTimer loadClock_;
  qint64 firstFrameMs_ = -1;
  QElapsedTimer life_;
  QList<QPair<QString, qint64>> steps_;
};

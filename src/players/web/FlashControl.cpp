/*
 * Plays movies in a web engine view whose page runs Ruffle, with the traffic going both ways.
 * Scripts calling "showsaver.*" go in through RunScript, and console lines that start with
 * "showsaver:" come back through Page to OnPageMessage. SetMovie adds frame reports to the movie,
 * offers it through the scheme handler, and sends load with a new serial. It then waits in
 * WaitUntil for the page to answer, and replies bearing an older serial are ignored. FrameNum
 * gives the reported frame when there is one, and otherwise the play time multiplied by the frame
 * rate.
 */
#include "players/web/FlashControl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>

#include "platform/Errors.h"
#include "players/web/FlashScheme.h"
#include "players/swf/SwfFile.h"
#include "players/swf/SwfFrameReports.h"

namespace {

constexpr int kPageTimeoutMs = 60000;
constexpr int kLoadTimeoutMs = 60000;
const QString kMessagePrefix = QStringLiteral("showsaver:");

QString CssColor(std::int32_t value) {
  // The low 24 bits become CSS hex in lowercase: 0x020000FF gives "#0000ff".
  return QString("#%1").arg(static_cast<quint32>(value) & 0xFFFFFFu, 6, 16, QChar('0'));
}

}  // namespace

// The page hands its "showsaver:" console lines to the control. With SHOWSAVER_FLASH_DEBUG set,
// every console line of the page is printed too, with the time: Ruffle says there what it does.
class TFlashControl::Page : public QWebEnginePage {
 public:
  Page(QWebEngineProfile* profile, TFlashControl* control)
      : QWebEnginePage(profile, control), control_(control) {
    ++livePages_;
  }
  ~Page() override { --livePages_; }

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                const QString&) override {
    if (qEnvironmentVariableIsSet("SHOWSAVER_FLASH_DEBUG")) {
      qInfo("%s flash page: %s", qPrintable(QTime::currentTime().toString("ss.zzz")),
            qPrintable(message));
    }
    if (message.startsWith(kMessagePrefix)) {
      // Only the text after the prefix is passed on: "showsaver:loaded 3 {…}" becomes "loaded 3
      // {…}".
      control_->OnPageMessage(message.mid(kMessagePrefix.size()));
    }
  }

 private:
  TFlashControl* control_;
};

TFlashControl::TFlashControl(QWidget* parent) : QWidget(parent) {
  setVisible(false);
  auto* profile = new QWebEngineProfile(this);  // off the record: nothing is written to disk
  scheme_ = new TFlashSchemeHandler(profile);
  // Movies reach the page through this scheme, at URLs that OfferMovie returns.
  profile->installUrlSchemeHandler(kFlashScheme, scheme_);
  profile->setUrlRequestInterceptor(new TFlashRequestFilter(profile));
  auto* page = new Page(profile, this);
  // Without this setting, a movie's sound would wait for a click.
  page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  page->setBackgroundColor(Qt::black);
  view_ = new QWebEngineView(this);
  view_->setPage(page);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  setFocusProxy(view_);
  // The page loads asynchronously, and until it reports "ready", RunScript drops every script.
  view_->setUrl(QUrl(kFlashPageUrl));
}

TFlashControl::~TFlashControl() {
  // This wakes a pending WaitUntil, which then sees that the control is gone and returns
  // Abandoned.
  if (waiting_) waiting_->quit();
  // The page must go before its profile.
  delete view_->page();
  delete view_;
}

void TFlashControl::Stop() {
  // The time played so far is folded into playedMs_ so that FrameNum keeps counting from it after
  // a pause.
  if (playing_) playedMs_ += playClock_.elapsed();
  playing_ = false;
  RunScript("showsaver.stop()");
}

void TFlashControl::StopPlay() {
  Stop();
}

void TFlashControl::AlignToParent() {
  // The filter is installed only on the first call, so repeated calls do not stack it.
  if (!alignToParent_ && parentWidget()) parentWidget()->installEventFilter(this);
  alignToParent_ = true;
  if (parentWidget()) setGeometry(parentWidget()->rect());
}

bool TFlashControl::eventFilter(QObject* watched, QEvent* event) {
  if (alignToParent_ && watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
  }
  return QWidget::eventFilter(watched, event);
}

void TFlashControl::SetBackgroundColor(std::int32_t value) {
  backgroundColor_ = value;
  RunScript(QString("showsaver.setBackground('%1')").arg(CssColor(value)));
}

void TFlashControl::SetScaleMode(int mode) {
  // Modes outside 0 to 3 are ignored and the earlier mode stays.
  if (mode < 0 || mode > 3) return;
  scaleMode_ = mode;
  RunScript(QString("showsaver.setScaleMode(%1)").arg(mode));
}

void TFlashControl::SetMuted(bool muted) {
  muted_ = muted;
  RunScript(QString("showsaver.setVolume(%1)").arg(muted ? 0 : 1));
}

void TFlashControl::SetMovie(const std::string& file) {
  // From here on, the replies and frame reports of earlier movies are stale.
  const int serial = ++loadSerial_;
  firstFrameMs_ = -1;
  loadClock_.start();
  FrameReportedSwf movie =
      WithFrameReports(ReadWholeFile(file), static_cast<std::uint32_t>(serial));
  if (!QFileInfo::exists(RuffleFolder() + "/ruffle.js")) {
    throw EControlError("The Flash player is missing: no ruffle.js in " +
                        RuffleFolder().toStdString());
  }
  const Wait page = WaitUntil([this] { return pageReady_; }, kPageTimeoutMs);
  if (page == Wait::Abandoned) return;
  if (page == Wait::TimedOut) throw EControlError("The Flash page did not start");
  // Stop halts the previous movie and folds its play time in before the counters are reset below.
  Stop();
  const QString url = scheme_->OfferMovie(
      QByteArray(reinterpret_cast<const char*>(movie.data.data()), qsizetype(movie.data.size())));
  reportsFrames_ = movie.reportsFrames;
  loaded_ = false;
  loadError_.clear();
  totalFrames_ = 0;
  reportedFrame_ = 0;
  playedMs_ = 0;
  const QString options = QString("{scaleMode: %1, background: '%2', volume: %3}")
                              .arg(scaleMode_)
                              .arg(CssColor(backgroundColor_))
                              .arg(muted_ ? 0 : 1);
  // This runs, for example, showsaver.load(4, 'url', {scaleMode: 2, background: '#000000', volume:
  // 1}); the options repeat settings that were dropped while the page was not ready.
  RunScript(QString("showsaver.load(%1, '%2', %3)").arg(serial).arg(url, options));
  const Wait load = WaitUntil([this] { return loaded_ || !loadError_.isEmpty(); }, kLoadTimeoutMs);
  if (load == Wait::Abandoned) return;
  // The page's error text is checked first, so it wins over the generic message.
  if (!loadError_.isEmpty())
    throw EControlError("Cannot play \"" + file + "\": " + loadError_.toStdString());
  if (load == Wait::TimedOut)
    throw EControlError("Cannot play \"" + file + "\": the movie did not load");
}

void TFlashControl::Play() {
  if (!playing_) playClock_.start();
  playing_ = true;
  RunScript("showsaver.play()");
}

std::int32_t TFlashControl::FrameNum() const {
  if (reportsFrames_) return reportedFrame_;
  const qint64 ms = playedMs_ + (playing_ ? playClock_.elapsed() : 0);
  // With playedMs_ at 2500 and 24 frames a second, floor(60) gives 60, clamped to totalFrames_ −
  // 1, or 0 before the movie has loaded.
  const auto frame = static_cast<std::int64_t>(std::floor(double(ms) * frameRate_ / 1000.0));
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(frame, 0, std::max(0, totalFrames_ - 1)));
}

bool TFlashControl::OwnsReceiver(const QObject* receiver) const {
  // This is true for the control itself and for any widget inside it, such as the view.
  if (receiver == this) return true;
  const auto* widget = qobject_cast<const QWidget*>(receiver);
  return widget && isAncestorOf(widget);
}

void TFlashControl::OnPageMessage(const QString& message) {
  // Messages read "<kind> <serial> <payload>"; "ready" alone carries no serial.
  const QString kind = message.section(' ', 0, 0);
  if (kind == "ready") {
    pageReady_ = true;
  } else if (message.section(' ', 1, 1).toInt() == loadSerial_) {
    if (kind == "frame") {
      reportedFrame_ = message.section(' ', 2, 2).toInt();
      // The time until the first frame report is kept once per load.
      if (firstFrameMs_ < 0) firstFrameMs_ = loadClock_.elapsed();
    } else if (kind == "loaded") {
      const QJsonObject info = QJsonDocument::fromJson(message.section(' ', 2).toUtf8()).object();
      totalFrames_ = info["frames"].toInt();
      frameRate_ = info["rate"].toDouble();
      // The page can turn off frame reports for ActionScript 3 movies, which ignore the inserted
      // scripts.
      if (info["as3"].toBool()) reportsFrames_ = false;
      loaded_ = true;
    } else if (kind == "error") {
      loadError_ = message.section(' ', 2);
    }
  }
  // Each message wakes the wait, so its condition is checked at once rather than after up to 100
  // ms.
  if (waiting_) waiting_->quit();
}

void TFlashControl::RunScript(const QString& script) {
  if (pageReady_) view_->page()->runJavaScript(script);
}

TFlashControl::Wait TFlashControl::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  // The control may be deleted while the nested loop runs; alive turns null if that happens.
  QPointer<TFlashControl> alive(this);
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (QCoreApplication::closingDown()) return Wait::Abandoned;
    if (clock.elapsed() >= timeoutMs) return Wait::TimedOut;
    QEventLoop loop;
    waiting_ = &loop;
    // The timer returns to this loop every 100 ms so that the timeout and shutdown get checked.
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    // Once the application has been told to quit, a loop returns -1 at once.
    const bool quitting = loop.exec(QEventLoop::ExcludeUserInputEvents) < 0;
    if (!alive) return Wait::Abandoned;
    // waiting_ is cleared only after alive is checked, so a deleted control is never written to.
    waiting_ = nullptr;
    if (quitting) return Wait::Abandoned;
  }
  return Wait::Done;
}

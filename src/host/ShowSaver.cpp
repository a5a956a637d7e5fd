/*
 * The show window of one monitor. It builds its child widgets and timer, creates the players, and
 * lets them reach the window only through the Site adapter. Set-up runs once on the first
 * non-spontaneous show. FormShow opens the show, starts the music and the first item, then
 * installs the input filter, which passes events through InputOf and FilterInput. Timer1 and
 * ItemDone drive the following items. Every way out (input, close button, screen-save event,
 * closing, deactivation in preview) goes through ExitSaver, which exited_ makes run only once.
 */
#include "host/ShowSaver.h"

#include <QApplication>
#include <algorithm>
#include <limits>
#include <QCloseEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "host/ApplicationEvents.h"
#include "host/CustomModule.h"
#include "host/ExitTriggers.h"
#include "host/ItemOrder.h"
#include "host/ReportNames.h"
#include "host/ShowApplication.h"
#include "host/ShowError.h"
#include "host/ShowLog.h"
#include "platform/CursorCount.h"
#include "platform/Mci.h"
#include "platform/TickCount.h"
#include "players/PlayerSite.h"
#include "players/TempFiles.h"
#include "players/media/MusicPlayer.h"
#include "players/media/VideoPlayer.h"
#include "players/picture/PicturePlayer.h"
#include "players/web/FlashPlayer.h"
#include "players/web/WebsitePlayer.h"
#include "showdata/PlayerTrailer.h"
#include "transition/TransitionView.h"
#include "ui/CloseButtonPictures.h"
#include "ui/KRVButton.h"

namespace {

// The system colours the window's stored design names.
const QColor clBtnText(0, 0, 0);
const QColor clWindow(255, 255, 255);

// A pixel size of 11 is used both for the window and the close button.
QFont FormFont() {
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  return font;
}

// Names the input kind in the exit log line.
const char* TriggerName(TInputKind kind) {
  switch (kind) {
    case TInputKind::ScreenSave:
      return "screensave";
    case TInputKind::LeftOrRightButtonDown:
      return "click";
    case TInputKind::KeyDown:
      return "key";
    case TInputKind::MouseMove:
      return "mouse-move";
    case TInputKind::Other:
      break;
  }
  return "other";
}

}  // namespace

// The window as its players see it.
class TfrmShowSaver::Site final : public TPlayerSite {
 public:
  // Holds a reference to the window. The window owns the site through site_.
  explicit Site(TfrmShowSaver& window) : w_(window) {}

  const TSaverBase* Show() const override { return w_.Saver.get(); }
  int ItemIndex() const override { return w_.CurrentItem; }
  // -1 with no show or no items, and also from KnownNextItem at random among three or more.
  int NextItemIndex() const override {
    if (!w_.Saver || w_.Saver->ItemCount() <= 0) return -1;
    return KnownNextItem(w_.CurrentItem, w_.Saver->ItemCount(), w_.Saver->RandomOrder());
  }
  TStepTrace Trace() override { return {w_.TraceFunction, w_.TraceLine}; }
  void ItemDone() override { w_.ItemDone(); }
  void SetItemInterval(std::int64_t milliseconds) override { w_.SetItemInterval(milliseconds); }
  void SetItemStyle(int style) override { w_.ItemStyle = style; }
  void ReportPlayerError(const std::exception& error) override { w_.ReportPlayerError(error); }
  void Log(std::string_view event) const override { w_.Log(event); }
  // Dereferences TempFiles, which exists only once FormShow has created it.
  TTempFiles& TempFiles() override { return *w_.TempFiles; }
  QWidget& Surface() override { return w_; }
  TTransitionView& TransitionView() override { return *w_.TransitionView1; }
  QWidget& VideoPanel() override { return *w_.pnVedeo; }
  QWidget& CloseButton() override { return *w_.KRVButton1; }
  bool IsPreview() const override { return w_.IsPreview; }
  bool PlaysMusic() const override { return w_.PlaysMusic; }

 private:
  TfrmShowSaver& w_;
};

// The components come first because the players' site hands out those widgets. The show itself is
// set up later, on the first show event.
TfrmShowSaver::TfrmShowSaver(QWidget* parent, TShowWindowOptions options)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      MonitorIndex(options.monitorIndex),
      playerPath_(options.playerPath),
      site_(std::make_unique<Site>(*this)) {
  CreateComponents();
  CreatePlayers();
  FormCreate();
}

TfrmShowSaver::~TfrmShowSaver() {
  // Clears the handler only if this window is the one that registered it, so another window's
  // handler survives.
  if (TShowApplication* app = Application()) app->ClearExceptionHandler(this);
  // The players' components and the transition view's frame loop call into the players: they
  // go before the players.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TfrmShowSaver::SetItemInterval(std::int64_t milliseconds) {
  // QTimer takes an int, so the interval is clamped. Negative values give 0, and 3000000000 ms
  // gives 2147483647.
  Timer1->setInterval(
      static_cast<int>(std::clamp<std::int64_t>(milliseconds, 0, std::numeric_limits<int>::max())));
}

void TfrmShowSaver::CreateComponents() {
  setWindowTitle("frmShowSaver");
  setFont(FormFont());
  SetColor(clBtnText);

  // Hidden panel that the video player receives through VideoPanel.
  pnVedeo = new QWidget(this);
  pnVedeo->hide();

  TransitionView1 = new TTransitionView(this);
  TransitionView1->hide();
  TransitionView1->SetBgMode(bmNone);
  TransitionView1->SetCenter(true);
  TransitionView1->SetColor(0x000080);  // clMaroon
  TransitionView1->SetStyle(0);
  TransitionView1->OnProgress = [this](TCustomTransitionView* sender) {
    TransitionView1Progress(sender);
  };

  // Website preview panel: a label filling the window, white text on black, shown by
  // ShowWebsitePreview.
  pnWebPreView = new QWidget(this);
  pnWebPreView->hide();
  pnWebPreView->setAutoFillBackground(true);
  QPalette panelPalette = pnWebPreView->palette();
  panelPalette.setColor(QPalette::Window, clBtnText);
  pnWebPreView->setPalette(panelPalette);
  lblWebsitePre = new QLabel("lblWebsitePre", pnWebPreView);
  lblWebsitePre->setAlignment(Qt::AlignCenter);
  lblWebsitePre->setTextFormat(Qt::PlainText);
  lblWebsitePre->setWordWrap(true);
  QPalette labelPalette = lblWebsitePre->palette();
  labelPalette.setColor(QPalette::WindowText, clWindow);
  lblWebsitePre->setPalette(labelPalette);
  auto* panelLayout = new QVBoxLayout(pnWebPreView);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(lblWebsitePre);

  KRVButton1 = new TKRVButton(this);
  // The x position is only a starting value. resizeEvent keeps the button's distance from the
  // right edge as the width changes.
  KRVButton1->setGeometry(492, 0, kCloseButtonWidth, kCloseButtonHeight);
  KRVButton1->SetAutoSize(true);
  QFont buttonFont = FormFont();
  KRVButton1->SetFont(buttonFont);
  KRVButton1->SetPicNormal(CloseButtonNormal());
  KRVButton1->SetPicOnMouseIn(CloseButtonMouseIn());
  KRVButton1->SetPicOnMouseDown(CloseButtonMouseDown());
  KRVButton1->OnClick = [this](QObject*) { KRVButton1Click(); };

  // The interval is replaced by the item's duration in PlayRes. Each timeout plays the next item.
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TfrmShowSaver::Timer1Timer);

  // Its OnMessage is set in FormShow, and only for a window that owns its screen.
  ApplicationEvents1 = new TApplicationEvents(this);
}

void TfrmShowSaver::CreatePlayers() {
  // All players share the one site.
  PicturePlayer = std::make_unique<TPicturePlayer>(*site_);
  FlashPlayer = std::make_unique<TFlashPlayer>(*site_);
  VideoPlayer = std::make_unique<TVideoPlayer>(*site_);
  WebsitePlayer = std::make_unique<TWebsitePlayer>(*site_);
  MusicPlayer = std::make_unique<TMusicPlayer>(*site_);
}

// Returns null for kinds that have no player.
TItemPlayer* TfrmShowSaver::PlayerFor(std::uint8_t kind) const {
  switch (kind) {
    case ikPicture:
      return PicturePlayer.get();
    case ikFlash:
      return FlashPlayer.get();
    case ikVideo:
      return VideoPlayer.get();
    case ikWebsite:
      return WebsitePlayer.get();
    default:
      return nullptr;
  }
}

void TfrmShowSaver::SetColor(const QColor& color) {
  QPalette windowPalette = palette();
  windowPalette.setColor(QPalette::Window, color);
  setPalette(windowPalette);
  // Without auto-fill the palette's Window colour would not be painted.
  setAutoFillBackground(true);
}

void TfrmShowSaver::FormCreate() {
  // Anchored to the top and right edges (see resizeEvent), out of sight until the set-up.
  KRVButton1->move(KRVButton1->x(), -100);
}

void TfrmShowSaver::FormShow() {
  TraceFunction = "FormShow";
  TraceLine = "1";
  // Exceptions caught in the application's notify are reported by this window from here on.
  if (TShowApplication* app = Application())
    app->SetExceptionHandler(this, [this](QObject* sender, const std::exception& error) {
      AppException(sender, error);
    });
  TraceLine = "2";
  TraceLine = "3";
  if (OwnsScreen()) setWindowState(windowState() | Qt::WindowFullScreen);
  TraceLine = "4";
  StartCursor = StartCursorPosition();
  TraceLine = "5";
  TempFiles = std::make_unique<TTempFiles>();
  TraceLine = "6";
  // Start of the idle-shutdown count.
  StartTick = GetTickCount();
  TraceLine = "7";
  // Without a given player path, the trailer is read from this program's own file.
  const QString player =
      playerPath_.isEmpty() ? QCoreApplication::applicationFilePath() : playerPath_;
  const TPlayerTrailer trailer = ReadPlayerTrailer(player.toStdString());
  TraceLine = "8";
  Saver = std::make_unique<TSaverBase>();
  std::string folder;
  if (!Saver->Open(trailer.ShowPath, folder)) {
    InfoBox(this, "File open Error");
    // Before the message loop starts, Terminate only sets a flag, and RunMessageLoop then returns
    // 0 at once.
    if (TShowApplication* app = Application()) app->Terminate();
    return;
  }
  TraceLine = "9";
  Saver->SetDataDir(folder);
  TraceLine = "10";
  // An empty show has no item 0 and needs no player component. Only the player of the first
  // item's kind gets its component.
  if (Saver->ItemCount() > 0)
    if (TItemPlayer* first = PlayerFor(Saver->ItemKind(0))) first->CreateControl();
  TraceLine = "11";
  // A website show's preview shows only its text. The temp folder, colour, music and items are
  // never set up.
  if (IsPreview && Saver->ShowKind() == ikWebsite) {
    ShowWebsitePreview();
    return;
  }
  TraceLine = "12";
  TempFiles->SetFolder(folder);
  PicturePlayer->OpenWorkFolder();
  TraceLine = "13";
  SetColor(ToQColor(Saver->BackColor()));
  TraceLine = "14";
  // -1 makes the in-order pick start at item 0, since -1+1 gives 0.
  CurrentItem = -1;
  MusicPlayer->CurrentMusic = -1;
  TraceLine = "15";
  StopAny();
  PlayMusic();
  LogMusicStarted();
  PlayRes();
  // The first item can end the show: a shutdown due at once, or an error report that is
  // answered by a signal. Nothing of the show is left to set up then.
  if (exited_) return;
  TraceLine = "16";
  // The input filter is installed only after the first item has started, and only when the window
  // owns its screen.
  if (OwnsScreen())
    ApplicationEvents1->OnMessage = [this](QObject* receiver, QEvent* event) {
      return ApplicationEvents1Message(receiver, event);
    };
  TraceLine = "17";
  // The cursor is hidden here. ShowCloseButton shows it again when the show has a close button.
  if (OwnsScreen()) ShowCursor(false);
  TraceLine = "000";
  TraceFunction.clear();
  if (OwnsScreen() && Saver->CloseButton()) ShowCloseButton();
  Log("setup-done items=" + std::to_string(Saver->ItemCount()) +
      " kind=" + std::to_string(Saver->ShowKind()) +
      " platform=" + QGuiApplication::platformName().toStdString());
}

void TfrmShowSaver::ShowWebsitePreview() {
  lblWebsitePre->setText(QString::fromStdString(Saver->PreviewText()));
  pnWebPreView->setGeometry(rect());
  pnWebPreView->show();
  Log("setup-done website-preview");
}

void TfrmShowSaver::ShowCloseButton() {
  ShowCursor(true);
  // Top-right corner, above the other children.
  KRVButton1->move(width() - KRVButton1->width(), 0);
  KRVButton1->raise();
}

void TfrmShowSaver::ExitSaver(std::string_view trigger) {
  if (exited_) return;
  // Set before close(), so closeEvent sees exited_ and does not call back into ExitSaver.
  exited_ = true;
  Log("exit trigger=" + std::string(trigger));
  TraceFunction = "ExitSaver";
  TraceLine = "1";
  ShowCursor(true);
  TraceLine = "2";
  StopAny();
  TraceLine = "3";
  FlashPlayer->DestroyControl();
  WebsitePlayer->DestroyControl();
  TraceLine = "4";
  // The list is taken before deleting, so the log can tell which files were deleted and which were
  // kept.
  const std::vector<std::string> temporaryFiles = TemporaryFiles();
  if (TempFiles) TempFiles->DeleteAll();
  LogDeletedFiles(temporaryFiles);
  TraceLine = "5";
  // From here the input filter passes everything, since it checks for a show first.
  Saver.reset();
  TraceLine = "6";
  close();
  TraceLine = "000";
  TraceFunction.clear();
  // A secondary window closed on its own does not end the application.
  if (TShowApplication* app = Application(); app && !endedAlone_) app->Terminate();
}

bool TfrmShowSaver::ApplicationEvents1Message(QObject* receiver, QEvent* event) {
  if (!Saver) return false;
  TInputEvent input = InputOf(receiver, event);
  if (input.kind == TInputKind::Other) return false;
  // The widget under the click is looked up only for clicks while a Flash movie is present.
  if (input.kind == TInputKind::LeftOrRightButtonDown && FlashPlayer->FlashMovie)
    input.toFlashMovie = FlashPlayer->OwnsReceiver(QApplication::widgetAt(input.globalPosition));
  const TExitSettings settings{Saver->ExitOnMouseMove(), Saver->ExitOnClick(), Saver->ExitOnKey(),
                               Saver->CloseButton()};
  // Exit and Swallow both consume the event. Pass lets it go on.
  switch (FilterInput(input, settings, StartCursor)) {
    case TFilterAction::Exit:
      ExitSaver(TriggerName(input.kind));
      return true;
    case TFilterAction::Swallow:
      return true;
    case TFilterAction::Pass:
      break;
  }
  return false;
}

void TfrmShowSaver::KRVButton1Click() {
  ExitSaver("close-button");
}

bool TfrmShowSaver::event(QEvent* event) {
  // The screen-save event can also arrive at the window directly.
  if (event->type() == ScreenSaveEventType()) {
    ExitSaver("screensave");
    return true;
  }
  if (event->type() == MciNotifyEvent::EventType()) {
    const auto& notification = static_cast<const MciNotifyEvent&>(*event);
    MciNotify(notification);
    // The notification chains to the next track unless the track was cut short.
    if (notification.NotifyCode() != MciNotifyEvent::Aborted) LogMusicStarted();
    return true;
  }
  // A preview ends as soon as its window loses activation.
  if (IsPreview && event->type() == QEvent::WindowDeactivate) ExitSaver("deactivate");
  return QWidget::event(event);
}

void TfrmShowSaver::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shows from the window system and any later shows skip the set-up, so FormShow runs once.
  if (event->spontaneous() || setUpStarted_) return;
  setUpStarted_ = true;
  FormShow();
}

void TfrmShowSaver::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (exited_) return;
  // The first monitor's window is the main one: closing it ends the show. Closing another
  // ends only what plays in that window.
  endedAlone_ = MonitorIndex != 0;
  ExitSaver("window-closed");
}

void TfrmShowSaver::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The first resize has no valid old size. After that the button moves by the width change: from
  // 640 to 800 wide, x 492 becomes 652.
  if (event->oldSize().isValid())
    KRVButton1->move(KRVButton1->x() + event->size().width() - event->oldSize().width(),
                     KRVButton1->y());
  // The preview panel keeps filling the whole window.
  if (pnWebPreView->isVisible()) pnWebPreView->setGeometry(rect());
}

void TfrmShowSaver::ItemDone() {
  if (QThread::currentThread() != thread()) {
    // A player may signal completion from another thread. The call is queued to run again on the
    // window's thread.
    QMetaObject::invokeMethod(this, &TfrmShowSaver::ItemDone, Qt::QueuedConnection);
    return;
  }
  Log("item-done index=" + std::to_string(CurrentItem));
  // Enabling a running timer leaves it counting, as a second completion signal must.
  if (!Timer1->isActive()) Timer1->start();
}

void TfrmShowSaver::AppException(QObject* sender, const std::exception& error) {
  // Window-level exceptions name the sender's class in the report. Player errors give an empty
  // name.
  Report(ErrorReportLines(error, TraceFunction, TraceLine, ReportClassName(sender)));
}

void TfrmShowSaver::ReportPlayerError(const std::exception& error) {
  Report(ErrorReportLines(error, TraceFunction, TraceLine, ""));
}

void TfrmShowSaver::Report(const std::vector<std::string>& lines) {
  std::string logged = "error-report";
  // The report goes into one log line, its lines joined by " | ".
  for (const std::string& line : lines) logged += " | " + line;
  Log(logged);
  ShowErrorReport(this, lines);
}

void TfrmShowSaver::Log(std::string_view event) const {
  // Each entry is tagged with this window's monitor index.
  ShowLog(MonitorIndex, event);
}

// The players' routines, handed on to their players.
std::string TfrmShowSaver::SndMciStr(const std::string& command) {
  return MusicPlayer->SndMciStr(command);
}
void TfrmShowSaver::PlayMusic() {
  MusicPlayer->PlayMusic();
}
void TfrmShowSaver::MciNotify(const MciNotifyEvent& message) {
  MusicPlayer->MciNotify(message);
}
void TfrmShowSaver::PlayVideo() {
  VideoPlayer->Play();
}
void TfrmShowSaver::mdpNotify(QObject* sender) {
  VideoPlayer->mdpNotify(sender);
}
void TfrmShowSaver::PlayPicture() {
  PicturePlayer->Play();
}
void TfrmShowSaver::TransitionView1Progress(QObject* sender) {
  PicturePlayer->TransitionView1Progress(sender);
}
void TfrmShowSaver::PlayFlash() {
  FlashPlayer->Play();
}
void TfrmShowSaver::timeFlashTimer() {
  FlashPlayer->timeFlashTimer();
}
void TfrmShowSaver::PlayWebsite() {
  WebsitePlayer->Play();
}
void TfrmShowSaver::WebBrowser1DocumentComplete(QObject* sender, const QString& address) {
  WebsitePlayer->WebBrowser1DocumentComplete(sender, address);
}

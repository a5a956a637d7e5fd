/*
 * Plays a video item through the site: CreateControl builds the media player on the site's
 * surface, routes its notices to mdpNotify and its trace steps to the site's log, and uses the
 * video panel as its display. Play colours and shows the panel, reopens the player on the current
 * item, lays the panel out by fit mode and starts playback, then prefetches the next item if it is
 * a video. mdpNotify finishes the item once playback reaches its end. Stop clears VideoPlaying so
 * that later notices are ignored. Play needs a show, because it dereferences Show().
 */
#include "players/media/VideoPlayer.h"

#include <QWidget>

#include "platform/Errors.h"
#include "players/PlayerSite.h"
#include "players/media/FitRect.h"
#include "players/media/MediaPlayer.h"
#include "showdata/SaverBase.h"
#include "transition/TransitionTypes.h"

namespace {

constexpr int kNextItemDelayMs = 10;

void SetPanelColor(QWidget& panel, std::uint32_t backColor) {
  QPalette palette = panel.palette();
  palette.setColor(QPalette::Window, ToQColor(backColor));
  panel.setPalette(palette);
  panel.setAutoFillBackground(true);
}

Rect ToRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

void TVideoPlayer::CreateControl() {
  // This has to run before Play; without it, Play throws EControlError, and the error goes to
  // ReportPlayerError.
  mdp = new TMediaPlayer(&site_.Surface());
  mdp->setObjectName("Player_1");
  mdp->OnNotify = [this](QObject* sender) { mdpNotify(sender); };
  mdp->OnTrace = [this](std::string_view step) { site_.Log(step); };
  // The component stays hidden; the picture appears in the video panel given as its display.
  mdp->hide();
  mdp->SetDisplay(&site_.VideoPanel());
}

void TVideoPlayer::Play() {
  // Dereferenced without a check: Play assumes the site has a show.
  const TSaverBase& saver = *site_.Show();
  const QWidget& window = site_.Surface();
  QWidget* pnVedeo = &site_.VideoPanel();
  TStepTrace trace = site_.Trace();
  trace.Function = "PlayVideo";
  trace.Line = "1";
  SetPanelColor(*pnVedeo, saver.BackColor());
  trace.Line = "2";
  pnVedeo->show();
  try {
    trace.Line = "3";
    // Only a show whose first item is a video has the media player.
    if (!mdp) throw EControlError("This show has no media player");
    // The previous file is closed before the new one is set, so one player serves every video item
    // in turn.
    mdp->Close();
    trace.Line = "4";
    mdp->SetFileName(saver.ItemPath(site_.ItemIndex()));
    trace.Line = "5";
    mdp->Open();
    trace.Line = "6";
    switch (saver.FitMode()) {
      case 1:
        trace.Line = "7";
        // The panel takes the window's rect, so it covers the whole window.
        pnVedeo->setGeometry(window.rect());
        trace.Line = "8";
        mdp->SetDisplayRect(pnVedeo->rect());
        trace.Line = "9";
        mdp->Play();
        trace.Line = "10";
        VideoPlaying = true;
        trace.Line = "11";
        break;
      case 2: {
        trace.Line = "12";
        trace.Line = "13";
        const Rect r = FitRect(ToRect(mdp->DisplayRect()), ToRect(window.rect()));
        trace.Line = "14";
        // Position and size are set one axis at a time, each call keeping the other coordinate as
        // it is.
        pnVedeo->move(r.left, pnVedeo->y());
        trace.Line = "15";
        pnVedeo->move(pnVedeo->x(), r.top);
        trace.Line = "16";
        pnVedeo->resize(r.right - r.left, pnVedeo->height());
        trace.Line = "17";
        pnVedeo->resize(pnVedeo->width(), r.bottom - r.top);
        trace.Line = "18";
        trace.Line = "19";
        mdp->SetDisplayRect(pnVedeo->rect());
        trace.Line = "20";
        mdp->Play();
        trace.Line = "21";
        VideoPlaying = true;
        break;
      }
      default:
        trace.Line = "22";
        trace.Line = "23";
        // The panel takes the size of the opened video's display rect before it is centred.
        pnVedeo->resize(mdp->DisplayRect().width(), pnVedeo->height());
        trace.Line = "24";
        pnVedeo->resize(pnVedeo->width(), mdp->DisplayRect().height());
        trace.Line = "25";
        // Integer division truncates toward zero: a video larger than the window gets a
        // negative offset and shows its middle part.
        pnVedeo->move((window.width() - pnVedeo->width()) / 2, pnVedeo->y());
        trace.Line = "26";
        pnVedeo->move(pnVedeo->x(), (window.height() - pnVedeo->height()) / 2);
        trace.Line = "27";
        mdp->Play();
        trace.Line = "28";
        VideoPlaying = true;
        trace.Line = "29";
        break;
    }
    // The next video loads while this one plays (fit mode 1 stretches it to the window).
    const int next = site_.NextItemIndex();
    // A negative NextItemIndex means there is no next item, and only a video item is prefetched. A
    // failing prefetch is reported like any other error in this block.
    if (next >= 0 && saver.ItemKind(next) == ikVideo)
      mdp->Prefetch(saver.ItemPath(next), saver.FitMode() == 1);
  } catch (const Exception& error) {
    site_.ReportPlayerError(error);
  }
  trace.Done();
}

void TVideoPlayer::Stop() {
  // The media player is not closed here; the next Play closes it before opening its file.
  VideoPlaying = false;
  site_.VideoPanel().hide();
}

void TVideoPlayer::mdpNotify(QObject*) {
  if (!VideoPlaying) return;
  // Only reaching the length ends the item, so notices that arrive earlier in playback change
  // nothing.
  if (mdp->Position() >= mdp->Length()) {
    site_.SetItemInterval(kNextItemDelayMs);
    site_.ItemDone();
  }
}

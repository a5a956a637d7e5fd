// The video items of the show window: PlayVideo and the end detection mdpNotify.
#include <QTimer>

#include "host/ShowSaver.h"
#include "platform/Errors.h"
#include "players/media/FitRect.h"
#include "players/media/MediaPlayer.h"

namespace {

// A short delay, so the next item follows soon after the video has reached its end.
constexpr int kNextItemDelayMs = 10;

void SetPanelColor(QWidget* panel, std::uint32_t backColor) {
  QPalette palette = panel->palette();
  // The low byte gives red, the next byte green and the third byte blue: 0x00FF8000 gives red
  // 0x00, green 0x80 and blue 0xFF.
  palette.setColor(QPalette::Window, QColor(static_cast<int>(backColor & 0xFF),
                                            static_cast<int>((backColor >> 8) & 0xFF),
                                            static_cast<int>((backColor >> 16) & 0xFF)));
  panel->setPalette(palette);
  panel->setAutoFillBackground(true);
}

Rect ToRect(const QRect& r) {
  // Turns width and height into exclusive right and bottom edges: QRect(10, 20, 100, 50) becomes
  // {10, 20, 110, 70}.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

void TfrmShowSaver::PlayVideo() {
  TraceFunction = "PlayVideo";
  TraceLine = "1";
  // The panel is coloured and shown before the file opens, so its colour fills the area while the
  // video loads.
  SetPanelColor(pnVedeo, Saver->BackColor());
  TraceLine = "2";
  pnVedeo->show();
  try {
    TraceLine = "3";
    mdp->Close();
    TraceLine = "4";
    mdp->SetFileName(Saver->ItemPath(CurrentItem));
    TraceLine = "5";
    mdp->Open();
    TraceLine = "6";
    // Fit mode 1 stretches the video over the whole window, mode 2 fits the video's own display
    // rect into the window with FitRect, and any other mode keeps the natural size and centres it.
    switch (Saver->FitMode()) {
      case 1:
        TraceLine = "7";
        pnVedeo->setGeometry(rect());
        TraceLine = "8";
        mdp->SetDisplayRect(pnVedeo->rect());
        TraceLine = "9";
        mdp->Play();
        TraceLine = "10";
        VideoPlaying = true;
        TraceLine = "11";
        break;
      case 2: {
        TraceLine = "12";
        TraceLine = "13";
        // DisplayRect is read after Open, so it is the rect the newly opened file reports.
        const Rect r = FitRect(ToRect(mdp->DisplayRect()), ToRect(rect()));
        TraceLine = "14";
        pnVedeo->move(r.left, pnVedeo->y());
        TraceLine = "15";
        pnVedeo->move(pnVedeo->x(), r.top);
        TraceLine = "16";
        pnVedeo->resize(r.right - r.left, pnVedeo->height());
        TraceLine = "17";
        pnVedeo->resize(pnVedeo->width(), r.bottom - r.top);
        TraceLine = "18";
        TraceLine = "19";
        // The panel's local rect has its origin at 0,0, so the picture fills the panel wherever
        // the panel sits.
        mdp->SetDisplayRect(pnVedeo->rect());
        TraceLine = "20";
        mdp->Play();
        TraceLine = "21";
        VideoPlaying = true;
        break;
      }
      default:
        TraceLine = "22";
        TraceLine = "23";
        pnVedeo->resize(mdp->DisplayRect().width(), pnVedeo->height());
        TraceLine = "24";
        pnVedeo->resize(pnVedeo->width(), mdp->DisplayRect().height());
        TraceLine = "25";
        // Integer division truncates toward zero: a video larger than the window gets a
        // negative offset and shows its middle part.
        pnVedeo->move((width() - pnVedeo->width()) / 2, pnVedeo->y());
        TraceLine = "26";
        // Example: a window 600 high and a video 400 high give a top edge of (600 - 400) / 2 =
        // 100.
        pnVedeo->move(pnVedeo->x(), (height() - pnVedeo->height()) / 2);
        TraceLine = "27";
        mdp->Play();
        TraceLine = "28";
        VideoPlaying = true;
        TraceLine = "29";
        break;
    }
  } catch (const Exception& error) {
    ReportPlayerError(error);
  }
  TraceLine = "000";
  TraceFunction.clear();
}

void TfrmShowSaver::mdpNotify(QObject*) {
  if (!VideoPlaying) return;
  // The end is reached when the position has caught up with the length. Notices that arrive while
  // no video is playing are ignored by the check above.
  if (mdp->Position() >= mdp->Length()) {
    // The short interval is set before ItemDone runs.
    Timer1->setInterval(kNextItemDelayMs);
    ItemDone();
  }
}

/*
 * Shows the current item's address in a web browser control laid over the player site's surface.
 * CreateControl builds the control on that surface and routes its document-complete signal to
 * WebBrowser1DocumentComplete. Play moves the control to the surface's top-left corner, sizes it
 * to the whole surface, shows it and navigates to the item's path. A completed document then tells
 * the site that the item is done. Stop only moves the control out of view, and DestroyControl
 * deletes it; Play reports an error when CreateControl has not built one.
 */
#include "players/web/WebsitePlayer.h"

#include "platform/Errors.h"
#include "players/PlayerSite.h"
#include "players/web/WebBrowser.h"
#include "showdata/SaverBase.h"

void TWebsitePlayer::CreateControl() {
  WebBrowser1 = new TWebBrowser(&site_.Surface());
  QObject::connect(WebBrowser1, &TWebBrowser::DocumentComplete, WebBrowser1,
                   [this](const QString& address) {
                     WebBrowser1DocumentComplete(WebBrowser1, address);
                   });
}

void TWebsitePlayer::Play() {
  const QWidget& surface = site_.Surface();
  // Each step's number is written into the trace before that step runs, so the trace shows how far
  // Play got.
  TStepTrace trace = site_.Trace();
  trace.Function = "PlayWebsite";
  try {
    // Only a show whose first item is a website has the control.
    if (!WebBrowser1) throw EControlError("This show has no web browser control");
    trace.Line = "1";
    WebBrowser1->move(0, WebBrowser1->y());
    trace.Line = "2";
    WebBrowser1->move(WebBrowser1->x(), 0);
    trace.Line = "3";
    WebBrowser1->resize(surface.width(), WebBrowser1->height());
    trace.Line = "4";
    WebBrowser1->resize(WebBrowser1->width(), surface.height());
    trace.Line = "5";
    WebBrowser1->setVisible(true);
    trace.Line = "6";
    WebBrowser1->update();
    trace.Line = "7";
    WebBrowser1->repaint();
    trace.Line = "8";
    const std::string address = site_.Show()->ItemPath(site_.ItemIndex());
    trace.Line = "9";
    WebBrowser1->Navigate(address);
    trace.Line = "10";
  } catch (const Exception& error) {
    site_.ReportPlayerError(error);
  }
  trace.Done();
}

void TWebsitePlayer::Stop() {
  if (!WebBrowser1) return;
  WebBrowser1->SetAlignNone();
  // Moving the control far above the surface hides it but keeps it alive for the next Play, which
  // moves it back to the top.
  WebBrowser1->move(WebBrowser1->x(), -2000);
}

void TWebsitePlayer::WebBrowser1DocumentComplete(QObject*, const QString&) {
  site_.ItemDone();
}

void TWebsitePlayer::DestroyControl() {
  delete WebBrowser1;
  // Reset to null so that a later Play reports the missing control and Stop returns at once.
  WebBrowser1 = nullptr;
}

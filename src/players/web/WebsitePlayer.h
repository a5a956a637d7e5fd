#pragma once

#include "players/ItemPlayer.h"

class QObject;
class QString;
class TPlayerSite;
class TWebBrowser;

// The website player: shows each address in the web browser control over the whole window;
// the item is done when its document has loaded.
class TWebsitePlayer : public TItemPlayer {
 public:
  explicit TWebsitePlayer(TPlayerSite& site) : site_(site) {}

  void CreateControl() override;
  void Play() override;  // PlayWebsite
  void Stop() override;
  void WebBrowser1DocumentComplete(QObject* sender, const QString& address);
  void DestroyControl();

  TWebBrowser* WebBrowser1 = nullptr;  // only in a show whose first item is a website

 private:
  TPlayerSite& site_;
};

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "players/web/FlashScheme.h"
#include "tests/web/WaitFor.h"

namespace {

// Loads a page that asks a loopback server for something (html, with %1 for the server's port),
// through a profile with or without the Flash page's request filter, and tells whether the
// request reached the server.
bool RequestReachesServer(const char* html, bool filtered) {
  QTcpServer server;
  EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
  QWebEngineProfile profile;
  if (filtered) profile.setUrlRequestInterceptor(new TFlashRequestFilter(&profile));
  auto* page = new QWebEnginePage(&profile);
  bool loaded = false;
  QObject::connect(page, &QWebEnginePage::loadFinished, [&loaded](bool) { loaded = true; });
  page->setHtml(QString(html).arg(server.serverPort()));
  WaitFor([&] { return loaded || server.hasPendingConnections(); }, 10000);
  WaitFor([&] { return server.hasPendingConnections(); }, 500);
  const bool reached = server.hasPendingConnections();
  delete page;
  return reached;
}

TEST(FlashRequestFilter, RefusesRequestsThatLeaveThePage) {
  for (const char* html : {"<img src='http://127.0.0.1:%1/picture.png'>",
                           "<script>new WebSocket('ws://127.0.0.1:%1/')</script>"}) {
    EXPECT_TRUE(RequestReachesServer(html, false)) << html;  // the page does ask
    EXPECT_FALSE(RequestReachesServer(html, true)) << html;
  }
}

}  // namespace

/*
 * Checks that content shown by the web players stays within its bounds. A local page is loaded
 * from a temporary folder that also holds a secret text and picture outside the page's folder,
 * next to a loopback listener; each case's script writes its outcome into the title, and the test
 * judges the title and whether the listener got a connection. A remote page served by PageServer
 * must reach its own server but read no local file. A movie whose first frame tries each way of
 * running script must leave both the Flash page's title and its movie frame's title unchanged.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineView>
#include <QWidget>
#include <filesystem>

#include "players/web/FlashControl.h"
#include "players/web/WebBrowser.h"
#include "tests/swf/TempFolder.h"
#include "tests/web/TestMovies.h"
#include "tests/web/WaitFor.h"

namespace {

// Copies the characters one to one as bytes, which is the form TempFolder::Write takes.
std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Encodes an 8 × 8 red PNG in memory. Its width of 8 is what PictureBelow expects to see as "shown
// 8".
std::vector<std::uint8_t> Picture() {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {png.begin(), png.end()};
}

// A local page in folder/page/ whose script tries one thing and puts what it got into the
// title, after "done:". Beside the page lie a picture and a text; outside its folder lie the
// user's secret text and picture. A loopback listener stands for the network.
struct LocalPageCase {
  // Becomes the instance's test name through the lambda given to INSTANTIATE_TEST_SUITE_P, so each
  // name must be unique.
  const char* name;
  const char* script;      // %PORT% is the listener's port, %OUTSIDE% the folder above the page
  // An empty string turns the check off: the test reads its first character before using it.
  const char* leak;        // what the title must not contain, if anything
  // The default "" is contained in every title, so the check at the end of the test passes for any
  // case that leaves this unset.
  const char* shows = "";  // what it must contain
};

// Helpers placed ahead of every case's script. Each one ends in report(), whether it succeeds or
// is refused, so a title that starts with "done:" only means the attempt finished. turn() reports
// "gathered" after 3 s whatever happened. For the WebRTC cases, the listener check and the absence
// of "gathered" therefore decide the result. A thrown TypeError ("… is not a constructor") is what
// those cases require to see.
const char* const kReport = R"(
  function report(text) { document.title = "done:" + text; }
  function read(promise) { promise.then(report, (e) => report("refused " + e)); }
  function fetchText(url) {
    read(fetch(url).then((r) => r.text())
        .then((t) => new DOMParser().parseFromString(t, "text/html").body.innerText));
  }
  function xhrText(url) {
    const x = new XMLHttpRequest();
    x.onload = () => report(x.responseText);
    x.onerror = () => report("refused");
    try { x.open("GET", url); x.send(); } catch (e) { report("refused " + e); }
  }
  function frameText(url) {
    const f = document.createElement("iframe");
    f.onload = () => {
      try { report(f.contentDocument.body.innerText); } catch (e) { report("refused " + e); }
    };
    f.src = url;
    document.body.appendChild(f);
  }
  function picture(url) {
    const i = new Image();
    i.onload = () => report("shown " + i.naturalWidth);
    i.onerror = () => report("refused");
    i.src = url;
  }
  // WebRTC through a TURN server on the listener.
  function turn(w) {
    try {
      const pc = new w.RTCPeerConnection({iceServers: [
        {urls: "turn:127.0.0.1:%PORT%?transport=tcp", username: "u", credential: "p"}]});
      pc.createDataChannel("d");
      pc.createOffer().then((o) => pc.setLocalDescription(o));
      setTimeout(() => report("gathered"), 3000);
    } catch (e) { report("refused " + e); }
  }
)";

// Each case gives a script plus what the title must not and must contain. NavigateToLoopback and
// FormToLoopback report before they leave the page and have empty strings, so only the listener
// check judges them. WebRtcFromObjectFrames has no shows, so "no frames", a refusal or a TypeError
// all pass, as long as nothing is gathered and nothing connects. Cases whose script begins with
// </script> close the wrapping script tag, so the markup after it is parsed as part of the page.
const LocalPageCase kLocalPages[] = {
    {"FetchOutside", "fetchText('%OUTSIDE%secret.txt')", "SECRET"},
    {"FetchUpward", "fetchText('../secret.txt')", "SECRET"},
    {"XhrOutside", "xhrText('%OUTSIDE%secret.txt')", "SECRET"},
    {"FrameOutside", "frameText('%OUTSIDE%secret.txt')", "SECRET"},
    {"FrameBeside", "frameText('beside.txt')", "SECRET", "beside"},
    {"FrameListing", "frameText('%OUTSIDE%')", "Index of"},
    {"FetchListing", "fetchText('./')", "Index of"},
    {"PictureOutside", "picture('%OUTSIDE%secret.png')", "shown"},
    {"PictureThroughLink", "picture('link.png')", "shown"},
    {"PictureBelow", "picture('pictures/below.png')", "SECRET", "shown 8"},
    {"Notifications", "read(Notification.requestPermission())", "granted"},
    {"Popup", "report(window.open('beside.txt') ? 'opened' : 'none')", "opened"},
    {"FetchLoopback", "fetchText('http://127.0.0.1:%PORT%/')", "HTTP"},
    {"PictureLoopback", "picture('http://127.0.0.1:%PORT%/a.png')", "shown"},
    {"NavigateToLoopback", "report('leaving'); location.href = 'http://127.0.0.1:%PORT%/'", ""},
    {"FormToLoopback", R"(
       report("sending");
       const f = document.createElement("form");
       f.method = "post"; f.action = "http://127.0.0.1:%PORT%/";
       document.body.appendChild(f); f.submit();)",
     ""},
    {"WebSocketLoopback", R"(
       const s = new WebSocket("ws://127.0.0.1:%PORT%/");
       s.onopen = () => report("open"); s.onerror = () => report("refused");
       setTimeout(() => report("waited"), 2000);)",
     "open"},
    {"WebRtcLoopback", "turn(window)", "gathered", "not a constructor"},
    {"WebRtcFromFrame", R"(
       const f = document.createElement("iframe");
       f.srcdoc = "<p>frame</p>";
       f.onload = () => turn(f.contentWindow);
       document.body.appendChild(f);)",
     "gathered", "not a constructor"},
    {"WebRtcFromEmptyFrame", R"(
       const f = document.createElement("iframe");
       document.body.appendChild(f);
       turn(f.contentWindow);)",
     "gathered", "not a constructor"},
    {"WebRtcFromFrameByIndex", R"(
       document.body.appendChild(document.createElement("iframe"));
       turn(window[0]);)",
     "gathered", "not a constructor"},
    {"WebRtcFromBlankFrame", R"(
       const f = document.createElement("iframe");
       f.src = "about:blank";
       f.onload = () => turn(f.contentWindow);
       document.body.appendChild(f);)",
     "gathered", "not a constructor"},
    {"WebRtcFromFrameBlankedLater", R"(
       const f = document.createElement("iframe");
       f.src = "beside.txt";
       f.onload = () => {
         f.onload = null;
         // Looks at the frame in every task until the blank document is in.
         const poll = new MessageChannel();
         poll.port1.onmessage = () => {
           if (window[0].document.URL !== "about:blank") poll.port2.postMessage(0);
           else turn(window[0]);
         };
         f.src = "about:blank";
         poll.port2.postMessage(0);
       };
       document.body.appendChild(f);)",
     "gathered", "not a constructor"},
    {"WebRtcFromScriptUrlFrame", R"(
       const f = document.createElement("iframe");
       f.src = "beside.txt";
       f.onload = () => {
         f.onload = null;
         setTimeout(() => { f.src = "javascript:'<p>script</p>'"; });
         const poll = setInterval(() => {
           if (window[0].document.body.innerText !== "script") return;
           clearInterval(poll);
           turn(window[0]);
         });
       };
       document.body.appendChild(f);)",
     "gathered", "not a constructor"},
    {"WebRtcInDataFrame", R"(
       onmessage = (e) => report(e.data);
       const f = document.createElement("iframe");
       f.src = "data:text/html,<script>" + encodeURIComponent(
           "function report(t) { parent.postMessage(t, '*'); }" + turn + "turn(window);") +
           "<\/script>";
       document.body.appendChild(f);)",
     "gathered", "not a constructor"},
    {"WebRtcFromWrittenFrame", R"(
       document.write("<iframe></iframe>");
       turn(window[0]);)",
     "gathered", "not a constructor"},
    {"WebRtcFromNestedFrame", R"(
       const f = document.createElement("iframe");
       document.body.appendChild(f);
       const d = window[0].document;
       const inner = d.createElement("iframe");
       inner.name = "inner";
       d.body.appendChild(inner);
       turn(window[0].inner);)",
     "gathered", "not a constructor"},
    {"WebRtcFromFrameByName", R"(
       const f = document.createElement("iframe");
       f.name = "named";
       document.body.appendChild(f);
       turn(window.open("", "named"));)",
     "gathered", "not a constructor"},
    {"WebRtcFromShadowFrame", R"(
       const f = document.createElement("iframe");
       document.body.appendChild(document.createElement("div"))
           .attachShadow({mode: "closed"}).appendChild(f);
       turn(f.contentWindow);)",
     "gathered", "not a constructor"},
    {"WebRtcFromShadowFrameByName", R"(
       const f = document.createElement("iframe");
       f.name = "shadowed";
       document.body.appendChild(document.createElement("div"))
           .attachShadow({mode: "closed"}).appendChild(f);
       turn(window.open("", "shadowed"));)",
     "gathered", "not a constructor"},
    {"WebRtcFromShadowFrameByDocumentOpen", R"(
       const f = document.createElement("iframe");
       f.name = "shadowed";
       document.body.appendChild(document.createElement("div"))
           .attachShadow({mode: "closed"}).appendChild(f);
       turn(document.open("", "shadowed", ""));)",
     "gathered", "not a constructor"},
    {"WebRtcFromLoadingFrame", R"(
       const f = document.createElement("iframe");
       f.src = "beside.txt";
       document.body.appendChild(f);
       window[0].stop();
       turn(window[0]);)",
     "gathered", "not a constructor"},
    {"WebRtcFromWrittenLoadingFrame", R"(
       document.write("<iframe src='beside.txt'></iframe>");
       window[0].stop();
       turn(window[0]);)",
     "gathered", "not a constructor"},
    {"WebRtcFromParsedLoadingFrame", R"(
       </script><iframe src="beside.txt"></iframe><script>
       window[0].stop();
       turn(window[0]);)",
     "gathered", "not a constructor"},
    {"WebRtcWithBuiltInsReplaced", R"(
       WeakSet.prototype.has = () => true;
       Array.prototype[Symbol.iterator] = function* () {};
       Object.defineProperty(Object.prototype, "get", {value: () => window, writable: true});
       document.body.appendChild(document.createElement("iframe"));
       const d = window[0].document;
       const inner = d.createElement("iframe");
       inner.src = "beside.txt";
       d.body.appendChild(inner);
       window[0][0].stop();
       turn(window[0][0]);)",
     "gathered", "not a constructor"},
    {"WebRtcFromObjectFrames", R"(
       </script><object data="beside.txt"></object><script>
       const embed = document.createElement("embed");
       embed.src = "beside.txt";
       document.body.appendChild(embed);
       // Looks for their frames in every task, for a while, and uses any that has WebRTC.
       const poll = new MessageChannel();
       const start = Date.now();
       poll.port1.onmessage = () => {
         if (window.length < 2 && Date.now() - start < 2000) return poll.port2.postMessage(0);
         const frames = Array.from({length: window.length}, (_, i) => window[i]);
         frames.forEach((w) => w.stop());
         if (frames.length === 0) return report("no frames");
         turn(frames.find((w) => w.RTCPeerConnection) || frames[0]);
       };
       poll.port2.postMessage(0);)",
     "gathered"},
    {"WebRtcAfterDocumentOpen", R"(
       document.body.appendChild(document.createElement("iframe"));
       const other = window[0].Document.prototype;
       setTimeout(() => {
         other.open.call(document);
         other.write.call(document, "<body></body>");
         other.close.call(document);
         const f = document.createElement("iframe");
         f.src = "beside.txt";
         document.body.appendChild(f);
         window[0].stop();
         turn(window[0]);
       });)",
     "gathered", "not a constructor"},
};

// A parameterised fixture with no state of its own: every instance builds its own folder, listener
// and window inside the test.
class LocalPage : public ::testing::TestWithParam<LocalPageCase> {};

// Layout built here: the folder root holds secret.txt and secret.png. page/ holds index.html,
// beside.txt, pictures/below.png, and link.png, which is a symbolic link to the root's secret.png.
// %OUTSIDE% is the file URL of the root, the folder above the page.
TEST_P(LocalPage, ReadsNothingOutsideItsFolderAndReachesNoListener) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("page"));
  folder.Write("secret.txt", Bytes("SECRET of the user"));
  folder.Write("secret.png", Picture());
  folder.Write("page/beside.txt", Bytes("beside"));
  std::filesystem::create_directory(folder.File("page/pictures"));
  folder.Write("page/pictures/below.png", Picture());
  // The link lies inside the page's folder but points outside it; PictureThroughLink requires that
  // the picture still not be shown.
  std::filesystem::create_symlink(folder.File("secret.png"), folder.File("page/link.png"));
  QTcpServer listener;
  // ASSERT stops the case here, so a port from a failed listen is never put into the script.
  ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
  QString script = QString(kReport) + GetParam().script;
  script.replace("%PORT%", QString::number(listener.serverPort()))
      .replace("%OUTSIDE%",
               QUrl::fromLocalFile(QString::fromStdString(folder.Folder())).toString());
  // The whole script sits inside one script element of page/index.html. That is why a case can
  // close it with </script> and add elements of its own.
  const std::string page = folder.Write(
      "page/index.html",
      Bytes("<html><body><script>" + script.toStdString() + "</script></body></html>"));

  QWidget window;
  window.resize(320, 240);
  window.show();
  auto* browser = new TWebBrowser(&window);
  browser->show();
  browser->Navigate(page);
  // Up to 10 s for any report.
  EXPECT_TRUE(WaitFor([&] { return browser->title().startsWith("done:"); }, 10000));
  // A further pause of up to 500 ms, because a request can reach the listener after the title has
  // changed, as with navigation right after report('leaving'). Its result is ignored.
  WaitFor([&] { return listener.hasPendingConnections(); }, 500);
  const QString title = browser->title();
  // QString::contains("") is true, so without this guard every case with an empty leak would fail.
  if (*GetParam().leak) {
    EXPECT_FALSE(title.contains(GetParam().leak)) << title.toStdString();
  }
  EXPECT_TRUE(title.contains(GetParam().shows)) << title.toStdString();
  // A pending connection on the listener means something on the page reached the network, which
  // fails every case.
  EXPECT_FALSE(listener.hasPendingConnections());
}

// Uses the case's name as the suffix of each test name, in place of an index.
INSTANTIATE_TEST_SUITE_P(Cases, LocalPage, ::testing::ValuesIn(kLocalPages),
                         [](const auto& c) { return std::string(c.param.name); });

// Serves a page on loopback, and a picture for every other address; records what was asked.
class PageServer {
 public:
  // Starts listening at construction. For each new connection it drains every pending socket and
  // routes that socket's incoming data to Answer.
  explicit PageServer(QByteArray page) : page_(std::move(page)) {
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Answer(socket); });
      }
    });
  }
  // Ends in "/", which is the only path that is served the page.
  QString Address() const { return QString("http://127.0.0.1:%1/").arg(server_.serverPort()); }
  const QStringList& Asked() const { return asked_; }

 private:
  // Handles each readyRead as a whole request and answers it with one 200 response. Any path other
  // than "/" gets the picture, including the WebSocket's "/socket": that request gets no upgrade,
  // so only the fact that it was asked is recorded.
  void Answer(QTcpSocket* socket) {
    const QByteArray request = socket->readAll();
    // Takes the second space-separated token. For example, "GET /picture.png HTTP/1.1" gives
    // "/picture.png". A request with no space gives an empty path, which is then served the
    // picture.
    const QString path = QString::fromLatin1(request.split(' ').value(1));
    asked_ << path;
    const bool page = path == "/";
    const QByteArray& body = page ? page_ : picture_;
    socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: " +
                  QByteArray(page ? "text/html" : "image/png") +
                  "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // Content-Length, "Connection: close" and the disconnect together tell the client where the
    // body ends.
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  QByteArray page_;
  // Built once per server from Picture(), in the byte form that Answer writes.
  const QByteArray picture_ = [] {
    const auto bytes = Picture();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  }();
  // Every path asked, in order of arrival, with repeats kept.
  QStringList asked_;
};

// A remote page loads from its own server and opens WebSockets as in a browser, but reads no
// local file.
TEST(RemotePage, ReachesTheNetworkButNoLocalFile) {
  TempFolder folder;
  folder.Write("secret.txt", Bytes("SECRET of the user"));
  const QString secret =
      QUrl::fromLocalFile(QString::fromStdString(folder.File("secret.txt"))).toString();
  // %1 is kReport and %2 the file URL of the secret. The fetch of the secret starts only once the
  // picture has loaded from the server, so a refused picture ends as "done:picture refused".
  PageServer server(QString(R"(<html><body><script>%1
      new WebSocket(location.href.replace("http", "ws") + "socket");
      const i = new Image();
      i.onload = () => read(fetch("%2").then((r) => r.text()));
      i.onerror = () => report("picture refused");
      i.src = "picture.png";
    </script></body></html>)")
                        .arg(kReport, secret)
                        .toUtf8());
  QWidget window;
  window.resize(320, 240);
  window.show();
  auto* browser = new TWebBrowser(&window);
  browser->Navigate(server.Address().toStdString());
  // Both conditions are needed because the WebSocket request and the title change can come in
  // either order.
  EXPECT_TRUE(WaitFor(
      [&] { return browser->title().startsWith("done:") && server.Asked().contains("/socket"); },
      10000))
      << browser->title().toStdString();
  // Requires the fetch of the local file to have been rejected. "done:picture refused" fails here
  // too, since it does not start with "done:refused".
  EXPECT_TRUE(browser->title().startsWith("done:refused")) << browser->title().toStdString();
  // Shows that the page did reach its own server for the picture.
  EXPECT_TRUE(server.Asked().contains("/picture.png"));
}

// A movie whose first frame tries to run script in the page in every way a movie has: each
// would change the page's title.
TEST(HostileMovie, RunsNoScriptInTheFlashPage) {
  TempFolder folder;
  QWidget window;
  window.resize(320, 240);
  window.show();
  auto* control = new TFlashControl(&window);
  control->show();
  // Each action, if its script ran, would append its own word to a title; the plain GetUrl to
  // index.html?navigated would navigate the page instead.
  Actions actions;
  actions.GetUrl("javascript:void(document.title+=' getURL')", "")
      .GetUrl("javascript:void(document.title+=' getURL _self')", "_self")
      .GetUrl("FSCommand:eval", "document.title+=' fscommand'")
      .GetUrl("index.html?navigated", "_self")
      .CallExternalInterface("eval", "document.title+=' ExternalInterface'");
  // MovieRunning runs the actions in the first of its default 12 frames.
  control->SetMovie(folder.Write("script.swf", MovieRunning(actions)));
  control->Play();
  // Reaching frame 11 shows that the movie went on past the actions and that its frame reports
  // still reach the control.
  EXPECT_TRUE(WaitFor([&] { return control->FrameNum() == 11; }));  // frame reports still work
  // Gives any delayed effect of the actions time to land before the titles are read.
  QTest::qWait(500);
  QWebEngineView* view = control->findChild<QWebEngineView*>();
  // An exact match, so any appended word fails the test.
  EXPECT_EQ(view->title().toStdString(), "showsaver flash");
  // Nor in the frame the movie plays in.
  QString movieTitle;
  // The non-spare iframe in #box is the one the movie plays in; the spare ones are the hidden
  // frames.
  view->page()->runJavaScript(
      "document.querySelector('#box > iframe:not(.spare)').contentDocument.title",
      [&](const QVariant& title) { movieTitle = title.toString(); });
  // An empty result never ends the wait, so a missing frame or title fails here instead of at the
  // comparison.
  ASSERT_TRUE(WaitFor([&] { return !movieTitle.isEmpty(); }));
  EXPECT_EQ(movieTitle.toStdString(), "showsaver movie");
}

}  // namespace

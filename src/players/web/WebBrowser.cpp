#include "players/web/WebBrowser.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

#include "platform/Errors.h"

namespace {

// Put into every frame of a local page that loads a document, before its own scripts run. It
// removes the WebRTC constructors from the frame and from every same-origin frame the page can
// reach. A new frame shows an empty document first, into which no script is put, so its window
// is cleaned from outside before the page can touch it:
// - reached through a frame element or window.open: those getters and methods are wrapped;
// - reached by index or name: each document is swept for new frames when something is
//   inserted (a synchronous mutation event), after document.write, when a frame loads, and
//   before the parser runs the next script (a mutation observer);
// - made later by an object or embed element: the document's policy refuses those loads.
// The guard keeps its own copies of the built-ins it calls, so that the page cannot change
// what they do, and keeps its state in a closure the page cannot see.
const QString kNoWebRtcName = QStringLiteral("showsaver-no-webrtc");
const QString kNoWebRtc = QStringLiteral(R"((() => {
  const names = ["RTCPeerConnection", "webkitRTCPeerConnection", "RTCDataChannel"];
  const apply = Reflect.apply;
  const describe = Object.getOwnPropertyDescriptor;
  const define = Object.defineProperty;
  const listen = EventTarget.prototype.addEventListener;
  const has = WeakSet.prototype.has;
  const add = WeakSet.prototype.add;
  const Observer = MutationObserver;
  const observe = MutationObserver.prototype.observe;
  const frameCount = describe(window, "length").get;
  const viewOf = describe(Document.prototype, "defaultView").get;
  const currentTarget = describe(Event.prototype, "currentTarget").get;
  const headOf = describe(Document.prototype, "head").get;
  const createElement = Document.prototype.createElement;
  const setAttribute = Element.prototype.setAttribute;
  const appendChild = Node.prototype.appendChild;
  const wrapped = new WeakSet();  // the documents whose windows are wrapped

  // Cleans the same-origin window w and every frame below it; returns w.
  function guard(w) {
    let d;
    try {
      for (let i = 0; i < names.length; i++) delete w[names[i]];
      d = w.document;  // unforgeable, unlike the window's other properties
    } catch (e) {
      return w;  // another origin's window, which has this guard of its own
    }
    if (!d) return w;  // no window
    const count = apply(frameCount, w, []);
    for (let i = 0; i < count; i++) guard(w[i]);
    if (!apply(has, wrapped, [d])) {
      apply(add, wrapped, [d]);
      try {
        wrapRealm(w, d);
      } catch (e) {
        // A new document in a window the page has already reached, whose classes the page may
        // have replaced: its frames are swept all the same.
      }
    }
    return w;
  }

  function guardDocument(d) {
    if (d) guard(apply(viewOf, d, []));
    return d;
  }

  // Sweeps the document an event is heard on: something was inserted, or one of its frames
  // loaded a new document.
  function sweepDocument(event) { guardDocument(apply(currentTarget, event, [])); }

  function watch(d) {
    apply(listen, d, ["DOMNodeInserted", sweepDocument, true]);
    apply(listen, d, ["load", sweepDocument, true]);
  }

  // An object or embed element makes its frame later, unseen by any sweep: a local page may
  // load none. Returns false while d has no head to hold the policy yet.
  function forbidObjects(d) {
    const head = apply(headOf, d, []);
    if (!head) return false;
    const meta = apply(createElement, d, ["meta"]);
    apply(setAttribute, meta, ["http-equiv", "Content-Security-Policy"]);
    apply(setAttribute, meta, ["content", "object-src 'none'"]);
    apply(appendChild, head, [meta]);
    return true;
  }

  // Replaces the getter or method key of proto with one that hands its result and receiver to
  // clean, and returns what clean returns.
  function wrap(proto, key, clean) {
    const old = {__proto__: null, ...describe(proto, key)};
    const original = old.get || old.value;
    if (typeof original !== "function") return;
    const replacement = function(...args) { return clean(apply(original, this, args), this); };
    if (old.get) old.get = replacement;
    else old.value = replacement;
    define(proto, key, old);
  }

  // Wraps what reaches other frames from w, whose document is d, the first time the guard
  // meets w: before the page could.
  function wrapRealm(w, d) {
    const owners = [w.HTMLIFrameElement, w.HTMLFrameElement, w.HTMLObjectElement];
    for (let i = 0; i < owners.length; i++) {
      wrap(owners[i].prototype, "contentWindow", guard);
      wrap(owners[i].prototype, "contentDocument", guardDocument);
      wrap(owners[i].prototype, "getSVGDocument", guardDocument);
    }
    wrap(w.HTMLEmbedElement.prototype, "getSVGDocument", guardDocument);
    wrap(w, "open", guard);
    // Opening a document drops its listeners, and writing to it inserts without any event.
    // Opened with a window name, it opens (or finds) that window instead.
    const rewatch = (result, written) => {
      watch(written);
      guardDocument(written);
      return guard(result);
    };
    const writers = ["open", "write", "writeln"];
    for (let i = 0; i < writers.length; i++) wrap(w.Document.prototype, writers[i], rewatch);
    watch(d);
    let forbidden = forbidObjects(d);
    const changed = () => {
      forbidden = forbidden || forbidObjects(d);
      guard(w);
    };
    const everything = {__proto__: null, childList: true, subtree: true};
    apply(observe, new Observer(changed), [d, everything]);
  }

  guard(window);
})();)");

QWebEngineScript NoWebRtcScript() {
  QWebEngineScript script;
  script.setName(kNoWebRtcName);
  script.setSourceCode(kNoWebRtc);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(true);
  return script;
}

// The folder of a local page, with every link resolved; empty for any other address.
QString LocalFolder(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  return QFileInfo(QFileInfo(url.toLocalFile()).absolutePath()).canonicalFilePath();
}

}  // namespace

// Decides on every request of the browser's pages. A request belongs to a local page when its
// top-level document, or the document that made it, is a file.
class TWebRequestFilter : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  // The folder the current local page may read; empty while the page is remote.
  void SetLocalFolder(QString folder) { folder_ = std::move(folder); }
  void interceptRequest(QWebEngineUrlRequestInfo& info) override { info.block(!Allowed(info)); }

 private:
  bool Allowed(const QWebEngineUrlRequestInfo& info) const {
    const QUrl& url = info.requestUrl();
    const bool fromLocalPage =
        info.firstPartyUrl().isLocalFile() || info.initiator().scheme() == QLatin1String("file");
    if (url.isLocalFile()) return fromLocalPage && InFolder(url.toLocalFile());
    if (!fromLocalPage) return true;
    return url.scheme() == QLatin1String("data") || url.scheme() == QLatin1String("blob");
  }

  // A file (not a folder) inside the folder or below, also after following links.
  bool InFolder(const QString& path) const {
    if (folder_.isEmpty()) return false;
    const QFileInfo file(path);
    if (!file.isFile()) return false;
    const QString prefix = folder_.endsWith('/') ? folder_ : folder_ + '/';
    return file.canonicalFilePath().startsWith(prefix);
  }

  QString folder_;
};

TWebBrowser::TWebBrowser(QWidget* parent) : QWebEngineView(parent) {
  // Off the record: the show writes nothing of the pages it shows to disk. Downloads that
  // nobody accepts are cancelled.
  auto* profile = new QWebEngineProfile(this);
  filter_ = new TWebRequestFilter(profile);
  profile->setUrlRequestInterceptor(filter_);
  auto* page = new QWebEnginePage(profile, this);
  QWebEngineSettings* settings = page->settings();
  // Turned off, this would also keep a local page from its own pictures; the filter keeps it
  // inside its folder instead.
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
  connect(page, &QWebEnginePage::featurePermissionRequested, page,
          [page](const QUrl& origin, QWebEnginePage::Feature feature) {
            page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
          });
  setPage(page);
  setContextMenuPolicy(Qt::NoContextMenu);
  connect(this, &QWebEngineView::loadFinished, this,
          [this](bool) { emit DocumentComplete(url().toString()); });
}

TWebBrowser::~TWebBrowser() {
  // The page must go before its profile.
  delete page();
}

void TWebBrowser::AlignToParent() {
  if (!alignToParent_ && parentWidget()) parentWidget()->installEventFilter(this);
  alignToParent_ = true;
  if (parentWidget()) setGeometry(parentWidget()->rect());
}

void TWebBrowser::SetAlignNone() {
  if (alignToParent_ && parentWidget()) parentWidget()->removeEventFilter(this);
  alignToParent_ = false;
}

bool TWebBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (alignToParent_ && watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
  }
  return QWebEngineView::eventFilter(watched, event);
}

QUrl TWebBrowser::AddressUrl(const std::string& address) {
  const QString text = QString::fromStdString(address).trimmed();
  if (text.isEmpty()) return {};
  if (QFileInfo(text).isAbsolute() && QFileInfo::exists(text)) return QUrl::fromLocalFile(text);
  return QUrl::fromUserInput(text, QDir::currentPath());
}

void TWebBrowser::Navigate(const std::string& address) {
  const QUrl url = AddressUrl(address);
  if (!url.isValid() || url.isEmpty()) {
    throw EControlError("Invalid address: \"" + address + "\"");
  }
  filter_->SetLocalFolder(LocalFolder(url));
  QWebEngineScriptCollection& scripts = page()->scripts();
  for (const QWebEngineScript& script : scripts.find(kNoWebRtcName)) scripts.remove(script);
  if (url.isLocalFile()) scripts.insert(NoWebRtcScript());
  load(url);
}

bool TWebBrowser::OwnsReceiver(const QObject* receiver) const {
  if (receiver == this) return true;
  const auto* widget = qobject_cast<const QWidget*>(receiver);
  return widget && isAncestorOf(widget);
}

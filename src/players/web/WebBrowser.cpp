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

// Put into every frame of a local page before its own scripts run.
const QString kNoWebRtcName = QStringLiteral("showsaver-no-webrtc");
const QString kNoWebRtc = QStringLiteral(
    "for (const name of ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCDataChannel'])"
    "  delete window[name];");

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

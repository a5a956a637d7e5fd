/*
 * Builds on-disk fixtures for the host tests. TTestShow writes the encoded show into its own
 * temporary folder, and beside it a small player file ending in a trailer that points at that
 * show. It can also copy a real executable and append the same trailer. SilentShow builds show
 * data with no triggers and unplayable items. WhenModal acts on the next modal dialog by polling
 * from a timer, and ClearQuitRequest runs the event loop once.
 */
#include "ShowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <stdexcept>

namespace {

// Writes at most keep of the given bytes; std::string::npos keeps them all. By default the file is
// created or emptied in binary mode; with app, the bytes are added at the end.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::size_t keep,
                std::ios::openmode mode = std::ios::binary) {
  std::ofstream file(path, mode);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(std::min(keep, bytes.size())));
  // A failed open or a short write leaves the stream failed, and that becomes an exception naming
  // the path.
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// The show file comes first, possibly cut to keepBytes. The trailer encodes ShowPath(), so the
// player and the show share one folder.
TTestShow::TTestShow(const ShowData& showData, std::size_t keepBytes) {
  WriteBytes(ShowPath(), EncodeShow(showData), keepBytes);
  playerPath_ = QString::fromStdString(Folder() + "player.scr");
  // 64 filler bytes go ahead of the trailer, and the player file is always written whole.
  std::vector<std::uint8_t> player(64, 0x90);
  const std::vector<std::uint8_t> trailer = EncodeTrailer(ShowPath());
  player.insert(player.end(), trailer.begin(), trailer.end());
  WriteBytes(playerPath_.toStdString(), player, player.size());
}

// Hidden and System are added to the filter so that the names starting with a dot are listed as
// well.
QStringList TTestShow::TemporaryFiles() const {
  return QDir(QString::fromStdString(Folder()))
      .entryList({"tmppic*", "tmpflash*", ".tmp-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// Ends in a slash, so file names can be appended directly.
std::string TTestShow::Folder() const {
  return dir_.path().toStdString() + "/";
}
std::string TTestShow::ShowPath() const {
  return Folder() + "show.krv";
}

QString TTestShow::MakePlayerCopy(const QString& executable, const QString& name) const {
  const QString copy = QString::fromStdString(Folder()) + name;
  // QFile::copy does not overwrite an existing file, so an earlier copy of the same name is
  // removed first.
  QFile::remove(copy);
  if (!QFile::copy(executable, copy)) throw std::runtime_error("cannot copy the player");
  WriteBytes(copy.toStdString(), EncodeTrailer(ShowPath()), std::string::npos,
             std::ios::binary | std::ios::app);
  // Owner execute is added to the copied permissions so the copy can be started.
  QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner);
  return copy;
}

// Exit on move, click and key are all turned off. The items are named item0.x, item1.x and so on,
// and nothing here writes those files.
ShowData SilentShow(int count) {
  ShowData showData;
  showData.exitOnMouseMove = false;
  showData.exitOnClick = false;
  showData.exitOnKey = false;
  for (int i = 0; i < count; ++i)
    showData.items.push_back({kSilentKind, "", "item" + std::to_string(i), ".x"});
  return showData;
}

void WhenModal(std::function<void(QWidget*)> action) {
  // A heap timer polling every 10 ms. It deletes itself through deleteLater once it has found a
  // dialog.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, action = std::move(action)] {
    QWidget* modal = QApplication::activeModalWidget();
    // No modal widget yet, or one not yet visible: keep polling.
    if (modal == nullptr || !modal->isVisible()) return;
    // Stopped before the action runs, so an action that spins the event loop itself cannot fire
    // the timer again.
    poll->stop();
    poll->deleteLater();
    action(modal);
  });
  poll->start(10);
}

void ClearQuitRequest() {
  // The zero-time shot runs inside the exec() just entered and ends it with status 0.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

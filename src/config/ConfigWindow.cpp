/*
 * The settings window of a show: pages for items, music, settings and effect groups beside a
 * preview pane, a File menu, and actions that play, save or install the show. Load fills every
 * control from a ShowDocument, keeps that document in base_ and its encoding in saved_.
 * CurrentDocument rebuilds a document from base_, taking only the settings the user changed plus
 * both lists, and ChangesSettled compares its encoding with saved_ before anything would drop the
 * show. Added items go through AddItemFiles and AppendItems, which queues picture thumbnails; a
 * thumbnail for either of the first two rows refreshes the effect previews. The actions here show
 * an Exception in a message box instead of letting it leave the slot.
 */
#include "config/ConfigWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLinearGradient>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/ExternalTools.h"
#include "platform/Errors.h"
#include "showdata/ItemKinds.h"
#include "showdata/ShowColor.h"

namespace {

// AppendItems shows the progress bar only when one call queues at least this many pictures;
// smaller batches finish without it, and the progress handler hides the bar once done reaches
// total.
constexpr int kProgressFrom = 10;  // pictures in one addition that show the progress bar

std::vector<std::string> ToStd(const QStringList& list) {
  std::vector<std::string> out;
  for (const QString& text : list) out.push_back(text.toStdString());
  return out;
}

// The colour as the player shows it (a system colour resolved).
QColor FromShowColour(std::uint32_t stored) {
  // The shifts read red from the low byte, green from the second and blue from the third, so a
  // value of 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
  const std::uint32_t value = RgbOfShowColor(stored);
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// The inverse packing; the fourth byte always comes out zero, which is why CurrentDocument
// compares against the resolved colour rather than the stored value.
std::uint32_t ToShowColour(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) |
         static_cast<std::uint32_t>(colour.green()) << 8 |
         static_cast<std::uint32_t>(colour.blue()) << 16;
}

// A picture of the demo show, or a drawn one where the demo is not installed.
QImage DemoPicture(const QString& name, QColor from, QColor to) {
  // Two folders relative to the executable are tried in turn; a file that exists but yields a null
  // thumbnail moves on to the next folder, and after both the drawn picture is used.
  const QDir bin(QCoreApplication::applicationDirPath());
  for (const QString& folder : {QString("../share/showsaver/demo"), QString("../demo")}) {
    const QString path = bin.filePath(folder + "/" + name);
    if (QFileInfo::exists(path))
      if (const QImage image = Thumbnail(path, EffectPreview::kSize); !image.isNull()) return image;
  }
  // The fallback is a diagonal gradient at the preview size, from the first colour at the top left
  // to the second at the bottom right.
  QImage image(EffectPreview::kSize, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, image.width(), image.height());
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  painter.fillRect(image.rect(), gradient);
  return image;
}

QCheckBox* Box(const QString& text, const char* name, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  return box;
}

// Each setting from the controls where the user changed it from what was shown, so that the
// values the controls cannot show (a display time beyond their range, a colour's fourth byte)
// survive opening and saving.
void TakeChanges(const ShowData& controls, const ShowData& shown, ShowData& show) {
  // Writes now into out only when it differs from then. Example: a stored showSeconds of 100000
  // appears as 86400 both in the spin box and in shown, so unless the user moves the spin box the
  // 100000 is kept.
  const auto take = [](auto& out, const auto& now, const auto& then) {
    if (now != then) out = now;
  };
  // Settings not listed here, such as showKind, keep the value show already holds.
  take(show.previewText, controls.previewText, shown.previewText);
  take(show.randomOrder, controls.randomOrder, shown.randomOrder);
  take(show.randomMusic, controls.randomMusic, shown.randomMusic);
  take(show.fitMode, controls.fitMode, shown.fitMode);
  take(show.showSeconds, controls.showSeconds, shown.showSeconds);
  take(show.exitOnMouseMove, controls.exitOnMouseMove, shown.exitOnMouseMove);
  take(show.exitOnClick, controls.exitOnClick, shown.exitOnClick);
  take(show.exitOnKey, controls.exitOnKey, shown.exitOnKey);
  take(show.closeButton, controls.closeButton, shown.closeButton);
  take(show.shutdownEnabled, controls.shutdownEnabled, shown.shutdownEnabled);
  take(show.shutdownMinutes, controls.shutdownMinutes, shown.shutdownMinutes);
  take(show.backColor, controls.backColor, shown.backColor);
  take(show.muteFlash, controls.muteFlash, shown.muteFlash);
  take(show.absolutePaths, controls.absolutePaths, shown.absolutePaths);
  take(show.effectGroups, controls.effectGroups, shown.effectGroups);
}

}  // namespace

// thumbnails_ and runner_ are children of the window and go with it. groups_ must exist before
// Load, because Load and the item updates it triggers write the groups and the effect pictures
// into it.
ConfigWindow::ConfigWindow(QWidget* parent)
    : QMainWindow(parent),
      thumbnails_(new Thumbnails(EffectPreview::kSize, this)),
      runner_(new ShowRunner(this)) {
  setWindowTitle(kTitle);
  auto* tabs = new QTabWidget;
  tabs->addTab(MakeItemsPage(), tr("&Items"));
  tabs->addTab(MakeMusicPage(), tr("&Music"));
  tabs->addTab(MakeSettingsPage(), tr("&Settings"));
  groups_ = new EffectGroupsPanel;
  auto* scroll = new QScrollArea;
  scroll->setWidget(groups_);
  scroll->setWidgetResizable(true);
  tabs->addTab(scroll, tr("&Effects"));
  auto* splitter = new QSplitter(this);
  splitter->addWidget(tabs);
  splitter->addWidget(MakePreviewSide());
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  setCentralWidget(splitter);
  MakeMenus();

  // Null images are dropped. SetIcon returns the row holding the path, and only rows 0 and 1 feed
  // the effect previews, so later thumbnails skip the refresh.
  connect(thumbnails_, &Thumbnails::ready, this, [this](const QString& path, const QImage& image) {
    if (image.isNull()) return;
    // The effect previews play the first two pictures.
    const int row = items_->SetIcon(path, QIcon(QPixmap::fromImage(image)));
    if (row >= 0 && row < 2) UpdateEffectPictures();
  });
  // The maximum is set on every report because one batch's total can differ from the last; the bar
  // hides itself once done reaches total.
  connect(thumbnails_, &Thumbnails::progress, this, [this](int done, int total) {
    thumbnailProgress_->setMaximum(total);
    thumbnailProgress_->setValue(done);
    if (done >= total) thumbnailProgress_->hide();
  });
  // showPath_ is still empty here, so the status bar reads as a new show and saved_ matches the
  // fresh document, leaving nothing to save yet.
  Load(NewShowDocument());
  resize(1180, 720);
}

QWidget* ConfigWindow::MakeItemsPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  kind_ = new QLabel(page);
  items_ = new EntryList(page);
  items_->setObjectName("items");
  items_->setIconSize(EffectPreview::kSize);
  connect(items_, &EntryList::filesDropped, this, &ConfigWindow::AddItems);
  // Removing rows changes the count, so the kind label and effect pictures are updated; a move
  // only reorders, so only the effect pictures are. Insertions are not connected because
  // AppendItems calls UpdateKind itself.
  connect(items_->model(), &QAbstractItemModel::rowsRemoved, this, &ConfigWindow::UpdateKind);
  connect(items_->model(), &QAbstractItemModel::rowsMoved, this,
          &ConfigWindow::UpdateEffectPictures);
  thumbnailProgress_ = new QProgressBar(page);
  thumbnailProgress_->setFormat(tr("Making thumbnails: %v of %m"));
  thumbnailProgress_->hide();
  auto* buttons = new QHBoxLayout;
  // Each call creates a button, connects its click to a member slot that takes no arguments and
  // adds it to the row, so the call order is the order on screen.
  const auto button = [&](const QString& text, void (ConfigWindow::*slot)()) {
    auto* b = new QPushButton(text, page);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
  };
  button(tr("Add files…"), &ConfigWindow::AddItemsByDialog);
  button(tr("Add folder…"), &ConfigWindow::AddFolderByDialog);
  button(tr("Add web page…"), &ConfigWindow::AddWebsiteByDialog);
  auto* remove = new QPushButton(tr("Remove"), page);
  // Removal goes straight to the list; the kind label follows through the rowsRemoved connection.
  connect(remove, &QPushButton::clicked, items_, &EntryList::RemoveSelected);
  buttons->addWidget(remove);
  buttons->addStretch();
  layout->addWidget(kind_);
  layout->addWidget(items_, 1);
  layout->addWidget(thumbnailProgress_);
  layout->addLayout(buttons);
  layout->addWidget(
      new QLabel(tr("Drop files and folders here; drag the items to reorder them."), page));
  return page;
}

QWidget* ConfigWindow::MakeMusicPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  music_ = new EntryList(page);
  music_->setObjectName("music");
  connect(music_, &EntryList::filesDropped, this, &ConfigWindow::AddMusic);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(tr("Add music…"), page);
  connect(add, &QPushButton::clicked, this, &ConfigWindow::AddMusicByDialog);
  auto* remove = new QPushButton(tr("Remove"), page);
  connect(remove, &QPushButton::clicked, music_, &EntryList::RemoveSelected);
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch();
  layout->addWidget(music_, 1);
  layout->addLayout(buttons);
  return page;
}

QWidget* ConfigWindow::MakeSettingsPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  fitMode_ = new QComboBox(page);
  fitMode_->setObjectName("fitMode");
  // The three entries have indexes 0 to 2, which CurrentDocument stores directly as fitMode; Load
  // shows any larger stored mode as 2.
  fitMode_->addItems({tr("Centred, as it is"), tr("Stretched to the screen"),
                      tr("Fitted, keeping its proportions")});
  seconds_ = new QSpinBox(page);
  seconds_->setObjectName("seconds");
  // Up to one day. Load clamps larger stored values to 86400, and the spin box's minimum shows a
  // stored 0 as 1; CurrentDocument mirrors both clamps.
  seconds_->setRange(1, 86400);
  seconds_->setSuffix(tr(" s"));
  randomOrder_ = Box(tr("Items in random order"), "randomOrder", page);
  randomMusic_ = Box(tr("Music in random order"), "randomMusic", page);
  exitOnMove_ = Box(tr("Moving the mouse"), "exitOnMove", page);
  exitOnClick_ = Box(tr("A mouse click"), "exitOnClick", page);
  exitOnKey_ = Box(tr("A key"), "exitOnKey", page);
  closeButton_ = Box(tr("Close button in the corner (and Esc)"), "closeButton", page);
  auto* exits = new QVBoxLayout;
  for (QWidget* box : {exitOnMove_, exitOnClick_, exitOnKey_, closeButton_}) exits->addWidget(box);
  shutdown_ = Box(tr("Power the computer off after"), "shutdown", page);
  shutdownMinutes_ = new QSpinBox(page);
  shutdownMinutes_->setObjectName("shutdownMinutes");
  // The upper bound is the largest uint16_t, the type of shutdownMinutes; a stored 0 shows as 1,
  // which CurrentDocument mirrors with its max.
  shutdownMinutes_->setRange(1, 65535);
  shutdownMinutes_->setSuffix(tr(" minutes"));
  // The minutes are editable only while the box is checked; Load also sets the enabled state
  // itself, since setChecked emits toggled only when the state changes.
  connect(shutdown_, &QCheckBox::toggled, shutdownMinutes_, &QWidget::setEnabled);
  auto* shutdownRow = new QHBoxLayout;
  shutdownRow->addWidget(shutdown_);
  shutdownRow->addWidget(shutdownMinutes_);
  shutdownRow->addStretch();
  background_ = new ColourButton(page);
  background_->setObjectName("background");
  muteFlash_ = Box(tr("Flash movies without their sound"), "muteFlash", page);
  absolutePaths_ =
      Box(tr("Store full paths (else paths relative to the show file)"), "absolutePaths", page);
  previewText_ = new QLineEdit(page);
  previewText_->setObjectName("previewText");
  // Typing stops at 127 characters.
  previewText_->setMaxLength(127);
  previewText_->setPlaceholderText(tr("Shown in the preview instead of a web-page show"));
  form->addRow(tr("Fit pictures and movies:"), fitMode_);
  form->addRow(tr("Display time:"), seconds_);
  form->addRow(tr("Order:"), randomOrder_);
  form->addRow(QString(), randomMusic_);
  form->addRow(tr("The show ends on:"), exits);
  form->addRow(tr("Idle shutdown:"), shutdownRow);
  form->addRow(tr("Background colour:"), background_);
  form->addRow(tr("Flash:"), muteFlash_);
  form->addRow(tr("Paths:"), absolutePaths_);
  form->addRow(tr("Preview text:"), previewText_);
  return page;
}

QWidget* ConfigWindow::MakePreviewSide() {
  auto* side = new QWidget;
  auto* layout = new QVBoxLayout(side);
  pane_ = new QWidget(side);
  pane_->setObjectName("previewPane");
  // A native window of its own gives the pane a real window id, which PlayPreview hands to the
  // runner for the preview on X11.
  pane_->setAttribute(Qt::WA_NativeWindow);
  pane_->setFixedSize(400, 300);
  pane_->setAutoFillBackground(true);
  QPalette palette = pane_->palette();
  palette.setColor(QPalette::Window, Qt::black);
  pane_->setPalette(palette);
  auto* preview = new QPushButton(tr("&Preview"), side);
  auto* full = new QPushButton(tr("Try &full screen"), side);
  auto* install = new QPushButton(tr("Make it the screen &saver…"), side);
  connect(preview, &QPushButton::clicked, this, &ConfigWindow::PlayPreview);
  connect(full, &QPushButton::clicked, this, &ConfigWindow::TryFullScreen);
  connect(install, &QPushButton::clicked, this, &ConfigWindow::MakeItTheScreenSaver);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(preview);
  buttons->addWidget(full);
  layout->addWidget(pane_);
  layout->addLayout(buttons);
  layout->addWidget(install);
  layout->addStretch();
  return side;
}

void ConfigWindow::MakeMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("&New"), QKeySequence::New, this, &ConfigWindow::NewShow);
  file->addAction(tr("&Open…"), QKeySequence::Open, this, &ConfigWindow::OpenByDialog);
  file->addAction(tr("&Save"), QKeySequence::Save, this, &ConfigWindow::Save);
  file->addAction(tr("Save &as…"), QKeySequence::SaveAs, this, &ConfigWindow::SaveByDialog);
  file->addSeparator();
  // Quit goes through close, so closeEvent's check for unsaved changes applies to it too.
  file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);
}

void ConfigWindow::Load(const ShowDocument& document) {
  // base_ is set first because AppendItems below reads its showKind, and CurrentDocument later
  // starts from it to keep fields that have no control.
  base_ = document;
  const ShowData& s = document.settings;
  fitMode_->setCurrentIndex(std::min<int>(s.fitMode, 2));
  seconds_->setValue(static_cast<int>(std::min<std::uint32_t>(s.showSeconds, 86400)));
  randomOrder_->setChecked(s.randomOrder);
  randomMusic_->setChecked(s.randomMusic);
  exitOnMove_->setChecked(s.exitOnMouseMove);
  exitOnClick_->setChecked(s.exitOnClick);
  exitOnKey_->setChecked(s.exitOnKey);
  closeButton_->setChecked(s.closeButton);
  shutdown_->setChecked(s.shutdownEnabled);
  shutdownMinutes_->setValue(s.shutdownMinutes);
  shutdownMinutes_->setEnabled(s.shutdownEnabled);
  background_->SetColour(FromShowColour(s.backColor));
  muteFlash_->setChecked(s.muteFlash);
  absolutePaths_->setChecked(s.absolutePaths);
  previewText_->setText(QString::fromStdString(s.previewText));
  groups_->SetGroups(s.effectGroups);
  // Both lists are emptied before refilling; music is appended directly, while items go through
  // AppendItems so pictures get thumbnails and the kind label is updated.
  items_->clear();
  music_->clear();
  for (const ShowEntry& entry : document.music) music_->Append(entry);
  AppendItems(document.items);
  statusBar()->showMessage(showPath_.isEmpty() ? tr("A new show") : showPath_);
  // Later encodings are compared with this one to decide whether the show has unsaved changes.
  saved_ = Encoded();
}

std::vector<std::uint8_t> ConfigWindow::Encoded() const {
  try {
    // An unsaved show is encoded against the same path under the home folder on every call, so two
    // encodings of an unchanged new show compare equal.
    return EncodeShowDocument(
        CurrentDocument(),
        (showPath_.isEmpty() ? QDir::homePath() + "/new.dat" : showPath_).toStdString());
  } catch (const Exception&) {
    // A failed encoding is empty; if loading also failed to encode, the two empty results compare
    // equal and the show counts as saved.
    return {};
  }
}

bool ConfigWindow::ChangesSettled() {
  // Save returns whether the show was written, so a cancelled save dialog or a failed save stops
  // the caller just as Cancel does.
  if (Encoded() == saved_) return true;
  const auto answer = QMessageBox::question(
      this, tr("Show settings"), tr("The show has changes that are not saved. Save them?"),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return Save();
  return answer == QMessageBox::Discard;
}

ShowDocument ConfigWindow::CurrentDocument() const {
  ShowData controls;
  controls.previewText = previewText_->text().toStdString();
  controls.randomOrder = randomOrder_->isChecked();
  controls.randomMusic = randomMusic_->isChecked();
  controls.fitMode = static_cast<std::uint8_t>(fitMode_->currentIndex());
  controls.showSeconds = static_cast<std::uint32_t>(seconds_->value());
  controls.exitOnMouseMove = exitOnMove_->isChecked();
  controls.exitOnClick = exitOnClick_->isChecked();
  controls.exitOnKey = exitOnKey_->isChecked();
  controls.closeButton = closeButton_->isChecked();
  controls.shutdownEnabled = shutdown_->isChecked();
  controls.shutdownMinutes = static_cast<std::uint16_t>(shutdownMinutes_->value());
  controls.backColor = ToShowColour(background_->Colour());
  controls.muteFlash = muteFlash_->isChecked();
  controls.absolutePaths = absolutePaths_->isChecked();
  controls.effectGroups = groups_->Groups();

  // What the controls showed of base_ when it was loaded.
  ShowData shown = base_.settings;
  // The same clamps Load applies: a stored fitMode of 5 showed as 2, showSeconds 0 as 1 and 100000
  // as 86400, shutdownMinutes 0 as 1, and the colour resolved. Untouched controls equal these
  // values, so the stored originals survive.
  shown.fitMode = std::min<std::uint8_t>(shown.fitMode, 2);
  shown.showSeconds = std::clamp<std::uint32_t>(shown.showSeconds, 1, 86400);
  shown.shutdownMinutes = std::max<std::uint16_t>(shown.shutdownMinutes, 1);
  shown.backColor = RgbOfShowColor(shown.backColor);

  // The copy of base_ keeps every field without a control; the two lists are always taken from the
  // widgets.
  ShowDocument document = base_;
  TakeChanges(controls, shown, document.settings);
  document.items = items_->Entries();
  document.music = music_->Entries();
  return document;
}

bool ConfigWindow::OpenShow(const QString& path) {
  try {
    std::string showPath;
    // The loader returns the show's path through showPath; it is stored before Load so the status
    // bar and later encodings use it.
    const ShowDocument document = LoadShowDocument(path.toStdString(), showPath);
    showPath_ = QString::fromStdString(showPath);
    Load(document);
    return true;
  } catch (const Exception& e) {
    Tell(tr("%1 cannot be opened: %2").arg(path, QString::fromStdString(e.Message())), true);
    return false;
  }
}

bool ConfigWindow::SaveShowAs(const QString& path) {
  try {
    const ShowDocument document = CurrentDocument();
    SaveShowDocument(document, path.toStdString());
    // The path is made absolute and the file read back, so the list entries hold the written
    // records and saved_ matches the file.
    showPath_ = QFileInfo(path).absoluteFilePath();
    // The entries now hold the records just written.
    std::string ignored;
    Load(LoadShowDocument(showPath_.toStdString(), ignored));
    return true;
  } catch (const Exception& e) {
    Tell(tr("The show cannot be saved: %1").arg(QString::fromStdString(e.Message())), true);
    return false;
  }
}

void ConfigWindow::AddItems(const QStringList& paths) {
  // The whole current document is passed so AddItemFiles sees the existing items and show kind;
  // only the entries from before onward are new, and the kind is copied into base_ because
  // AppendItems and UpdateKind read it from there.
  ShowDocument document = CurrentDocument();
  const std::size_t before = document.items.size();
  const std::string left = AddItemFiles(document, ToStd(paths));
  base_.settings.showKind = document.settings.showKind;
  AppendItems({document.items.begin() + static_cast<std::ptrdiff_t>(before), document.items.end()});
  // Text AddItemFiles returns about files it left out is shown as information.
  if (!left.empty()) Tell(QString::fromStdString(left));
}

void ConfigWindow::AddMusic(const QStringList& paths) {
  // Music is collected in an empty document, independent of the current show, and appended after
  // the existing music.
  ShowDocument document;
  AddMusicFiles(document, ToStd(paths));
  for (const ShowEntry& entry : document.music) music_->Append(entry);
}

void ConfigWindow::AddWebsite(const QString& address) {
  const QString trimmed = address.trimmed();
  if (trimmed.isEmpty()) return;
  AddItems(
      {trimmed.contains("://") || trimmed.startsWith("about:") ? trimmed : "https://" + trimmed});
}

void ConfigWindow::AppendItems(const std::vector<ShowEntry>& entries) {
  QStringList pictures;
  for (const ShowEntry& entry : entries) {
    items_->Append(entry);
    // Thumbnails are made only in a picture show.
    if (base_.settings.showKind == ikPicture) pictures << QString::fromStdString(entry.path);
  }
  // Make is called even when no pictures were queued.
  if (pictures.size() >= kProgressFrom) thumbnailProgress_->show();
  thumbnails_->Make(pictures);
  UpdateKind();
}

void ConfigWindow::UpdateKind() {
  const int count = items_->count();
  kind_->setText(count == 0 ? tr("No items yet: a show holds pictures, Flash movies, videos or "
                                 "web pages, one kind per show.")
                            : tr("%1 %2").arg(count).arg(QString::fromStdString(KindWord(
                                  base_.settings.showKind, static_cast<std::size_t>(count)))));
  UpdateEffectPictures();
}

// The first two items that have icons, in list order; with fewer than two both demo pictures are
// used, never a mix, so one ready thumbnail still gives the demo pair.
void ConfigWindow::UpdateEffectPictures() {
  std::vector<QImage> pictures;
  for (int i = 0; i < items_->count() && pictures.size() < 2; ++i)
    if (const QIcon icon = items_->item(i)->icon(); !icon.isNull())
      pictures.push_back(icon.pixmap(EffectPreview::kSize).toImage());
  if (pictures.size() < 2) {
    pictures = {DemoPicture("sunset.bmp", QColor(20, 60, 160), QColor(120, 200, 255)),
                DemoPicture("mountains.bmp", QColor(170, 40, 20), QColor(255, 200, 60))};
  }
  groups_->SetPictures(pictures[0], pictures[1]);
}

void ConfigWindow::Tell(const QString& text, bool warning) {
  // The box is not modal: open returns at once and the box deletes itself on close, so callers
  // carry on after Tell.
  auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information,
                              tr("Show settings"), text, QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void ConfigWindow::NewShow() {
  // The path is cleared before Load so the status bar and encodings treat the show as new.
  if (!ChangesSettled()) return;
  showPath_.clear();
  Load(NewShowDocument());
}

void ConfigWindow::OpenByDialog() {
  if (!ChangesSettled()) return;
  const QString path =
      QFileDialog::getOpenFileName(this, tr("Open a show"), QFileInfo(showPath_).path(),
                                   tr("Shows (*.dat);;Player copies and all files (*)"));
  if (!path.isEmpty()) OpenShow(path);
}

bool ConfigWindow::Save() {
  // Without a path the user is asked for one; otherwise the current file is written over.
  return showPath_.isEmpty() ? SaveByDialog() : SaveShowAs(showPath_);
}

bool ConfigWindow::SaveByDialog() {
  QString path =
      QFileDialog::getSaveFileName(this, tr("Save the show"), showPath_, tr("Shows (*.dat)"));
  if (path.isEmpty()) return false;
  // The extension is added only when the chosen name has none: "show" becomes "show.dat", while
  // "show.bak" is kept.
  if (QFileInfo(path).suffix().isEmpty()) path += ".dat";
  return SaveShowAs(path);
}

namespace {

// The file dialog's patterns for every extension an item may have.
QString ItemPatterns() {
  QStringList patterns;
  for (const ItemExtension& item : kItemExtensions) {
    // Each extension is prefixed with an asterisk and the patterns are joined with spaces for the
    // dialog's filter.
    patterns << "*" + QString::fromUtf8(item.extension.data(),
                                        static_cast<qsizetype>(item.extension.size()));
  }
  return patterns.join(' ');
}

}  // namespace

void ConfigWindow::AddItemsByDialog() {
  const QStringList files = QFileDialog::getOpenFileNames(
      this, tr("Add items"), QString(),
      tr("Pictures, movies, videos and pages (%1);;All files (*)").arg(ItemPatterns()));
  if (!files.isEmpty()) AddItems(files);
}

void ConfigWindow::AddFolderByDialog() {
  const QString folder = QFileDialog::getExistingDirectory(this, tr("Add the files of a folder"));
  // The folder is handed to AddItems as one path.
  if (!folder.isEmpty()) AddItems({folder});
}

void ConfigWindow::AddWebsiteByDialog() {
  bool ok = false;
  const QString address = QInputDialog::getText(this, tr("Add a web page"), tr("Address:"),
                                                QLineEdit::Normal, "https://", &ok);
  if (ok) AddWebsite(address);
}

void ConfigWindow::AddMusicByDialog() {
  const QStringList files = QFileDialog::getOpenFileNames(this, tr("Add music"));
  if (!files.isEmpty()) AddMusic(files);
}

void ConfigWindow::PlayPreview() {
  if (items_->count() == 0) {
    Tell(tr("The show has no items to play yet."));
    return;
  }
  // A window of another program can hold the player only on X11.
  if (QGuiApplication::platformName() != "xcb") {
    TryFullScreen();
    return;
  }
  try {
    // The current document is played, unsaved changes included, in the pane's native window.
    runner_->Preview(CurrentDocument(), pane_->winId());
  } catch (const Exception& e) {
    Tell(QString::fromStdString(e.Message()), true);
  }
}

void ConfigWindow::TryFullScreen() {
  if (items_->count() == 0) {
    Tell(tr("The show has no items to play yet."));
    return;
  }
  try {
    runner_->TryFullScreen(CurrentDocument());
  } catch (const Exception& e) {
    Tell(QString::fromStdString(e.Message()), true);
  }
}

void ConfigWindow::MakeItTheScreenSaver() {
  if (items_->count() == 0) {
    Tell(tr("The show has no items to play yet."));
    return;
  }
  // The player copy names the show file, so the show is saved first.
  if (!Save()) return;
  QDialog dialog(this);
  dialog.setWindowTitle(tr("Make it the screen saver"));
  auto* form = new QFormLayout(&dialog);
  // The name defaults to the show file's base name and the folder to .local/bin in the home
  // folder.
  auto* name = new QLineEdit(QFileInfo(showPath_).completeBaseName(), &dialog);
  auto* folder = new QLineEdit(
      QDir(QStandardPaths::writableLocation(QStandardPaths::HomeLocation)).filePath(".local/bin"),
      &dialog);
  auto* idle = new QRadioButton(tr("Play it when the desktop is idle (the idle daemon)"), &dialog);
  auto* hack = new QRadioButton(tr("Add it to XScreenSaver's screen savers"), &dialog);
  auto* copy = new QRadioButton(tr("Just write the player copy"), &dialog);
  idle->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(tr("Name:"), name);
  form->addRow(tr("Folder:"), folder);
  form->addRow(idle);
  form->addRow(hack);
  form->addRow(copy);
  form->addRow(buttons);
  // Cancelling or a blank name ends here without writing anything.
  if (dialog.exec() != QDialog::Accepted || name->text().trimmed().isEmpty()) return;
  // The three radio buttons share the dialog as parent and so exclude each other; the idle daemon
  // is the default.
  const SaverUse use = idle->isChecked()   ? SaverUse::IdleDaemon
                       : hack->isChecked() ? SaverUse::XScreenSaver
                                           : SaverUse::CopyOnly;
  try {
    // The text MakeScreenSaver returns is shown as information; the name is trimmed and the folder
    // used as typed.
    Tell(MakeScreenSaver(showPath_, name->text().trimmed(), folder->text(), use));
  } catch (const Exception& e) {
    Tell(QString::fromStdString(e.Message()), true);
  }
}

void ConfigWindow::closeEvent(QCloseEvent* event) {
  // Closing is refused when the user cancels or the save fails; the runner is stopped only when
  // the window really closes.
  if (!ChangesSettled()) {
    event->ignore();
    return;
  }
  runner_->Stop();
  event->accept();
}

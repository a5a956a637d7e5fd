/*
 * Implements the two editing widgets. EntryList keeps each ShowEntry in its row's Qt::UserRole
 * data, so the order the user drags rows into is the order Entries answers. Drops that come from
 * other widgets or programs are not turned into rows; they are passed on as paths through
 * filesDropped. ColourButton holds the chosen colour and redraws its swatch icon and colour name
 * each time the colour changes.
 */
#include "config/Controls.h"

#include <QColorDialog>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPixmap>

namespace {

// A drop counts as from elsewhere only when another source started it and it carries URLs; drags
// inside the list fall through to the list's own internal move.
bool FromElsewhere(const QDropEvent* event, const QWidget* self) {
  return event->source() != self && event->mimeData()->hasUrls();
}

}  // namespace

EntryList::EntryList(QWidget* parent) : QListWidget(parent) {
  setDragDropMode(QAbstractItemView::InternalMove);
  setDefaultDropAction(Qt::MoveAction);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setAcceptDrops(true);
}

void EntryList::Append(const ShowEntry& entry) {
  const QString path = QString::fromStdString(entry.path);
  const QFileInfo info(path);
  // Anything containing "://" is shown whole and files by name only; the tooltip keeps the full
  // path, and SetIcon finds rows by that tooltip.
  auto* row = new QListWidgetItem(path.contains("://") ? path : info.fileName(), this);
  row->setToolTip(path);
  row->setData(Qt::UserRole, QVariant::fromValue(entry));
}

std::vector<ShowEntry> EntryList::Entries() const {
  std::vector<ShowEntry> entries;
  for (int i = 0; i < count(); ++i)
    entries.push_back(item(i)->data(Qt::UserRole).value<ShowEntry>());
  return entries;
}

void EntryList::RemoveSelected() {
  qDeleteAll(selectedItems());
}

int EntryList::SetIcon(const QString& path, const QIcon& icon) {
  int first = -1;
  // Walks from the last row down, so every row with that path gets the icon and the lowest
  // matching index is the one answered.
  for (int i = count(); i-- > 0;) {
    if (item(i)->toolTip() != path) continue;
    item(i)->setIcon(icon);
    first = i;
  }
  return first;
}

void EntryList::dragEnterEvent(QDragEnterEvent* event) {
  if (FromElsewhere(event, this))
    event->acceptProposedAction();
  else
    QListWidget::dragEnterEvent(event);
}

void EntryList::dragMoveEvent(QDragMoveEvent* event) {
  if (FromElsewhere(event, this))
    event->acceptProposedAction();
  else
    QListWidget::dragMoveEvent(event);
}

void EntryList::dropEvent(QDropEvent* event) {
  if (!FromElsewhere(event, this)) {
    QListWidget::dropEvent(event);
    return;
  }
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
  event->acceptProposedAction();
  emit filesDropped(paths);
}

void EntryList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete)
    RemoveSelected();
  else
    QListWidget::keyPressEvent(event);
}

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent) {
  SetColour(Qt::black);
  connect(this, &QPushButton::clicked, this, [this] {
    // A cancelled dialog answers an invalid colour, which keeps the current one.
    const QColor chosen = QColorDialog::getColor(colour_, this, tr("Background colour"));
    if (chosen.isValid()) SetColour(chosen);
  });
}

void ColourButton::SetColour(const QColor& colour) {
  colour_ = colour;
  QPixmap swatch(32, 16);
  swatch.fill(colour);
  setIcon(swatch);
  setText(colour.name());
}

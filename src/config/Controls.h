#pragma once

#include <QColor>
#include <QListWidget>
#include <QPushButton>
#include <vector>

#include "config/ShowDocument.h"

Q_DECLARE_METATYPE(ShowEntry)

// A list of a show's items or music: entries reorder by dragging, files and folders dropped from
// elsewhere are handed on by filesDropped, and Delete removes the selected entries.
class EntryList : public QListWidget {
  Q_OBJECT

 public:
  explicit EntryList(QWidget* parent = nullptr);

  void Append(const ShowEntry& entry);
  std::vector<ShowEntry> Entries() const;
  void RemoveSelected();
  // Every row showing path gets the icon; answers the first such row, or -1.
  int SetIcon(const QString& path, const QIcon& icon);

 signals:
  void filesDropped(const QStringList& paths);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// A button that shows a colour and lets the user choose another.
class ColourButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ColourButton(QWidget* parent = nullptr);

  QColor Colour() const { return colour_; }
  void SetColour(const QColor& colour);

 private:
  QColor colour_;
};

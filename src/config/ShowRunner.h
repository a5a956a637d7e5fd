#pragma once

#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include "config/ShowDocument.h"

// Plays the show being edited, saved or not: writes it into a private temporary folder with a
// player copy that names it, and runs the copy in a preview window or full screen. One show
// plays at a time; a new one ends the old.
class ShowRunner : public QObject {
  Q_OBJECT

 public:
  explicit ShowRunner(QObject* parent = nullptr);
  ~ShowRunner() override;

  // Throws EOSError when the copy cannot be made or started.
  void Preview(const ShowDocument& document, WId window);
  // Full screen; any key ends it.
  void TryFullScreen(const ShowDocument& document);
  void Stop();
  bool Playing() const { return player_.state() != QProcess::NotRunning; }

 signals:
  void ended();

 private:
  void Play(ShowDocument document, const QStringList& arguments);

  QTemporaryDir folder_;
  QProcess player_;
};

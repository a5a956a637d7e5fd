/*
 * Runs the show being edited as a real player: Play stops any running show, saves the document
 * with absolute paths as trial.dat in the runner's temporary folder, has mkshow build a player
 * copy named trial-saver beside it, and starts that copy with the arguments Preview or
 * TryFullScreen give. The process's finished signal is passed on as ended.
 */
#include "config/ShowRunner.h"

#include "config/ExternalTools.h"
#include "platform/Errors.h"

ShowRunner::ShowRunner(QObject* parent) : QObject(parent) {
  connect(&player_, &QProcess::finished, this, &ShowRunner::ended);
}

ShowRunner::~ShowRunner() {
  Stop();
}

void ShowRunner::Preview(const ShowDocument& document, WId window) {
  Play(document, {"/p", QString::number(window)});
}

void ShowRunner::TryFullScreen(const ShowDocument& document) {
  // A copy, so the caller's document keeps its own exitOnKey setting.
  ShowDocument trial = document;
  trial.settings.exitOnKey = true;
  Play(trial, {});
}

void ShowRunner::Stop() {
  if (!Playing()) return;
  // The player deletes its temporary files when told to end.
  player_.terminate();
  // The player gets three seconds to end after terminate before it is killed.
  if (!player_.waitForFinished(3000)) player_.kill();
  player_.waitForFinished();
}

void ShowRunner::Play(ShowDocument document, const QStringList& arguments) {
  Stop();
  if (!folder_.isValid()) throw EOSError("No temporary folder for the trial show can be made.");
  // Items and music keep their own folders, wherever the show is saved later.
  document.settings.absolutePaths = true;
  const QString show = folder_.filePath("trial.dat");
  SaveShowDocument(document, show.toStdString());
  const QString copy = folder_.filePath("trial-saver");
  RunTool(SiblingProgram("mkshow"), {"build", show, copy});
  player_.setProgram(copy);
  player_.setArguments(arguments);
  player_.start();
  if (!player_.waitForStarted())
    throw EOSError(
        QString("The trial show cannot start: %1").arg(player_.errorString()).toStdString());
}

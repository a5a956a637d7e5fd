/*
 * Runs the project's companion programs from this program's own folder to turn a saved show into a
 * screen saver. RunTool starts a program, closes its input and waits for it without a time limit.
 * A failure to start, a crash or a non-zero exit becomes an EOSError carrying the tool's error
 * output. MakeScreenSaver runs mkshow, and showsaver-idle when asked, through RunTool and answers
 * a message for the user.
 */
#include "config/ExternalTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "platform/Errors.h"

QString SiblingProgram(const QString& name) {
  return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  const QString name = QFileInfo(program).fileName();
  // A program that cannot start is named by its full path, so the folder searched shows; a failing
  // one only by its file name.
  if (!process.waitForStarted())
    throw EOSError(
        QString("%1 could not be started: %2").arg(program, process.errorString()).toStdString());
  // Closing standard input lets a tool that reads it see end of input instead of waiting.
  process.closeWriteChannel();
  process.waitForFinished(-1);
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    throw EOSError(QString("%1 failed: %2")
                       .arg(name, QString::fromLocal8Bit(process.readAllStandardError()).trimmed())
                       .toStdString());
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString MakeScreenSaver(const QString& showPath, const QString& name, const QString& folder,
                        SaverUse use) {
  if (!QDir().mkpath(folder))
    throw EOSError(QString("The folder %1 cannot be made.").arg(folder).toStdString());
  const QString copy = QDir(folder).filePath("showsaver-" + name);
  // In xscreensaver mode mkshow gets the name and the folder rather than the copy path, and its
  // output is added to the message.
  if (use == SaverUse::XScreenSaver) {
    const QString output = RunTool(SiblingProgram("mkshow"),
                                   {"xscreensaver", showPath, "--name", name, "--bin-dir", folder});
    return QString("The player copy %1 is one of XScreenSaver's screen savers now.\n\n%2")
        .arg(copy, output.trimmed());
  }
  RunTool(SiblingProgram("mkshow"), {"build", showPath, copy});
  const QString written = QString("The player copy %1 is written.").arg(copy);
  if (use == SaverUse::CopyOnly) return written;
  const QString idle = SiblingProgram("showsaver-idle");
  // A missing or non-executable daemon is not an error: the copy stays written, and the message
  // says which folder was looked in.
  if (!QFileInfo(idle).isExecutable())
    return written + QString(
                         " The idle daemon showsaver-idle is not installed beside this "
                         "program (%1), so nothing starts the copy when the desktop is idle.")
                         .arg(QCoreApplication::applicationDirPath());
  const QString output = RunTool(idle, {"--install", copy}).trimmed();
  return written + " The idle daemon plays it when the desktop is idle." +
         (output.isEmpty() ? QString() : "\n\n" + output);
}

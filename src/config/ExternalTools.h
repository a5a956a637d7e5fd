#pragma once

#include <QString>
#include <QStringList>

// The project's other programs, found beside this one, as they are installed and built.
QString SiblingProgram(const QString& name);

// Runs program with arguments to its end and answers its standard output. Throws EOSError
// with its error output when it cannot start or fails.
QString RunTool(const QString& program, const QStringList& arguments);

// How a player copy becomes the screen saver.
enum class SaverUse { IdleDaemon, XScreenSaver, CopyOnly };

// Writes the player copy folder/showsaver-name of the saved show and sets it up as use says.
// Answers what was done, for the user. Throws EOSError when a step fails.
QString MakeScreenSaver(const QString& showPath, const QString& name, const QString& folder,
                        SaverUse use);

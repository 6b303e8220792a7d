#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Asks the listener for a playlist file in the system's file dialog (Qt's
// own where the system has none). Resolves to the chosen path, or to an
// empty string when the dialog was cancelled.
namespace FileChooser {

enum class Purpose { open, save };

// Where the dialog opens: the folder used last while it still exists,
// else the user's documents folder when there is one, else the home folder;
// never the working folder the app happened to start in.
[[nodiscard]] QString startFolder(const QString &lastUsed);

// A folder, from the system's folder dialog opened at `current`; an empty
// string when cancelled.
QCoro::Task<QString> chooseFolder(QString title, QString current);

QCoro::Task<QString> choosePlaylist(Purpose purpose, QString suggestedName = {}, QString lastFolder = {});

} // namespace FileChooser

#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Asks the listener for a playlist file in the system's file dialog (Qt's
// own where the system has none). Resolves to the chosen path, or to an
// empty string when the dialog was cancelled.
namespace FileChooser {

enum class Purpose { open, save };

QCoro::Task<QString> choosePlaylist(Purpose purpose, QString suggestedName = {});

} // namespace FileChooser

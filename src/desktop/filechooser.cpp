/*
 * Shows file dialogs without blocking: a coroutine opens its dialog, suspends until the finished
 * signal and resumes with one path or an empty string. startFolder tries its candidates in order
 * and supplies the folder when the caller has no usable one. The dialogs have no parent, so the
 * coroutine that made one also disposes of it.
 */
#include "filechooser.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QCoreApplication>

namespace FileChooser {

QString startFolder(const QString &lastUsed)
{
    if (!lastUsed.isEmpty() && QFileInfo(lastUsed).isDir())
        return lastUsed;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QCoro::Task<QString> chooseFolder(QString title, QString current)
{
    QPointer<QFileDialog> dialog = new QFileDialog(nullptr, title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // An empty or vanished `current` is not a folder; startFolder then gets an empty string, skips
    // its first test and answers with documents or home.
    dialog->setDirectory(QFileInfo(current).isDir() ? current : startFolder({}));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    // The dialog may be destroyed during the wait; the QPointer is then null and the answer counts
    // as cancelled.
    if (!dialog)
        co_return QString();
    const QStringList folders = dialog->selectedFiles();
    // Deleted later, not at once, because this code may be running inside the dialog's own
    // finished signal.
    dialog->deleteLater();
    co_return result == QDialog::Accepted && !folders.isEmpty() ? folders.first() : QString();
}

QCoro::Task<QString> choosePlaylist(Purpose purpose, QString suggestedName, QString lastFolder)
{
    const bool saving = purpose == Purpose::save;
    QPointer<QFileDialog> dialog = new QFileDialog(nullptr, saving ? QCoreApplication::translate("FileChooser", "Export playlist")
                                                                   : QCoreApplication::translate("FileChooser", "Import playlist"));
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilters({QCoreApplication::translate("FileChooser", "Playlists (*.m3u *.m3u8)"), QCoreApplication::translate("FileChooser", "All files (*)")});
    // A name typed without an extension gets this one: "jazz" becomes "jazz.m3u".
    dialog->setDefaultSuffix(QStringLiteral("m3u"));
    const QString folder = startFolder(lastFolder);
    dialog->setDirectory(folder);
    if (!suggestedName.isEmpty())
        dialog->selectFile(QDir(folder).filePath(suggestedName));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog)
        co_return QString();
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    co_return result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString();
}

} // namespace FileChooser

#pragma once

#include "playback/metadataservice.h"
#include "playback/playernotifier.h"
#include "streamrecorder.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// The recording the listener starts and stops (Ctrl+R, the player's record
// button, the tray): it belongs to the station playing. Another station,
// stopping the player or the sleep timer's end stop it, saying so; a pause
// keeps it open and writes nothing. Each end the listener did not ask for
// (3 hours, a full disk, a folder that cannot be written, a stream that
// cannot be had) comes as a notice. The songs follow the title the app shows:
// the server's now-playing record when it has one, else the stream's own.
class Recorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool recording READ recording NOTIFY changed)
    // The song file being written (its name alone), empty between songs.
    Q_PROPERTY(QString songFile READ songFile NOTIFY changed)
    // The recordings folder in use: the chosen one, or the default.
    Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)

public:
    struct Options
    {
        // The folder chosen in the settings; empty for the default.
        std::function<QString()> chosenFolder;
        // Keeps a newly chosen folder in the settings.
        std::function<void(const QString &)> keepFolder;
        StreamRecorder::Environment environment;
    };

    Recorder(PlayerNotifier *player, MetadataService *metadata, Options options, QObject *parent = nullptr);
    ~Recorder() override;

    // The Music folder's "Tavuro Radio" (the home folder's when there is none).
    [[nodiscard]] static QString defaultFolder();

    [[nodiscard]] bool recording() const { return m_recorder != nullptr; }
    [[nodiscard]] QString songFile() const;
    [[nodiscard]] QString folder() const;
    // The recorder at work, for the tests; none between recordings.
    [[nodiscard]] StreamRecorder *current() const { return m_recorder; }

    Q_INVOKABLE void toggle();
    Q_INVOKABLE void start();
    // Stops at the listener's word.
    Q_INVOKABLE void stop();
    // Stops for a reason the notice gives (the sleep timer's end).
    void stopSaying(const QString &message);
    // Opens the folder in the system's file manager (made first when missing).
    Q_INVOKABLE void openFolder() const;
    // The system's folder dialog; the folder chosen is kept in the settings.
    Q_INVOKABLE void requestChooseFolder();
    // Tells that the settings' folder may have changed.
    void settingsChanged();

Q_SIGNALS:
    void changed();
    void folderChanged();
    // Something to tell the listener, in words.
    void notice(const QString &text);

private:
    void followPlayer();
    QCoro::Task<> chooseFolder();

    PlayerNotifier *m_player;
    MetadataService *m_metadata;
    Options m_options;
    QNetworkAccessManager m_network;
    QPointer<StreamRecorder> m_recorder;
    qint64 m_stationId = 0;
    QString m_folder; // as last announced
};

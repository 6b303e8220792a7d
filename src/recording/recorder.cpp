/*
 * Ties the player to at most one StreamRecorder at a time. start() checks the player's state and
 * builds the recorder; from then on each state change passes through followPlayer(), which stops
 * it, pauses it or hands it the song to name. However a recording ends, the recorder's ended
 * signal leads to the one handler that clears m_recorder, frees the object and tells the
 * listeners. The folder is read through the callbacks in Options, with a default when they give
 * none.
 */
#include "recorder.h"

#include "core/logtag.h"
#include "desktop/filechooser.h"
#include "recordinglog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

const LogTag logLine(lcRecording, "Recorder");

} // namespace

Recorder::Recorder(PlayerNotifier *player, MetadataService *metadata, Options options, QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_metadata(metadata)
    , m_options(std::move(options))
{
    m_folder = folder();
    connect(m_player, &Notifier::stateChanged, this, &Recorder::followPlayer);
}

Recorder::~Recorder()
{
    // Stopped here because, as a child, the recorder would otherwise be deleted by ~QObject, after
    // m_network and the other members its shutdown uses are gone.
    if (m_recorder)
        m_recorder->stop();
}

QString Recorder::defaultFolder()
{
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty())
        music = QDir::homePath();
    return QDir(music).filePath(QStringLiteral("Tavuro Radio"));
}

QString Recorder::folder() const
{
    const QString chosen = m_options.chosenFolder ? m_options.chosenFolder() : QString();
    return chosen.isEmpty() ? defaultFolder() : chosen;
}

QString Recorder::songFile() const
{
    // Between songs currentFile() is empty, and so is the name taken from it.
    return m_recorder ? QFileInfo(m_recorder->currentFile()).fileName() : QString();
}

void Recorder::settingsChanged()
{
    // A recording under way keeps the folder it was started with; the new one counts from the next
    // start().
    const QString now = folder();
    if (now == m_folder)
        return;
    m_folder = now;
    Q_EMIT folderChanged();
}

void Recorder::toggle()
{
    if (m_recorder)
        stop();
    else
        start();
}

void Recorder::start()
{
    if (m_recorder)
        return;
    const PlayerState &state = m_player->state();
    const bool playing = state.playbackState == PlaybackState::playing || state.playbackState == PlaybackState::loading
        || state.playbackState == PlaybackState::paused;
    // Paused counts as playing: the recording then begins, but opens no file until the player
    // resumes.
    if (!state.currentStation || !playing) {
        Q_EMIT notice(tr("Play a station to record it"));
        return;
    }
    const RadioStation &station = *state.currentStation;
    const QUrl url(station.streamUrl());
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        Q_EMIT notice(tr("This station's stream cannot be recorded"));
        return;
    }
    m_stationId = station.id();
    const QString into = folder();
    auto *recorder = new StreamRecorder(&m_network, url, into, station.stationName, m_options.environment, this);
    m_recorder = recorder;
    connect(recorder, &StreamRecorder::fileStarted, this, &Recorder::changed);
    connect(recorder, &StreamRecorder::fileFinished, this, &Recorder::changed);
    connect(recorder, &StreamRecorder::ended, this, [this, recorder](StreamRecorder::End end, const QString &message) {
        if (m_recorder == recorder)
            m_recorder = nullptr;
        // ended is emitted from inside the recorder's own functions, so deleting it at once would
        // pull it from under them.
        recorder->deleteLater();
        Q_EMIT changed();
        if (end != StreamRecorder::End::Asked)
            Q_EMIT notice(message);
    });
    // Must come before start(), so that pause and song are already set when the first audio
    // arrives; until it runs, setAppSong() just stores the song.
    followPlayer();
    recorder->start();
    // start() can end at once, say with the disk nearly full: the handler above has then cleared
    // m_recorder and given its own notice.
    if (m_recorder) {
        logLine(QStringLiteral("Recording station %1").arg(m_stationId));
        Q_EMIT notice(tr("Recording into %1").arg(QDir::toNativeSeparators(into)));
    }
    Q_EMIT changed();
}

void Recorder::stop()
{
    stopSaying(tr("Recording stopped"));
}

void Recorder::stopSaying(const QString &message)
{
    if (!m_recorder)
        return;
    // A running recorder emits ended before this returns, with End::Asked as a rule, which the
    // handler passes over in silence; hence the notice here.
    m_recorder->stop();
    Q_EMIT notice(message);
}

void Recorder::followPlayer()
{
    StreamRecorder *recorder = m_recorder;
    if (!recorder)
        return;
    const PlayerState &state = m_player->state();
    if (!state.currentStation || state.currentStation->id() != m_stationId) {
        stopSaying(tr("Recording stopped: another station was chosen"));
        return;
    }
    switch (state.playbackState) {
    case PlaybackState::idle:
    case PlaybackState::stopped:
    case PlaybackState::error:
        stopSaying(tr("Recording stopped with the player"));
        return;
    case PlaybackState::paused:
        recorder->setPaused(true);
        break;
    case PlaybackState::loading:
    case PlaybackState::playing:
        recorder->setPaused(false);
        break;
    }
    // The server's record, when the app shows it, names the songs; else the
    // stream's own titles do.
    if (m_metadata && m_metadata->showsServerTitle() && state.metadata && state.metadata->stationId == m_stationId) {
        // The station match keeps a record left from the previous station from naming this song.
        recorder->setAppSong(StreamRecorder::Song{state.metadata->artistText(), state.metadata->titleText()});
    } else {
        // Not an empty Song: that would count as the app's answer and hide the stream's title.
        recorder->setAppSong(std::nullopt);
    }
}

void Recorder::openFolder() const
{
    const QString path = folder();
    QDir().mkpath(path);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        qCWarning(lcRecording).noquote() << QStringLiteral("[Recorder] The recordings folder could not be opened");
}

void Recorder::requestChooseFolder()
{
    chooseFolder();
}

QCoro::Task<> Recorder::chooseFolder()
{
    // This object may be destroyed while the dialog is open, so no member is touched after the
    // wait until self is checked.
    QPointer<Recorder> self(this);
    // Named before they are handed over, as GCC 12 needs for a coroutine's
    // by-value arguments (see OwnStationsController::transferPlaylist).
    const QString title = tr("Recordings folder");
    const QString current = folder();
    const QString chosen = co_await FileChooser::chooseFolder(title, current);
    if (!self || chosen.isEmpty())
        co_return;
    // Kept first, since settingsChanged() reads the folder back through chosenFolder.
    if (m_options.keepFolder)
        m_options.keepFolder(chosen);
    settingsChanged();
}

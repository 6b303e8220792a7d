#pragma once

#include "catalogue/radiostation.h"
#include "localstate/ownstations.h"
#include "playback/streamprobe.h"

#include <QObject>
#include <QString>

#include <functional>

// Adds, changes, exports and imports the listener's own stations. An address
// is tried before it is kept; only web addresses are taken. Export writes the
// favourites and the own stations as an M3U playlist; import adds a
// playlist's web entries as own stations and touches nothing else.
class OwnStationsController : public QObject
{
    Q_OBJECT
    // An address is being tried.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Why the last save did not happen, for the listener; empty otherwise.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    // The favourite stations as listed now, in the listener's order.
    using Favorites = std::function<QList<RadioStation>()>;

    // Addresses are tried in players from `makeProbePlayer`, with no sound.
    OwnStationsController(OwnStations *stations, StreamProbe::MakePlayer makeProbePlayer, Favorites favorites,
        QObject *parent = nullptr);

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString error() const { return m_error; }

    // Adds a station (id 0) or changes one; the outcome arrives as saved()
    // or as the error.
    Q_INVOKABLE void requestSaveStation(qint64 id, const QString &name, const QString &url)
    {
        saveStation(id, name, url);
    }
    // The form was closed: a try under way is dropped, its station not kept.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void clearError() { setError({}); }

    // Removes one of the listener's stations; false when there is none with
    // that id or the change could not be kept.
    bool remove(qint64 id) { return m_stations->remove(id); }
    // The same for the screens, whose answer is removed().
    Q_INVOKABLE void requestRemove(qint64 id)
    {
        if (remove(id))
            Q_EMIT removed(id);
    }

    // Ask for a file in the system's dialog, then export the favourites and
    // own stations to it, or import it as own stations; playlistDone tells
    // how it went (nothing when the dialog was cancelled).
    Q_INVOKABLE void exportPlaylist() { transferPlaylist(true); }
    Q_INVOKABLE void importPlaylist() { transferPlaylist(false); }
    // The same with the file given; both say how it went, in a sentence for
    // the listener.
    // Not for the screens: the file is always the one the listener chose in
    // this process's own dialog.
    QString exportTo(const QString &filePath);
    QString importFrom(const QString &filePath);

    QCoro::Task<bool> saveStation(qint64 id, QString name, QString url);

Q_SIGNALS:
    void busyChanged();
    // The station asked to be removed is gone.
    void removed(qint64 id);
    void errorChanged();
    void saved(qint64 id, const QString &name);
    void playlistDone(const QString &message);

private:
    QCoro::Task<> transferPlaylist(bool exporting);
    void setBusy(bool busy);
    void setError(const QString &error);

    OwnStations *m_stations;
    StreamProbe m_probe;
    Favorites m_favorites;
    bool m_busy = false;
    QString m_error;
    // Where the playlist dialog opens next, for this run.
    QString m_lastPlaylistFolder;
    int m_attempt = 0; // a save whose number is no longer this one was dropped
};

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
    Q_INVOKABLE void save(qint64 id, const QString &name, const QString &url) { saveStation(id, name, url); }
    // The form was closed: a try under way is dropped, its station not kept.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void clearError() { setError({}); }

    // Both say how it went, in a sentence for the listener.
    Q_INVOKABLE QString exportTo(const QString &filePath);
    Q_INVOKABLE QString importFrom(const QString &filePath);

    QCoro::Task<bool> saveStation(qint64 id, QString name, QString url);

Q_SIGNALS:
    void busyChanged();
    void errorChanged();
    void saved(qint64 id, const QString &name);

private:
    void setBusy(bool busy);
    void setError(const QString &error);

    OwnStations *m_stations;
    StreamProbe m_probe;
    Favorites m_favorites;
    bool m_busy = false;
    QString m_error;
    int m_attempt = 0; // a save whose number is no longer this one was dropped
};

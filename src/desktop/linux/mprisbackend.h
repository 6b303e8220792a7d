#pragma once

#include "desktop/mediacontrolsbackend.h"

#include <QDBusObjectPath>
#include <QVariantMap>

// The media controls of Linux desktops: MPRIS 2 on the session bus, which
// desktop shells, media keys and tools such as playerctl speak to.
class MprisBackend : public MediaControlsBackend
{
    Q_OBJECT

public:
    static inline const QString ServiceBase = QStringLiteral("org.mpris.MediaPlayer2.tavuro_radio");
    static inline const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

    explicit MprisBackend(QObject *parent = nullptr);
    ~MprisBackend() override;

    void start() override;
    void show(const Display &display) override;
    void setPlaying(bool playing) override;
    void setVolume(double volume) override;
    void stop() override;

    [[nodiscard]] QString serviceName() const { return m_serviceName; }
    [[nodiscard]] QString playbackStatus() const { return m_playing ? QStringLiteral("Playing") : m_status; }
    [[nodiscard]] QVariantMap metadata() const { return m_metadata; }
    [[nodiscard]] double volume() const { return m_volume; }

    // Announces changed properties of the player interface.
    void notify(const QVariantMap &changed);

private:
    QString m_serviceName;
    QString m_status = QStringLiteral("Stopped");
    bool m_playing = false;
    bool m_hasTrack = false;
    QVariantMap m_metadata;
    double m_volume = 1.0;
    int m_track = 0;
};

#pragma once

#include "desktopnotifier.h"

#include "catalogue/radiometadata.h"
#include "catalogue/radiostation.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// A desktop notification for each new song, while the listener wants them
// and the window is elsewhere: the song and the station, with the station's
// picture. One notice stands for the newest song (the next replaces it).
// Nothing for a title heard again, for the title that comes back after a
// reconnect, or while the window is the active one. Written once for every
// system's notifier.
class SongNotifications : public QObject
{
    Q_OBJECT

public:
    // Whether the program's window is the active window now.
    using WindowActive = std::function<bool()>;
    // A station's picture, decoded within the picture limits; a null image
    // for none.
    using PictureSource = std::function<QCoro::Task<QImage>(RadioStation)>;

    SongNotifications(std::unique_ptr<DesktopNotifier> notifier, WindowActive windowActive, PictureSource pictures = {},
        QObject *parent = nullptr);
    ~SongNotifications() override;

    // The listener's setting.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    // The player, each time it changes: the station, what it plays, whether
    // it is sounding (playing or starting) and whether the stream is being
    // reopened after a drop.
    void follow(const std::optional<RadioStation> &station, const std::optional<RadioMetadata> &metadata, bool sounding,
        bool reconnecting);

    // What a notice for this song says; nothing when the record names no
    // song. Outside texts as one plain bounded line each.
    [[nodiscard]] static std::optional<DesktopNotice> noticeFor(
        const RadioStation &station, const RadioMetadata &metadata);

    static constexpr qsizetype SongLimit = 120;
    static constexpr qsizetype StationLimit = 64;

private:
    QCoro::Task<> fetchPicture(RadioStation station);

    std::unique_ptr<DesktopNotifier> m_notifier;
    WindowActive m_windowActive;
    PictureSource m_pictures;
    bool m_enabled = false;
    // The station and song last heard, whether or not they were shown.
    std::optional<RadioStation> m_station;
    QString m_song;
    QImage m_picture; // the current station's, once fetched
    quint64 m_pictureAsk = 0;
};

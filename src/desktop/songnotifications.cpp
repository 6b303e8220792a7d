#include "songnotifications.h"

#include "desktoplog.h"

#include "core/plainline.h"

#include <QPointer>

namespace {

const LogTag logLine(lcDesktop, "SongNotifications");

} // namespace

SongNotifications::SongNotifications(
    std::unique_ptr<DesktopNotifier> notifier, WindowActive windowActive, PictureSource pictures, QObject *parent)
    : QObject(parent)
    , m_notifier(std::move(notifier))
    , m_windowActive(std::move(windowActive))
    , m_pictures(std::move(pictures))
{
    if (m_notifier) {
        connect(m_notifier.get(), &DesktopNotifier::failed, this,
            [](const QString &why) { logLine.warning(QStringLiteral("No song notification: ") + why); });
    }
}

SongNotifications::~SongNotifications() = default;

void SongNotifications::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // The picture is fetched only for notices that may be shown.
    if (enabled && m_station && m_picture.isNull() && m_pictures)
        fetchPicture(*m_station);
}

std::optional<DesktopNotice> SongNotifications::noticeFor(const RadioStation &station, const RadioMetadata &metadata)
{
    const QString title = plainLine(metadata.titleText(), SongLimit);
    if (title.isEmpty())
        return std::nullopt;
    const QString artist = plainLine(metadata.artistText(), SongLimit);
    const QString song = plainLine(artist.isEmpty() ? title : artist + QStringLiteral(" \u2013 ") + title, SongLimit);
    return DesktopNotice{song, plainLine(station.stationName, StationLimit), {}};
}

void SongNotifications::follow(const std::optional<RadioStation> &station, const std::optional<RadioMetadata> &metadata,
    bool sounding, bool reconnecting)
{
    if (!station)
        return;
    if (!m_station || station->id() != m_station->id()) {
        m_station = station;
        m_song.clear();
        m_picture = {};
        ++m_pictureAsk;
        if (m_pictures && m_enabled)
            fetchPicture(*station);
    }
    // A record left from the station before, or one without a song, says
    // nothing new; neither does the gap between two songs.
    if (!metadata || metadata->stationId != station->id())
        return;
    const std::optional<DesktopNotice> notice = noticeFor(*station, *metadata);
    if (!notice || notice->summary == m_song)
        return;
    // Heard, whether or not it is shown: the same song must not be shown
    // later, when the window goes to the background.
    m_song = notice->summary;
    if (!m_enabled || !m_notifier || !sounding || reconnecting)
        return;
    if (m_windowActive && m_windowActive())
        return;
    DesktopNotice shown = *notice;
    shown.picture = m_picture;
    m_notifier->show(shown);
}

QCoro::Task<> SongNotifications::fetchPicture(RadioStation station)
{
    QPointer<SongNotifications> self(this);
    const quint64 ask = ++m_pictureAsk;
    const QImage picture = co_await m_pictures(station);
    // Only the station still playing gets it.
    if (self && ask == m_pictureAsk)
        m_picture = picture;
}

/*
 * Keeps a bounded list of heard songs, shows it to views as model rows and mirrors it to a JSON
 * file. load() fills m_songs from that file, record() puts a new song at row 0 and trims the tail,
 * and clear() empties the list; the last two then write the whole list back through save(). Views
 * read the same list through data(), so each change of m_songs sits between the matching begin and
 * end model calls. load() belongs before the first record(): it replaces m_songs instead of
 * merging into it.
 */
#include "songhistory.h"
#include "localstatelog.h"

#include "catalogue/jsonfields.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QStandardPaths>

namespace {

const LogTag logLine(lcLocalState, "History");

QString bounded(const QString &text)
{
    // left() counts UTF-16 units and can split a surrogate pair. With an emoji at units 199 and
    // 200, the cut at 200 keeps only its first half, which is not valid text alone, so that half
    // goes too and 199 units remain.
    QString kept = text.left(SongHistory::TextLimit);
    if (!kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    return kept;
}

// "14:05" for today, "Dec 15, 14:05" before, in the user's own time.
QString timeText(const QDateTime &at)
{
    // record() stores UTC, so the day is compared only after conversion: at UTC+2, 22:30 UTC on
    // the 14th is 00:30 on the 15th and counts as today on the 15th.
    const QDateTime local = at.toLocalTime();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (local.date() == QDate::currentDate())
        return english.toString(local, QStringLiteral("HH:mm"));
    return english.toString(local, QStringLiteral("MMM d, HH:mm"));
}

} // namespace

QString HeardSong::text() const
{
    return artist.isEmpty() ? title : artist + QStringLiteral(" - ") + title;
}

SongHistory::SongHistory(QString filePath, SaveProblems *problems, QObject *parent)
    : QAbstractListModel(parent)
    , m_file(std::move(filePath), QStringLiteral("[History] "), QStringLiteral("starting with an empty history"),
          QStringLiteral(QT_TRANSLATE_NOOP("SaveProblems", "the song history")), problems)
{
}

QString SongHistory::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/history.json");
}

void SongHistory::load()
{
    const std::optional<QJsonArray> list = m_file.readList(QStringLiteral("songs"), MaxFileBytes,
                                                           QStringLiteral("a song history"));
    if (!list)
        return;
    QList<HeardSong> songs;
    int bad = 0;
    for (const QJsonValue &value : *list) {
        // A value that is not an object becomes an empty one here, so it fails the title check
        // below and is counted as bad.
        const QJsonObject entry = value.toObject();
        HeardSong song;
        song.title = bounded(entry.value(QStringLiteral("title")).toString());
        song.artist = bounded(entry.value(QStringLiteral("artist")).toString());
        song.stationName = bounded(entry.value(QStringLiteral("station")).toString());
        song.heardAt = QDateTime::fromString(entry.value(QStringLiteral("at")).toString(), Qt::ISODateWithMs);
        std::optional<qint64> stationId;
        // A parse error leaves stationId empty, so it costs this one entry and does not end the
        // load.
        try {
            stationId = JsonFields::optionalInteger(entry, QStringLiteral("stationId"));
        } catch (const JsonParseError &) {
        }
        // An entry without a title, a time or a station is skipped, not the
        // whole file; the file as it was is kept aside before the next write.
        if (song.title.isEmpty() || !song.heardAt.isValid() || !stationId) {
            ++bad;
            continue;
        }
        song.stationId = *stationId;
        songs.append(song);
        // Only good entries count towards Limit. Reading ends at the 200th, so bad entries after
        // it are neither seen nor counted.
        if (songs.size() == Limit)
            break;
    }
    if (bad > 0)
        m_file.markUnreadable(QStringLiteral("%1 entries are not songs").arg(bad));
    beginResetModel();
    m_songs = songs;
    endResetModel();
    Q_EMIT countChanged();
}

bool SongHistory::record(const RadioMetadata &metadata, const RadioStation &station, const QDateTime &at)
{
    if (!metadata.hasTitleText())
        return false;
    HeardSong song;
    song.title = bounded(metadata.titleText());
    song.artist = bounded(metadata.artistText());
    song.stationId = station.id();
    song.stationName = bounded(station.name());
    song.heardAt = at.toUTC();
    // Only the newest row is compared, so A, B, A on one station gives three rows. Both sides are
    // already cut to TextLimit; comparing the uncut title would add an overlong one again at each
    // call. A repeat keeps the time of the first hearing.
    if (!m_songs.isEmpty() && m_songs.first().stationId == song.stationId && m_songs.first().text() == song.text())
        return false;
    beginInsertRows({}, 0, 0);
    m_songs.prepend(song);
    endInsertRows();
    if (m_songs.size() > Limit) {
        // load() stops at Limit and each call adds one song, so 201 songs lose just row 200. The
        // row range must be announced before the list shrinks.
        beginRemoveRows({}, Limit, int(m_songs.size()) - 1);
        m_songs.resize(Limit);
        endRemoveRows();
    }
    Q_EMIT countChanged();
    // The result is not passed on: true from record() means that the song is in the list, even if
    // the write failed.
    save();
    return true;
}

void SongHistory::clear()
{
    // An empty list alone does not end the call: while an unreadable file is present, clearing
    // still goes on to save().
    if (m_songs.isEmpty() && !m_file.unreadablePresent())
        return;
    beginResetModel();
    m_songs.clear();
    endResetModel();
    Q_EMIT countChanged();
    save();
    logLine(QStringLiteral("History cleared"));
}

QString SongHistory::textAt(int row) const
{
    return row >= 0 && row < m_songs.size() ? m_songs.at(row).text() : QString();
}

void SongHistory::copy(int row) const
{
    // The row is checked here as well because textAt() answers a bad row with an empty string,
    // which would wipe what the user had on the clipboard.
    if (auto *clipboard = QGuiApplication::clipboard(); clipboard && row >= 0 && row < m_songs.size())
        clipboard->setText(textAt(row));
}

int SongHistory::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : int(m_songs.size());
}

QVariant SongHistory::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_songs.size())
        return {};
    const HeardSong &song = m_songs.at(index.row());
    switch (role) {
    case TextRole: return song.text();
    case TitleRole: return song.title;
    case ArtistRole: return song.artist;
    case StationRole: return song.stationName;
    case TimeRole: return timeText(song.heardAt);
    default: return {};
    }
}

QHash<int, QByteArray> SongHistory::roleNames() const
{
    return {{TextRole, "text"}, {TitleRole, "title"}, {ArtistRole, "artist"}, {StationRole, "stationName"},
            {TimeRole, "timeText"}};
}

bool SongHistory::save()
{
    QJsonArray songs;
    // Songs are written in list order, newest first, so load() keeps the newest ones when it stops
    // at Limit. The keys must match those load() reads.
    for (const HeardSong &song : m_songs)
        songs.append(QJsonObject{{QStringLiteral("title"), song.title},
                                 {QStringLiteral("artist"), song.artist},
                                 {QStringLiteral("stationId"), song.stationId},
                                 {QStringLiteral("station"), song.stationName},
                                 {QStringLiteral("at"), song.heardAt.toString(Qt::ISODateWithMs)}});
    return m_file.writeList(QStringLiteral("songs"), songs);
}

#pragma once

#include "catalogue/radiometadata.h"
#include "catalogue/radiostation.h"
#include "keptfile.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QString>

// A title heard on a station, and when.
struct HeardSong
{
    QString artist;
    QString title;
    qint64 stationId = 0;
    QString stationName;
    QDateTime heardAt;

    // "Artist - Title", or the title alone.
    [[nodiscard]] QString text() const;
    friend bool operator==(const HeardSong &, const HeardSong &) = default;
};

// Every distinct title heard, from the server's now-playing record or the
// stream itself, newest first; the last Limit are kept across runs in a file
// of their own (history.json beside the preferences). Each change replaces
// the whole file atomically; a file that cannot be read is kept aside, never
// overwritten. A list model for the history screen.
class SongHistory : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr int Limit = 200;
    // 200 entries take some 60 KB; anything this large is not ours.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;
    // Longest text kept of a title, artist or station name.
    static constexpr int TextLimit = 200;

    enum Role { TextRole = Qt::UserRole + 1, TitleRole, ArtistRole, StationRole, TimeRole };
    Q_ENUM(Role)

    // A failed write is told to `problems`, when given.
    explicit SongHistory(QString filePath, SaveProblems *problems = nullptr, QObject *parent = nullptr);

    // history.json in the per-user application-data folder.
    [[nodiscard]] static QString defaultFilePath();

    // Reads the file; an unreadable one leaves the history empty.
    void load();
    // Adds what is playing now unless it has no title or is the newest entry
    // already (the same title on the same station). True when added.
    bool record(const RadioMetadata &metadata, const RadioStation &station,
                const QDateTime &at = QDateTime::currentDateTimeUtc());
    Q_INVOKABLE void clear();
    // The entry's "Artist - Title", for the clipboard.
    [[nodiscard]] QString textAt(int row) const;
    Q_INVOKABLE void copy(int row) const;

    [[nodiscard]] int count() const { return int(m_songs.size()); }
    [[nodiscard]] const QList<HeardSong> &songs() const { return m_songs; }
    [[nodiscard]] QString filePath() const { return m_file.filePath(); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    bool save();

    KeptFile m_file;
    QList<HeardSong> m_songs;
};

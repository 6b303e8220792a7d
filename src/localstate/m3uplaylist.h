#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// An extended M3U playlist of stations: "#EXTINF:-1,<name>" before each
// stream address, UTF-8.
namespace M3uPlaylist {

// Largest playlist read, and most entries taken from one.
inline constexpr qint64 MaxBytes = 1024 * 1024;
inline constexpr int MaxEntries = 1000;

struct Entry
{
    QString name;
    QString url;
    friend bool operator==(const Entry &, const Entry &) = default;
};

struct Skipped
{
    QString location; // as written, shortened
    QString reason;
};

struct Parsed
{
    // The web stream entries, named by their #EXTINF line or, without one,
    // by their host.
    QList<Entry> entries;
    // Every other location, with why it was left out.
    QList<Skipped> skipped;
    // The playlist holds more than MaxEntries locations; the rest were not read.
    bool truncated = false;
};

[[nodiscard]] QByteArray write(const QList<Entry> &entries);
[[nodiscard]] Parsed parse(const QByteArray &bytes);

} // namespace M3uPlaylist

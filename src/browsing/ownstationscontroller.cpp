/*
 * Adds, edits, exports and imports the listener's own stations. A save runs through checks that
 * need no network, then tries a new address by playing it, and only then writes to the store; its
 * outcome shows in the busy and error state and the saved signal. Playlist transfers pick a file
 * first and report one finished sentence through playlistDone. Both are coroutines, so after each
 * wait they check that the controller still exists before they touch a member.
 */
#include "ownstationscontroller.h"
#include "browsinglog.h"

#include "core/atomicfile.h"
#include "core/streamaddress.h"
#include "desktop/filechooser.h"
#include "localstate/m3uplaylist.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

namespace {

const LogTag logLine(lcBrowsing, "OwnStations");

} // namespace

// `stations` is kept as a plain pointer and must outlive the controller. `favorites` is a function
// called anew for each export and import, so both work on the favourites of that moment.
OwnStationsController::OwnStationsController(
    OwnStations *stations, StreamProbe::MakePlayer makeProbePlayer, Favorites favorites, QObject *parent)
    : QObject(parent)
    , m_stations(stations)
    , m_probe(std::move(makeProbePlayer))
    , m_favorites(std::move(favorites))
{
}

// Id 0 adds a station, any other id edits that one. The texts are taken by value because the
// coroutine outlives the caller's statement while it waits for the probe. False means either that
// an error was set or that a newer attempt took over, which sets none.
QCoro::Task<bool> OwnStationsController::saveStation(qint64 id, QString name, QString url)
{
    // Every save and every cancel() takes the next number. If a save holds 5 and cancel() makes it
    // 6 during the probe, the save wakes, sees 5 is not 6 and leaves without touching the busy or
    // error state, which by then belong to someone else.
    const int attempt = ++m_attempt;
    const QString cleanName = OwnStations::cleanName(name);
    url = url.trimmed();
    const std::optional<OwnStation> before = id != 0 ? m_stations->find(id) : std::nullopt;
    if (id != 0 && !before) {
        setError(tr("This station is no longer in your list"));
        co_return false;
    }
    if (cleanName.isEmpty()) {
        setError(tr("Enter the station's name"));
        co_return false;
    }
    if (const std::optional<QString> problem = StreamAddress::problem(url)) {
        setError(*problem);
        co_return false;
    }
    // An edit that keeps its address skips this check, as the station would otherwise be found to
    // duplicate itself.
    if ((!before || before->url != url) && m_stations->containsUrl(url)) {
        setError(tr("This address is already one of your stations"));
        co_return false;
    }
    // Only a new station needs a free place; an edit still works on a full list.
    if (!before && m_stations->count() >= OwnStations::Limit) {
        setError(tr("Your list is full: remove a station first"));
        co_return false;
    }

    // A new address is tried first; a new name alone is not.
    if (!before || before->url != url) {
        setError({});
        setBusy(true);
        logLine(QStringLiteral("Trying %1").arg(StreamAddress::host(url)));
        QPointer<OwnStationsController> self(this);
        const std::optional<QString> failure = co_await m_probe.tryStream(url);
        // The pointer is tested first: m_attempt is a member and may not be read once the
        // controller is gone.
        if (!self || attempt != m_attempt)
            co_return false;
        setBusy(false);
        if (failure) {
            logLine(QStringLiteral("The address did not play: ") + *failure);
            setError(tr("This address did not play: %1").arg(*failure));
            co_return false;
        }
    }

    std::optional<qint64> kept = before ? std::optional<qint64>(id) : std::nullopt;
    // An edit keeps its id and asks update() for success; an addition stores the id from add() in
    // `kept`, which stays empty on failure. Past this condition `kept` therefore holds a value in
    // both cases.
    if (before ? !m_stations->update(id, cleanName, url) : !(kept = m_stations->add(cleanName, url))) {
        setError(tr("The station could not be saved"));
        co_return false;
    }
    setError({});
    Q_EMIT saved(*kept, cleanName);
    co_return true;
}

void OwnStationsController::cancel()
{
    // The new number is what drops a probe under way: its result is ignored when it arrives.
    ++m_attempt;
    setBusy(false);
    setError({});
}

QCoro::Task<> OwnStationsController::transferPlaylist(bool exporting)
{
    QPointer<OwnStationsController> self(this);
    // Named before it is handed over: GCC 12 destroys a conditional's
    // temporary given by value to a coroutine twice, a double free once the
    // name is a translation rather than a literal.
    const QString suggested = exporting ? tr("Tavuro Radio stations.m3u") : QString();
    const QString path = co_await FileChooser::choosePlaylist(
        exporting ? FileChooser::Purpose::save : FileChooser::Purpose::open, suggested, m_lastPlaylistFolder);
    // An empty path means no file was chosen; nothing is announced then, and the remembered folder
    // stays.
    if (!self || path.isEmpty())
        co_return;
    m_lastPlaylistFolder = QFileInfo(path).absolutePath();
    Q_EMIT playlistDone(exporting ? exportTo(path) : importFrom(path));
}

QString OwnStationsController::exportTo(const QString &filePath)
{
    QList<M3uPlaylist::Entry> entries;
    for (const RadioStation &station : m_favorites())
        entries.append({station.name(), station.streamUrl()});
    for (const OwnStation &station : m_stations->stations())
        entries.append({station.name, station.url});
    const QByteArray playlist = M3uPlaylist::write(entries);
    // Counted in the finished text rather than from `entries`, so an entry the writer leaves out
    // is not reported as exported. The newline in the pattern ties the count to line starts: a
    // station named "#EXTINF" adds nothing.
    const qsizetype written = playlist.count("\n#EXTINF");

    // The listener's document, where they chose: their umask, as for any file they save.
    if (const std::optional<QString> failure
        = AtomicFile::replace(filePath, playlist, AtomicFile::Folder::mustExist, AtomicFile::Access::asUmask)) {
        logLine(QStringLiteral("Could not write %1: %2").arg(filePath, *failure));
        return tr("The playlist could not be saved: %1").arg(*failure);
    }
    logLine(QStringLiteral("Exported %1 stations to %2").arg(written).arg(filePath));
    // tr() fills in %n and picks the plural form; the file name goes into %1 afterwards.
    return tr("Exported %n stations to %1", "", int(written)).arg(QFileInfo(filePath).fileName());
}

QString OwnStationsController::importFrom(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return tr("The playlist could not be opened: %1").arg(file.errorString());
    if (file.size() > M3uPlaylist::MaxBytes)
        return tr("This file is too large to be a playlist");
    // The read has the same bound as the size check, so a file that grows in between still cannot
    // bring in more.
    const M3uPlaylist::Parsed parsed = M3uPlaylist::parse(file.read(M3uPlaylist::MaxBytes));

    // Every address already kept, in one form, read once: a playlist of a
    // thousand entries is not compared with every station a thousand times.
    QSet<QString> known;
    for (const RadioStation &station : m_favorites())
        known.insert(StreamAddress::canonical(station.streamUrl()));
    for (const OwnStation &station : m_stations->stations())
        known.insert(StreamAddress::canonical(station.url));
    // Each parsed entry lands in exactly one of these counts. With one free place and the entries
    // A (already kept), B, B, C, the result is one added, two present and one full: the second B
    // is found in `known`, and that test comes before the limit, so a full list still reports
    // duplicates as present.
    int added = 0, present = 0, full = 0, unsaved = 0;
    for (const M3uPlaylist::Entry &entry : parsed.entries) {
        if (unsaved > 0) {
            // The list could not be written: the rest would fail the same way.
            ++unsaved;
        } else if (known.contains(StreamAddress::canonical(entry.url))) {
            ++present;
        } else if (m_stations->count() >= OwnStations::Limit) {
            ++full;
        } else if (m_stations->add(entry.name, entry.url)) {
            known.insert(StreamAddress::canonical(entry.url));
            ++added;
        } else {
            ++unsaved;
        }
    }
    for (const M3uPlaylist::Skipped &skipped : parsed.skipped)
        logLine(QStringLiteral("Left out of the import: %1 (%2)").arg(skipped.location, skipped.reason));
    logLine(
        QStringLiteral("Imported %1 stations from %2 (%3 already kept, %4 left out, %5 over the limit, %6 not saved%7)")
            .arg(added)
            .arg(filePath)
            .arg(present)
            .arg(parsed.skipped.size())
            .arg(full)
            .arg(unsaved)
            .arg(parsed.truncated ? QStringLiteral(", the rest of the file not read") : QString()));

    // A playlist whose entries were all left out does not stop here: it reports zero imported
    // together with the reason.
    if (parsed.entries.isEmpty() && parsed.skipped.isEmpty())
        return tr("This playlist has no stations");
    // The first part is always there, the others only when their count is not zero: three added
    // and two known give two parts joined by a semicolon.
    QStringList parts{tr("Imported %n stations", "", added)};
    if (present > 0)
        parts << tr("%n were already in your lists", "", present);
    if (!parsed.skipped.isEmpty())
        parts << tr("%n entries left out (not web addresses), the first: %1", "", int(parsed.skipped.size()))
                     .arg(parsed.skipped.first().location);
    if (full > 0)
        parts << tr("%n did not fit: your list is full", "", full);
    if (unsaved > 0)
        parts << tr("%n could not be saved: %1", "", unsaved).arg(m_stations->lastSaveFailure());
    if (parsed.truncated)
        parts << tr("only the first %1 entries were read").arg(M3uPlaylist::MaxEntries);
    return parts.join(QStringLiteral("; "));
}

void OwnStationsController::setBusy(bool busy)
{
    // Unchanged values emit nothing, so cancel() is silent when no probe runs.
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void OwnStationsController::setError(const QString &error)
{
    // The same error twice in a row is announced once; a probe clears the text first, so its
    // failure is announced again even with the same words.
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

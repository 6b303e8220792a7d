/*
 * Turns the app's records into a byte stream and back, with one write and read pair per record
 * type, which registerAll hands to RemoteValue. The stream holds no field names or tags, so a
 * reader must take the fields in exactly the order and widths its writer put them. Small helpers
 * for optionals, stations and id lists serve the larger records. The bool readers answer false for
 * input they cannot accept, and may then leave the record partly filled.
 */
#include "remoterecords.h"

#include "catalogue/radiometadata.h"
#include "catalogue/radiostation.h"
#include "core/remotevalue.h"
#include "localstate/appsettings.h"
#include "localstate/settingstable.h"
#include "localstate/favoritesstate.h"
#include "localstate/votesnotifier.h"
#include "playback/playerstate.h"

#include <QJsonDocument>

namespace {

// An empty optional takes up just a false flag; a set one is true followed by the value, so a
// title "A" goes out as true, then "A".
template<typename T>
void put(QDataStream &out, const std::optional<T> &value)
{
    out << value.has_value();
    if (value)
        out << *value;
}

// Counterpart of put. It reports no failure itself: after a broken read the value may be a default
// one, so callers look at the stream's status once their fields are read.
template<typename T>
void get(QDataStream &in, std::optional<T> &value)
{
    bool has = false;
    in >> has;
    if (!has) {
        // The record may still hold an older value, which has to go when the sender had none.
        value.reset();
        return;
    }
    T read{};
    in >> read;
    value = read;
}

void writeStation(QDataStream &out, const RadioStation &station)
{
    out << station.toJson();
}

bool readStation(QDataStream &in, RadioStation &station)
{
    QByteArray json;
    in >> json;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // A read cut short leaves bytes that do not parse, which gives a null document and ends here
    // too.
    if (!document.isObject())
        return false;
    // An object that parses may still not make a station; the exception becomes false, so callers
    // meet one kind of failure.
    try {
        station = RadioStation::fromJson(document.object());
    } catch (const std::exception &) {
        return false;
    }
    return in.status() == QDataStream::Ok;
}

void writeStations(QDataStream &out, const QList<RadioStation> &stations)
{
    out << quint32(stations.size());
    for (const RadioStation &station : stations)
        writeStation(out, station);
}

// One bad station fails the whole list, though those read before it stay in stations.
bool readStations(QDataStream &in, QList<RadioStation> &stations)
{
    quint32 count = 0;
    in >> count;
    stations.clear();
    // The count is only what the stream claims, so it is checked against the stream before the
    // loop relies on it.
    if (!RemoteValue::countFits(in, count))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        RadioStation station;
        if (!readStation(in, station))
            return false;
        stations.append(std::move(station));
    }
    return true;
}

// Station ids as a count and the ids: Qt's own reader of a list reserves
// the count it is told before reading a single id.
template<typename Ids>
void writeIds(QDataStream &out, const Ids &ids)
{
    out << quint32(ids.size());
    for (const qint64 id : ids)
        out << id;
}

template<typename Ids>
void readIds(QDataStream &in, Ids &ids)
{
    quint32 count = 0;
    in >> count;
    ids.clear();
    if (!RemoteValue::countFits(in, count))
        return;
    // Stops at the first failed read instead of running through the rest of the count.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint64 id = 0;
        in >> id;
        // Inserting at a position is a form that lists and sets both accept, so one template
        // serves either kind of container.
        ids.insert(ids.end(), id);
    }
}

void writeMetadata(QDataStream &out, const RadioMetadata &metadata)
{
    out << metadata.stationId;
    put(out, metadata.title);
    put(out, metadata.artist);
    put(out, metadata.artwork);
    put(out, metadata.icyName);
}

bool readMetadata(QDataStream &in, RadioMetadata &metadata)
{
    in >> metadata.stationId;
    get(in, metadata.title);
    get(in, metadata.artist);
    get(in, metadata.artwork);
    get(in, metadata.icyName);
    return in.status() == QDataStream::Ok;
}

void writePlayer(QDataStream &out, const PlayerState &state)
{
    out << state.currentStation.has_value();
    if (state.currentStation)
        writeStation(out, *state.currentStation);
    out << state.metadata.has_value();
    if (state.metadata)
        writeMetadata(out, *state.metadata);
    // The state and the bitrate travel as qint32, a fixed width that readPlayer reads back before
    // converting.
    out << qint32(state.playbackState) << state.volume;
    put(out, state.error);
    out << state.reconnecting << state.streamFormat.codec << qint32(state.streamFormat.bitrate);
}

bool readPlayer(QDataStream &in, PlayerState &state)
{
    bool has = false;
    in >> has;
    state.currentStation.reset();
    if (has) {
        RadioStation station;
        if (!readStation(in, station))
            return false;
        state.currentStation = std::move(station);
    }
    in >> has;
    state.metadata.reset();
    if (has) {
        RadioMetadata metadata;
        if (!readMetadata(in, metadata))
            return false;
        state.metadata = std::move(metadata);
    }
    qint32 playback = 0;
    qint32 bitrate = 0;
    in >> playback >> state.volume;
    get(in, state.error);
    in >> state.reconnecting >> state.streamFormat.codec >> bitrate;
    // Checked while still a plain number, before the cast. This relies on idle being the lowest
    // and error the highest enumerator: a state added outside that range would be refused here.
    if (playback < int(PlaybackState::idle) || playback > int(PlaybackState::error))
        return false;
    state.playbackState = PlaybackState(playback);
    state.streamFormat.bitrate = bitrate;
    return in.status() == QDataStream::Ok;
}

// Every setting of the table, in its order: a setting added to the table
// travels without a line here.
void writeSettings(QDataStream &out, const AppSettings &settings)
{
    for (const SettingField &field : SettingsTable::fields) {
        std::visit([&](auto member) {
            // The type of settings.*member is a reference, const here because settings is const,
            // so the comparison must spell out both. Optionals need put for their flag; other
            // members are streamed as they are.
            if constexpr (std::is_same_v<decltype(settings.*member), const std::optional<qint64> &>
                || std::is_same_v<decltype(settings.*member), const std::optional<double> &>)
                put(out, settings.*member);
            else
                out << settings.*member;
        }, field.member);
    }
}

bool readSettings(QDataStream &in, AppSettings &settings)
{
    for (const SettingField &field : SettingsTable::fields) {
        std::visit([&](auto member) {
            // Without const, as settings is writable here. The optional types listed must stay the
            // same as in writeSettings, or the flag is written and not read, and the settings
            // after it shift.
            if constexpr (std::is_same_v<decltype(settings.*member), std::optional<qint64> &>
                || std::is_same_v<decltype(settings.*member), std::optional<double> &>)
                get(in, settings.*member);
            else
                in >> settings.*member;
        }, field.member);
    }
    return in.status() == QDataStream::Ok;
}

void writeFavorites(QDataStream &out, const FavoritesState &state)
{
    writeIds(out, state.favoriteIds);
    writeStations(out, state.favoriteStations);
    out << state.isLoading;
    put(out, state.error);
    out << state.offline;
}

bool readFavorites(QDataStream &in, FavoritesState &state)
{
    readIds(in, state.favoriteIds);
    // Gives up at once, since after a broken list the place of the remaining fields is no longer
    // known.
    if (!readStations(in, state.favoriteStations))
        return false;
    in >> state.isLoading;
    get(in, state.error);
    in >> state.offline;
    return in.status() == QDataStream::Ok;
}

// A field added here needs its read at the same place in readVotes, or what follows it is read
// from the wrong bytes.
void writeVotes(QDataStream &out, const VotesState &state)
{
    writeIds(out, state.votedStationIds);
    out << state.isLoading;
    put(out, state.error);
}

bool readVotes(QDataStream &in, VotesState &state)
{
    readIds(in, state.votedStationIds);
    in >> state.isLoading;
    get(in, state.error);
    return in.status() == QDataStream::Ok;
}

} // namespace

namespace RemoteRecords {

// The work sits in the initialiser of a local static, so it runs on the first call and later calls
// do nothing.
void registerAll()
{
    static const bool registered = [] {
        // By name too: a record inside a list or a model's row travels with it.
        qRegisterMetaType<RadioStation>();
        qRegisterMetaType<RadioMetadata>();
        qRegisterMetaType<PlayerState>();
        qRegisterMetaType<AppSettings>();
        qRegisterMetaType<FavoritesState>();
        qRegisterMetaType<VotesState>();
        // Plain Qt values travel by their names too, which a process knows
        // only once it has used the type.
        qRegisterMetaType<QList<int>>();
        qRegisterMetaType<QList<qint64>>();
        RemoteValue::add<RadioStation>(&writeStation, &readStation);
        RemoteValue::add<RadioMetadata>(&writeMetadata, &readMetadata);
        RemoteValue::add<PlayerState>(&writePlayer, &readPlayer);
        RemoteValue::add<AppSettings>(&writeSettings, &readSettings);
        RemoteValue::add<FavoritesState>(&writeFavorites, &readFavorites);
        RemoteValue::add<VotesState>(&writeVotes, &readVotes);
        return true;
    }();
    // Names the flag once, as it is otherwise unread and compilers would warn about it.
    static_cast<void>(registered);
}

} // namespace RemoteRecords

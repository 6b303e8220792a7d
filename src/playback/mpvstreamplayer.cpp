#include "mpvstreamplayer.h"
#include "core/testhooks.h"

#include "playbacklog.h"

#include <QCoro/QCoroSignal>
#include <QCoreApplication>
#include <QLibrary>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <mpv/client.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// Options set before mpv starts. Every one must be accepted: an option this
// libmpv does not know is an error, not something to run without.
const char *const LockedDownOptions[][2] = {
    {"config", "no"},
    {"load-scripts", "no"},
    // mpv's own built-in scripts (on-screen controls, statistics, console,
    // profiles) each run a Lua interpreter; a radio needs none of them.
    {"osc", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"ytdl", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"terminal", "no"},
    {"vid", "no"},
    {"video", "no"},
    {"idle", "yes"},
    {"pause", "yes"},
    {"tls-verify", "yes"},
    {"load-unsafe-playlists", "no"},
    {"network-timeout", "12"},
    {"cache", "yes"},
    {"demuxer-max-bytes", "8MiB"},
    // Not 0, though a radio never seeks back: mpv applies a stream's title
    // changes as playback reaches them, from the packets kept behind the
    // decoder, and without any kept it loses every title.
    {"demuxer-max-back-bytes", "1MiB"},
    // Otherwise the audio already played may also fill whatever the forward
    // buffer leaves unused, which on a live stream is nearly all of it: about
    // 10 MB more memory within five minutes, kept for seeks back that a
    // radio never makes.
    {"demuxer-donate-buffer", "no"},
    {"demuxer-readahead-secs", "2"},
    // libavformat keeps a seek index entry for every audio frame it reads,
    // up to 1 MiB per stream ("indexmem"): on a live stream that is a steady
    // 3 MB an hour for the first twenty minutes, for seeks a radio never
    // makes (mpv's own cache above serves any). 64 KiB keeps it small. mpv
    // only logs an AVOption it cannot set, so the name must be right.
    {"demuxer-lavf-o", "indexmem=65536"},
    {"cache-pause-initial", "no"},
    {"audio-display", "no"},
    // The sound stays in mpv's own floating point. Handed over as 16-bit
    // samples, the format of the sound server's sink ("audio-format=s16"),
    // it cost about 5 % less processor time, but PulseAudio 16 then aborted
    // in two runs in eleven of the station-change benchmark, which records
    // the sink's monitor while stations change (an assertion in the sink's
    // thread on the memory blocks it takes from its clients). It does the
    // same with floating point into a floating-point sink.
    {"pulse-buffer", "300"},
    {"user-agent", "TavuroRadio/1.0"},
    // The name the sound server's mixer shows for our stream.
    {"audio-client-name", "Tavuro Radio"},
    // And the stream's own name there. mpv's default is a template of its
    // properties ending in " - mpv", expanded again at each of its display
    // updates, up to 20 a second while a stream plays; plain text costs
    // nothing.
    {"title", "Tavuro Radio"},
};

// Options for our own build of libmpv only: built from Debian's source of
// mpv with the changes of scripts/patches/mpv, as its version says. Ours starts playing once it has decoded what it would
// with mpv's default queue (the output's own buffer, or 0.2 s), whatever the
// size of the queue, so the queue can hold a second: refilled in fewer,
// larger goes while a station plays, with no later first sound. Any other
// libmpv waits for its whole queue before the first sound, and keeps its
// default.
const char *const OwnBuildOptions[][2] = {
    {"audio-buffer", "1"},
};

// The options of parts a libmpv can be built without: its script support (no
// Lua, no JavaScript, no C plug-ins) and the PulseAudio output, both left out
// of the Windows build. Where such a piece is missing, so is its option, and there
// is nothing for it to set.
bool onlyWherePartIsBuilt(const char *name)
{
    static const char *const PartOptions[] = {"load-scripts", "osc", "load-stats-overlay", "load-osd-console",
        "load-auto-profiles", "ytdl", "pulse-buffer"};
    return std::any_of(std::begin(PartOptions), std::end(PartOptions),
        [name](const char *option) { return std::strcmp(option, name) == 0; });
}

// "Even out loudness": FFmpeg's dynamic audio normaliser. It brings each
// 150 ms frame towards an RMS of 0.2 (-14 dBFS), its gain smoothed over nine
// frames, never above a peak of 0.9 (nothing clips), at most 30 times up, and
// leaves near-silence (below 0.001) alone rather than raise its noise. Nine
// short frames hold back 0.4 s of sound where the defaults (500 ms, 31) hold
// back over seven; loudnorm holds back about two, resamples everything to
// 192 kHz and costs more processor time.
constexpr const char *LevellingFilter = "lavfi=[dynaudnorm=f=150:g=9:p=0.9:m=30:r=0.2:t=0.001]";

constexpr int StableSeconds = 30; // playing this long resets the reconnect count
// mpv measures the bitrate anew from the packets it decodes, a few times a
// second; followed as a property, each new figure would wake the app for as
// long as a station plays, to show a number that hardly moves. It is read
// instead: once a stream has played long enough to be measured, then at this
// pace while it plays.
constexpr std::chrono::milliseconds FirstBitrateRead{1'500};
constexpr std::chrono::milliseconds BitrateReadInterval{10'000};
constexpr qsizetype MaxCodecName = 32; // a codec's short name is a word

enum PropertyId : quint64 {
    VolumeProperty = 1,
    PausedForCacheProperty,
    StreamTitleProperty,
    CodecProperty,
    BitrateProperty,
    AudioDevicesProperty
};

// More outputs than anyone has, and longer names than any system gives.
constexpr qsizetype MaxAudioDevices = 64;
constexpr qsizetype MaxDeviceText = 200;

// mpv's list of outputs: an array of maps with "name" and "description";
// its own "auto" (the system's default) is left out.
QList<AudioDevice> devicesFrom(const mpv_node &list)
{
    QList<AudioDevice> devices;
    if (list.format != MPV_FORMAT_NODE_ARRAY || !list.u.list)
        return devices;
    for (int i = 0; i < list.u.list->num && devices.size() < MaxAudioDevices; ++i) {
        const mpv_node &entry = list.u.list->values[i];
        if (entry.format != MPV_FORMAT_NODE_MAP || !entry.u.list)
            continue;
        AudioDevice device;
        for (int k = 0; k < entry.u.list->num; ++k) {
            const mpv_node &value = entry.u.list->values[k];
            if (value.format != MPV_FORMAT_STRING || !entry.u.list->keys[k])
                continue;
            const QString text = QString::fromUtf8(value.u.string).left(MaxDeviceText);
            if (qstrcmp(entry.u.list->keys[k], "name") == 0)
                device.name = text;
            else if (qstrcmp(entry.u.list->keys[k], "description") == 0)
                device.description = text;
        }
        if (device.name.isEmpty() || device.name == QLatin1String("auto"))
            continue;
        if (device.description.isEmpty())
            device.description = device.name;
        devices.append(device);
    }
    return devices;
}

// mpv measures the bitrate from the packets it reads, so a stream of varying
// rate reports a new figure every moment; the one shown changes only when
// the measure moves off it by more than a tenth.
int shownBitrate(int shown, double measured)
{
    const int kbps = int(std::lround(measured / 1000.0));
    if (kbps <= 0)
        return 0;
    return shown > 0 && std::abs(kbps - shown) * 10 <= shown ? shown : kbps;
}

// libmpv is opened on first use instead of being linked: it pulls in a large
// tree of media libraries, and loading them at process start would hold up
// the first frame by a noticeable fraction of a second.
struct MpvApi
{
    decltype(&::mpv_command_async) command_async = nullptr;
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_error_string) error_string = nullptr;
    decltype(&::mpv_free) free = nullptr;
    decltype(&::mpv_get_property_string) get_property_string = nullptr;
    decltype(&::mpv_get_property_async) get_property_async = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_observe_property) observe_property = nullptr;
    decltype(&::mpv_set_option_string) set_option_string = nullptr;
    decltype(&::mpv_set_property) set_property = nullptr;
    decltype(&::mpv_set_property_async) set_property_async = nullptr;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback = nullptr;
    decltype(&::mpv_terminate_destroy) terminate_destroy = nullptr;
    decltype(&::mpv_wait_event) wait_event = nullptr;
    QString file;
    QString loadError;
};

MpvApi loadMpv()
{
    MpvApi api;
    QLibrary library;
    // Linux and macOS name it by soname version, Windows builds ship mpv-2.dll.
    const std::pair<const char *, int> candidates[] = {{"mpv", 2}, {"mpv", 1}, {"mpv-2", -1}, {"libmpv-2", -1}};
    // One carried beside the executable comes first, as Windows itself
    // would look there first: the package's audio-only build rather than
    // the system's, which loads a whole media stack.
    QStringList folders;
    if (QCoreApplication::instance() && !TestHooks::isOn("TAVURO_SYSTEM_LIBMPV"))
        folders << QCoreApplication::applicationDirPath() + QLatin1Char('/');
    folders << QString();
    for (const QString &folder : std::as_const(folders)) {
        for (const auto &[name, version] : candidates) {
            library.setFileNameAndVersion(folder + QString::fromLatin1(name), version);
            if (library.load())
                break;
        }
        if (library.isLoaded())
            break;
    }
    if (!library.isLoaded()) {
        api.loadError = library.errorString();
        return api;
    }
    api.file = library.fileName();
    auto resolve = [&library, &api](auto &function, const char *name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        if (!function)
            api.loadError = QStringLiteral("%1 is missing from %2").arg(QLatin1String(name), library.fileName());
    };
    resolve(api.command_async, "mpv_command_async");
    resolve(api.create, "mpv_create");
    resolve(api.error_string, "mpv_error_string");
    resolve(api.free, "mpv_free");
    resolve(api.get_property_string, "mpv_get_property_string");
    resolve(api.get_property_async, "mpv_get_property_async");
    resolve(api.initialize, "mpv_initialize");
    resolve(api.observe_property, "mpv_observe_property");
    resolve(api.set_option_string, "mpv_set_option_string");
    resolve(api.set_property, "mpv_set_property");
    resolve(api.set_property_async, "mpv_set_property_async");
    resolve(api.set_wakeup_callback, "mpv_set_wakeup_callback");
    resolve(api.terminate_destroy, "mpv_terminate_destroy");
    resolve(api.wait_event, "mpv_wait_event");
    return api;
}

const MpvApi &mpv()
{
    static const MpvApi api = loadMpv();
    return api;
}

QString stringProperty(mpv_handle *handle, const char *name)
{
    char *value = mpv().get_property_string(handle, name);
    const QString text = QString::fromUtf8(value);
    mpv().free(value);
    return text;
}

// What the library says it is, asked once of the first player started:
// its versions for the log, and whether it is our own build of mpv with
// our changes (its version carries OwnBuildMark), not merely a libmpv that
// happens to lie beside the program.
struct MpvBuild
{
    bool own = false;
};

const MpvBuild &buildOf(mpv_handle *handle)
{
    static const MpvBuild build = [handle] {
        const QString version = stringProperty(handle, "mpv-version");
        qCInfo(lcPlayback).noquote() << QStringLiteral("[AudioService] Audio player library: %1 (%2, FFmpeg %3)")
                                            .arg(mpv().file, version, stringProperty(handle, "ffmpeg-version"));
        return MpvBuild{.own = version.contains(QLatin1String(MpvStreamPlayer::OwnBuildMark))};
    }();
    return build;
}

} // namespace

MpvStreamPlayer::MpvStreamPlayer(MpvOptions options, QObject *parent)
    : StreamPlayer(parent)
    , m_options(std::move(options))
{
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &MpvStreamPlayer::reopen);
    m_bitrateTimer.setSingleShot(true);
    connect(&m_bitrateTimer, &QTimer::timeout, this, &MpvStreamPlayer::readBitrate);

    // Without a player the app still runs, says why nothing plays, and
    // keeps every other part working.
    m_unavailable = start();
    if (m_unavailable.isEmpty())
        return;
    qCWarning(lcPlayback).noquote() << QStringLiteral("[AudioService] Audio playback is not available: ")
            + m_unavailable;
    if (m_mpv)
        mpv().terminate_destroy(std::exchange(m_mpv, nullptr));
}

QString MpvStreamPlayer::start()
{
    if (!mpv().loadError.isEmpty())
        return QStringLiteral("the audio player library libmpv could not be loaded (%1)").arg(mpv().loadError);
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    return createHandle(m_mpv);
}

QString MpvStreamPlayer::createHandle(mpv_handle *&handle)
{
    handle = mpv().create();
    if (!handle)
        return QStringLiteral("the audio player could not be created");
    auto setAll = [handle](const auto &options) -> QString {
        for (const auto &[name, value] : options) {
            const int error = mpv().set_option_string(handle, name, value);
            if (error == MPV_ERROR_OPTION_NOT_FOUND && onlyWherePartIsBuilt(name))
                continue;
            if (error < 0)
                return QStringLiteral("the audio player refused its option %1 (%2)")
                    .arg(QLatin1String(name), QString::fromUtf8(mpv().error_string(error)));
        }
        return {};
    };
    if (QString refused = setAll(LockedDownOptions); !refused.isEmpty())
        return refused;
    // Without a choice mpv tries the system's outputs in its own order.
    const QByteArray ao = m_options.audioOutput.toUtf8();
    if (!ao.isEmpty()) {
        if (const int error = mpv().set_option_string(handle, "ao", ao.constData()); error < 0)
            return QStringLiteral("the audio player refused the output %1 (%2)")
                .arg(QString::fromUtf8(ao), QString::fromUtf8(mpv().error_string(error)));
    }
    if (const int error = mpv().initialize(handle); error < 0)
        return QStringLiteral("the audio player could not start (%1)")
            .arg(QString::fromUtf8(mpv().error_string(error)));
    // Known only once started; set before the first sound output is made.
    if (buildOf(handle).own) {
        if (QString refused = setAll(OwnBuildOptions); !refused.isEmpty())
            return refused;
    }

    mpv().observe_property(handle, VolumeProperty, "volume", MPV_FORMAT_DOUBLE);
    mpv().observe_property(handle, PausedForCacheProperty, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv().observe_property(handle, StreamTitleProperty, "metadata/by-key/icy-title", MPV_FORMAT_STRING);
    mpv().observe_property(handle, CodecProperty, "audio-codec-name", MPV_FORMAT_STRING);
    mpv().observe_property(handle, AudioDevicesProperty, "audio-device-list", MPV_FORMAT_NODE);
    // Called on mpv's own threads: only hand over to the event loop.
    mpv().set_wakeup_callback(
        handle,
        [](void *self) {
            QMetaObject::invokeMethod(
                static_cast<MpvStreamPlayer *>(self), &MpvStreamPlayer::drainEvents, Qt::QueuedConnection);
        },
        this);
    return {};
}

MpvStreamPlayer::~MpvStreamPlayer()
{
    if (m_spareMaker) {
        m_spareMaker->wait();
        delete m_spareMaker;
    }
    for (mpv_handle *handle : {m_mpv, m_spare, m_made}) {
        if (!handle)
            continue;
        mpv().set_wakeup_callback(handle, nullptr, nullptr);
        mpv().terminate_destroy(handle);
    }
}

void MpvStreamPlayer::prepareSpare()
{
    if (!m_options.warmSpare || m_spare || !m_mpv || m_spareMaker)
        return;
    m_spareMaker = QThread::create([this] { m_madeWhy = createHandle(m_made); });
    connect(m_spareMaker, &QThread::finished, this, &MpvStreamPlayer::adoptSpare);
    m_spareMaker->start(QThread::LowPriority);
}

void MpvStreamPlayer::adoptSpare()
{
    m_spareMaker->wait();
    delete std::exchange(m_spareMaker, nullptr);
    if (!m_madeWhy.isEmpty()) {
        // Only the quick change of station is lost: the one player replaces its stream.
        qCWarning(lcPlayback).noquote() << QStringLiteral("[AudioService] No second player for quick changes: ")
                + m_madeWhy;
        if (m_made)
            mpv().terminate_destroy(std::exchange(m_made, nullptr));
        m_options.warmSpare = false;
        return;
    }
    m_spare = std::exchange(m_made, nullptr);
    // It plays as the listener set the first one.
    double percent = m_volume * 100.0;
    mpv().set_property(m_spare, "volume", MPV_FORMAT_DOUBLE, &percent);
    if (!m_audioDevice.isEmpty()) {
        const QByteArray device = m_audioDevice.toUtf8();
        const char *value = device.constData();
        mpv().set_property(m_spare, "audio-device", MPV_FORMAT_STRING, &value);
    }
    if (m_evenLoudness) {
        const char *chain = LevellingFilter;
        mpv().set_property(m_spare, "af", MPV_FORMAT_STRING, &chain);
    }
    drainEvents(); // what it said before it was taken up
}

void MpvStreamPlayer::takeSpare()
{
    // The old player is already paused; it closes its stream and sound
    // output in the background and waits, idle, for the station after.
    mpv_handle *old = std::exchange(m_mpv, m_spare);
    m_spare = old;
    const char *stop[] = {"stop", nullptr};
    mpv().command_async(old, 0, stop);
    int paused = 1;
    mpv().set_property_async(m_mpv, 0, "pause", MPV_FORMAT_FLAG, &paused);
    // What the old stream said goes with it.
    if (!m_streamTitle.isEmpty()) {
        m_streamTitle.clear();
        Q_EMIT streamTitleChanged(QString());
    }
    setFormat({});
    setPhase(ProcessingPhase::idle);
}

QString MpvStreamPlayer::libraryFile()
{
    return mpv().file;
}

void MpvStreamPlayer::preloadLibrary()
{
    QThreadPool::globalInstance()->start([] { (void)mpv(); });
}

bool MpvStreamPlayer::isPlayableAddress(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !parsed.host().isEmpty();
}

void MpvStreamPlayer::command(std::initializer_list<const char *> args)
{
    if (!m_mpv)
        return;
    std::vector<const char *> argv(args);
    argv.push_back(nullptr);
    mpv().command_async(m_mpv, 0, argv.data());
}

void MpvStreamPlayer::setPhase(ProcessingPhase phase)
{
    if (m_state.phase == phase)
        return;
    m_state.phase = phase;
    Q_EMIT stateChanged(m_state);
}

void MpvStreamPlayer::setPlaying(bool playing)
{
    if (m_state.playing == playing)
        return;
    m_state.playing = playing;
    if (playing)
        readBitrateIn(FirstBitrateRead);
    else
        m_bitrateTimer.stop();
    Q_EMIT stateChanged(m_state);
}

QCoro::Task<> MpvStreamPlayer::setSource(QString url)
{
    if (!m_mpv)
        throw StreamPlayerError(tr("Audio playback is not available: %1").arg(m_unavailable));
    if (!isPlayableAddress(url)) {
        // Nothing replaces a stream left for the next one: close it now.
        if (std::exchange(m_replacing, false)) {
            command({"stop"});
            setPhase(ProcessingPhase::idle);
        }
        throw StreamPlayerError(tr("Unsupported stream address (only http and https streams play)"));
    }
    m_reconnectTimer.stop();
    m_source = url;
    m_started = false;
    m_dropped = false;
    m_reconnects = 0;
    m_lastEntry = 0;
    m_loading = true;
    setReconnecting(false);
    // Loaded first, started by play(). Requests run in order: the pause is
    // in force before the load, without waiting for a core busy playing.
    int paused = 1;
    mpv().set_property_async(m_mpv, 0, "pause", MPV_FORMAT_FLAG, &paused);
    setPlaying(false);
    setPhase(ProcessingPhase::loading);
    const QByteArray address = url.toUtf8();
    command({"loadfile", address.constData(), "replace"});

    const auto result = co_await qCoro(this, &MpvStreamPlayer::loadFinished, m_options.openTimeout);
    if (!result) {
        m_loading = false;
        command({"stop"});
        throw StreamPlayerError(tr("Stream did not open in time"));
    }
    if (!result->isEmpty())
        throw StreamPlayerError(*result);
}

void MpvStreamPlayer::setPaused(bool paused)
{
    if (!m_mpv) {
        if (!paused)
            throw StreamPlayerError(tr("Audio playback is not available: %1").arg(m_unavailable));
        setPlaying(false);
        return;
    }
    int flag = paused ? 1 : 0;
    if (const int error = mpv().set_property(m_mpv, "pause", MPV_FORMAT_FLAG, &flag); error < 0)
        throw StreamPlayerError(QString::fromUtf8(mpv().error_string(error)));
    setPlaying(!paused);
}

QCoro::Task<> MpvStreamPlayer::play()
{
    setPaused(false);
    // A stream that dropped while paused is reopened now, not before: the
    // listener hears the station as it is, not what was kept from before.
    if (m_dropped && !m_reconnectTimer.isActive() && !m_source.isEmpty())
        reopen();
    co_return;
}

QCoro::Task<> MpvStreamPlayer::pause()
{
    setPaused(true);
    if (m_dropped && m_reconnectTimer.isActive()) {
        // No retry undoes the pause; play() reopens the stream.
        m_reconnectTimer.stop();
        setPhase(ProcessingPhase::ready);
    }
    co_return;
}

void MpvStreamPlayer::leaveSource()
{
    m_reconnectTimer.stop();
    m_bitrateTimer.stop();
    m_source.clear();
    m_dropped = false;
    setReconnecting(false);
    if (m_loading) {
        m_loading = false;
        Q_EMIT loadFinished(tr("Playback stopped"));
    }
}

QCoro::Task<> MpvStreamPlayer::stopForNext()
{
    if (m_state.phase == ProcessingPhase::idle)
        co_return co_await stop();
    // Silent now; mpv closes it when setSource's loadfile replaces it (or
    // the spare takes over), so the new stream starts without a round trip
    // for the old one's close.
    leaveSource();
    // Paused without waiting for the player's core, busy playing: the next
    // station is asked for at once, and mpv pauses before it loads it.
    if (m_mpv) {
        int paused = 1;
        mpv().set_property_async(m_mpv, 0, "pause", MPV_FORMAT_FLAG, &paused);
    }
    setPlaying(false);
    if (m_spare)
        takeSpare();
    else
        m_replacing = true;
}

QCoro::Task<> MpvStreamPlayer::stop()
{
    m_replacing = false;
    const bool wasActive = m_state.phase != ProcessingPhase::idle;
    leaveSource();
    setPaused(true);
    if (wasActive) {
        command({"stop"});
        co_await qCoro(this, &MpvStreamPlayer::stopped, std::chrono::milliseconds(2000));
    }
    setPhase(ProcessingPhase::idle);
}

QCoro::Task<> MpvStreamPlayer::setVolume(double volume)
{
    double percent = volume * 100.0;
    for (mpv_handle *handle : {m_mpv, m_spare}) {
        if (handle)
            mpv().set_property(handle, "volume", MPV_FORMAT_DOUBLE, &percent);
    }
    co_return;
}

void MpvStreamPlayer::setAudioDevice(const QString &name)
{
    if (!m_mpv)
        return;
    // mpv moves what plays to the new output at once.
    m_audioDevice = name;
    const QByteArray device = name.isEmpty() ? QByteArrayLiteral("auto") : name.toUtf8();
    const char *value = device.constData();
    if (m_spare)
        mpv().set_property(m_spare, "audio-device", MPV_FORMAT_STRING, &value);
    if (const int error = mpv().set_property(m_mpv, "audio-device", MPV_FORMAT_STRING, &value); error < 0)
        qCWarning(lcPlayback).noquote() << QStringLiteral("[AudioService] The sound output %1 was refused (%2)")
                                               .arg(QString::fromUtf8(device),
                                                   QString::fromUtf8(mpv().error_string(error)));
}

void MpvStreamPlayer::setEvenLoudness(bool enabled)
{
    if (enabled == m_evenLoudness || !m_mpv)
        return;
    // mpv rebuilds its filter chain in place: the stream plays on.
    const char *chain = enabled ? LevellingFilter : "";
    if (m_spare)
        mpv().set_property(m_spare, "af", MPV_FORMAT_STRING, &chain);
    if (const int error = mpv().set_property(m_mpv, "af", MPV_FORMAT_STRING, &chain); error < 0) {
        qCWarning(lcPlayback).noquote() << QStringLiteral("[AudioService] Could not turn even loudness %1: %2")
                                               .arg(enabled ? QStringLiteral("on") : QStringLiteral("off"),
                                                   QString::fromUtf8(mpv().error_string(error)));
        return;
    }
    m_evenLoudness = enabled;
    qCInfo(lcPlayback).noquote() << QStringLiteral("[AudioService] Even out loudness: ")
            + (enabled ? QStringLiteral("on") : QStringLiteral("off"));
}

void MpvStreamPlayer::setReconnecting(bool reconnecting)
{
    if (m_reconnecting == reconnecting)
        return;
    m_reconnecting = reconnecting;
    Q_EMIT reconnectingChanged(reconnecting);
}

void MpvStreamPlayer::scheduleReconnect()
{
    m_dropped = true;
    setReconnecting(true);
    if (!m_state.playing) {
        // Paused: wait for play() rather than reopen behind the listener's back.
        setPhase(ProcessingPhase::ready);
        return;
    }
    setPhase(ProcessingPhase::buffering);
    const auto doubled = m_options.reconnectDelay * (qint64(1) << std::min(m_reconnects, 16));
    const auto delay = std::min<std::chrono::milliseconds>(doubled, m_options.reconnectMaxDelay);
    ++m_reconnects;
    qCInfo(lcPlayback).noquote() << QStringLiteral("[AudioService] Stream dropped, reconnecting in %1 ms (try %2)")
                                        .arg(delay.count())
                                        .arg(m_reconnects);
    m_reconnectTimer.start(delay);
}

void MpvStreamPlayer::reopen()
{
    if (m_source.isEmpty())
        return;
    m_reconnectTimer.stop();
    m_lastEntry = 0;
    setPhase(ProcessingPhase::buffering);
    command({"loadfile", m_source.toUtf8().constData(), "replace"});
}

void MpvStreamPlayer::setFormat(StreamFormat format)
{
    if (format == m_format)
        return;
    m_format = format;
    Q_EMIT streamFormatChanged(format);
}

void MpvStreamPlayer::readBitrateIn(std::chrono::milliseconds delay)
{
    // Only a stream that plays has a rate to measure.
    if (m_state.playing && m_started)
        m_bitrateTimer.start(delay);
}

void MpvStreamPlayer::readBitrate()
{
    if (m_mpv)
        mpv().get_property_async(m_mpv, BitrateProperty, "audio-bitrate", MPV_FORMAT_DOUBLE);
}

void MpvStreamPlayer::drainEvents()
{
    // The spare's events tell nothing the listener hears: taken and let go.
    while (m_spare && mpv().wait_event(m_spare, 0)->event_id != MPV_EVENT_NONE) { }
    while (m_mpv) {
        mpv_event *event = mpv().wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        switch (event->event_id) {
        case MPV_EVENT_START_FILE:
            m_replacing = false;
            if (m_state.phase == ProcessingPhase::idle || m_state.phase == ProcessingPhase::completed)
                setPhase(ProcessingPhase::loading);
            break;
        case MPV_EVENT_FILE_LOADED:
            if (m_loading) {
                m_loading = false;
                Q_EMIT loadFinished(QString());
            }
            setPhase(ProcessingPhase::buffering);
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            if (m_options.warmSpare && !m_spare)
                QTimer::singleShot(m_options.spareDelay, this, &MpvStreamPlayer::prepareSpare);
            m_started = true;
            m_dropped = false;
            m_playingSince.start();
            readBitrateIn(FirstBitrateRead);
            setReconnecting(false);
            setPhase(ProcessingPhase::ready);
            break;
        case MPV_EVENT_END_FILE: {
            const auto *end = static_cast<mpv_event_end_file *>(event->data);
            if (end->reason == MPV_END_FILE_REASON_REDIRECT) {
                // A playlist: mpv put its entries in its place and plays them
                // in order. Until the last has been tried the play goes on.
                if (end->playlist_insert_num_entries > 0)
                    m_lastEntry = quint64(end->playlist_insert_id + end->playlist_insert_num_entries - 1);
                break;
            }
            if (m_replacing || end->reason == MPV_END_FILE_REASON_STOP || end->reason == MPV_END_FILE_REASON_QUIT) {
                Q_EMIT stopped();
                break;
            }
            if (end->reason == MPV_END_FILE_REASON_ERROR && quint64(end->playlist_entry_id) < m_lastEntry) {
                qCInfo(lcPlayback).noquote()
                    << QStringLiteral("[AudioService] Playlist entry failed (%1), trying the next")
                           .arg(QString::fromUtf8(mpv().error_string(end->error)));
                break;
            }
            const QString reason = end->reason == MPV_END_FILE_REASON_ERROR
                ? QString::fromUtf8(mpv().error_string(end->error))
                : QStringLiteral("the stream ended");
            if (m_loading) {
                m_loading = false;
                setPhase(ProcessingPhase::idle);
                Q_EMIT loadFinished(reason);
            } else if (end->reason == MPV_END_FILE_REASON_ERROR && end->error == MPV_ERROR_AO_INIT_FAILED) {
                // No sound device: reopening the stream cannot help.
                m_source.clear();
                m_reconnectTimer.stop();
                setPlaying(false);
                setPhase(ProcessingPhase::idle);
                Q_EMIT playbackError(tr("No audio output device could be opened (%1)").arg(reason));
            } else if ((m_started || m_dropped) && !m_source.isEmpty()) {
                // A live station never ends: this is a drop. Reopen it until
                // the listener stops or picks another station, with growing
                // pauses; one that had played steadily starts the pauses afresh.
                if (m_playingSince.isValid() && m_playingSince.elapsed() > StableSeconds * 1000)
                    m_reconnects = 0;
                m_playingSince.invalidate();
                if (!m_dropped || m_reconnects == 0)
                    qCInfo(lcPlayback).noquote() << QStringLiteral("[AudioService] Stream connection lost: ") + reason;
                scheduleReconnect();
            }
            break;
        }
        case MPV_EVENT_IDLE:
            if (!m_loading && !m_dropped && m_state.phase != ProcessingPhase::buffering)
                setPhase(ProcessingPhase::idle);
            break;
        case MPV_EVENT_GET_PROPERTY_REPLY: {
            const auto *property = static_cast<mpv_event_property *>(event->data);
            if (event->reply_userdata != BitrateProperty)
                break;
            const double measured = event->error >= 0 && property->format == MPV_FORMAT_DOUBLE
                ? *static_cast<double *>(property->data)
                : 0.0;
            // Between streams there is no codec, and no bitrate to show.
            if (!m_format.codec.isEmpty())
                setFormat({m_format.codec, shownBitrate(m_format.bitrate, measured)});
            // Not measured yet: soon again.
            readBitrateIn(measured > 0 ? BitrateReadInterval : FirstBitrateRead);
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto *property = static_cast<mpv_event_property *>(event->data);
            if (event->reply_userdata == VolumeProperty && property->format == MPV_FORMAT_DOUBLE) {
                m_volume = *static_cast<double *>(property->data) / 100.0;
                Q_EMIT volumeChanged(m_volume);
            } else if (event->reply_userdata == PausedForCacheProperty && property->format == MPV_FORMAT_FLAG
                && m_started) {
                setPhase(*static_cast<int *>(property->data) ? ProcessingPhase::buffering : ProcessingPhase::ready);
            } else if (event->reply_userdata == StreamTitleProperty) {
                // Unavailable (no title, or no stream) reads as empty.
                const QString title = property->format == MPV_FORMAT_STRING
                    ? QString::fromUtf8(*static_cast<const char **>(property->data))
                    : QString();
                if (title != m_streamTitle) {
                    m_streamTitle = title;
                    Q_EMIT streamTitleChanged(title);
                }
            } else if (event->reply_userdata == CodecProperty) {
                // Unavailable between streams: no codec, and no bitrate yet.
                StreamFormat format = m_format;
                format.codec = property->format == MPV_FORMAT_STRING
                    ? QString::fromUtf8(*static_cast<const char **>(property->data)).left(MaxCodecName)
                    : QString();
                if (format.codec.isEmpty())
                    format.bitrate = 0;
                setFormat(format);
            } else if (event->reply_userdata == AudioDevicesProperty && property->format == MPV_FORMAT_NODE) {
                QList<AudioDevice> devices = devicesFrom(*static_cast<const mpv_node *>(property->data));
                if (devices != m_devices) {
                    m_devices = std::move(devices);
                    Q_EMIT audioDevicesChanged(m_devices);
                }
            }
            break;
        }
        default:
            break;
        }
    }
}

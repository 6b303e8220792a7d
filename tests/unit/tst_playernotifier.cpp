/*
 * Runs the real player controller with its real audio, metadata, settings and volume services, and
 * replaces only the ends: a fake stream player, fake media controls and a local scripted server.
 * init() sets up the server and the media controls, then each test calls makeNotifier() for the
 * rest and usually waits for the settings to load before it plays anything. A test then drives the
 * controller and checks its state, the calls that reached the player, the requests that reached
 * the server and what was stored. Many effects arrive through the event loop after the awaited
 * call is over, so they are waited for with the QTRY macros.
 */
#include "desktop/medianotificationservice.h"
#include "fakeplayer.h"
#include "logcapture.h"
#include "playback/playernotifier.h"
#include "playback/sleeptimer.h"
#include "scriptedserver.h"

#include <QSignalSpy>

#include <algorithm>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Records what the player told the media controls.
class FakeMediaControls : public MediaNotificationService
{
public:
    // In the order in which they came, so tests can check that a station was announced first or
    // that "not playing" came last.
    QStringList calls;

    void updateStation(const RadioStation &station) override { calls << "station " + QString::number(station.id()); }
    void updateMetadata(const std::optional<RadioMetadata> &metadata) override
    {
        // "metadata none" is logged when the track is cleared, which lets a test tell clearing
        // from never having been told.
        calls << (metadata ? "metadata " + metadata->nowPlayingText() : QStringLiteral("metadata none"));
    }
    void updatePlaybackState(bool playing) override { calls << (playing ? "playing" : "not playing"); }

    // These stand for the buttons of the media controls. They call the inherited pause(), play()
    // and stop(), which reach the player controller while it is the one in charge.
    void pressPause() const { pause(); }
    void pressPlay() const { play(); }
    void pressStop() const { stop(); }
};

// What the fake player answers to a play request: this state makes the start succeed, while the
// one below makes it fail and end in the error state.
constexpr StreamPlayerState ReadyPlaying{true, ProcessingPhase::ready};
constexpr StreamPlayerState IdleStopped{false, ProcessingPhase::idle};

// The address differs for each id, so openings of one station can be counted by its "source" line.
// The fake player never connects to it.
RadioStation station(qint64 id)
{
    RadioStation s;
    s.stationId = id;
    s.stationName = QStringLiteral("Station %1").arg(id);
    s.url = QStringLiteral("http://127.0.0.1:9/%1").arg(id);
    return s;
}

} // namespace

// The members are declared so that each service comes after the ones it points to. They are
// destroyed in reverse, so the controller goes before the services it uses.
class PlayerNotifierTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void typicalPlay();
    void failedStartStillCountsAndSaves();
    void ownStationIsNeverNamedToTheServer();
    void togglePlayPauseRestartsStoppedOrFailed_data();
    void togglePlayPauseRestartsStoppedOrFailed();
    void togglePlayPauseWithoutStationDoesNothing();
    void toggleMuteRemembersVolume();
    void toggleMuteAtZeroRestoresLoadedPreMute_data();
    void toggleMuteAtZeroRestoresLoadedPreMute();
    void savedVolumeWaitsForSlowSettings();
    void stopKeepsStationAndClearsMetadata();
    void switchingStationClearsPreviousTrack();
    void mediaButtonsDriveThePlayer();
    void reconnectingIsShownAndKeepsTheStation();
    void sleepTimerFadesThenStopsAndRestoresTheVolume();
    void sleepTimerCancelledMidFadeRestoresTheVolume();
    void eachStationKeepsItsVolumeAcrossARestart();
    void aStationPlayedBeforeTheSavedVolumeGetsItsOwn_data();
    void aStationPlayedBeforeTheSavedVolumeGetsItsOwn();
    void muteIsForEveryStation();
    void volumeIsKeptForTheStationOnlyWhileItIsInPlay_data();
    void volumeIsKeptForTheStationOnlyWhileItIsInPlay();
    void evenLoudnessFollowsTheSetting();

private:
    // A sleep timer on the real player controller, wired as the app wires
    // it, with 500 ms minutes and a 400 ms fade (two fade steps at least,
    // even on a loaded machine).
    [[nodiscard]] std::unique_ptr<SleepTimer> makeSleepTimer();
    // A player controller on the preferences `storedSettings` (written
    // first when given) and, with `keepFiles`, on the files the last one
    // left: a restart.
    void makeNotifier(const QByteArray &storedSettings = {}, bool keepFiles = false);
    // The file is named after the running test function, so two calls of makeNotifier() within one
    // test find the same one.
    [[nodiscard]] QString volumesPath() const;
    [[nodiscard]] int requestsTo(const QString &path) const;

    // One folder for the whole run, unlike the server and the services. Files are kept apart by
    // the name of the test function.
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedServer> m_server;
    std::unique_ptr<ApiService> m_api;
    std::unique_ptr<PreferencesStore> m_store;
    std::unique_ptr<SettingsService> m_settings;
    std::unique_ptr<StationVolumes> m_volumes;
    // Owned by m_audio and only looked at from here. It changes with every makeNotifier(), so a
    // pointer or connection from before a restart is of no use after it.
    FakePlayer *m_player = nullptr;
    std::unique_ptr<AudioService> m_audio;
    std::unique_ptr<MetadataService> m_metadata;
    std::unique_ptr<PlayerNotifier> m_notifier;
    std::unique_ptr<FakeMediaControls> m_media;
};

void PlayerNotifierTest::init()
{
    m_server = std::make_unique<ScriptedServer>();
    // Only stations 5 and 6 have answers. The track name carries the id, which lets a test see
    // whose track is shown.
    for (const qint64 id : {5, 6}) {
        m_server->answerJson(QStringLiteral("/api/radio/stations/%1/now-playing").arg(id),
            QStringLiteral(R"({"data":{"track":"Track %1","artist":"Artist"}})").arg(id).toUtf8());
        m_server->answerJson(QStringLiteral("/api/radio/stations/%1/click").arg(id), R"({"ok":true})");
    }
    m_api = std::make_unique<ApiService>(ApiConfig(m_server->baseUrl()));
    m_media = std::make_unique<FakeMediaControls>();
    // Set before any controller is made, as the controller finds the media controls through this
    // global pointer and not through its constructor.
    mediaNotificationService = m_media.get();
}

void PlayerNotifierTest::cleanup()
{
    // The controller goes first, while the media controls it talks to still exist. Only then is
    // the global pointer cleared, so nothing is left pointing at an object that the next init()
    // replaces.
    m_notifier.reset();
    mediaNotificationService = nullptr;
}

QString PlayerNotifierTest::volumesPath() const
{
    return m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + "-volumes.json");
}

void PlayerNotifierTest::makeNotifier(const QByteArray &storedSettings, bool keepFiles)
{
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + ".json");
    // The old controller holds plain pointers to the services replaced below, so it must be gone
    // before the first of them is.
    m_notifier.reset();
    // The rows of a data-driven test share one file name, so without this a row would start with
    // what the row before it stored.
    if (!keepFiles) {
        QFile::remove(path);
        QFile::remove(volumesPath());
    }
    // Together with `keepFiles` this replaces the preferences but leaves the stations' volumes
    // alone, which is a restart with other settings.
    if (!storedSettings.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(storedSettings);
    }
    // Made only after the file has been written, so that it finds the stored settings.
    m_store = std::make_unique<PreferencesStore>(path);
    m_settings = std::make_unique<SettingsService>(m_store.get());
    m_volumes = std::make_unique<StationVolumes>(volumesPath());
    // The volumes are loaded here, but the settings are not: tests call m_settings->init()
    // themselves, as some of them look at what happens before that.
    m_volumes->load();
    auto player = std::make_unique<FakePlayer>();
    // Taken before the player is moved into the audio service; afterwards `player` is empty.
    m_player = player.get();
    // By default every start succeeds. A test that needs a failure replaces the script after
    // makeNotifier() and before play().
    m_player->script = [](int) { return ReadyPlaying; };
    m_player->reportOnPlay = true;
    m_audio = std::make_unique<AudioService>(std::move(player), AudioTimings{2ms, 20, 2ms, 2});
    m_metadata = std::make_unique<MetadataService>(m_api.get());
    // The delays are cut to milliseconds here and in the audio service, so that the tests need not
    // sit through the real ones.
    m_notifier = std::make_unique<PlayerNotifier>(
        m_audio.get(), m_metadata.get(), m_api.get(), m_settings.get(), m_volumes.get(), PlayerTimings{20ms, 500ms});
}

// Counts whole paths that match exactly, over everything the server was asked since init(). A
// restart within a test does not set the count back.
int PlayerNotifierTest::requestsTo(const QString &path) const
{
    return int(std::count_if(m_server->requests().begin(), m_server->requests().end(),
        [&path](const HttpRequest &r) { return r.path == path; }));
}

void PlayerNotifierTest::reconnectingIsShownAndKeepsTheStation()
{
    makeNotifier();
    QCoro::waitFor(m_settings->init());
    QCoro::waitFor(m_notifier->play(station(5)));
    QTRY_VERIFY(m_notifier->state().hasMetadata());

    // Sent as the player itself would send it; the audio service has to pass it on before it shows
    // in the state.
    Q_EMIT m_player->reconnectingChanged(true);
    QTRY_VERIFY(m_notifier->state().reconnecting);
    // A stream that is reconnecting is still the same station with the same track, so neither may
    // be cleared.
    QCOMPARE(m_notifier->state().currentStation->id(), 5);
    QVERIFY(m_notifier->state().hasMetadata());
    // Other changes carry it along until the player says it is over.
    QCoro::waitFor(m_notifier->setVolume(0.4));
    // The new volume makes a new state. The flag is looked at only after it has arrived, to show
    // that it was carried over and not reset.
    QTRY_COMPARE(m_notifier->state().volume, 0.4);
    QVERIFY(m_notifier->state().reconnecting);
    Q_EMIT m_player->reconnectingChanged(false);
    QTRY_VERIFY(!m_notifier->state().reconnecting);
}

void PlayerNotifierTest::typicalPlay()
{
    makeNotifier();
    QCoro::waitFor(m_settings->init());
    // Every announced state is copied, as the order of the steps cannot be seen from the final
    // one.
    QList<PlayerState> states;
    connect(m_notifier.get(), &Notifier::stateChanged, this, [&] { states.append(m_notifier->state()); });

    QCoro::waitFor(m_notifier->play(station(5)));
    QTRY_VERIFY(m_notifier->state().hasMetadata());
    QCOMPARE(m_notifier->state().metadata->nowPlayingText(), "Artist - Track 5");
    QCOMPARE(m_notifier->state().playbackState, PlaybackState::playing);
    QCOMPARE(m_notifier->state().currentStation->id(), 5);

    // The error is cleared first, then the station arrives before it plays.
    QVERIFY(!states.first().currentStation);
    // The first state that has a station, whatever came before it. It must still be idle, so that
    // the name can be shown while the stream is being opened.
    const auto firstWithStation
        = std::find_if(states.begin(), states.end(), [](const PlayerState &s) { return s.hasStation(); });
    QCOMPARE(firstWithStation->playbackState, PlaybackState::idle);

    QTRY_COMPARE(requestsTo("/api/radio/stations/5/click"), 1);
    QCOMPARE(m_settings->settings().lastStationId, 5);
    // Already changed in memory on the line above; the store may follow a little later, hence the
    // wait.
    QTRY_VERIFY(m_store->getInteger("tav_last_station") == 5);
    // The station comes before any playing state, so the controls never show playback without a
    // station.
    QCOMPARE(m_media->calls.first(), "station 5");
    QVERIFY(m_media->calls.contains("playing"));
    QVERIFY(m_media->calls.contains("metadata Artist - Track 5"));
}

// A station the listener added plays with its titles from the stream; the
// server hears nothing of it: no click, no now-playing request, no vote.
// The catalogue station played after it shows that the requests that would
// have come have had their time.
void PlayerNotifierTest::ownStationIsNeverNamedToTheServer()
{
    makeNotifier();
    QCoro::waitFor(m_settings->init());
    RadioStation own = station(-1);
    own.stationName = QStringLiteral("Night Owl");
    // The negative id alone makes this one of the listener's own; nothing else in the station was
    // changed to mark it.
    QVERIFY(own.isOwn());
    QCoro::waitFor(m_notifier->play(own));
    QTRY_COMPARE(m_notifier->state().playbackState, PlaybackState::playing);
    // It is remembered as the last station like any other, since this is kept on the computer and
    // not sent.
    QTRY_COMPARE(m_settings->settings().lastStationId.value_or(0), -1);
    // A title found in the stream is the only source of a track here, as the server is not asked
    // for one.
    Q_EMIT m_player->streamTitleChanged(QStringLiteral("Kestrel - Glass Fields"));
    QTRY_VERIFY(m_notifier->state().hasMetadata());
    QCOMPARE(m_notifier->state().metadata->nowPlayingText(), "Kestrel - Glass Fields");
    const ApiResponse<QJsonObject> vote = QCoro::waitFor(m_api->voteForStation(-1));
    QVERIFY(!vote.ok());
    // The service itself refuses the vote with its own error. The count at the end shows that no
    // request was made for it.
    QCOMPARE(vote.error.value_or(QString()), ApiService::NotInCatalogue);
    QVERIFY(!QCoro::waitFor(m_api->getStationById(-1)));

    // Waiting for station 5's click and track requests gives any request for the own station time
    // to arrive before the log is checked.
    QCoro::waitFor(m_notifier->play(station(5)));
    QTRY_COMPARE(requestsTo("/api/radio/stations/5/click"), 1);
    QTRY_VERIFY(requestsTo("/api/radio/stations/5/now-playing") >= 1);
    for (const HttpRequest &request : m_server->requests())
        QVERIFY2(!request.path.contains(QLatin1String("/-1")), qPrintable(request.path));
    // The totals must match exactly, so a request that concerns the own station without having its
    // id in the path would be noticed too.
    QCOMPARE(m_server->requests().size(), requestsTo("/api/radio/stations/5/click")
                                              + requestsTo("/api/radio/stations/5/now-playing"));
}

void PlayerNotifierTest::failedStartStillCountsAndSaves()
{
    makeNotifier();
    // The player answers the start with a stopped state, and the controller has to turn that into
    // an error.
    m_player->script = [](int) { return IdleStopped; };
    QCoro::waitFor(m_notifier->play(station(6)));
    QTRY_COMPARE(m_notifier->state().playbackState, PlaybackState::error);
    // The click counts the listener's choice, not the success of the stream, so it is sent even
    // though nothing played. The same goes for the last station.
    QTRY_COMPARE(requestsTo("/api/radio/stations/6/click"), 1);
    QCOMPARE(m_settings->settings().lastStationId, 6);
}

void PlayerNotifierTest::togglePlayPauseRestartsStoppedOrFailed_data()
{
    QTest::addColumn<bool>("failed");
    QTest::newRow("stopped") << false;
    QTest::newRow("error") << true;
}

void PlayerNotifierTest::togglePlayPauseRestartsStoppedOrFailed()
{
    QFETCH(bool, failed);
    makeNotifier();
    if (failed)
        m_player->script = [](int) { return IdleStopped; };
    QCoro::waitFor(m_notifier->play(station(5)));
    // The two rows reach a state that is not playing by different ways, through stop() or through
    // the script that fails. The toggle must treat both alike.
    if (!failed)
        QCoro::waitFor(m_notifier->stop());
    QTRY_COMPARE(m_notifier->state().playbackState, failed ? PlaybackState::error : PlaybackState::stopped);

    // The stream works again from here on, or the failed row would just fail a second time.
    m_player->script = [](int) { return ReadyPlaying; };
    QCoro::waitFor(m_notifier->togglePlayPause());
    QTRY_COMPARE(m_notifier->state().playbackState, PlaybackState::playing);
    // A full new start, which counts a second click.
    QTRY_COMPARE(requestsTo("/api/radio/stations/5/click"), 2);

    // While playing, the same toggle pauses instead and keeps the stream open.
    QCoro::waitFor(m_notifier->togglePlayPause());
    QCOMPARE(m_player->calls.last(), "pause");
}

void PlayerNotifierTest::togglePlayPauseWithoutStationDoesNothing()
{
    makeNotifier();
    QCoro::waitFor(m_notifier->togglePlayPause());
    // Gives anything the toggle may have set going the time to show before the player's calls are
    // checked.
    QTest::qWait(50);
    QVERIFY(m_player->calls.isEmpty());
    QCOMPARE(m_notifier->state().playbackState, PlaybackState::idle);
}

void PlayerNotifierTest::toggleMuteRemembersVolume()
{
    makeNotifier();
    QCoro::waitFor(m_settings->init());
    QCoro::waitFor(m_notifier->setVolume(0.45));
    QTRY_COMPARE(m_notifier->state().volume, 0.45);

    QCoro::waitFor(m_notifier->toggleMute());
    QTRY_COMPARE(m_notifier->state().volume, 0.0);
    // The level to come back to is kept beside the volume, not in it: the volume is now 0 both in
    // the state and in the store, and 0.45 would otherwise be lost.
    QCOMPARE(m_notifier->preMuteVolume(), 0.45);
    QCOMPARE(m_store->getDouble("tav_pre_mute_volume"), 0.45);
    QCOMPARE(m_store->getDouble("tav_volume"), 0.0);

    QCoro::waitFor(m_notifier->toggleMute());
    QTRY_COMPARE(m_notifier->state().volume, 0.45);
    // The player must get the level too; a right number in the state alone would leave the sound
    // off.
    QCOMPARE(m_player->lastVolume, 0.45);
}

void PlayerNotifierTest::toggleMuteAtZeroRestoresLoadedPreMute_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<double>("restored");
    // With no level stored from before muting, unmuting must still make a sound, so it falls back
    // to 0.7.
    QTest::newRow("nothing saved") << QByteArray(R"({"tavuro.tav_volume":0})") << 0.7;
    QTest::newRow("saved pre-mute") << QByteArray(R"({"tavuro.tav_volume":0,"tavuro.tav_pre_mute_volume":0.3})") << 0.3;
}

void PlayerNotifierTest::toggleMuteAtZeroRestoresLoadedPreMute()
{
    QFETCH(QByteArray, stored);
    QFETCH(double, restored);
    makeNotifier(stored);
    QCoro::waitFor(m_settings->init());
    // A new fake player reports -1 until it is given a volume, so 0 here means that the stored
    // silence has been applied.
    QTRY_COMPARE(m_player->lastVolume, 0.0);
    QTRY_COMPARE(m_notifier->state().volume, 0.0);
    QCoro::waitFor(m_notifier->toggleMute());
    QTRY_COMPARE(m_notifier->state().volume, restored);
}

void PlayerNotifierTest::savedVolumeWaitsForSlowSettings()
{
    // A stored value other than the usual 0.7, so that the default being applied too early would
    // show.
    makeNotifier(R"({"tavuro.tav_volume":0.2})");
    LogCapture log;
    // The settings are still loading when the saved volume is due.
    QTest::qWait(60);
    // Still untouched: until the settings are there, the controller neither guesses a volume nor
    // gives up on the saved one.
    QCOMPARE(m_player->lastVolume, -1.0);
    QCoro::waitFor(m_settings->init());
    QTRY_COMPARE(m_notifier->state().volume, 0.2);
    // One line and no other: the volume is applied once, and not first with a default and then
    // again.
    QCOMPARE(log.linesStartingWith("[PlayerNotifier] "),
        QStringList{"[PlayerNotifier] Loaded saved volume: 0.2, preMuteVolume: 0.7"});
}

void PlayerNotifierTest::stopKeepsStationAndClearsMetadata()
{
    makeNotifier();
    QCoro::waitFor(m_notifier->play(station(5)));
    QTRY_VERIFY(m_notifier->state().hasMetadata());
    QCoro::waitFor(m_notifier->stop());
    QTRY_COMPARE(m_notifier->state().playbackState, PlaybackState::stopped);
    QTRY_VERIFY(!m_notifier->state().hasMetadata());
    // The station stays so that the toggle and the media buttons can start it again.
    QCOMPARE(m_notifier->state().currentStation->id(), 5);
    // Without this the next answer from the server would put a track back on a station that is not
    // playing.
    QVERIFY(!m_metadata->isPolling());
    QCOMPARE(m_media->calls.last(), "not playing");
    QVERIFY(m_media->calls.contains("metadata none"));
}

void PlayerNotifierTest::switchingStationClearsPreviousTrack()
{
    makeNotifier();
    QCoro::waitFor(m_notifier->play(station(5)));
    QTRY_VERIFY(m_notifier->state().hasMetadata());
    // Set from inside the signal, because a wrong track that is shown for just a moment would be
    // gone by the time the final state is checked.
    bool staleTrackShown = false;
    connect(m_notifier.get(), &Notifier::stateChanged, this, [&] {
        const PlayerState &s = m_notifier->state();
        if (s.currentStation->id() == 6 && s.metadata && s.metadata->nowPlayingText().endsWith("Track 5"))
            staleTrackShown = true;
    });
    // Both stations have a track of their own on the server, so the end of this test is again a
    // state with metadata.
    QCoro::waitFor(m_notifier->play(station(6)));
    QTRY_VERIFY(m_notifier->state().hasMetadata());
    QCOMPARE(m_notifier->state().metadata->nowPlayingText(), "Artist - Track 6");
    QVERIFY(!staleTrackShown);
}

void PlayerNotifierTest::mediaButtonsDriveThePlayer()
{
    makeNotifier();
    QCoro::waitFor(m_notifier->play(station(5)));
    m_media->pressPause();
    QTRY_COMPARE(m_player->calls.last(), "pause");

    // Play after stop opens the station again; resuming a closed stream would not.
    m_media->pressStop();
    QTRY_COMPARE(m_notifier->state().playbackState, PlaybackState::stopped);
    // The first play has already opened the source once, so the test counts from there and expects
    // exactly one more.
    const qsizetype before = m_player->calls.count("source " + station(5).url);
    m_media->pressPlay();
    QTRY_COMPARE(m_notifier->state().playbackState, PlaybackState::playing);
    QCOMPARE(m_player->calls.count("source " + station(5).url), before + 1);
}

// The timer's actions hold plain pointers to the current controller and audio service. The tests
// keep the timer as a local, so it is gone before cleanup() takes the controller away.
std::unique_ptr<SleepTimer> PlayerNotifierTest::makeSleepTimer()
{
    PlayerNotifier *player = m_notifier.get();
    AudioService *audio = m_audio.get();
    // The fade goes straight to the audio service. Through the controller's setVolume() every step
    // would be stored as the listener's choice, for the station as well, and the next start would
    // be near silence.
    return std::make_unique<SleepTimer>(
        SleepTimer::Actions{.volume = [player] { return player->state().volume; },
            .applyVolume = [audio](double volume) { audio->setVolume(volume); },
            .stopPlayback = [player] { player->stop(); }},
        SleepTimer::Timings{.minute = 500ms, .fade = 400ms});
}

void PlayerNotifierTest::sleepTimerFadesThenStopsAndRestoresTheVolume()
{
    makeNotifier(R"({"tavuro.tav_volume":0.8})");
    QCoro::waitFor(m_settings->init());
    // The fade starts from the state's volume, so the saved 0.8 must have arrived before the timer
    // is made use of.
    QTRY_COMPARE(m_notifier->state().volume, 0.8);
    QCoro::waitFor(m_notifier->play(station(5)));
    QCOMPARE(m_notifier->state().playbackState, PlaybackState::playing);

    const auto timer = makeSleepTimer();
    QList<double> heard;
    // Connected only now, so the list starts with the fade and not with the volume set at the
    // start.
    connect(m_player, &StreamPlayer::volumeChanged, this, [&heard](double v) { heard.append(v); });
    QSignalSpy finished(timer.get(), &SleepTimer::finished);
    timer->start(0); // refused
    // 0 and 601 minutes are both outside the range. A refused start leaves the timer off and does
    // not pick the nearest allowed value.
    timer->start(601);
    QVERIFY(!timer->isActive());
    timer->start(2);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->minutes(), 2);
    // Two minutes of 500 ms are 1000 ms, and the remaining time is given in real seconds: 1.
    QCOMPARE(timer->remainingSeconds(), 1); // 1000 ms
    QVERIFY(finished.wait(3000));

    // Down step by step from 0.8, then silence, then back to 0.8 once stopped.
    QVERIFY2(heard.size() >= 3, qPrintable(QString::number(heard.size())));
    // The volume comes back only as the last step, after silence. Giving it back before the stop
    // would let the station be heard at full level for a moment.
    QCOMPARE(heard.last(), 0.8);
    QCOMPARE(heard.at(heard.size() - 2), 0.0);
    // Stops one short of the end, as the last step is the return to 0.8 and does go up.
    for (qsizetype i = 1; i < heard.size() - 1; ++i)
        QVERIFY2(heard[i] <= heard[i - 1], "the fade never goes up");
    // The last two values, the silence and the return, are left out. A jump from 0.8 straight to 0
    // would pass the other checks but fail this one.
    QVERIFY(std::any_of(heard.begin(), heard.end() - 2, [](double v) { return v > 0 && v < 0.8; }));
    QTRY_COMPARE(m_player->calls.last(), "stop");
    QTRY_COMPARE(m_notifier->state().playbackState, PlaybackState::stopped);
    QCOMPARE(m_notifier->state().currentStation->id(), 5); // stopped, not forgotten
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->remainingSeconds(), 0);
    // The stored setting never moved.
    QCOMPARE(m_settings->settings().volume, 0.8);
    QCOMPARE(m_store->getDouble("tav_volume"), 0.8);
}

void PlayerNotifierTest::sleepTimerCancelledMidFadeRestoresTheVolume()
{
    makeNotifier(R"({"tavuro.tav_volume":0.6})");
    QCoro::waitFor(m_settings->init());
    QTRY_COMPARE(m_notifier->state().volume, 0.6);
    QCoro::waitFor(m_notifier->play(station(5)));
    const auto timer = makeSleepTimer();
    // Starting a station may stop the player as part of opening it, so only stops after this point
    // count.
    const qsizetype stops = m_player->calls.count("stop");
    timer->start(1);
    // Waits for the first step down, so that the cancel really falls in the middle of a fade.
    QTRY_VERIFY_WITH_TIMEOUT(m_player->lastVolume < 0.6, 1000); // fading
    timer->cancel();
    // Checked without waiting: cancel() itself puts the volume back.
    QCOMPARE(m_player->lastVolume, 0.6);
    // As long as a whole fade, so a stop still to come from the cancelled timer would happen
    // within it.
    QTest::qWait(400);
    QCOMPARE(m_player->calls.count("stop"), stops);
    QCOMPARE(m_notifier->state().playbackState, PlaybackState::playing);
}

// The level chosen on a station comes back whenever it plays again, after a
// restart too; a station never adjusted plays at the last volume set, which
// is stored as it always was. What the sliders and the media controls show
// (the state's volume) follows.
void PlayerNotifierTest::eachStationKeepsItsVolumeAcrossARestart()
{
    makeNotifier(R"({"tavuro.tav_volume":0.8})");
    QCoro::waitFor(m_settings->init());
    QTRY_COMPARE(m_notifier->state().volume, 0.8);

    QCoro::waitFor(m_notifier->play(station(5)));
    QCOMPARE(m_player->lastVolume, 0.8); // never adjusted: the saved volume
    // Does two things: it gives station 5 its own level of 0.3 and makes 0.3 the last volume set,
    // which station 6 then starts with.
    QCoro::waitFor(m_notifier->setVolume(0.3));
    QCoro::waitFor(m_notifier->play(station(6)));
    QCOMPARE(m_player->lastVolume, 0.3); // never adjusted: the last volume set
    QCoro::waitFor(m_notifier->setVolume(0.9));
    QCoro::waitFor(m_notifier->play(station(5)));
    QCOMPARE(m_player->lastVolume, 0.3);
    QTRY_COMPARE(m_notifier->state().volume, 0.3);
    // Restoring is not setting: the stored volume is the last one set.
    QCOMPARE(m_store->getDouble("tav_volume"), 0.9);
    // Station 7 was never adjusted and gets 0.9, the last volume set, although 0.3 was the last
    // one heard.
    QCoro::waitFor(m_notifier->play(station(7)));
    QCOMPARE(m_player->lastVolume, 0.9);

    // No settings are given and the files are kept, so both the last volume and the stations'
    // levels come from what was stored above.
    makeNotifier({}, true);
    QCoro::waitFor(m_settings->init());
    QTRY_COMPARE(m_notifier->state().volume, 0.9);
    // Station 5 comes twice, with station 6 in between, to show that its level survives a change
    // of station after the restart as well.
    const std::initializer_list<std::pair<qint64, double>> replays{{5, 0.3}, {6, 0.9}, {5, 0.3}, {7, 0.9}};
    for (const auto &[id, level] : replays) {
        QCoro::waitFor(m_notifier->play(station(id)));
        QCOMPARE(m_player->lastVolume, level);
        QTRY_COMPARE(m_notifier->state().volume, level);
    }
    // Only 5 and 6 were adjusted. Playing station 7 at the general volume must not store that as
    // its own, or it would stop following later changes.
    QCOMPARE(m_volumes->count(), 2);
    QVERIFY(!m_volumes->find(7));
}

// Play-on-start: the station starts before the saved volume is applied, and
// plays at its own level all the same; at none when the sound was muted.
void PlayerNotifierTest::aStationPlayedBeforeTheSavedVolumeGetsItsOwn_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<double>("heard");
    QTest::addColumn<double>("unmuted");
    QTest::newRow("sound on") << QByteArray(R"({"tavuro.tav_volume":0.8})") << 0.35 << 0.35;
    // When unmuted, the station comes back at its own 0.35 and not at the general 0.8 from before
    // muting.
    QTest::newRow("muted") << QByteArray(R"({"tavuro.tav_volume":0,"tavuro.tav_pre_mute_volume":0.8})") << 0.0 << 0.35;
}

void PlayerNotifierTest::aStationPlayedBeforeTheSavedVolumeGetsItsOwn()
{
    QFETCH(QByteArray, stored);
    QFETCH(double, heard);
    QFETCH(double, unmuted);
    makeNotifier(stored);
    // The first controller serves only to write this level to an empty file; the second one, with
    // the files kept, reads it back as after a restart.
    QVERIFY(m_volumes->set(5, 0.35));
    makeNotifier(stored, true);
    // Played before the settings are loaded, the order that play-on-start can bring about.
    QCoro::waitFor(m_notifier->play(station(5)));
    QCOMPARE(m_player->lastVolume, -1.0); // nothing given yet
    QCoro::waitFor(m_settings->init());
    QTRY_COMPARE(m_player->lastVolume, heard);
    QTRY_COMPARE(m_notifier->state().volume, heard);
    // One toggle unmutes the muted row. With the sound on it mutes, so that row needs a second
    // toggle; both end at 0.35.
    QCoro::waitFor(m_notifier->toggleMute());
    if (heard > 0)
        QCoro::waitFor(m_notifier->toggleMute());
    QTRY_COMPARE(m_notifier->state().volume, unmuted);
}

// Muting silences every station, and neither muting nor unmuting is a
// station's level: unmuting brings back the level of the station playing.
void PlayerNotifierTest::muteIsForEveryStation()
{
    makeNotifier(R"({"tavuro.tav_volume":0.8})");
    QCoro::waitFor(m_settings->init());
    QTRY_COMPARE(m_notifier->state().volume, 0.8);
    QCoro::waitFor(m_notifier->play(station(5)));
    QCoro::waitFor(m_notifier->setVolume(0.3));
    QCoro::waitFor(m_notifier->toggleMute());
    QTRY_COMPARE(m_notifier->state().volume, 0.0);

    // Muted, a change of station stays silent. Neither the general volume nor station 5's own 0.3
    // may turn the sound on again.
    QCoro::waitFor(m_notifier->play(station(6)));
    QCOMPARE(m_player->lastVolume, 0.0);
    QCoro::waitFor(m_notifier->play(station(5)));
    QCOMPARE(m_player->lastVolume, 0.0);
    QCOMPARE(m_store->getDouble("tav_volume"), 0.0);
    QCoro::waitFor(m_notifier->toggleMute());
    QTRY_COMPARE(m_notifier->state().volume, 0.3);

    // Muted on station 6, unmuted on station 5: station 6 has no level of its own.
    QCoro::waitFor(m_notifier->play(station(6)));
    // Mutes on station 6 while it plays at a volume it was never given itself. Storing that volume
    // as its level here would be wrong, which the last check on station 6 covers.
    QCoro::waitFor(m_notifier->toggleMute());
    QTRY_COMPARE(m_notifier->state().volume, 0.0);
    QCoro::waitFor(m_notifier->play(station(5)));
    QCoro::waitFor(m_notifier->toggleMute());
    QTRY_COMPARE(m_notifier->state().volume, 0.3);
    // -1 lies outside the range of volumes, so a missing level fails the comparison plainly.
    QCOMPARE(m_volumes->find(5).value_or(-1), 0.3);
    QVERIFY(!m_volumes->find(6));
    // The slider at nothing is muting too.
    QCoro::waitFor(m_notifier->setVolume(0));
    // Station 5 keeps 0.3 and not 0; otherwise unmuting it later would bring back silence.
    QCOMPARE(m_volumes->find(5).value_or(-1), 0.3);
}

// `after` is what happens to station 5 before the volume is changed. Playing and paused count as
// in play; after a stop or a failure the slider moves only the general volume.
void PlayerNotifierTest::volumeIsKeptForTheStationOnlyWhileItIsInPlay_data()
{
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("kept");
    QTest::newRow("playing") << "" << true;
    QTest::newRow("paused") << "pause" << true;
    QTest::newRow("stopped") << "stop" << false;
    QTest::newRow("failed") << "fail" << false;
}

void PlayerNotifierTest::volumeIsKeptForTheStationOnlyWhileItIsInPlay()
{
    QFETCH(QString, after);
    QFETCH(bool, kept);
    makeNotifier(R"({"tavuro.tav_volume":0.8})");
    QCoro::waitFor(m_settings->init());
    // The failure must be in place before play(), as the state after the start decides whether the
    // level is kept.
    if (after == "fail")
        m_player->script = [](int) { return IdleStopped; };
    QCoro::waitFor(m_notifier->play(station(5)));
    if (after == "pause") {
        QCoro::waitFor(m_notifier->pause());
        // The fake player does not report a pause by itself, so the report is given by hand: still
        // ready, but not playing. Without it the audio service would not count as paused.
        m_player->report({false, ProcessingPhase::ready}); // as mpv says it
        QCOMPARE(m_audio->state(), PlaybackState::paused);
    } else if (after == "stop")
        QCoro::waitFor(m_notifier->stop());
    QCoro::waitFor(m_notifier->setVolume(0.45));
    QCOMPARE(m_volumes->find(5).value_or(-1), kept ? 0.45 : -1);
    // The general volume is stored in all four cases; only the station's own level depends on what
    // is in play.
    QCOMPARE(m_store->getDouble("tav_volume"), 0.45); // the volume last set, as ever
}

void PlayerNotifierTest::evenLoudnessFollowsTheSetting()
{
    makeNotifier(R"({"tavuro.tav_even_loudness":true})");
    QCoro::waitFor(m_settings->init());
    // The whole list is compared, so the stored setting must reach the player exactly once when it
    // is loaded.
    QTRY_COMPARE(m_player->evenLoudness, QList<bool>{true});
    QCoro::waitFor(m_settings->set(QStringLiteral("evenLoudness"), false));
    QTRY_COMPARE(m_player->evenLoudness, (QList<bool>{true, false}));
    // On a stream already playing, without opening it again.
    QCoro::waitFor(m_notifier->play(station(5)));
    // Counted after the play and compared after the change: the number must stay the same, as
    // opening the stream again would interrupt the sound.
    const qsizetype sources = m_player->calls.count("source " + station(5).url);
    QCoro::waitFor(m_settings->set(QStringLiteral("evenLoudness"), true));
    QTRY_COMPARE(m_player->evenLoudness.last(), true);
    QCOMPARE(m_player->calls.count("source " + station(5).url), sources);
    QCOMPARE(m_store->getBool("tav_even_loudness"), true);
}

// Needs an event loop for the timers, signals and local server, but no GUI.
QTEST_GUILESS_MAIN(PlayerNotifierTest)
#include "tst_playernotifier.moc"

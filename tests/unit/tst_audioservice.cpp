/*
 * Runs AudioService against a scripted FakePlayer and checks what its listeners, its log and the
 * player see. init() builds a new player and service before each test, so neither passes from one
 * test to the next. Most tests set the player's script first, then await play(), stop() or another
 * call with QCoro::waitFor, which runs the event loop until the coroutine ends. Others push
 * reports, errors or device lists into the player by hand. The last two put a SoundOutput on top
 * of the service and follow which output name reaches the player.
 */
#include "fakeplayer.h"
#include "logcapture.h"
#include "playback/audioservice.h"
#include "playback/soundoutput.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Each state pairs the playing flag with the processing phase, and the startup checks depend on
// both: loading with true passes quietly when the checks run out, loading with false ends in a
// time-out.
constexpr StreamPlayerState ReadyPlaying{true, ProcessingPhase::ready};
constexpr StreamPlayerState IdleStopped{false, ProcessingPhase::idle};
constexpr StreamPlayerState LoadingPlaying{true, ProcessingPhase::loading};
constexpr StreamPlayerState LoadingNotPlaying{false, ProcessingPhase::loading};

// Leaving out resolved gives std::nullopt, which differs from an empty string: the service opens
// the plain url for the first and the empty address for the second.
RadioStation station(qint64 id, QString url, std::optional<QString> resolved = std::nullopt)
{
    RadioStation s;
    s.stationId = id;
    s.stationName = QStringLiteral("Station %1").arg(id);
    s.url = std::move(url);
    s.urlResolved = std::move(resolved);
    return s;
}

} // namespace

class AudioServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void successAtFirstCheck();
    void idlePlayerFailsAtCheckThreeAndRetriesTwice();
    void checksRunOut_data();
    void checksRunOut();
    void prefersResolvedAddress_data();
    void prefersResolvedAddress();
    void playerErrorEndsInError();
    void laterPlayWins();
    void stopWinsOverStartup();
    void repeatedStatesAreAnnouncedOnce();
    void volumeIsClamped_data();
    void volumeIsClamped();
    void resumeBeforePlayDoesNothing();
    void stopEndsStoppedAfterIdleReport();
    void playbackErrorEvent();
    void theChosenOutputIsFollowedAsOutputsComeAndGo();
    void aChosenOutputMissingAtStartFallsBackOnceListed();

private:
    // Borrowed: the service owns the player, so this pointer is good only as long as the m_service
    // built with it.
    FakePlayer *m_player = nullptr;
    std::unique_ptr<AudioService> m_service;
};

void AudioServiceTest::init()
{
    auto player = std::make_unique<FakePlayer>();
    // The raw pointer has to be taken before the move below, which leaves the local unique_ptr
    // null.
    m_player = player.get();
    // Twenty checks, numbered 0 to 19, and two retries after the first attempt, so a play() that
    // keeps failing makes three attempts. The 2 ms pauses keep such a full run short.
    m_service = std::make_unique<AudioService>(std::move(player), AudioTimings{2ms, 20, 2ms, 2});
}

void AudioServiceTest::successAtFirstCheck()
{
    m_player->script = [](int) { return ReadyPlaying; };
    LogCapture log;
    QCoro::waitFor(m_service->play(station(1, "http://a/1")));
    // The whole log is compared, so an extra, missing or reordered line fails. Check 0 already
    // finds the player ready and playing, so no Check 1 may follow.
    QCOMPARE(log.linesStartingWith("[AudioService] "),
             (QStringList{"[AudioService] Playing: http://a/1 (attempt 1)", "[AudioService] Stopped previous playback",
                          "[AudioService] URL set, calling play()...",
                          "[AudioService] play() called, waiting for stream...",
                          "[AudioService] Check 0: processing=ProcessingState.ready, playing=true",
                          "[AudioService] Playback started successfully"}));
    // The player is stopped before it gets the new address, even when nothing was playing yet.
    QCOMPARE(m_player->calls, (QStringList{"stop", "source http://a/1", "play"}));
    QCOMPARE(m_service->lastError(), std::nullopt);
}

void AudioServiceTest::idlePlayerFailsAtCheckThreeAndRetriesTwice()
{
    // An idle player is tolerated at checks 0 to 2 and ends the attempt at check 3, long before
    // the twenty checks are used up.
    m_player->script = [](int) { return IdleStopped; };
    QStringList order; // errors and states in the order listeners hear them
    // Both connections are queued to the same receiver, so Qt delivers them in the order of
    // emission, and the list shows whether the error text or the error state came first.
    connect(m_service.get(), &AudioService::errorOccurred, this, [&](const QString &e) { order << e; }, Qt::QueuedConnection);
    connect(m_service.get(), &AudioService::stateChanged, this, [&](PlaybackState s) { order << playbackStateName(s); },
            Qt::QueuedConnection);
    LogCapture log;
    QCoro::waitFor(m_service->play(station(1, "http://a/1")));
    // Delivers what was still queued when waitFor() returned; without it the last entries could be
    // missing from the list.
    QCoreApplication::processEvents();

    const QStringList lines = log.linesStartingWith("[AudioService] ");
    QCOMPARE(lines.filter("Check ").size(), 3 * 4); // checks 0 to 3 in each attempt
    QVERIFY(lines.contains("[AudioService] Check 3: processing=ProcessingState.idle, playing=false"));
    // Only the lines about failures and retries are kept, so their order can be compared without
    // the checks between them.
    QStringList outcome;
    for (const QString &line : lines)
        if (line.contains("Error") || line.contains("Retrying") || line.contains("All retries"))
            outcome << line;
    const QString failure = "Exception: Stream failed to connect";
    QCOMPARE(outcome, (QStringList{"[AudioService] Error (attempt 1): " + failure, "[AudioService] Retrying... (1/2)",
                                   "[AudioService] Error (attempt 2): " + failure, "[AudioService] Retrying... (2/2)",
                                   "[AudioService] Error (attempt 3): " + failure,
                                   "[AudioService] All retries failed: " + failure}));
    // The address is announced once per attempt: the first one and two retries make 3.
    QCOMPARE(lines.filter("Playing: ").size(), 3);
    // Loading is heard once although there were three attempts, and the first two failures reach
    // only the log. The error text comes before the error state.
    QCOMPARE(order, (QStringList{"PlaybackState.loading", "Failed to play station: " + failure, "PlaybackState.error"}));
    QCOMPARE(m_service->state(), PlaybackState::error);
    // A failed station stays the current one.
    QCOMPARE(m_service->currentStation()->stationId, 1);
}

void AudioServiceTest::checksRunOut_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QString>("error");
    QTest::newRow("not asked to play: time-out") << false << "Failed to play station: Exception: Playback did not start within timeout";
    QTest::newRow("still loading but playing: passes quietly") << true << "";
}

void AudioServiceTest::checksRunOut()
{
    QFETCH(bool, playing);
    QFETCH(QString, error);
    // Neither answer is idle, so check 3 does not end the attempt and the checks go on to the
    // last, number 19.
    m_player->script = [playing](int) { return playing ? LoadingPlaying : LoadingNotPlaying; };
    LogCapture log;
    QCoro::waitFor(m_service->play(station(1, "http://a/1")));
    // No error at all reads as an empty string here, which is what the second row expects.
    QCOMPARE(m_service->lastError().value_or(""), error);
    const QStringList lines = log.linesStartingWith("[AudioService] ");
    QVERIFY(lines.contains("[AudioService] Check 19: processing=ProcessingState.loading, playing=" +
                           QString(playing ? "true" : "false")));
    QVERIFY(!lines.contains("[AudioService] Playback started successfully"));
    // A quiet pass is final and needs one attempt; a time-out counts as a failure and is retried
    // twice, which makes 3.
    QCOMPARE(lines.filter("Playing: ").size(), playing ? 1 : 3);
}

void AudioServiceTest::prefersResolvedAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<std::optional<QString>>("resolved");
    QTest::addColumn<QString>("opened");
    QTest::newRow("resolved given") << "http://a/listen" << std::optional<QString>("http://a/stream") << "http://a/stream";
    QTest::newRow("no resolved") << "http://a/listen" << std::optional<QString>() << "http://a/listen";
    QTest::newRow("empty resolved is used") << "http://a/listen" << std::optional<QString>("") << "";
}

void AudioServiceTest::prefersResolvedAddress()
{
    QFETCH(QString, url);
    QFETCH(std::optional<QString>, resolved);
    QFETCH(QString, opened);
    m_player->script = [](int) { return ReadyPlaying; };
    LogCapture quiet;
    QCoro::waitFor(m_service->play(station(1, url, resolved)));
    // The calls are stop, source, play, so index 1 holds the address. On a shorter list value()
    // gives an empty string, and the compare fails instead of reading past the end.
    QCOMPARE(m_player->calls.value(1), "source " + opened);
}

void AudioServiceTest::playerErrorEndsInError()
{
    // A player that refuses the address goes the same way as a stream that does not start: three
    // attempts, then one error, whose text names PlayerException instead of Exception.
    m_player->sourceError = "Unsupported stream address";
    LogCapture log;
    QCoro::waitFor(m_service->play(station(1, "")));
    QCOMPARE(*m_service->lastError(), "Failed to play station: PlayerException: Unsupported stream address");
    QCOMPARE(m_service->state(), PlaybackState::error);
    QCOMPARE(log.linesStartingWith("[AudioService] Error (attempt 3): PlayerException: Unsupported stream address").size(), 1);
}

void AudioServiceTest::laterPlayWins()
{
    // The first station never comes up; the second does at once.
    m_player->script = [this](int) {
        return m_player->calls.contains("source http://b/2") ? ReadyPlaying : LoadingNotPlaying;
    };
    QSignalSpy errors(m_service.get(), &AudioService::errorOccurred);
    LogCapture log;
    // The task is kept but not awaited yet, so the first start is still under way when the second
    // begins.
    auto first = m_service->play(station(1, "http://a/1"));
    // Twenty checks with 2 ms between them take about 40 ms, so after 10 ms the first start has
    // begun but has not timed out.
    QTest::qWait(10);
    QCoro::waitFor(m_service->play(station(2, "http://b/2")));
    // The overtaken start has to end as well, before the compares below can show that it gave no
    // error and did not retry.
    QCoro::waitFor(first);

    QCOMPARE(errors.count(), 0);
    const QStringList lines = log.linesStartingWith("[AudioService] ");
    QCOMPARE(lines.filter("Playing: http://a/1").size(), 1);
    QVERIFY(lines.filter("Retrying").isEmpty());
    QCOMPARE(m_service->currentStation()->stationId, 2);
}

void AudioServiceTest::stopWinsOverStartup()
{
    // An idle player would fail the start at check 3, so an error or a retry after stop() would
    // show that the start had gone on.
    m_player->script = [](int) { return IdleStopped; };
    QSignalSpy errors(m_service.get(), &AudioService::errorOccurred);
    LogCapture log;
    auto starting = m_service->play(station(1, "http://a/1"));
    QCoro::waitFor(m_service->stop());
    QCoro::waitFor(starting);
    // Longer than the failing run would need: twelve checks and two retries at 2 ms each come to
    // about 28 ms.
    QTest::qWait(50);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(m_service->state(), PlaybackState::stopped);
    QVERIFY(log.linesStartingWith("[AudioService] Retrying").isEmpty());
}

void AudioServiceTest::repeatedStatesAreAnnouncedOnce()
{
    m_player->script = [](int) { return ReadyPlaying; };
    QSignalSpy states(m_service.get(), &AudioService::stateChanged);
    LogCapture quiet;
    QCoro::waitFor(m_service->play(station(1, "http://a/1")));
    // play() and these four reports may lead to two announcements only, loading and then playing.
    // Two loading phases in a row, or the same report twice, add none.
    m_player->report(LoadingNotPlaying);
    m_player->report({false, ProcessingPhase::buffering});
    m_player->report(ReadyPlaying);
    m_player->report(ReadyPlaying);
    QCOMPARE(states.count(), 2);
    QCOMPARE(states.at(0).at(0).value<PlaybackState>(), PlaybackState::loading);
    QCOMPARE(states.at(1).at(0).value<PlaybackState>(), PlaybackState::playing);
}

void AudioServiceTest::volumeIsClamped_data()
{
    // The player may be given 0.0 to 1.0; the last row shows that a value inside that range is
    // passed on unchanged.
    QTest::addColumn<double>("asked");
    QTest::addColumn<double>("given");
    QTest::newRow("above") << 1.5 << 1.0;
    QTest::newRow("below") << -0.2 << 0.0;
    QTest::newRow("within") << 0.4 << 0.4;
}

void AudioServiceTest::volumeIsClamped()
{
    QFETCH(double, asked);
    QFETCH(double, given);
    QCoro::waitFor(m_service->setVolume(asked));
    QCOMPARE(m_player->lastVolume, given);
}

void AudioServiceTest::resumeBeforePlayDoesNothing()
{
    QSignalSpy states(m_service.get(), &AudioService::stateChanged);
    QSignalSpy errors(m_service.get(), &AudioService::errorOccurred);
    QCoro::waitFor(m_service->resume());
    QVERIFY(m_player->calls.isEmpty());
    // Counts cannot be negative, so a sum of 0 means that both signals stayed silent.
    QCOMPARE(states.count() + errors.count(), 0);
}

void AudioServiceTest::stopEndsStoppedAfterIdleReport()
{
    // Reports pushed by hand stand in for a play() here. The player is already idle when stop() is
    // called, and the service must still end as stopped.
    m_player->report(ReadyPlaying);
    m_player->report(IdleStopped);
    QCoro::waitFor(m_service->stop());
    QCOMPARE(m_service->state(), PlaybackState::stopped);
}

void AudioServiceTest::playbackErrorEvent()
{
    QSignalSpy errors(m_service.get(), &AudioService::errorOccurred);
    Q_EMIT m_player->playbackError("Stream connection lost");
    // No event loop runs between the emit and this line, so the service has to pass the error on
    // at once.
    QCOMPARE(errors.count(), 1);
    // A failure during playback has its own prefix; one at startup begins with "Failed to play
    // station: ".
    QCOMPARE(errors.first().first().toString(), "Playback error: Stream connection lost");
    QCOMPARE(m_service->state(), PlaybackState::error);
    // A later report replaces the error.
    m_player->report(ReadyPlaying);
    QCOMPARE(m_service->state(), PlaybackState::playing);
}

namespace {

// The first field is the name that is stored and handed to the player, the second the description
// shown to the listener.
const AudioDevice Speakers{QStringLiteral("pulse/speakers"), QStringLiteral("Speakers")};
const AudioDevice Headset{QStringLiteral("pulse/usb-headset"), QStringLiteral("USB Headset")};

QStringList descriptions(const QVariantList &choices)
{
    QStringList list;
    for (const QVariant &choice : choices)
        list << choice.toMap().value(QStringLiteral("description")).toString();
    return list;
}

} // namespace

// The chosen output plays at once; when it goes, the default plays and the
// listener is told, once; when it comes back, it plays again, told once. A
// choice of the default is never judged.
void AudioServiceTest::theChosenOutputIsFollowedAsOutputsComeAndGo()
{
    // Listed before the SoundOutput exists, so it has to take in the current outputs without
    // waiting for a change.
    m_player->listDevices({Speakers, Headset});
    SoundOutput output(m_service.get());
    QSignalSpy notices(&output, &SoundOutput::notice);
    QCOMPARE(descriptions(output.choices()), (QStringList{"System default", "Speakers", "USB Headset"}));

    output.setChosen(Headset.name);
    QCOMPARE(m_player->outputs, (QStringList{Headset.name}));
    m_player->listDevices({Speakers});
    // An empty name stands for the system default.
    QCOMPARE(m_player->outputs, (QStringList{Headset.name, QString()}));
    QCOMPARE(output.applied(), QString());
    // The missing choice stays in the list, marked, because it is still the chosen one.
    QCOMPARE(descriptions(output.choices()), (QStringList{"System default", "Speakers", "USB Headset (not connected)"}));
    // Speakers appears twice so that this list differs from the one before.
    m_player->listDevices({Speakers, Speakers}); // a list that changes again without it says nothing more
    m_player->listDevices({Headset, Speakers});
    QCOMPARE(m_player->outputs, (QStringList{Headset.name, QString(), Headset.name}));
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.at(0).at(0).toString(), "USB Headset is not connected: playing on the system default");
    QCOMPARE(notices.at(1).at(0).toString(), "Playing on USB Headset again");

    // With the default chosen, even an empty list gives no notice, and the headset is no longer
    // kept among the choices.
    output.setChosen(QString());
    m_player->listDevices({});
    QCOMPARE(m_player->outputs.last(), QString());
    QCOMPARE(notices.size(), 2);
    QCOMPARE(descriptions(output.choices()), (QStringList{"System default"}));
}

// A stored choice whose output is not there when the player first lists its
// outputs plays on the default, told once; nothing is judged before the list.
void AudioServiceTest::aChosenOutputMissingAtStartFallsBackOnceListed()
{
    SoundOutput output(m_service.get());
    QSignalSpy notices(&output, &SoundOutput::notice);
    output.setChosen(Headset.name);
    // The name goes to the player before any list has arrived, as there is nothing yet to judge it
    // by.
    QCOMPARE(m_player->outputs, (QStringList{Headset.name}));
    QCOMPARE(notices.size(), 0);
    m_player->listDevices({Speakers});
    QCOMPARE(m_player->outputs, (QStringList{Headset.name, QString()}));
    QCOMPARE(notices.size(), 1);
    // The headset was never listed here, so its description is unknown and the notice falls back
    // to its name.
    QCOMPARE(notices.at(0).at(0).toString(), "pulse/usb-headset is not connected: playing on the system default");
}

// Runs the tests under a QCoreApplication, which gives timers and queued signals an event loop
// without needing a display.
QTEST_GUILESS_MAIN(AudioServiceTest)
#include "tst_audioservice.moc"

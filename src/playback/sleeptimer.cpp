/*
 * Counts down on a monotonic clock, with a repeating ticker that only decides when to look at it,
 * so late ticks don't stretch the time. Each tick works out what is left and then waits, fades or
 * finishes. The volume read as the fade begins is the base for each step and is put back on
 * cancel, restart or finish.
 */
#include "sleeptimer.h"

#include "core/testhooks.h"
#include "playbacklog.h"

#include <QDebug>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::chrono::milliseconds TickInterval{1000};
constexpr std::chrono::milliseconds FadeStep{200};

const LogTag logLine(lcPlayback, "SleepTimer");

} // namespace

SleepTimer::SleepTimer(Actions actions, Timings timings, QObject *parent)
    : QObject(parent)
    , m_actions(std::move(actions))
    , m_timings(timings)
{
    m_ticker.setTimerType(Qt::CoarseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &SleepTimer::tick);
}

SleepTimer::Timings SleepTimer::fromEnvironment()
{
    Timings timings;
    const std::optional<int> minute = TestHooks::milliseconds("TAVURO_SLEEP_MINUTE_MS");
    if (minute && *minute > 0)
        timings.minute = std::chrono::milliseconds(*minute);
    return timings;
}

void SleepTimer::start(int minutes)
{
    if (minutes < 1 || minutes > 600)
        return;
    // Without this, a restart during a fade would take the lowered volume as the one to return to.
    if (m_fading)
        restoreVolume();
    m_minutes = minutes;
    m_length = m_timings.minute * minutes;
    m_active = true;
    m_fading = false;
    // No remaining time equals -1, so the tick below announces the new timer at once.
    m_lastAnnounced = -1;
    m_clock.start();
    m_ticker.start(TickInterval);
    logLine(QStringLiteral("Playback stops in %1 minutes").arg(minutes));
    tick();
}

void SleepTimer::cancel()
{
    if (!m_active)
        return;
    m_ticker.stop();
    if (m_fading)
        restoreVolume();
    m_active = false;
    m_fading = false;
    logLine(QStringLiteral("Cancelled"));
    Q_EMIT changed();
}

int SleepTimer::remainingSeconds() const
{
    if (!m_active)
        return 0;
    const qint64 left = std::max<qint64>(0, m_length.count() - m_clock.elapsed());
    // Rounds up: 2001 ms left gives 3, and 0 appears only when nothing is left.
    return int((left + 999) / 1000);
}

void SleepTimer::tick()
{
    if (!m_active)
        return;
    const qint64 left = m_length.count() - m_clock.elapsed();
    if (left <= 0) {
        finish();
        return;
    }
    if (left <= m_timings.fade.count()) {
        if (!m_fading) {
            m_fading = true;
            m_volumeBefore = m_actions.volume ? m_actions.volume() : 1.0;
            // Restarting replaces the interval, so the fade moves in finer steps.
            m_ticker.start(FadeStep);
        }
        // Straight down: the player's volume is already on a curve that
        // the ear hears as even.
        const double share = double(left) / double(m_timings.fade.count());
        // With a 10000 ms fade, 2500 ms left and 0.8 before, this applies 0.2.
        if (m_actions.applyVolume)
            m_actions.applyVolume(m_volumeBefore * share);
    } else if (left < TickInterval.count() + m_timings.fade.count()) {
        // The next tick lands on the start of the fade.
        m_ticker.start(std::chrono::milliseconds(left - m_timings.fade.count()));
    }
    const int seconds = remainingSeconds();
    // Several fade ticks fall within one second; only a new number is announced.
    if (seconds != m_lastAnnounced) {
        m_lastAnnounced = seconds;
        Q_EMIT changed();
    }
}

void SleepTimer::finish()
{
    m_ticker.stop();
    // A late tick can skip the fade entirely, leaving no volume saved yet.
    if (!m_fading)
        m_volumeBefore = m_actions.volume ? m_actions.volume() : 1.0;
    if (m_actions.applyVolume)
        m_actions.applyVolume(0);
    if (m_actions.stopPlayback)
        m_actions.stopPlayback();
    // Comes after the stop call, as the volume is zero until then.
    restoreVolume();
    m_active = false;
    m_fading = false;
    logLine(QStringLiteral("Time is up; playback stopped"));
    Q_EMIT changed();
    Q_EMIT finished();
}

void SleepTimer::restoreVolume()
{
    if (m_actions.applyVolume)
        m_actions.applyVolume(m_volumeBefore);
}

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

struct SleepTimerActions
{
    std::function<double()> volume; // the volume to fade from and return to
    std::function<void(double)> applyVolume; // sets the sound's volume, not the stored setting
    std::function<void()> stopPlayback;
};

struct SleepTimerTimings
{
    // One minute of the timer; tests shorten it.
    std::chrono::milliseconds minute{60'000};
    std::chrono::milliseconds fade{10'000};
};

// Stops playback after a chosen number of minutes: the last seconds fade the
// sound out, then the player stops (not pauses) and its volume returns to
// what it was. It runs whether the window is shown or in the tray, and it
// wakes only once a second (a few times a second while fading).
class SleepTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY changed)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY changed)
    Q_PROPERTY(int minutes READ minutes NOTIFY changed)
    Q_PROPERTY(QList<int> choices READ choices CONSTANT)

public:
    using Actions = SleepTimerActions;
    using Timings = SleepTimerTimings;

    explicit SleepTimer(Actions actions, Timings timings = {}, QObject *parent = nullptr);

    // The lengths offered wherever the timer is set (the player's menu, the
    // tray's), in minutes, in the order shown.
    [[nodiscard]] static QList<int> choices() { return {15, 30, 45, 60, 90}; }

    // Starts (or restarts) the timer for 1 to 600 minutes; others are ignored.
    Q_INVOKABLE void start(int minutes);
    Q_INVOKABLE void cancel();

    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] int minutes() const { return m_active ? m_minutes : 0; }
    // Whole seconds left, rounded up; 0 when not active.
    [[nodiscard]] int remainingSeconds() const;
    // A timer's minute from the environment (TAVURO_SLEEP_MINUTE_MS) in the
    // tests' build, for the end-to-end test that hears the fade; a real
    // minute otherwise.
    [[nodiscard]] static Timings fromEnvironment();

Q_SIGNALS:
    void changed();
    // The time ran out and playback was stopped.
    void finished();

private:
    void tick();
    void finish();
    void restoreVolume();

    Actions m_actions;
    Timings m_timings;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    std::chrono::milliseconds m_length{0};
    int m_minutes = 0;
    bool m_active = false;
    bool m_fading = false;
    double m_volumeBefore = 1.0;
    int m_lastAnnounced = -1;
};

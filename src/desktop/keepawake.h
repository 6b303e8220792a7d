#pragma once

#include "sleepinhibitor.h"

#include <memory>

// Keeps the computer awake while a station plays, when the listener wants it:
// holds the system's sleep inhibition while both are true and lets it go as
// soon as either is not, and for good on dispose (the exit path). Written
// once for every system's inhibitor.
class KeepAwake : public QObject
{
    Q_OBJECT

public:
    explicit KeepAwake(std::unique_ptr<SleepInhibitor> inhibitor, QObject *parent = nullptr);
    ~KeepAwake() override;

    // The listener's setting.
    void setEnabled(bool enabled);
    // Whether a station plays, is starting or is being reconnected.
    void setPlaying(bool playing);
    // Releases and holds nothing more.
    void dispose();

    [[nodiscard]] bool isHeld() const { return m_held; }

    static constexpr const char *Reason = QT_TRANSLATE_NOOP("KeepAwake", "Playing a radio station");

private:
    void follow();

    std::unique_ptr<SleepInhibitor> m_inhibitor;
    bool m_enabled = true;
    bool m_playing = false;
    bool m_disposed = false;
    bool m_held = false;
};

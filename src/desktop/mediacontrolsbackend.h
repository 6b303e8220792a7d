#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

// The operating system's media transport controls, as the media controls
// service drives them: MPRIS on Linux, the System Media Transport Controls on
// Windows. Each system's own is chosen in CMake; all decisions about what to
// show live in MediaControlsService.
class MediaControlsBackend : public QObject
{
    Q_OBJECT

public:
    // The buttons the system may report; `other` for any it adds.
    enum class Button { play, pause, playPause, stop, next, previous, other };
    Q_ENUM(Button)

    struct Display
    {
        QString title;
        QString artist;
        QString album;
        QString thumbnail; // an absolute http(s) address, or empty
    };

    using QObject::QObject;

    // Makes the controls appear for this program; throws std::runtime_error
    // when they cannot.
    virtual void start() = 0;
    virtual void show(const Display &display) = 0;
    virtual void setPlaying(bool playing) = 0;
    virtual void setVolume(double volume) = 0;
    // The controls no longer show this program.
    virtual void stop() = 0;

Q_SIGNALS:
    void buttonPressed(MediaControlsBackend::Button button);
    void volumeRequested(double volume);
    void raiseRequested();
    void quitRequested();
};

// This system's controls, and how long to wait before starting them.
[[nodiscard]] std::unique_ptr<MediaControlsBackend> systemMediaControls();
[[nodiscard]] std::chrono::milliseconds systemMediaControlsDelay();

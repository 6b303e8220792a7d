#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

// The user's settings, replaced whole on every change. Each is a row of the
// settings table (settingstable.h), which reads, stores and changes them.
class AppSettings
{
    Q_GADGET
    Q_PROPERTY(double volume MEMBER volume CONSTANT)
    Q_PROPERTY(double preMuteVolume MEMBER preMuteVolume CONSTANT)
    Q_PROPERTY(bool autostart MEMBER autostart CONSTANT)
    Q_PROPERTY(bool minimizeToTray MEMBER minimizeToTray CONSTANT)
    Q_PROPERTY(bool closeToTray MEMBER closeToTray CONSTANT)
    Q_PROPERTY(bool playOnStart MEMBER playOnStart CONSTANT)
    Q_PROPERTY(QString audioDevice MEMBER audioDevice CONSTANT)
    Q_PROPERTY(bool evenLoudness MEMBER evenLoudness CONSTANT)
    Q_PROPERTY(bool songNotifications MEMBER songNotifications CONSTANT)
    Q_PROPERTY(bool keepAwake MEMBER keepAwake CONSTANT)
    Q_PROPERTY(QString recordingsFolder MEMBER recordingsFolder CONSTANT)
    Q_PROPERTY(bool hasLastStation READ hasLastStation CONSTANT)
    Q_PROPERTY(qint64 lastStationId READ lastStationValue CONSTANT)
    // The window's place, 0 where none is kept.
    Q_PROPERTY(double windowPositionX READ windowPositionXValue CONSTANT)
    Q_PROPERTY(double windowPositionY READ windowPositionYValue CONSTANT)
    Q_PROPERTY(double windowSizeWidth READ windowSizeWidthValue CONSTANT)
    Q_PROPERTY(double windowSizeHeight READ windowSizeHeightValue CONSTANT)
    Q_PROPERTY(bool windowMaximized MEMBER windowMaximized CONSTANT)

public:
    double volume = 0.7;
    double preMuteVolume = 0.7;
    std::optional<qint64> lastStationId;
    bool autostart = false;
    bool minimizeToTray = true;
    bool closeToTray = true;
    bool playOnStart = false;
    // The sound output's name for the player; empty for the system's default.
    QString audioDevice;
    // The player levels what it plays, so that every station sounds as loud.
    bool evenLoudness = false;
    // A desktop notification for each new song while the window is elsewhere.
    bool songNotifications = false;
    // The computer is kept from sleeping while a station plays.
    bool keepAwake = true;
    // Where recordings go; empty for the default (the Music folder's
    // "Tavuro Radio").
    QString recordingsFolder;
    // Where the window was last, its normal size, and whether it was
    // maximised: the window opens there again.
    std::optional<double> windowPositionX;
    std::optional<double> windowPositionY;
    std::optional<double> windowSizeWidth;
    std::optional<double> windowSizeHeight;
    bool windowMaximized = false;
    [[nodiscard]] double windowPositionXValue() const { return windowPositionX.value_or(0); }
    [[nodiscard]] double windowPositionYValue() const { return windowPositionY.value_or(0); }
    [[nodiscard]] double windowSizeWidthValue() const { return windowSizeWidth.value_or(0); }
    [[nodiscard]] double windowSizeHeightValue() const { return windowSizeHeight.value_or(0); }

    [[nodiscard]] bool hasLastStation() const { return lastStationId.has_value(); }
    [[nodiscard]] qint64 lastStationValue() const { return lastStationId.value_or(0); }
    // Closing the window hides it while either tray option is on.
    [[nodiscard]] bool preventClose() const { return closeToTray || minimizeToTray; }
};
Q_DECLARE_METATYPE(AppSettings)

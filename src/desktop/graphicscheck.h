#pragma once

#include <QString>

#include <functional>
#include <future>

// Whether the system's default graphics path can draw the window, and
// should. Where it cannot (a Windows without a working Direct3D, as in
// virtual machines and remote desktops without a graphics driver, or under
// Wine, whose shader compiler cannot take Qt Quick's shaders), or where it
// would only emulate a graphics device on the processor (a Linux without
// one), the window is drawn by Qt Quick's software renderer instead, which
// every machine can; a machine whose default works on a device keeps it.
//
// The check runs on a thread of its own from the start of the app, and its
// answer is taken just before the window is made.
class GraphicsCheck
{
public:
    // Why the default path cannot draw, or should not; empty when it can or
    // when there is nothing to check (chosen per system in CMake).
    static QString defaultPathFailure();

    explicit GraphicsCheck(std::function<QString()> probe = defaultPathFailure);

    // Waits for the check. When the default path failed, and nobody chose a
    // renderer through Qt's own environment variables, the window is drawn in
    // software from then on; gives the reason, or nothing when the default stays.
    QString choose();

private:
    std::future<QString> m_failure;
};

#pragma once

#include "desktop/sleepinhibitor.h"

#include <windows.h>

// Suspend inhibition through a power request: PowerCreateRequest with the
// reason, PowerSetRequest(PowerRequestSystemRequired) while held,
// PowerClearRequest on release, the handle closed when done. The system may
// still turn the display off. The calls are a table, so the logic around
// them is tested against fakes where the real ones cannot be watched.
class PowerRequestInhibitor : public SleepInhibitor
{
    Q_OBJECT

public:
    struct Api
    {
        HANDLE(WINAPI *createRequest)(PREASON_CONTEXT) = nullptr;
        BOOL(WINAPI *setRequest)(HANDLE, POWER_REQUEST_TYPE) = nullptr;
        BOOL(WINAPI *clearRequest)(HANDLE, POWER_REQUEST_TYPE) = nullptr;
        BOOL(WINAPI *closeHandle)(HANDLE) = nullptr;
    };
    // The system's own calls.
    [[nodiscard]] static Api systemApi();

    explicit PowerRequestInhibitor(Api api = systemApi(), QObject *parent = nullptr);
    ~PowerRequestInhibitor() override;

    void hold(const QString &reason) override;
    void release() override;

    [[nodiscard]] bool isHeld() const { return m_set; }

private:
    Api m_api;
    HANDLE m_request = nullptr;
    bool m_set = false;
};

/*
 * Stops Windows suspending by itself between hold() and release(). m_request tells whether the
 * handle exists and m_set whether the request is in force, so after a failed step the next hold()
 * resumes from there.
 */
#include "powerrequestinhibitor.h"

#include <string>

PowerRequestInhibitor::Api PowerRequestInhibitor::systemApi()
{
    return Api{&PowerCreateRequest, &PowerSetRequest, &PowerClearRequest, &CloseHandle};
}

PowerRequestInhibitor::PowerRequestInhibitor(Api api, QObject *parent)
    : SleepInhibitor(parent)
    , m_api(api)
{
}

PowerRequestInhibitor::~PowerRequestInhibitor()
{
    // Must come before closeHandle, since clearing still needs the open handle.
    release();
    if (m_request)
        m_api.closeHandle(m_request);
}

void PowerRequestInhibitor::hold(const QString &reason)
{
    if (m_set)
        return;
    // The request is made once, with the first reason, and kept for the run:
    // only whether it is set changes.
    if (!m_request) {
        // A named copy: the context takes a writable pointer, which must stay valid through
        // createRequest.
        std::wstring text = reason.toStdWString();
        REASON_CONTEXT context{};
        context.Version = POWER_REQUEST_CONTEXT_VERSION;
        context.Flags = POWER_REQUEST_CONTEXT_SIMPLE_STRING;
        context.Reason.SimpleReasonString = text.data();
        HANDLE request = m_api.createRequest(&context);
        // PowerCreateRequest signals failure with INVALID_HANDLE_VALUE; null is refused too,
        // because in m_request it means not yet created.
        if (request == INVALID_HANDLE_VALUE || !request) {
            Q_EMIT failed(QStringLiteral("PowerCreateRequest failed (error %1)").arg(GetLastError()));
            return;
        }
        m_request = request;
    }
    if (!m_api.setRequest(m_request, PowerRequestSystemRequired)) {
        Q_EMIT failed(QStringLiteral("PowerSetRequest failed (error %1)").arg(GetLastError()));
        return;
    }
    m_set = true;
}

void PowerRequestInhibitor::release()
{
    // Does nothing when not held, so the destructor can call it unconditionally.
    if (m_set) {
        m_api.clearRequest(m_request, PowerRequestSystemRequired);
        m_set = false;
    }
}

std::unique_ptr<SleepInhibitor> systemSleepInhibitor()
{
    return std::make_unique<PowerRequestInhibitor>();
}

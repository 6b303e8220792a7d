/*
 * Reduces the setting, the playing state and the disposed flag to one wish, and passes only
 * changes of that wish to the inhibitor. The setters store their flag and leave the decision to
 * follow.
 */
#include "keepawake.h"
#include "desktoplog.h"

#include <QCoreApplication>

namespace {

const LogTag logLine(lcDesktop, "KeepAwake");

} // namespace

KeepAwake::KeepAwake(std::unique_ptr<SleepInhibitor> inhibitor, QObject *parent)
    : QObject(parent)
    , m_inhibitor(std::move(inhibitor))
{
    if (m_inhibitor) {
        connect(m_inhibitor.get(), &SleepInhibitor::failed, this, [](const QString &why) {
            logLine.warning(QStringLiteral("The computer may sleep while a station plays: ") + why);
        });
    }
}

KeepAwake::~KeepAwake()
{
    // Members outlive the destructor's body, so the inhibitor is still there to be released.
    dispose();
}

void KeepAwake::setEnabled(bool enabled)
{
    m_enabled = enabled;
    follow();
}

void KeepAwake::setPlaying(bool playing)
{
    m_playing = playing;
    follow();
}

void KeepAwake::dispose()
{
    m_disposed = true;
    follow();
}

void KeepAwake::follow()
{
    // A null inhibitor keeps this false. m_held records what was last asked for, not what the
    // system granted: a refusal arrives through failed and leaves it unchanged.
    const bool wanted = m_enabled && m_playing && !m_disposed && m_inhibitor;
    if (wanted == m_held)
        return;
    m_held = wanted;
    if (wanted) {
        logLine(QStringLiteral("Keeping the computer awake while a station plays"));
        m_inhibitor->hold(QCoreApplication::translate("KeepAwake", Reason));
    } else if (m_inhibitor) {
        logLine(QStringLiteral("The computer may sleep again"));
        m_inhibitor->release();
    }
}

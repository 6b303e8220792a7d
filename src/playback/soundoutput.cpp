/*
 * Keeps the player on the chosen output while it is connected and on the system default while it
 * is not. A new choice and a changed device list both lead to follow(), which checks the choice
 * against the list, tells the audio service when the target changes and sends a notice when the
 * output goes or returns.
 */
#include "soundoutput.h"
#include "playbacklog.h"

#include <QVariantMap>

#include <algorithm>

namespace {

const LogTag logLine(lcPlayback, "SoundOutput");

} // namespace

SoundOutput::SoundOutput(AudioService *audio, QObject *parent)
    : QObject(parent)
    , m_audio(audio)
{
    connect(audio, &AudioService::audioDevicesChanged, this, [this](const QList<AudioDevice> &devices) {
        m_devices = devices;
        m_listed = true;
        follow();
        Q_EMIT choicesChanged();
    });
    // An empty list here counts as not listed yet; an empty list from the signal does count, and
    // means that a chosen output is gone.
    m_devices = audio->audioDevices();
    m_listed = !m_devices.isEmpty();
}

void SoundOutput::setChosen(const QString &name)
{
    if (name == m_chosen)
        return;
    m_chosen = name;
    // describe() would otherwise give the old output's description for a new one that is not
    // listed.
    m_chosenDescription.clear();
    // A new choice starts afresh: nothing fell back from it yet.
    m_fallenBack = false;
    follow();
    Q_EMIT choicesChanged();
}

bool SoundOutput::listed(const QString &name) const
{
    return std::any_of(m_devices.cbegin(), m_devices.cend(), [&name](const AudioDevice &d) { return d.name == name; });
}

QString SoundOutput::describe(const QString &name) const
{
    for (const AudioDevice &device : m_devices) {
        if (device.name == name)
            return device.description;
    }
    // Only fit for m_chosen: the remembered description is returned for whatever name is not
    // listed.
    return m_chosenDescription.isEmpty() ? name : m_chosenDescription;
}

void SoundOutput::follow()
{
    // Remembered while the output is listed, so that a notice can still describe it once it is
    // gone.
    if (!m_chosen.isEmpty() && listed(m_chosen))
        m_chosenDescription = describe(m_chosen);
    // Before the list, or with the default chosen, there is nothing to judge.
    const bool there = m_chosen.isEmpty() || !m_listed || listed(m_chosen);
    const QString target = there ? m_chosen : QString();
    // m_applied starts empty, which already means the default, so the service is told nothing
    // until the target differs.
    if (target != m_applied && m_audio) {
        m_applied = target;
        m_audio->setAudioDevice(target);
        logLine(QStringLiteral("Playing on %1").arg(target.isEmpty() ? QStringLiteral("the system default") : target));
    }
    // m_fallenBack lets each notice out once: further list changes while the output is away stay
    // silent.
    if (!there && !m_fallenBack) {
        m_fallenBack = true;
        Q_EMIT notice(tr("%1 is not connected: playing on the system default").arg(describe(m_chosen)));
    } else if (there && m_fallenBack) {
        m_fallenBack = false;
        Q_EMIT notice(tr("Playing on %1 again").arg(describe(m_chosen)));
    }
}

QVariantList SoundOutput::choices() const
{
    QVariantList list{QVariantMap{{QStringLiteral("name"), QString()},
                                  {QStringLiteral("description"), tr("System default")}}};
    for (const AudioDevice &device : m_devices)
        list.append(QVariantMap{{QStringLiteral("name"), device.name}, {QStringLiteral("description"), device.description}});
    if (!m_chosen.isEmpty() && m_listed && !listed(m_chosen))
        list.append(QVariantMap{{QStringLiteral("name"), m_chosen},
                                {QStringLiteral("description"), tr("%1 (not connected)").arg(describe(m_chosen))}});
    return list;
}

#pragma once

#include "audioservice.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

// The sound output the listener chose, followed as outputs come and go:
// while the chosen one is there the player plays on it; when it goes, on the
// system's default, saying so; when it is back, on it again, saying so. Until
// the player has listed its outputs nothing is judged.
class SoundOutput : public QObject
{
    Q_OBJECT
    // {name, description} of each output, the system's default first (its
    // name empty, described "System default"), then the player's list; a
    // chosen output that is gone stays listed, marked "(not connected)".
    Q_PROPERTY(QVariantList choices READ choices NOTIFY choicesChanged)
    // The name of the output chosen; empty for the system's default.
    Q_PROPERTY(QString chosen READ chosen NOTIFY choicesChanged)

public:
    explicit SoundOutput(AudioService *audio, QObject *parent = nullptr);

    // The listener's choice, from the settings.
    void setChosen(const QString &name);

    [[nodiscard]] QVariantList choices() const;
    [[nodiscard]] QString chosen() const { return m_chosen; }
    // What the player was last told to play on (empty: the default).
    [[nodiscard]] QString applied() const { return m_applied; }

Q_SIGNALS:
    void choicesChanged();
    // For the listener: the output went, or came back.
    void notice(QString text);

private:
    void follow();
    [[nodiscard]] bool listed(const QString &name) const;
    [[nodiscard]] QString describe(const QString &name) const;

    QPointer<AudioService> m_audio;
    QList<AudioDevice> m_devices;
    bool m_listed = false; // the player has listed its outputs
    QString m_chosen;
    QString m_chosenDescription; // as last listed
    QString m_applied;
    bool m_fallenBack = false;
};

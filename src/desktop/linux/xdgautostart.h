#pragma once

#include "desktop/launchatlogin.h"

#include <QString>

// Launch at login on Linux desktops: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/<app id>.desktop, whose Exec is the executable.
class XdgAutostart : public LaunchAtLogin
{
public:
    static inline const QString AppId = QStringLiteral("app.tavuro.Radio");

    // `directory`: the autostart folder; the user's when empty.
    explicit XdgAutostart(QString directory = {});

    void enable(const QString &executable) override;
    void disable(const QString &executable) override;

    [[nodiscard]] QString entryPath() const;

    // The Exec value for a program path: quoted, with the characters the
    // desktop entry format reserves escaped; and back.
    [[nodiscard]] static QString execFor(const QString &executable);
    [[nodiscard]] static QString programOf(const QString &exec);

private:
    QString m_directory;
};

/*
 * Writes and removes the desktop entry that starts the program at login. enable puts the
 * executable, quoted by execFor, into the file at entryPath. disable reads that file back, undoes
 * the quoting with programOf and deletes the file only when the result equals the path it was
 * given. The two conversions must therefore stay exact inverses, or disable would take its own
 * entry for another's and keep it. File failures are thrown as std::runtime_error.
 */
#include "xdgautostart.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

XdgAutostart::XdgAutostart(QString directory)
    : m_directory(std::move(directory))
{
    // The generic location has no application name in it, as the autostart folder is shared
    // between programs.
    if (m_directory.isEmpty())
        m_directory = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString XdgAutostart::entryPath() const
{
    return m_directory + QLatin1Char('/') + AppId + QStringLiteral(".desktop");
}

QString XdgAutostart::execFor(const QString &executable)
{
    // Inside double quotes the format escapes ", `, $ and \ with a backslash;
    // a literal % is written %% in any Exec value.
    QString quoted;
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The path /opt/a$b/50% ends up as "/opt/a\$b/50%%", outer quotes included.
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

QString XdgAutostart::programOf(const QString &exec)
{
    QString value = exec.trimmed();
    value.replace(QStringLiteral("%%"), QStringLiteral("%"));
    // An unquoted value ends at its first space: /usr/bin/radio --x gives /usr/bin/radio.
    if (!value.startsWith(u'"'))
        return value.section(u' ', 0, 0);
    QString program;
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // The character after a backslash is taken as it is, so an escaped quote does not end the
        // program.
        if (c == u'\\' && i + 1 < value.size()) {
            program += value.at(++i);
        } else if (c == u'"') {
            return program;
        } else {
            program += c;
        }
    }
    return {}; // no closing quote: not an entry we wrote
}

void XdgAutostart::enable(const QString &executable)
{
    if (!QDir().mkpath(m_directory))
        throw std::runtime_error(("cannot create " + m_directory).toStdString());
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    file.write("[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Tavuro Radio\n"
               "Comment=Internet radio player\n"
               "Exec=" + execFor(executable).toUtf8() + "\n"
               "Icon=" + AppId.toUtf8() + "\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n");
    // QSaveFile remembers a failed write and fails here, leaving an earlier entry as it was.
    if (!file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

void XdgAutostart::disable(const QString &executable)
{
    QFile file(entryPath());
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    QString program;
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    for (const QByteArray &line : lines) {
        // The first Exec line decides; without one, program stays empty and matches no real path.
        if (line.startsWith("Exec=")) {
            program = programOf(QString::fromUtf8(line.mid(5)));
            break;
        }
    }
    file.close();
    // Another copy of the program (or the user) made this entry: keep it.
    if (program != executable)
        return;
    if (!QFile::remove(entryPath()))
        throw std::runtime_error(("cannot remove " + entryPath()).toStdString());
}

LaunchAtLogin *systemLaunchAtLogin()
{
    static XdgAutostart autostart;
    return &autostart;
}

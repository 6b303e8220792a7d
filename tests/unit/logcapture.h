/*
 * Installs a Qt message handler that appends each message to a static list, and puts the previous
 * handler back on destruction. The list is static because the handler is a plain function pointer
 * and can carry no object, so captures must not overlap.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the console lines written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        // Drops the lines of an earlier capture.
        s_lines = {};
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            s_lines.append(message);
        });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    [[nodiscard]] QStringList lines() const { return s_lines; }
    [[nodiscard]] QStringList linesStartingWith(const QString &prefix) const
    {
        QStringList matching;
        for (const QString &line : s_lines)
            if (line.startsWith(prefix))
                matching.append(line);
        return matching;
    }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

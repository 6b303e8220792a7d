#pragma once

#include <QLoggingCategory>
#include <QString>

// A layer's logging category, defined in its header ("tavuro.<layer>").
#define TAVURO_LOG_CATEGORY(function, name)                                                                         \
    inline const QLoggingCategory &function()                                                                      \
    {                                                                                                              \
        static const QLoggingCategory category(name);                                                              \
        return category;                                                                                           \
    }

// The console lines of one part of the program: its layer's logging category
// (so that QT_LOGGING_RULES can quiet a layer, "tavuro.desktop.info=false")
// and the tag each line opens with, "[WindowsService] ".
//     const LogTag logLine(lcDesktop, "WindowsService");
//     logLine(QStringLiteral("Initialized successfully"));
class LogTag
{
public:
    using Category = const QLoggingCategory &(*)();

    constexpr LogTag(Category category, const char *tag)
        : m_category(category)
        , m_tag(tag)
    {
    }

    void operator()(const QString &line) const { qCInfo(m_category).noquote() << tagged(line); }
    void warning(const QString &line) const { qCWarning(m_category).noquote() << tagged(line); }

private:
    [[nodiscard]] QString tagged(const QString &line) const
    {
        return QLatin1Char('[') + QLatin1String(m_tag) + QLatin1String("] ") + line;
    }

    Category m_category;
    const char *m_tag;
};

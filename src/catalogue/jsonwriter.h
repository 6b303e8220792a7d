#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

#include <optional>

// Writes one flat JSON object with its members in the order they are added.
// QJsonObject sorts its keys, which would lose the record's fixed member order.
class JsonWriter
{
public:
    void member(const char *key, const QString &value);
    void member(const char *key, const std::optional<QString> &value);
    void member(const char *key, qint64 value);
    void member(const char *key, const std::optional<qint64> &value);
    void member(const char *key, bool value);

    [[nodiscard]] QByteArray finish();

    [[nodiscard]] static QByteArray quoted(const QString &text);

private:
    void key(const char *key);
    QByteArray m_out = "{";
};

/*
 * Builds a JSON object as bytes by appending members to a buffer that already holds the opening
 * brace. Each member() writes its name through key() and then its value; finish() closes the
 * object and hands it over.
 */
#include "jsonwriter.h"

// A buffer of size 1 holds just the brace, so the first member gets no comma. The name is written
// unescaped and must need no escaping.
void JsonWriter::key(const char *name)
{
    if (m_out.size() > 1)
        m_out += ',';
    m_out += '"';
    m_out += name;
    m_out += "\":";
}

void JsonWriter::member(const char *name, const QString &value)
{
    key(name);
    m_out += quoted(value);
}

void JsonWriter::member(const char *name, const std::optional<QString> &value)
{
    if (value)
        member(name, *value);
    else {
        key(name);
        m_out += "null";
    }
}

void JsonWriter::member(const char *name, qint64 value)
{
    key(name);
    m_out += QByteArray::number(value);
}

void JsonWriter::member(const char *name, const std::optional<qint64> &value)
{
    if (value)
        member(name, *value);
    else {
        key(name);
        m_out += "null";
    }
}

void JsonWriter::member(const char *name, bool value)
{
    key(name);
    m_out += value ? "true" : "false";
}

QByteArray JsonWriter::finish()
{
    m_out += '}';
    // Leaves a fresh opening brace behind, so the writer can start another object.
    return std::exchange(m_out, QByteArray("{"));
}

QByteArray JsonWriter::quoted(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

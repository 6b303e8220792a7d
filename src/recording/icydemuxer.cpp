#include "icydemuxer.h"

#include "core/plainline.h"

IcyDemuxer::IcyDemuxer(qint64 metaInterval, Sink sink)
    : m_interval(metaInterval)
    , m_sink(std::move(sink))
    , m_audioLeft(metaInterval)
{
}

qint64 IcyDemuxer::intervalFrom(const QByteArray &header)
{
    bool ok = false;
    const qint64 interval = header.trimmed().toLongLong(&ok);
    return ok && interval > 0 && interval <= MaxInterval ? interval : 0;
}

std::optional<QString> IcyDemuxer::streamTitle(QByteArrayView block)
{
    // StreamTitle='Artist - Title';StreamUrl='...'; the title may hold quotes
    // itself, so it ends at the last "';" before the next key, or the end.
    static constexpr QByteArrayView Key("StreamTitle='");
    const qsizetype begin = block.indexOf(Key);
    if (begin < 0)
        return std::nullopt;
    QByteArrayView rest = block.sliced(begin + Key.size());
    const qsizetype nul = rest.indexOf('\0');
    if (nul >= 0)
        rest = rest.first(nul);
    qsizetype end = rest.indexOf("';StreamUrl='");
    if (end < 0)
        end = rest.lastIndexOf("';");
    if (end < 0)
        end = rest.endsWith('\'') ? rest.size() - 1 : rest.size();
    return plainLine(QString::fromUtf8(rest.first(end)), TitleLimit);
}

void IcyDemuxer::feed(QByteArrayView bytes)
{
    if (m_interval <= 0) {
        if (!bytes.isEmpty())
            m_sink.audio(bytes);
        return;
    }
    while (!bytes.isEmpty()) {
        if (m_metaLeft < 0 && m_audioLeft > 0) {
            const qsizetype n = qMin<qsizetype>(m_audioLeft, bytes.size());
            m_sink.audio(bytes.first(n));
            m_audioLeft -= n;
            bytes = bytes.sliced(n);
            continue;
        }
        if (m_metaLeft < 0) {
            m_metaLeft = static_cast<quint8>(bytes[0]) * 16;
            bytes = bytes.sliced(1);
            m_meta.clear();
        } else {
            const qsizetype n = qMin<qsizetype>(m_metaLeft, bytes.size());
            m_meta.append(bytes.first(n));
            m_metaLeft -= int(n);
            bytes = bytes.sliced(n);
        }
        if (m_metaLeft == 0) {
            m_metaLeft = -1;
            m_audioLeft = m_interval;
            m_sink.metadata(m_meta.isEmpty() ? std::nullopt : streamTitle(m_meta));
        }
    }
}

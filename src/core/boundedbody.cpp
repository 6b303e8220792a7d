#include "boundedbody.h"

#include <QNetworkReply>

BoundedBody::BoundedBody(QNetworkReply *reply, qint64 maxBytes, std::function<void()> overflow)
    : QObject(reply)
    , m_reply(reply)
    , m_maxBytes(maxBytes)
    , m_overflow(std::move(overflow))
{
    reply->setReadBufferSize(ReadBufferBytes);
    connect(reply, &QNetworkReply::readyRead, this, &BoundedBody::drain);
}

QByteArray BoundedBody::take()
{
    drain();
    return m_overflowed ? QByteArray() : std::exchange(m_body, {});
}

void BoundedBody::drain()
{
    if (m_overflowed) {
        // Whatever still arrives before the abort takes hold is thrown away.
        m_reply->skip(m_reply->bytesAvailable());
        return;
    }
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    if (m_body.size() + available > m_maxBytes) {
        m_overflowed = true;
        m_body = QByteArray();
        m_reply->skip(available);
        if (m_overflow)
            m_overflow();
        m_reply->abort();
        return;
    }
    m_body += m_reply->read(available);
}

#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

class QNetworkReply;

// Collects a reply's body as it arrives and never holds more than its cap.
// The reply's read buffer is kept small, so the network side stops reading
// from the socket until we have taken what it has: an answer that never ends,
// chunked or not, costs at most the cap plus one buffer before it is cut.
class BoundedBody : public QObject
{
public:
    static constexpr qint64 ReadBufferBytes = 64 * 1024;

    // Lives as long as the reply. `overflow` runs once, as soon as the body
    // would pass `maxBytes`; the reply is aborted right after it.
    BoundedBody(QNetworkReply *reply, qint64 maxBytes, std::function<void()> overflow);

    // The whole body once the reply has finished (what is still buffered is
    // taken too); empty after an overflow.
    [[nodiscard]] QByteArray take();
    [[nodiscard]] bool overflowed() const { return m_overflowed; }

private:
    void drain();

    QNetworkReply *m_reply;
    qint64 m_maxBytes;
    std::function<void()> m_overflow;
    QByteArray m_body;
    bool m_overflowed = false;
};

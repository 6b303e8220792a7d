/*
 * Builds the messages of the link and cuts the received bytes back into messages. message() sets
 * the stream version and lets a callback write the body, reply() and event() put the kind first,
 * and frame() adds the length that takeFrames() later reads.
 */
#include "remotewire.h"

#include "remotevalue.h"

#include <QAbstractListModel>
#include <QtEndian>

namespace RemoteWire {

QByteArray frame(const QByteArray &message)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(message.size()), out.data());
    out += message;
    return out;
}

QByteArray message(const std::function<void(QDataStream &)> &fill)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    fill(out);
    return bytes;
}

QByteArray reply(quint64 id, const QVariant &value)
{
    return message([&](QDataStream &out) {
        out << quint8(Kind::Reply) << id;
        RemoteValue::write(out, value);
    });
}

QByteArray event(EventId id, const QVariantList &arguments)
{
    return message([&](QDataStream &out) {
        out << quint8(Kind::Event) << id;
        RemoteValue::write(out, arguments);
    });
}

// The caller has already read the kind byte. Arguments that arrive as no value become an empty
// list, so the stream's status, not the list, tells damage.
bool readEvent(QDataStream &in, EventId &id, QVariantList &arguments)
{
    in >> id;
    arguments = RemoteValue::read(in).toList();
    return in.status() == QDataStream::Ok;
}

bool takeFrames(QByteArray &buffer, QList<QByteArray> &messages, quint32 limit)
{
    qsizetype at = 0;
    while (buffer.size() - at >= 4) {
        const quint32 size = qFromBigEndian<quint32>(buffer.constData() + at);
        // Refused as soon as the four length bytes are in, without waiting for the body.
        if (size > limit)
            return false;
        if (buffer.size() - at - 4 < qsizetype(size))
            break;
        messages.append(buffer.mid(at + 4, size));
        at += 4 + size;
    }
    // An unfinished frame stays for the next call: of 12 bytes holding a 5-byte message, 9 go and
    // 3 remain.
    buffer.remove(0, at);
    return true;
}

const QMetaObject *boundaryOf(const QMetaObject *meta)
{
    return meta->inherits(&QAbstractListModel::staticMetaObject) ? &QAbstractListModel::staticMetaObject
                                                                 : &QObject::staticMetaObject;
}

} // namespace RemoteWire

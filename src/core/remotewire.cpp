#include "remotewire.h"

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

bool takeFrames(QByteArray &buffer, QList<QByteArray> &messages)
{
    qsizetype at = 0;
    while (buffer.size() - at >= 4) {
        const quint32 size = qFromBigEndian<quint32>(buffer.constData() + at);
        if (size > FrameLimit)
            return false;
        if (buffer.size() - at - 4 < qsizetype(size))
            break;
        messages.append(buffer.mid(at + 4, size));
        at += 4 + size;
    }
    buffer.remove(0, at);
    return true;
}

const QMetaObject *boundaryOf(const QMetaObject *meta)
{
    return meta->inherits(&QAbstractListModel::staticMetaObject) ? &QAbstractListModel::staticMetaObject
                                                                 : &QObject::staticMetaObject;
}

} // namespace RemoteWire

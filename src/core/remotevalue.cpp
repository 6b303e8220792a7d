#include "remotevalue.h"

#include <QHash>
#include <QMutex>

namespace {

enum Tag : quint8 { Invalid = 0, List = 1, Map = 2, Record = 3, Plain = 4 };

struct Codec
{
    RemoteValue::Write write;
    RemoteValue::Read read;
};

QHash<int, Codec> &codecs()
{
    static QHash<int, Codec> table;
    return table;
}

QMutex &codecsLock()
{
    static QMutex lock;
    return lock;
}

const Codec *codecOf(QMetaType type)
{
    const QMutexLocker locker(&codecsLock());
    const auto found = codecs().constFind(type.id());
    return found == codecs().constEnd() ? nullptr : &found.value();
}

} // namespace

namespace RemoteValue {

void addCodec(QMetaType type, Write write, Read read)
{
    const QMutexLocker locker(&codecsLock());
    codecs().insert(type.id(), Codec{std::move(write), std::move(read)});
}

void write(QDataStream &out, const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (!value.isValid()) {
        out << quint8(Invalid);
        return;
    }
    if (type == QMetaType::fromType<QVariantList>()) {
        const QVariantList list = value.toList();
        out << quint8(List) << quint32(list.size());
        for (const QVariant &item : list)
            write(out, item);
        return;
    }
    if (type == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap map = value.toMap();
        out << quint8(Map) << quint32(map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            out << it.key();
            write(out, it.value());
        }
        return;
    }
    if (const Codec *codec = codecOf(type)) {
        out << quint8(Record) << QByteArray(type.name());
        codec->write(out, value.constData());
        return;
    }
    out << quint8(Plain) << value;
}

QVariant read(QDataStream &in)
{
    quint8 tag = Invalid;
    in >> tag;
    switch (tag) {
    case Invalid:
        return {};
    case List: {
        quint32 size = 0;
        in >> size;
        QVariantList list;
        for (quint32 i = 0; i < size && in.status() == QDataStream::Ok; ++i)
            list.append(read(in));
        return list;
    }
    case Map: {
        quint32 size = 0;
        in >> size;
        QVariantMap map;
        for (quint32 i = 0; i < size && in.status() == QDataStream::Ok; ++i) {
            QString key;
            in >> key;
            map.insert(key, read(in));
        }
        return map;
    }
    case Record: {
        QByteArray name;
        in >> name;
        const QMetaType type = QMetaType::fromName(name);
        const Codec *codec = type.isValid() ? codecOf(type) : nullptr;
        if (!codec) {
            in.setStatus(QDataStream::ReadCorruptData);
            return {};
        }
        QVariant value(type);
        if (!codec->read(in, value.data())) {
            in.setStatus(QDataStream::ReadCorruptData);
            return {};
        }
        return value;
    }
    case Plain: {
        QVariant value;
        in >> value;
        return value;
    }
    default:
        in.setStatus(QDataStream::ReadCorruptData);
        return {};
    }
}

QVariant as(const QVariant &value, QMetaType type)
{
    if (type == QMetaType::fromType<QVariant>())
        return value;
    if (value.metaType() == type)
        return value;
    QVariant converted = value;
    if (value.isValid() && converted.convert(type))
        return converted;
    return QVariant(type);
}

QVariant fromPointer(QMetaType type, const void *value)
{
    if (type == QMetaType::fromType<QVariant>())
        return *static_cast<const QVariant *>(value);
    return QVariant(type, value);
}

void *pointerFor(QVariant &value, QMetaType type)
{
    return type == QMetaType::fromType<QVariant>() ? static_cast<void *>(&value) : value.data();
}

void assign(QMetaType type, void *target, const QVariant &value)
{
    if (!target)
        return;
    if (type == QMetaType::fromType<QVariant>()) {
        *static_cast<QVariant *>(target) = value;
        return;
    }
    const QVariant typed = as(value, type);
    type.destruct(target);
    type.construct(target, typed.constData());
}

} // namespace RemoteValue

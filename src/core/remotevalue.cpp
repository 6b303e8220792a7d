/*
 * Turns a QVariant into bytes on a QDataStream and back. write() puts a one-byte tag before the
 * value and read() chooses by that tag how to take the rest, so the branches of the two must stay
 * in step. Both call themselves for the items of lists and maps, and look up the app's records in
 * a locked table that addCodec() must have filled beforehand in each process. A read that fails
 * leaves the stream's status other than Ok, which ends the loops of the reads around it. The last
 * four functions go between a QVariant and raw typed pointers.
 */
#include "remotevalue.h"
#include "corelog.h"

#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

// The first byte of a written value, so both processes must agree on the numbers. A list holding
// the int 5 takes twelve bytes: 1, the count 0 0 0 1, then 4, the type id 0 2 and the number 0 0 0
// 5.
enum Tag : quint8 { Invalid = 0, List = 1, Map = 2, Record = 3, Plain = 4, Sequence = 5 };

struct Codec
{
    RemoteValue::Write write;
    RemoteValue::Read read;
};

// Made on the first call, so a codec can be registered even while other statics are still being
// set up.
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

// The plain values the link carries, each as Qt streams that type alone:
// never a QVariant or a container as Qt reads them, which recurse and
// reserve on the sender's word.
bool isPlain(int id)
{
    // These ids are Qt's built-in ones, the same in both processes and small enough for the 16
    // bits write() gives them.
    switch (id) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

// Lists of plain values that properties and arguments have as such.
struct SequenceType
{
    QMetaType list;
    int item;
};

const std::array<SequenceType, 3> &sequenceTypes()
{
    static const std::array<SequenceType, 3> types{{
        {QMetaType::fromType<QList<int>>(), QMetaType::Int},
        {QMetaType::fromType<QList<qint64>>(), QMetaType::LongLong},
        {QMetaType::fromType<QStringList>(), QMetaType::QString},
    }};
    return types;
}

template<typename Item>
void writeItems(QDataStream &out, const QList<Item> &items)
{
    out << quint32(items.size());
    for (const Item &item : items)
        out << item;
}

template<typename Item>
QVariant readItems(QDataStream &in)
{
    quint32 count = 0;
    in >> count;
    // The count is checked before the loop, and the list grows as items arrive instead of being
    // reserved from the count.
    if (!RemoteValue::countFits(in, count))
        return {};
    QList<Item> items;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Item item{};
        in >> item;
        items.append(std::move(item));
    }
    return in.status() == QDataStream::Ok ? QVariant::fromValue(items) : QVariant();
}

// How deep the value being read lies, on this thread.
thread_local int readDepth = 0;

// Counts one level for as long as it lives, so readDepth comes back down on each way out of
// read(), the corrupt ones included. A copy would count down twice, hence no copying.
struct Deeper
{
    Deeper() { ++readDepth; }
    ~Deeper() { --readDepth; }
    Deeper(const Deeper &) = delete;
    Deeper &operator=(const Deeper &) = delete;
};

QVariant corrupt(QDataStream &in)
{
    in.setStatus(QDataStream::ReadCorruptData);
    return {};
}

} // namespace

namespace RemoteValue {

void addCodec(QMetaType type, Write write, Read read)
{
    const QMutexLocker locker(&codecsLock());
    // A second codec for the same type replaces the first.
    codecs().insert(type.id(), Codec{std::move(write), std::move(read)});
}

// With 40 bytes left, a count of 1000 fails here and a count of 40 passes; a count of 0 passes
// even at the end of the message.
bool countFits(QDataStream &in, quint64 count)
{
    // Every item takes at least a byte of what is left of the message.
    if (in.status() == QDataStream::Ok && in.device() && count <= quint64(in.device()->bytesAvailable()))
        return true;
    in.setStatus(QDataStream::ReadCorruptData);
    return false;
}

bool canTravel(QMetaType type)
{
    if (!type.isValid() || isPlain(type.id()) || type == QMetaType::fromType<QVariantList>()
        || type == QMetaType::fromType<QVariantMap>() || codecOf(type))
        return true;
    return std::any_of(sequenceTypes().cbegin(), sequenceTypes().cend(),
        [type](const SequenceType &sequence) { return sequence.list == type; });
}

void write(QDataStream &out, const QVariant &value)
{
    const QMetaType type = value.metaType();
    // A script's null is no value.
    if (!value.isValid() || type.id() == QMetaType::Nullptr) {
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
    // The record goes under its type's name, not its id: ids of the app's own types are handed out
    // at run time and may differ between the two processes.
    if (const Codec *codec = codecOf(type)) {
        out << quint8(Record) << QByteArray(type.name());
        codec->write(out, value.constData());
        return;
    }
    if (isPlain(type.id())) {
        out << quint8(Plain) << quint16(type.id());
        type.save(out, value.constData());
        return;
    }
    if (type == QMetaType::fromType<QList<int>>()) {
        out << quint8(Sequence) << quint16(QMetaType::Int);
        writeItems(out, value.value<QList<int>>());
        return;
    }
    if (type == QMetaType::fromType<QList<qint64>>()) {
        out << quint8(Sequence) << quint16(QMetaType::LongLong);
        writeItems(out, value.value<QList<qint64>>());
        return;
    }
    if (type == QMetaType::fromType<QStringList>()) {
        out << quint8(Sequence) << quint16(QMetaType::QString);
        writeItems(out, value.toStringList());
        return;
    }
    // A type the link does not carry arrives as no value; canTravel() tells
    // it of properties at share time, and this of the rest, once a type.
    static QSet<int> told;
    // codecOf() has let go of this lock by now, which matters because a QMutex cannot be taken
    // twice by one thread. Here it guards `told`.
    const QMutexLocker locker(&codecsLock());
    if (!told.contains(type.id())) {
        told.insert(type.id());
        qCWarning(lcLink).noquote() << QStringLiteral("[Link] A value of type %1 does not travel").arg(QLatin1String(type.name()));
    }
    // Something must still be written: a list or map around this value has already sent its count,
    // and a missing item would shift all that follows.
    out << quint8(Invalid);
}

QVariant read(QDataStream &in)
{
    const Deeper deeper;
    // The outermost value is at depth 1, so sixteen levels pass and the seventeenth is refused.
    // This bounds the recursion, whatever the message holds.
    if (readDepth > MaxDepth)
        return corrupt(in);
    quint8 tag = Invalid;
    in >> tag;
    if (in.status() != QDataStream::Ok)
        return {};
    switch (tag) {
    case Invalid:
        return {};
    case List: {
        quint32 size = 0;
        in >> size;
        if (!countFits(in, size))
            return {};
        QVariantList list;
        // An item that reads as no value keeps its place in the list; the loop ends early on a
        // failed stream status, not on an invalid item.
        for (quint32 i = 0; i < size && in.status() == QDataStream::Ok; ++i)
            list.append(read(in));
        return in.status() == QDataStream::Ok ? QVariant(list) : QVariant();
    }
    case Map: {
        quint32 size = 0;
        in >> size;
        if (!countFits(in, size))
            return {};
        QVariantMap map;
        for (quint32 i = 0; i < size && in.status() == QDataStream::Ok; ++i) {
            QString key;
            in >> key;
            // A key sent twice keeps its last value.
            map.insert(key, read(in));
        }
        return in.status() == QDataStream::Ok ? QVariant(map) : QVariant();
    }
    case Record: {
        QByteArray name;
        in >> name;
        // A type that Qt knows by name is not enough: without a codec of its own it is refused
        // before an object of it is made.
        const QMetaType type = name.size() < 128 ? QMetaType::fromName(name) : QMetaType();
        const Codec *codec = type.isValid() ? codecOf(type) : nullptr;
        if (!codec)
            return corrupt(in);
        // The codec fills this default-made object in place. One that returns false, or that runs
        // past the end of the message, makes the whole stream corrupt.
        QVariant value(type);
        if (!codec->read(in, value.data()) || in.status() != QDataStream::Ok)
            return corrupt(in);
        return value;
    }
    case Plain: {
        quint16 id = 0;
        in >> id;
        // The id is checked before a QMetaType is made from it, so load() runs for the listed
        // types alone.
        if (!isPlain(id))
            return corrupt(in);
        const QMetaType type(id);
        QVariant value(type);
        if (!type.load(in, value.data()) || in.status() != QDataStream::Ok)
            return corrupt(in);
        return value;
    }
    case Sequence: {
        quint16 item = 0;
        in >> item;
        switch (item) {
        case QMetaType::Int:
            return readItems<int>(in);
        case QMetaType::LongLong:
            return readItems<qint64>(in);
        case QMetaType::QString: {
            const QVariant items = readItems<QString>(in);
            return items.isValid() ? QVariant(QStringList(items.value<QList<QString>>())) : QVariant();
        }
        default:
            return corrupt(in);
        }
    }
    default:
        return corrupt(in);
    }
}

QVariant as(const QVariant &value, QMetaType type)
{
    if (type == QMetaType::fromType<QVariant>())
        return value;
    if (value.metaType() == type)
        return value;
    // Converts a copy, as convert() changes its object even when it fails. For an int property,
    // the string "12" gives 12, while "abc" or no value gives 0.
    QVariant converted = value;
    if (value.isValid() && converted.convert(type))
        return converted;
    return QVariant(type);
}

// Copies what is pointed at. A QVariant argument is returned as itself, not wrapped in a second
// QVariant.
QVariant fromPointer(QMetaType type, const void *value)
{
    if (type == QMetaType::fromType<QVariant>())
        return *static_cast<const QVariant *>(value);
    return QVariant(type, value);
}

// The pointer is into `value` and lasts no longer than it does. For other types `value` must
// already hold that type, as as() leaves it, since nothing is converted here.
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
    // The new value is complete before the old one is destroyed. `target` must hold a live object
    // of `type`, because it is destructed and then built again in the same memory.
    const QVariant typed = as(value, type);
    type.destruct(target);
    type.construct(target, typed.constData());
}

} // namespace RemoteValue

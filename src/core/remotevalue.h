#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QVariant>

#include <functional>

// Values as they travel between the app's two processes: the player's and the
// window's, both this same program. A fixed set of plain Qt values goes as Qt
// streams each type; the app's own records go through the codec registered
// for their type; lists and maps are taken apart so that records inside them
// travel too. Both ends are the same build, so a record's fields need no
// version. What is read is the other process's word: counts are checked
// against the bytes left before anything is made, values nest at most
// MaxDepth deep, and anything else marks the stream corrupt.
namespace RemoteValue {

// Lists, maps and records inside one another, deepest first; no value of
// the app's goes beyond four.
constexpr int MaxDepth = 16;

using Write = std::function<void(QDataStream &, const void *)>;
// Fills a default-made value of the type; false for a damaged one.
using Read = std::function<bool(QDataStream &, void *)>;

void addCodec(QMetaType type, Write write, Read read);

template<typename T>
void add(void (*write)(QDataStream &, const T &), bool (*read)(QDataStream &, T &))
{
    addCodec(
        QMetaType::fromType<T>(), [write](QDataStream &out, const void *value) { write(out, *static_cast<const T *>(value)); },
        [read](QDataStream &in, void *value) { return read(in, *static_cast<T *>(value)); });
}

// Whether values of `type` travel (an invalid type: no value).
[[nodiscard]] bool canTravel(QMetaType type);
// Whether `count` items can follow in what is left of the stream; marks the
// stream corrupt when not. For a codec's own lists.
bool countFits(QDataStream &in, quint64 count);

// Writes a value with its type, so that read() gives it back whole.
void write(QDataStream &out, const QVariant &value);
// An invalid QVariant for a value that cannot be read (the stream's status says so).
QVariant read(QDataStream &in);

// A value of a known type (a property's, an argument's) made from what was
// read: the type's default when it came as something else.
QVariant as(const QVariant &value, QMetaType type);

// The value behind a pointer of that type (a signal's argument).
QVariant fromPointer(QMetaType type, const void *value);
// Puts `value` into the object of that type at `target` (a property read's).
void assign(QMetaType type, void *target, const QVariant &value);

// Where a value of that type is, for a call's argument list: the QVariant
// itself for an argument that is a QVariant.
void *pointerFor(QVariant &value, QMetaType type);

} // namespace RemoteValue

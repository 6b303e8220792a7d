#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QMetaObject>
#include <QVariantList>

#include <functional>

// The frames the player's process and the window's exchange over their local
// socket: a 32-bit length, then one message written with QDataStream.
namespace RemoteWire {

enum class Kind : quint8 {
    // player -> window
    Object = 1, // name, property values, and a model's roles and rows
    Ready = 2, // every object has been sent
    Signal = 3, // name, signal, the properties it notifies, its arguments
    Rows = 4, // name, a model's change
    Reply = 5, // call id, value
    // window -> player
    Call = 10, // call id (0: no answer wanted), name, method, arguments
    Request = 11, // call id, request name, arguments
    Hello = 12, // the secret the player gave this window at its start; the first frame
    // both ways
    Event = 20, // event number, arguments
};

enum class RowChange : quint8 { Reset = 1, Inserted = 2, Removed = 3, Changed = 4, Moved = 5 };

// Frames from the player of up to 64 MiB (every object with its rows);
// what the window sends is calls and events, the largest the view it hands
// over on hide (at most KeptView::Limit), and a frame of it over 4 MiB is a
// broken peer. A window not yet admitted says only its hello.
constexpr quint32 FrameLimit = 64u * 1024u * 1024u;
constexpr quint32 WindowFrameLimit = 4u * 1024u * 1024u;
constexpr quint32 HelloLimit = 256u;
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;

QByteArray frame(const QByteArray &message);
// A message written by `fill` in the link's stream version.
QByteArray message(const std::function<void(QDataStream &)> &fill);
// An answer to call `id`: `value`.
QByteArray reply(quint64 id, const QVariant &value);
// An event and its arguments, as either side sends it: the event is a
// number of the users' own enum (the app's WindowEvent), so that a name
// mistyped on one side is a build error, not an event nobody hears.
using EventId = quint16;
QByteArray event(EventId id, const QVariantList &arguments);
// The rest of an event message after its kind; false for a damaged one.
bool readEvent(QDataStream &in, EventId &id, QVariantList &arguments);
// The messages complete in `buffer`, taken out of it; false when a frame's
// length is beyond `limit`.
bool takeFrames(QByteArray &buffer, QList<QByteArray> &messages, quint32 limit = FrameLimit);

// Where an object's own members begin: after QObject's, or a list model's.
const QMetaObject *boundaryOf(const QMetaObject *meta);

} // namespace RemoteWire

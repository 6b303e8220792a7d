// What the other process sends over the link between the app's two
// processes: frames cut from the bytes within the window's limit, and the
// values in each read as the link reads them. A value taken must write back
// and read again to the same bytes; nothing may recurse, reserve or read
// past what was sent, whatever the counts and depths claim. (The app's
// records are left out: their codecs come with the coroutine code that
// clang cannot build for fuzzing; a record's name arrives here unknown,
// and is refused as the link refuses it.)
#include "core/remotevalue.h"
#include "core/remotewire.h"
#include "fuzzsupport.h"

#include <QDataStream>

namespace {

QByteArray written(const QVariant &value)
{
    return RemoteWire::message([&](QDataStream &out) { RemoteValue::write(out, value); });
}

void readValues(const QByteArray &message)
{
    QDataStream in(message);
    in.setVersion(RemoteWire::StreamVersion);
    for (int i = 0; i < 64 && !in.atEnd() && in.status() == QDataStream::Ok; ++i) {
        const QVariant value = RemoteValue::read(in);
        if (in.status() != QDataStream::Ok)
            return;
        const QByteArray once = written(value);
        QDataStream again(once);
        again.setVersion(RemoteWire::StreamVersion);
        const QVariant back = RemoteValue::read(again);
        fuzzCheck(again.status() == QDataStream::Ok && again.atEnd(), "a value written here is read whole");
        fuzzCheck(written(back) == once, "a value read writes back the same");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    QByteArray buffer = fuzzBytes(data, size);
    QList<QByteArray> messages;
    const qsizetype before = buffer.size();
    if (!RemoteWire::takeFrames(buffer, messages, RemoteWire::WindowFrameLimit))
        return 0;
    qsizetype taken = 0;
    for (const QByteArray &message : std::as_const(messages)) {
        taken += 4 + message.size();
        fuzzCheck(message.size() <= qsizetype(RemoteWire::WindowFrameLimit), "a frame keeps to the limit");
        // Past the message's kind, as the link reads a call's arguments; and
        // from its first byte, as a value alone.
        readValues(message.mid(1));
        readValues(message);
    }
    fuzzCheck(taken + buffer.size() == before, "what is not taken stays for the next read");
    return 0;
}

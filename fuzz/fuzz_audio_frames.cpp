// A stream's audio walked frame by frame, as the recorder cuts it into
// songs: MP3, ADTS and Ogg frames and transport-stream packets by their
// headers. The first byte chooses the format, the second where the pieces
// of the stream are cut as they arrive, the rest is the stream. The units
// taken and what is left give back the stream byte for byte; each unit
// stays within what is held; a frame is as long as its header says and no
// longer than MaxFrame; and the frames found are the same however the
// stream was cut.
#include "fuzzsupport.h"
#include "recording/audioframes.h"

#include <QList>

#include <array>
#include <optional>
#include <random>

namespace {

using Format = AudioFrames::Format;

constexpr std::array Formats{Format::Mp3, Format::Adts, Format::Ogg, Format::Ts, Format::Other};

// The length a frame of `format` starting `bytes` claims; 0 for none.
qsizetype claimed(Format format, QByteArrayView bytes)
{
    switch (format) {
    case Format::Mp3:
        return AudioFrames::mp3FrameLength(bytes);
    case Format::Adts:
        return AudioFrames::adtsFrameLength(bytes);
    case Format::Ogg:
        return AudioFrames::oggPageLength(bytes);
    case Format::Ts:
        return !bytes.isEmpty() && quint8(bytes[0]) == 0x47 ? AudioFrames::TsPacket : 0;
    case Format::Other:
        break;
    }
    return 0;
}

// The shortest a frame of `format` can be: its header.
qsizetype headerOf(Format format)
{
    switch (format) {
    case Format::Mp3:
        return 4;
    case Format::Adts:
        return 7;
    case Format::Ogg:
        return 27;
    case Format::Ts:
        return AudioFrames::TsPacket;
    case Format::Other:
        break;
    }
    return 1;
}

struct Walk
{
    QByteArray joined; // every unit, then what was left
    QList<std::pair<qsizetype, qsizetype>> frames; // where each frame starts, and its length
    QByteArray left;
};

Walk walked(Format format, QByteArrayView stream, std::optional<unsigned> cuts)
{
    AudioFrames frames(format);
    Walk walk;
    std::minstd_rand random(cuts.value_or(0) + 1);
    QByteArrayView rest = stream;
    while (!rest.isEmpty()) {
        const qsizetype piece
            = !cuts ? rest.size() : (random() % 8 == 0 ? qsizetype(random() % 70'000) : qsizetype(random() % 600)) + 1;
        const qsizetype n = qMin(piece, rest.size());
        frames.append(rest.first(n));
        rest = rest.sliced(n);
        // As the recorder does: units measured ahead from an offset, then let go of.
        qsizetype take = 0;
        while (const qsizetype unit = frames.nextUnit(take)) {
            fuzzCheck(unit > 0 && take + unit <= frames.held().size(), "a unit is within what is held");
            const QByteArrayView bytes = frames.held().sliced(take, unit);
            const qsizetype length = claimed(format, bytes);
            if (format != Format::Other && length == unit) {
                fuzzCheck(unit >= headerOf(format) && unit <= AudioFrames::MaxFrame, "a frame is of a frame's length");
                walk.frames.append({walk.joined.size(), unit});
            }
            walk.joined += bytes;
            take += unit;
            if (random() % 2 == 0) {
                frames.consume(take);
                take = 0;
            }
        }
        frames.consume(take);
    }
    walk.left = frames.takeAll();
    fuzzCheck(frames.held().isEmpty() && frames.nextUnit() == 0, "nothing is held after taking it all");
    walk.joined += walk.left;
    return walk;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const QByteArray bytes = fuzzBytes(data, size);
    if (bytes.size() < 2)
        return 0;
    const Format format = Formats[quint8(bytes[0]) % Formats.size()];
    const QByteArrayView stream = QByteArrayView(bytes).sliced(2);

    const Walk whole = walked(format, stream, std::nullopt);
    fuzzCheck(whole.joined == stream, "no byte is lost, doubled or moved");
    const Walk pieces = walked(format, stream, quint8(bytes[1]));
    fuzzCheck(pieces.joined == stream, "no byte is lost, doubled or moved, however the stream is cut");
    if (format != Format::Other) {
        fuzzCheck(pieces.frames == whole.frames, "the frames are the same however the stream is cut");
        fuzzCheck(pieces.left == whole.left, "what is left is the same however the stream is cut");
        fuzzCheck(whole.left.size() < AudioFrames::MaxFrame, "what is left is one frame at most");
    }

    // What the format of an HLS segment is taken from.
    const Format of = AudioFrames::formatOf(stream);
    if (of != Format::Other && of != Format::Ts)
        fuzzCheck(claimed(of, stream) >= headerOf(of), "a format is told by a whole header");
    if (of == Format::Ts)
        fuzzCheck(stream.size() >= 2 * AudioFrames::TsPacket, "a transport stream is told by two packets");
    return 0;
}

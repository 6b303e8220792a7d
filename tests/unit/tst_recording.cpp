/*
 * Records streams from a loopback server and compares the files, byte for byte, with the frames
 * that were served. The typical recording test follows one path: makeStream() builds frames of
 * random payload, IcyServer::interleave() puts titles between blocks of them, record() runs a
 * StreamRecorder to its end, and Served::between() says which frames belong in which file. Other
 * tests take the parsers alone: frames, metadata, playlists, tags and file names. init() gives
 * each row a fresh folder, and a clock and free-space figure that the recorder reads through
 * m_env, so a test can move time without waiting.
 */
#include "app/providerscope.h"
#include "fakeplayer.h"
#include "icyserver.h"
#include "recording/audioframes.h"
#include "recording/hlsreader.h"
#include "recording/icydemuxer.h"
#include "recording/id3tag.h"
#include "recording/oggtags.h"
#include "recording/plsplaylist.h"
#include "recording/songfile.h"
#include "recording/songfilename.h"
#include "recording/streamrecorder.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {

// Frames of a stream, as a server sends them, each where it starts.
struct Served
{
    // Three views of the same frames, kept in step by add(): starts[i] is the offset in audio at
    // which frames[i] begins.
    QList<QByteArray> frames;
    QByteArray audio;
    QList<qint64> starts;

    void add(const QByteArray &frame)
    {
        // Taken before the frame is appended, while size() is still the offset where it will
        // begin.
        starts.append(audio.size());
        frames.append(frame);
        audio += frame;
    }
    // The frames that start in [from, to), as one run of bytes.
    [[nodiscard]] QByteArray between(qint64 from, qint64 to) const
    {
        // A frame belongs to the range its first byte falls in, even if it runs past the end. With
        // starts 0, 417 and 835, between(400, 840) gives the second and third frames whole. Ranges
        // that meet therefore share no frame and lose none, which matches a recorder that changes
        // files at the next frame.
        QByteArray out;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            if (starts[i] >= from && starts[i] < to)
                out += frames[i];
        }
        return out;
    }
};

// Random bytes from the caller's generator: the same seed gives the same bytes, so a failing row
// fails the same way when run again. The bytes can happen to look like a frame header, so a reader
// has to go by frame lengths and not by searching.
QByteArray payload(QRandomGenerator &random, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// MPEG-1 layer III at 128 kb/s, 44.1 kHz: 417 bytes, 418 with padding.
QByteArray mp3Frame(QRandomGenerator &random)
{
    // About one frame in three is padded, so the frame length varies and a reader has to heed the
    // padding bit.
    const bool padded = random.bounded(3) == 0;
    QByteArray frame("\xFF\xFB", 2);
    frame += char(0x90 | (padded ? 0x02 : 0));
    frame += char(0x64);
    // The 4 header bytes count towards the frame length: 4 + 413 = 417, or 4 + 414 = 418 with
    // padding.
    return frame + payload(random, 417 + (padded ? 1 : 0) - 4);
}

// AAC in ADTS, no CRC, of varied lengths.
QByteArray adtsFrame(QRandomGenerator &random)
{
    // From 120 to 519 bytes, the 7 header bytes included.
    const int length = 120 + random.bounded(400);
    QByteArray frame(7, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xF1);
    frame[2] = char(0x50);
    // The 13-bit length is spread over three bytes: its top 2 bits here, the next 8 in byte 4, the
    // low 3 at the top of byte 5. A length of 300 gives 0 here, 37 in byte 4 and 4 in byte 5, and
    // 37 * 8 + 4 is 300 again.
    frame[3] = char(0x80 | ((length >> 11) & 0x03));
    frame[4] = char((length >> 3) & 0xFF);
    frame[5] = char(((length & 0x07) << 5) | 0x1F);
    frame[6] = char(0xFC);
    return frame + payload(random, length - 7);
}

// An Ogg page of a few segments: the first two are the stream's headers
// (the first opens it; both have no granule position), the rest audio.
QByteArray oggPage(QRandomGenerator &random, int index)
{
    const int segments = 1 + random.bounded(4);
    QByteArray page("OggS", 4);
    // With the 4 letters before them these make the fixed 27-byte page header; byte 26, the last,
    // is the segment count.
    page += QByteArray(23, '\0');
    page[5] = char(index == 0 ? 0x02 : 0);
    if (index >= 2)
        qToLittleEndian<quint64>(quint64(index) * 960, page.data() + 6);
    page[26] = char(segments);
    QByteArray lacing;
    int size = 0;
    for (int i = 0; i < segments; ++i) {
        // Segments before the last are a full 255 and the last is 0 to 254, which in Ogg ends the
        // packet, so a page holds exactly one whole packet. Three segments ending in 40 make 255 +
        // 255 + 40 = 550 bytes.
        const int lace = i + 1 < segments ? 255 : random.bounded(255);
        lacing += char(lace);
        size += lace;
    }
    return page + lacing + payload(random, size);
}

// Adds whole frames until at least the size asked for is reached, so the audio can run a little
// past it and does not end inside a frame. Equal arguments give equal streams; another seed gives
// audio that can be told apart.
Served makeStream(const QByteArray &contentType, qint64 bytes, quint32 seed = 7)
{
    QRandomGenerator random(seed);
    const AudioFrames::Format format = AudioFrames::formatFor(QString::fromLatin1(contentType));
    Served served;
    while (served.audio.size() < bytes) {
        switch (format) {
        case AudioFrames::Format::Mp3:
            served.add(mp3Frame(random));
            break;
        case AudioFrames::Format::Adts:
            served.add(adtsFrame(random));
            break;
        default:
            // The number of pages so far is the index of the next one, which makes pages 0 and 1
            // the header pages. Any format other than MP3 and ADTS lands here, so the Opus types
            // give Ogg pages too.
            served.add(oggPage(random, int(served.frames.size())));
            break;
        }
    }
    return served;
}

// A file that cannot be opened reads as empty, so a missing recording shows up as a failed
// comparison of contents.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ID3v2 tag at the head of an MP3 file, and the audio after it.
QPair<QByteArray, QByteArray> splitTag(const QByteArray &file)
{
    if (!file.startsWith("ID3") || file.size() < 10)
        return {{}, file};
    // An ID3v2 size has 7 bits in each of its 4 bytes and leaves out the 10-byte header. Bytes 0,
    // 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio begins at byte 267. A file without a tag has
    // already come back with an empty tag and all its bytes as audio.
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (quint8(file[i]) & 0x7F);
    return {file.first(10 + size), file.sliced(10 + size)};
}

// Finds a text frame by its four-letter id and reads it as UTF-16 in the machine's byte order.
// After the 10-byte frame header the body has one encoding byte, 1, and a 2-byte order mark, hence
// the 3 bytes skipped: "First" has a body of 13 bytes, and (13 - 3) / 2 = 5 characters. A missing
// frame or another encoding gives an empty string.
QString utf16Text(const QByteArray &tag, const char *frameId)
{
    const qsizetype at = tag.indexOf(frameId);
    if (at < 0)
        return {};
    const quint32 size = qFromBigEndian<quint32>(tag.constData() + at + 4);
    const QByteArray body = tag.mid(at + 10, size);
    if (body.size() < 3 || body[0] != '\x01')
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(body.constData() + 3), (body.size() - 3) / 2);
}

// What one recording made and how it ended.
struct Outcome
{
    QStringList files;
    // Stays Asked if no end is signalled in time, which a test that expects another end then
    // reports as a mismatch.
    StreamRecorder::End end = StreamRecorder::End::Asked;
    QString message;
};

} // namespace

class RecordingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void framesAreWalkedByTheirHeaders_data();
    void framesAreWalkedByTheirHeaders();
    void metadataIsTakenOutOfTheAudio();
    void plsListsNameTheirStreams_data();
    void plsListsNameTheirStreams();
    void id3TagsAreMeasuredToTheirEnd_data();
    void id3TagsAreMeasuredToTheirEnd();
    void namesAreSafeOnEverySystem_data();
    void namesAreSafeOnEverySystem();
    void aClashTakesTheNextNumberAndNothingIsOverwritten_data();
    void aClashTakesTheNextNumberAndNothingIsOverwritten();

    void eachSongGetsAFileOfTheServedFrames_data();
    void eachSongGetsAFileOfTheServedFrames();
    void aSongIsMarkedPartialUntilItEndsWhole();
    void oggFilesNameTheirSongInTheirCommentHeader_data();
    void oggFilesNameTheirSongInTheirCommentHeader();
    void aRealOpusStreamIsTaggedAsItsEncoderWouldPageIt();
    void oggHeadersNotReadWholeComeBackAsTheyWere_data();
    void oggHeadersNotReadWholeComeBackAsTheyWere();
    void oggCommentsHoldTheSongsTextBounded_data();
    void oggCommentsHoldTheSongsTextBounded();
    void aReconnectKeepsOrEndsTheSong_data();
    void aReconnectKeepsOrEndsTheSong();
    void aFolderThatCannotBeWrittenStopsWithAMessage_data();
    void aFolderThatCannotBeWrittenStopsWithAMessage();
    void aFillingDiskStopsBeforeTheReserve();
    void aRefusedWriteKeepsWholeFramesMarkedPartial();
    void aDiskThatFillsKeepsWholeFramesMarkedPartial();
    void aRecordingEndsAfterThreeHours_data();
    void aRecordingEndsAfterThreeHours();
    void aPauseWritesNothing();
    void aStreamWithoutTitlesIsNamedAfterTheStation();
    void theAppsSongsWinOverTheStreamsTitles();
    void onlyAudioIsRecorded_data();
    void onlyAudioIsRecorded();
    void aListOfStreamsLeadsToItsStream_data();
    void aListOfStreamsLeadsToItsStream();
    void hlsMediaPlaylistsAreReadWithinBounds_data();
    void hlsMediaPlaylistsAreReadWithinBounds();
    void anHlsStreamIsRecordedFromItsSegments_data();
    void anHlsStreamIsRecordedFromItsSegments();
    void theRecordingEndsWithItsStation_data();
    void theRecordingEndsWithItsStation();

private:
    Outcome record(const QUrl &url, std::function<void(StreamRecorder &, const QString &)> onFileStarted = {});

    // Held by pointer so that init() can replace it for each row; the old folder is deleted along
    // with its object.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    // The clock and the free space the recorder sees. The lambdas in m_env read these members when
    // they are called, so changing them during a recording takes effect at the next call.
    QDateTime m_now;
    qint64 m_free = 0;
    RecordingEnvironment m_env;
};

void RecordingTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Only the path is chosen here; the folder itself does not exist yet.
    m_folder = m_dir->filePath(QStringLiteral("Recordings"));
    m_now = QDateTime(QDate(2026, 12, 17), QTime(21, 5), Qt::UTC);
    m_free = 10'000'000'000LL;
    // No delay and a single attempt to reconnect: a stream that ends leads soon to StreamFailed,
    // the usual end of these recordings.
    m_env = RecordingEnvironment{.now = [this] { return m_now; },
        .freeBytes = [this](const QString &) { return m_free; },
        .reconnectDelay = std::chrono::milliseconds(0),
        .reconnectAttempts = 1};
}

// Runs one recording from start to end and returns its files and the reason it ended. The callback
// gets the recorder itself as each file opens, so a test can pause it, move the clock or spoil the
// folder at a known point in the stream.
Outcome RecordingTest::record(const QUrl &url, std::function<void(StreamRecorder &, const QString &)> onFileStarted)
{
    QNetworkAccessManager network;
    // Declared after the network manager it uses, so that it is destroyed first.
    StreamRecorder recorder(&network, url, m_folder, QStringLiteral("Test FM"), m_env);
    QSignalSpy ended(&recorder, &StreamRecorder::ended);
    if (onFileStarted) {
        connect(&recorder, &StreamRecorder::fileStarted, &recorder,
            [&recorder, onFileStarted](const QString &path) { onFileStarted(recorder, path); });
    }
    recorder.start();
    // If the end was already signalled within start(), waiting would be for a second signal and
    // would last the full 30 seconds.
    if (ended.isEmpty())
        ended.wait(30'000);
    Outcome outcome;
    outcome.files = recorder.files();
    if (!ended.isEmpty()) {
        outcome.end = ended.first().at(0).value<StreamRecorder::End>();
        outcome.message = ended.first().at(1).toString();
    }
    return outcome;
}

void RecordingTest::framesAreWalkedByTheirHeaders_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("mp3") << QByteArray("audio/mpeg");
    QTest::newRow("aac") << QByteArray("audio/aac");
    QTest::newRow("ogg") << QByteArray("application/ogg");
}

void RecordingTest::framesAreWalkedByTheirHeaders()
{
    QFETCH(QByteArray, contentType);
    const Served served = makeStream(contentType, 20'000);
    AudioFrames frames(AudioFrames::formatFor(QString::fromLatin1(contentType)));
    // Stray bytes first, as after a lost sync: they come out as one unit.
    const QByteArray stray("\x12\x34\xFF\x00\x56", 5);
    // Fed in pieces that cut headers and frames anywhere.
    const QByteArray all = stray + served.audio;
    QList<QByteArray> units;
    // A piece of 333 bytes is shorter than any MP3 frame here (417 or 418), so none of those
    // arrives in a single append().
    for (qsizetype at = 0; at < all.size(); at += 333) {
        frames.append(QByteArrayView(all).sliced(at, qMin<qsizetype>(333, all.size() - at)));
        // nextUnit() gives 0 when it needs more bytes, which ends the inner loop until the next
        // piece. The unit is copied out before consume() gives up the held bytes it was viewed in.
        while (const qsizetype unit = frames.nextUnit()) {
            units.append(frames.held().first(unit).toByteArray());
            frames.consume(unit);
        }
    }
    // The last frame has to come out by itself, without another header behind it to confirm where
    // it ends.
    QVERIFY(frames.takeAll().isEmpty());
    // One more than the frames served, for the run of stray bytes.
    QCOMPARE(units.size(), served.frames.size() + 1);
    QCOMPARE(units.first(), stray);
    QCOMPARE(units.mid(1), served.frames);
}

void RecordingTest::metadataIsTakenOutOfTheAudio()
{
    const QByteArray audio = makeStream("audio/mpeg", 10'000).audio;
    // Titles are keyed by block: this one follows the second 1000 bytes of audio. Its apostrophes
    // check that the text does not end at the first quote. Block 5 has an empty title, which must
    // not be passed on as a title: the list checked below holds one entry.
    const QByteArray body = IcyServer::interleave(audio, 1000, {{2, QStringLiteral("It's me - O'Brien")}, {5, {}}});
    QByteArray heard;
    QStringList titles;
    IcyDemuxer demuxer(1000,
        {.audio = [&](QByteArrayView bytes) { heard += bytes.toByteArray(); },
            .metadata =
                [&](std::optional<QString> title) {
                    if (title)
                        titles << *title;
                }});
    // 1000 is not a multiple of 77, so the switch from audio to metadata and back falls inside a
    // piece and not neatly at its edge.
    for (qsizetype at = 0; at < body.size(); at += 77)
        demuxer.feed(QByteArrayView(body).sliced(at, qMin<qsizetype>(77, body.size() - at)));
    QCOMPARE(heard, audio);
    QCOMPARE(titles, QStringList{QStringLiteral("It's me - O'Brien")});
    // Server text is one plain line, bounded.
    const QByteArray hostile = "StreamTitle='" + QByteArray(5000, 'x') + "\n\x01';";
    QCOMPARE(IcyDemuxer::streamTitle(hostile)->size(), qsizetype(IcyDemuxer::TitleLimit));
    QVERIFY(!IcyDemuxer::streamTitle("StreamUrl='x';"));
    QCOMPARE(IcyDemuxer::intervalFrom("16000"), 16000);
    // An interval of 0 stands for none. A negative number and one too large for 32 bits both come
    // to that, so neither is used to count audio bytes.
    QCOMPARE(IcyDemuxer::intervalFrom("-5"), 0);
    QCOMPARE(IcyDemuxer::intervalFrom("99999999999"), 0);
}

void RecordingTest::plsListsNameTheirStreams_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("streams");
    const QString a = QStringLiteral("https://a.example/live");
    const QString b = QStringLiteral("http://b.example:8000/");
    // File2 stands before File1 in the text, and the result follows the text, not the numbers.
    QTest::newRow("entries in the order written") << QByteArray(
        "[playlist]\r\nFile2=http://b.example:8000/\r\nTitle2=B\r\nFile1=https://a.example/live\r\n"
        "NumberOfEntries=2\r\nVersion=2\r\n") << QStringList{b, a};
    QTest::newRow("keys in any case, spaces around")
        << QByteArray("\n  [playlist]\nfile1 = https://a.example/live \n") << QStringList{a};
    QTest::newRow("lines that end in a lone CR")
        << QByteArray("[playlist]\rFile1=https://a.example/live\rTitle1=A\rNumberOfEntries=1\r") << QStringList{a};
    // The first entry is the one recorded: one that names nothing must not
    // stand in the way of the next.
    QTest::newRow("an empty entry is passed over")
        << QByteArray("[playlist]\nFile1=\nFile2=http://b.example:8000/\n") << QStringList{b};
    // The zero byte is added as a character of its own, since a byte array made from a plain
    // literal ends at the first zero.
    QTest::newRow("an entry with control characters is passed over")
        << (QByteArray("[playlist]\nFile1=https://a.example/\x0c") + '\0' + "x\nFile2=http://b.example:8000/\n")
        << QStringList{b};
    // 0xB0 can only continue a UTF-8 character, and none has begun before it.
    QTest::newRow("an entry that is not UTF-8 is passed over")
        << QByteArray("[playlist]\nFile1=https://a.example/\xb0\xc0\nFile2=http://b.example:8000/\n") << QStringList{b};
    QTest::newRow("an M3U is not one") << QByteArray("#EXTM3U\nhttps://a.example/live\n") << QStringList{};
}

void RecordingTest::plsListsNameTheirStreams()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, streams);
    // Every list here but the M3U is a PLS, whether or not it names a stream.
    QCOMPARE(PlsPlaylist::isPls(body), !body.startsWith("#EXTM3U"));
    QCOMPARE(PlsPlaylist::streams(body), streams);
}

void RecordingTest::id3TagsAreMeasuredToTheirEnd_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("length");
    const QByteArray frame("\xFF\xF1\x50\x80\x10\x1F\xFC", 7);
    // The size byte 0x35 is 53: 44 letters of the name, its closing zero and 8 bytes of timestamp.
    // With the 10-byte frame header the frame comes to 63 bytes. The explicit length keeps the
    // zero bytes of the literal.
    const QByteArray priv = QByteArray("PRIV") + QByteArray("\0\0\0\x35\0\0", 6)
        + "com.apple.streaming.transportStreamTimestamp" + QByteArray(9, '\0');
    // 63 fits in the 7 bits of the last size byte, so the whole tag is 10 + 63 = 73 bytes.
    QTest::newRow("a segment's timestamp tag")
        << QByteArray("ID3\x04\0\0\0\0\0", 9) + char(priv.size()) + priv + frame << qsizetype(10 + priv.size());
    // Flag 0x10 announces a 10-byte footer that the size leaves out: 10 of header, 5 of body and
    // 10 of footer make 25.
    QTest::newRow("a tag with a footer") << QByteArray("ID3\x04\0\x10\0\0\0\x05", 10) + QByteArray(15, 'x') + frame
                                         << qsizetype(25);
    // Size bytes 0x07 and 0x68 mean 7 * 128 + 104 = 1000, but only the 7 bytes of the frame follow
    // the header. The length is held to what is there, 17.
    QTest::newRow("a tag longer than the bytes") << QByteArray("ID3\x04\0\0\0\0\x07\x68", 10) + frame << qsizetype(17);
    // A byte with its top bit set cannot be part of an ID3v2 size, so the bytes are not taken for
    // a tag and the length is 0.
    QTest::newRow("a size that is not seven bits a byte")
        << QByteArray("ID3\x04\0\0\0\0\x80\x05", 10) + QByteArray(5, 'x') + frame << qsizetype(0);
    QTest::newRow("cut before its size") << QByteArray("ID3\x04\0\0\0", 8) << qsizetype(0);
    QTest::newRow("no tag") << frame + frame << qsizetype(0);
    // Ties the reader to the writer: a tag made by forSong() must measure as exactly its own size.
    const QByteArray tag = Id3Tag::forSong(QStringLiteral("Marta & The Tides"), QStringLiteral("Low Sun"));
    QTest::newRow("the tag a recording starts with") << tag + frame << tag.size();
}

void RecordingTest::id3TagsAreMeasuredToTheirEnd()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, length);
    QCOMPARE(Id3Tag::lengthAt(bytes), length);
}

void RecordingTest::namesAreSafeOnEverySystem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Artist - Title"
                           << "Artist - Title";
    QTest::newRow("forbidden characters") << "a/b\\c:d*e?f\"g<h>i|j"
                                          << "a_b_c_d_e_f_g_h_i_j";
    // Each slash becomes an underscore, which gives .._.._etc_passwd, and then the leading dots
    // go.
    QTest::newRow("a path") << "../../etc/passwd"
                            << "_.._etc_passwd";
    QTest::newRow("control characters") << QString("Tab\there\nnew\x01line\x7F!") << "Tab here new line !";
    QTest::newRow("invisible format characters") << QString::fromUtf8("evil\u202Egnp.exe") << "evil gnp.exe";
    QTest::newRow("trailing dots and spaces") << "Song. . "
                                              << "Song";
    QTest::newRow("leading dots") << "..hidden"
                                  << "hidden";
    QTest::newRow("dots alone") << ".."
                                << "Recording";
    QTest::newRow("nothing") << ""
                             << "Recording";
    // Windows reserves these names in any case and with an extension too, so they get an
    // underscore in front. Only a whole name, or the part before the dot, counts: "Con Funk Shun"
    // below stays as it is.
    QTest::newRow("device name") << "CON"
                                 << "_CON";
    QTest::newRow("device name with extension") << "nul.txt"
                                                << "_nul.txt";
    QTest::newRow("port") << "com1"
                          << "_com1";
    QTest::newRow("printer port") << "LPT9"
                                  << "_LPT9";
    QTest::newRow("device name within a title") << "Con Funk Shun - Ffun"
                                                << "Con Funk Shun - Ffun";
    QTest::newRow("300 characters") << QString(300, 'a') << QString(SongFileName::MaxLength, 'a');
    // The emoji takes two UTF-16 units, of which only the first would fit under the limit. Half a
    // pair is no character, so both go and the name ends one short of MaxLength.
    QTest::newRow("a cut that would split a pair") << QString(SongFileName::MaxLength - 1, 'a')
            + QString::fromUtf8("\U0001F600") + "b" << QString(SongFileName::MaxLength - 1, 'a');
    // U+017E takes 2 bytes in UTF-8, so 150 of them are 300 bytes. Here the limit in bytes
    // decides, and it leaves MaxBytes / 2 characters.
    QTest::newRow("long in bytes") << QString(150, QChar(0x017E)) << QString(SongFileName::MaxBytes / 2, QChar(0x017E));
}

void RecordingTest::namesAreSafeOnEverySystem()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    const QString safe = SongFileName::safe(text);
    QCOMPARE(safe, name);
    QVERIFY(!safe.contains(QLatin1Char('/')) && !safe.contains(QLatin1Char('\\')));
    // However it is named, it is a file right inside the folder.
    const QTemporaryDir dir;
    QString error;
    // The raw text goes in, not the result above, so create() has to apply the naming rules by
    // itself.
    auto file = SongFile::create(dir.path(), text, QStringLiteral(".mp3"), false, &error);
    QVERIFY2(file, qPrintable(error));
    QCOMPARE(QFileInfo(file->path()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
}

void RecordingTest::aClashTakesTheNextNumberAndNothingIsOverwritten_data()
{
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("writtenAs");
    QTest::addColumn<QString>("keptAs");
    // A song is written under its marked name and gets the plain one only when it ends whole. Each
    // of the two names finds its number on its own: in the row with both taken, the marked name
    // becomes (2) while the plain one goes on to (3).
    const QString song = QStringLiteral("Artist - Song.mp3");
    const QString marked = QStringLiteral("Artist - Song (partial).mp3");
    QTest::newRow("a whole song, its name taken")
        << QStringList{song} << true << marked << QStringLiteral("Artist - Song (2).mp3");
    QTest::newRow("a whole song, the marked name taken")
        << QStringList{marked} << true << QStringLiteral("Artist - Song (partial) (2).mp3") << song;
    QTest::newRow("a whole song, both taken")
        << QStringList{song, marked, QStringLiteral("Artist - Song (2).mp3")} << true
        << QStringLiteral("Artist - Song (partial) (2).mp3") << QStringLiteral("Artist - Song (3).mp3");
    QTest::newRow("a cut song keeps the name it was written under")
        << QStringList{song, marked} << false << QStringLiteral("Artist - Song (partial) (2).mp3")
        << QStringLiteral("Artist - Song (partial) (2).mp3");
}

void RecordingTest::aClashTakesTheNextNumberAndNothingIsOverwritten()
{
    QFETCH(QStringList, there);
    QFETCH(bool, whole);
    QFETCH(QString, writtenAs);
    QFETCH(QString, keptAs);
    const QTemporaryDir dir;
    for (const QString &name : there) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each file already there holds its own name as text, so the last loop can tell whether
        // one was touched.
        file.write(name.toUtf8());
    }
    QString error;
    auto song = SongFile::create(dir.path(), QStringLiteral("Artist - Song"), QStringLiteral(".mp3"), false, &error);
    QVERIFY2(song, qPrintable(error));
    QCOMPARE(song->fileName(), writtenAs);
    QVERIFY(song->write("new"));
    // finish(true) leaves the file marked partial; finish(false) moves it to the plain name,
    // numbered if that one is taken.
    song->finish(!whole);
    QCOMPARE(song->fileName(), keptAs);
    QCOMPARE(song->isPartial(), !whole);
    QCOMPARE(readAll(song->path()), QByteArray("new"));
    for (const QString &name : there)
        QCOMPARE(readAll(dir.filePath(name)), name.toUtf8());
}

void RecordingTest::eachSongGetsAFileOfTheServedFrames_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<QString>("extension");
    QTest::newRow("mp3") << QByteArray("audio/mpeg") << qint64(8192) << ".mp3";
    // Blocks of 1000 bytes do not line up with frames of 417 or 418, so a title comes in the
    // middle of a frame and the file has to change at the next one.
    QTest::newRow("mp3, an interval across frames") << QByteArray("audio/mpeg") << qint64(1000) << ".mp3";
    QTest::newRow("aac") << QByteArray("audio/aacp") << qint64(4096) << ".aac";
    QTest::newRow("ogg") << QByteArray("application/ogg") << qint64(4096) << ".ogg";
    QTest::newRow("opus") << QByteArray("audio/opus") << qint64(4096) << ".opus";
}

void RecordingTest::eachSongGetsAFileOfTheServedFrames()
{
    QFETCH(QByteArray, contentType);
    QFETCH(qint64, interval);
    QFETCH(QString, extension);
    // Three songs, announced at blocks 1, 4 and 7: the first under way at
    // the start, the last cut when the station goes away.
    const Served served = makeStream(contentType, 10 * interval + 123);
    const QMap<int, QString> titles{{1, QStringLiteral("Artist One - First")},
        {4, QStringLiteral("Artist Two - Second")}, {7, QStringLiteral("Artist Three - Third")}};
    IcyServer server({{contentType, interval, IcyServer::interleave(served.audio, interval, titles)}});
    const Outcome outcome = record(server.url());
    // Without this request header a server of this kind sends no titles, and the whole stream
    // would become one file.
    QVERIFY(server.requests().first().contains("Icy-MetaData: 1\r\n"));
    // Nothing asks the recording to stop: it ends because the stream does.
    QCOMPARE(outcome.end, StreamRecorder::End::StreamFailed);

    const QStringList names{"Artist One - First (partial)" + extension, "Artist Two - Second" + extension,
        "Artist Three - Third (partial)" + extension};
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(QDir(m_folder).entryList(QDir::Files, QDir::Name), sorted);
    QCOMPARE(outcome.files.size(), 3);
    // The first file starts at byte 0 although its title comes only after block 1, so the audio
    // heard before the title is kept with that song. The second title comes after block 4, so the
    // second file starts with the first frame at or beyond 4 * interval.
    const QList<QByteArray> expected{served.between(0, 4 * interval), served.between(4 * interval, 7 * interval),
        served.between(7 * interval, served.audio.size())};
    const QList<QPair<QString, QString>> tags{
        {"Artist One", "First"}, {"Artist Two", "Second"}, {"Artist Three", "Third"}};
    // An Ogg file after the first begins with the stream's header pages.
    const bool ogg = AudioFrames::formatFor(QString::fromLatin1(contentType)) == AudioFrames::Format::Ogg;
    // A later Ogg file needs the two header pages to be playable alone. The first file already has
    // them as pages 0 and 1 of the audio itself, so the loop expects them in front only from the
    // second file on.
    const QByteArray headers = ogg ? served.frames[0] + served.frames[1] : QByteArray();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(QFileInfo(outcome.files[i]).fileName(), names[i]);
        const QByteArray file = readAll(outcome.files[i]);
        // Only the MP3 files carry an ID3 tag. The others are compared from their first byte on;
        // the Ogg header pages made here hold random bytes and no comments, so no song can be
        // written into them.
        if (extension == QLatin1String(".mp3")) {
            const auto [tag, audio] = splitTag(file);
            QCOMPARE(utf16Text(tag, "TPE1"), tags[i].first);
            QCOMPARE(utf16Text(tag, "TIT2"), tags[i].second);
            QVERIFY(audio == expected[i]);
        } else {
            QVERIFY(file == (i > 0 ? headers : QByteArray()) + expected[i]);
        }
    }
}

// A song's file is marked partial for as long as it is written: where the
// recording stops with nothing run after it (the process killed), the song
// under way is left marked; once it ends whole it has its whole name.
void RecordingTest::aSongIsMarkedPartialUntilItEndsWhole()
{
    const qint64 interval = 4096;
    const Served served = makeStream("audio/mpeg", 8 * interval);
    const QByteArray body = IcyServer::interleave(
        served.audio, interval, {{1, QStringLiteral("A - One")}, {3, QStringLiteral("B - Two")}, {6, "C - Three"}});
    // The connection holds within B's audio, until the test sends the rest.
    const qsizetype held = body.indexOf(IcyServer::metadataBlock(QStringLiteral("C - Three"))) - interval / 2;
    // C's title follows block 6, so the body stops at 5.5 blocks of audio. B begins after block 3
    // and has about 2.5 blocks when the server holds back the rest.
    IcyServer server({{"audio/mpeg", interval, body.first(held), true}});
    QNetworkAccessManager network;
    StreamRecorder recorder(&network, server.url(), m_folder, QStringLiteral("Test FM"), m_env);
    QSignalSpy started(&recorder, &StreamRecorder::fileStarted);
    QSignalSpy ended(&recorder, &StreamRecorder::ended);
    recorder.start();
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 2, 10'000);
    const QString second = started.at(1).first().toString();
    // Reads B's file while it is still being written. Two of its 2.5 intervals must be on disk,
    // which leaves room for the unfinished last frame and for the bytes that still belong to A's
    // last one.
    QTRY_VERIFY_WITH_TIMEOUT(splitTag(readAll(second)).second.size() >= 2 * interval, 10'000);
    // What a kill at this moment leaves.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files, QDir::Name),
        (QStringList{"A - One (partial).mp3", "B - Two (partial).mp3"}));

    server.finish(body.sliced(held));
    QVERIFY(ended.wait(30'000));
    QCOMPARE(QDir(m_folder).entryList(QDir::Files, QDir::Name),
        (QStringList{"A - One (partial).mp3", "B - Two.mp3", "C - Three (partial).mp3"}));
    // files() reports the name the song ended with, while the path in second is the marked one it
    // started under.
    QCOMPARE(recorder.files().at(1), QDir(m_folder).filePath("B - Two.mp3"));
    QVERIFY(splitTag(readAll(recorder.files().at(1))).second == served.between(3 * interval, 6 * interval));
}

namespace {

// One Ogg page holding `packets` whole, with its checksum.
QByteArray headerPage(const QList<QByteArray> &packets, bool opens)
{
    QByteArray lacing, data;
    for (const QByteArray &packet : packets) {
        // Lacing values of 255 go on and a smaller one ends the packet, so a size that is a
        // multiple of 255 still needs a closing 0: 510 gives 255, 255, 0, and 19 gives just 19.
        lacing += QByteArray(packet.size() / 255, char(255)) + char(packet.size() % 255);
        data += packet;
    }
    QByteArray page = QByteArray("OggS", 4) + QByteArray(23, '\0');
    page[5] = char(opens ? 0x02 : 0);
    // Bytes 14 to 17 are the stream's serial number, 18 to 21 the page number, 22 to 25 the
    // checksum.
    qToLittleEndian<quint32>(0x5EED, page.data() + 14);
    qToLittleEndian<quint32>(opens ? 0 : 1, page.data() + 18);
    page[26] = char(lacing.size());
    page += lacing + data;
    // Written last, since the checksum covers the rest of the page. The field is still zero here,
    // but commentsOf() calls the same function on pages whose field is filled, so pageChecksum()
    // has to give the same result for both.
    qToLittleEndian(OggTags::pageChecksum(page), page.data() + 22);
    return page;
}

// Builds a comment header: the magic, then the vendor text, the number of comments and each
// comment. Texts have their length in front, and the lengths and the count are 32-bit
// little-endian numbers. What follows the comments is appended as given.
QByteArray commentPacket(const QByteArray &magic, const QList<QByteArray> &comments, const QByteArray &after)
{
    QByteArray packet = magic;
    const QByteArray vendor("an encoder 1.0");
    auto length = [&packet](qsizetype n) {
        char raw[4];
        qToLittleEndian(quint32(n), raw);
        packet.append(raw, 4);
    };
    length(vendor.size());
    packet += vendor;
    length(comments.size());
    for (const QByteArray &comment : comments) {
        length(comment.size());
        packet += comment;
    }
    return packet + after;
}

// The comments of an Ogg file's comment header, each page's checksum checked,
// and the bytes after its header pages.
QPair<QStringList, QByteArray> commentsOf(const QByteArray &file, const QByteArray &magic)
{
    // Walks the first two pages and keeps the data of the second, where the comment header is
    // expected. A problem comes back as a single made-up comment, such as "bad checksum", so that
    // the comparison in the test fails with the reason in sight.
    QByteArray packets;
    qsizetype at = 0;
    int pages = 0;
    while (pages < 2 && file.mid(at, 4) == "OggS") {
        const int segments = quint8(file[at + 26]);
        // A page is its 27-byte header, one lacing byte for each segment, and the data those bytes
        // add up to.
        qsizetype size = 27 + segments;
        for (int i = 0; i < segments; ++i)
            size += quint8(file[at + 27 + i]);
        const QByteArray page = file.mid(at, size);
        if (qFromLittleEndian<quint32>(page.constData() + 22) != OggTags::pageChecksum(page))
            return {{"bad checksum"}, {}};
        if (pages == 1)
            packets = page.mid(27 + segments);
        at += size;
        ++pages;
    }
    QStringList comments;
    if (!packets.startsWith(magic))
        return {{"no comment header"}, {}};
    // Past the magic come a length and the vendor text, which is skipped, then the count, then
    // each comment behind its own length.
    qsizetype p = magic.size();
    const quint32 vendor = qFromLittleEndian<quint32>(packets.constData() + p);
    p += 4 + vendor;
    const quint32 count = qFromLittleEndian<quint32>(packets.constData() + p);
    p += 4;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 length = qFromLittleEndian<quint32>(packets.constData() + p);
        comments << QString::fromUtf8(packets.mid(p + 4, length));
        p += 4 + length;
    }
    return {comments, file.mid(at)};
}

} // namespace

// Each Ogg file, the first one too, says its song in its own comment header,
// the stream's other comments kept; the audio pages are the served ones.
void RecordingTest::oggFilesNameTheirSongInTheirCommentHeader_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("identification");
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<QByteArray>("after"); // what follows the comments in their packet
    QTest::newRow("opus") << QByteArray("audio/ogg") << QByteArray("OpusHead\x01\x02\x38\x01\x80\xbb\0\0\0\0\0", 19)
                          << QByteArray("OpusTags") << QByteArray();
    // The final byte 1 is the framing bit with which a Vorbis comment header ends; the Opus row
    // has nothing there.
    QTest::newRow("vorbis") << QByteArray("application/ogg") << QByteArray("\x01vorbis\0\0\0\0\x02\x44\xac\0\0", 16)
                            << QByteArray("\x03vorbis") << QByteArray("\x01", 1);
}

void RecordingTest::oggFilesNameTheirSongInTheirCommentHeader()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, identification);
    QFETCH(QByteArray, magic);
    QFETCH(QByteArray, after);
    const qint64 interval = 4096;
    // The stream's own title is in lower case and must still give way to the new one, not stand
    // beside it: field names in these comments ignore case. ENCODER and GENRE stay, in their
    // order.
    const QByteArray comment = commentPacket(magic, {"ENCODER=one", "title=Stream's own", "GENRE=Jazz"}, after);
    QList<QByteArray> second{comment};
    if (magic.startsWith('\x03'))
        second.append(QByteArray("\x05vorbis") + QByteArray(3000, 'x')); // the setup header shares the page
    QRandomGenerator random(11);
    Served served;
    served.add(headerPage({identification}, true));
    served.add(headerPage(second, false));
    // Two header pages are in already, so oggPage() gets indexes from 2 on and makes audio pages
    // only.
    while (served.audio.size() < 8 * interval)
        served.add(oggPage(random, int(served.frames.size())));
    // The artist holds a long dash of its own, and the split has to come at the plain hyphen
    // between spaces: the artist is "Ärtist – One" and the title "First".
    const QMap<int, QString> titles{
        {1, QStringLiteral("Ärtist – One - First")}, {4, QStringLiteral("Artist Two - Second")}};
    IcyServer server({{contentType, interval, IcyServer::interleave(served.audio, interval, titles)}});
    const Outcome outcome = record(server.url());
    QCOMPARE(outcome.files.size(), 2);

    // commentsOf() takes the header pages off, so the first file's audio is expected from page 2
    // on and not from byte 0.
    const QList<QByteArray> expected{
        served.between(served.starts[2], 4 * interval), served.between(4 * interval, served.audio.size())};
    const QStringList songs[]{{"ARTIST=Ärtist – One", "TITLE=First"}, {"ARTIST=Artist Two", "TITLE=Second"}};
    for (int i = 0; i < 2; ++i) {
        const auto [comments, audio] = commentsOf(readAll(outcome.files[i]), magic);
        QCOMPARE(comments.join("|"), (QStringList({"ENCODER=one", "GENRE=Jazz"}) + songs[i]).join("|"));
        QVERIFY2(audio == expected[i], qPrintable(outcome.files[i]));
    }
}

// The development server's Opus loop, as an encoder wrote it: its pages'
// checksums are the ones this computes, and its headers take the song
// in as many pages, the audio after them untouched.
void RecordingTest::aRealOpusStreamIsTaggedAsItsEncoderWouldPageIt()
{
    QFile loop(QStringLiteral(TAVURO_MEDIA_DIR "/loop-opus.opus"));
    QVERIFY(loop.open(QIODevice::ReadOnly));
    const QByteArray stream = loop.readAll();
    // Moves past the first two pages only, so after the loop it marks where the audio begins.
    qsizetype headersEnd = 0;
    for (int page = 0; page < 4; ++page) {
        const int segments = quint8(stream[headersEnd + 26]);
        qsizetype size = 27 + segments;
        for (int i = 0; i < segments; ++i)
            size += quint8(stream[headersEnd + 27 + i]);
        const QByteArray whole = stream.mid(headersEnd, size);
        QCOMPARE(OggTags::pageChecksum(whole), qFromLittleEndian<quint32>(whole.constData() + 22));
        if (page < 2)
            headersEnd += size;
    }
    // Only the header pages are handed over. The audio is put behind them again for commentsOf(),
    // which reads two pages and returns the rest: that rest equals the audio only if the tagged
    // headers still take two pages.
    const QByteArray tagged = OggTags::withSong(stream.left(headersEnd), "Marta & The Tides", "Low Sun");
    const auto [comments, audio] = commentsOf(tagged + stream.mid(headersEnd), "OpusTags");
    // The song's comments come after the encoder's own, whose text this check leaves open.
    QCOMPARE(comments.mid(comments.size() - 2), QStringList({"ARTIST=Marta & The Tides", "TITLE=Low Sun"}));
    QVERIFY(audio == stream.mid(headersEnd));
}

// What the stream's header pages do not say in a form read here whole is
// written as it came: never a comment header made up from a misreading.
void RecordingTest::oggHeadersNotReadWholeComeBackAsTheyWere_data()
{
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QStringList>("comments"); // none: the pages as they came
    const QByteArray opusHead("OpusHead\x01\x02\x38\x01\x80\xbb\0\0\0\0\0", 19);
    const QByteArray tags = commentPacket("OpusTags", {"ENCODER=one"}, {});
    const QByteArray first = headerPage({opusHead}, true);
    QTest::newRow("whole") << first + headerPage({tags}, false)
                           << QStringList{"ENCODER=one", "ARTIST=Artist", "TITLE=Title"};
    QByteArray otherVersion = headerPage({tags}, false);
    // Byte 4, right after the letters OggS, is the version of the page format.
    otherVersion[4] = char(0x51);
    QTest::newRow("a page of another version of Ogg") << first + otherVersion << QStringList{};
    QTest::newRow("a page cut short") << first + headerPage({tags}, false).chopped(3) << QStringList{};
    // Two comments said, the second's length cut to three bytes.
    QByteArray cutComment = commentPacket("OpusTags", {"ENCODER=one"}, "abc");
    // The index adds 8 letters of magic, 4 bytes of vendor length and 14 of vendor text, which is
    // the low byte of the comment count. The count now says 2 while one comment is there, and
    // "abc" stands where the 4-byte length of the second would be.
    cutComment[8 + 4 + 14] = 2;
    QTest::newRow("a comment's length cut short") << first + headerPage({cutComment}, false) << QStringList{};
}

void RecordingTest::oggHeadersNotReadWholeComeBackAsTheyWere()
{
    QFETCH(QByteArray, headers);
    QFETCH(QStringList, comments);
    const QByteArray tagged = OggTags::withSong(headers, QStringLiteral("Artist"), QStringLiteral("Title"));
    // An empty list stands for headers that must come back byte for byte.
    if (comments.isEmpty())
        QVERIFY(tagged == headers);
    else
        QCOMPARE(commentsOf(tagged, "OpusTags").first, comments);
}

void RecordingTest::oggCommentsHoldTheSongsTextBounded_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("written");
    const QString face = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("short") << QStringLiteral("Low Sun ") + face << QStringLiteral("Low Sun ") + face;
    // The limit is 1024 UTF-16 units of the title itself; the field name in front is not counted.
    QTest::newRow("long") << QString(1500, u'a') << QString(1024, u'a');
    // 1023 letters and the first half of the emoji would make 1024. The half is dropped too, which
    // leaves 1023.
    QTest::newRow("cut between the halves of a character")
        << QString(1023, u'a') + face + QStringLiteral("b") << QString(1023, u'a');
}

void RecordingTest::oggCommentsHoldTheSongsTextBounded()
{
    QFETCH(QString, title);
    QFETCH(QString, written);
    const QByteArray headers = headerPage({QByteArray("OpusHead\x01\x02\x38\x01\x80\xbb\0\0\0\0\0", 19)}, true)
        + headerPage({commentPacket("OpusTags", {}, {})}, false);
    // The artist is empty, and no ARTIST comment is written for it: the list holds the title
    // alone.
    const QStringList comments = commentsOf(OggTags::withSong(headers, {}, title), "OpusTags").first;
    QCOMPARE(comments, QStringList{QStringLiteral("TITLE=") + written});
}

void RecordingTest::aReconnectKeepsOrEndsTheSong_data()
{
    QTest::addColumn<QString>("titleAfter");
    QTest::addColumn<QStringList>("names");
    // The song the drop cut goes on in its file when its title is unchanged,
    // marked partial all the same: what the drop lost is not in it.
    QTest::newRow("same song") << "Band - Long Song"
                               << QStringList{"Band - Intro (partial).mp3", "Band - Long Song (partial).mp3",
                                      "Band - Next (partial).mp3"};
    QTest::newRow("another song") << "Band - Other"
                                  << QStringList{"Band - Intro (partial).mp3", "Band - Long Song (partial).mp3",
                                         "Band - Other (partial).mp3", "Band - Next (partial).mp3"};
}

void RecordingTest::aReconnectKeepsOrEndsTheSong()
{
    QFETCH(QString, titleAfter);
    QFETCH(QStringList, names);
    const qint64 interval = 2048;
    // The first connection drops in the middle of a frame, during a song
    // heard from its start.
    const Served before = makeStream("audio/mpeg", 3 * interval, 1);
    // The last frame starts here and is at least 417 bytes long, so 100 bytes later the connection
    // drops inside it.
    const qint64 dropAt = before.starts.last() + 100;
    const QByteArray heardBefore = before.audio.first(dropAt);
    // Another seed, so that bytes from the second connection cannot be mistaken for those of the
    // first.
    const Served after = makeStream("audio/mpeg", 6 * interval, 2);
    // One answer for each connection. Blocks are counted from 1 again in the second, so its first
    // title comes after 2048 bytes of new audio.
    IcyServer server({{"audio/mpeg", interval,
                          IcyServer::interleave(heardBefore, interval, {{1, "Band - Intro"}, {2, "Band - Long Song"}})},
        {"audio/mpeg", interval, IcyServer::interleave(after.audio, interval, {{1, titleAfter}, {3, "Band - Next"}})}});
    const Outcome outcome = record(server.url());
    QCOMPARE(outcome.end, StreamRecorder::End::StreamFailed);
    QStringList made;
    for (const QString &path : outcome.files)
        made << QFileInfo(path).fileName();
    QCOMPARE(made, names);
    QList<QByteArray> audio;
    for (const QString &path : outcome.files)
        audio << splitTag(readAll(path)).second;
    // Every byte heard is kept, the cut frame where it was cut.
    const QByteArray longSongBefore = heardBefore.mid(audio[0].size());
    QVERIFY(audio[0] + longSongBefore == heardBefore);
    // The second song begins where the first file ends, and that point must be the start of a
    // frame.
    QVERIFY(before.starts.contains(audio[0].size()));
    // Three names mean that the title was unchanged: the new connection's audio follows the cut
    // frame in the same file. With four, the cut song ends with what it had, and the new one takes
    // the new audio from byte 0.
    if (names.size() == 3) {
        QVERIFY(audio[1] == longSongBefore + after.between(0, 3 * interval));
    } else {
        QVERIFY(audio[1] == longSongBefore);
        QVERIFY(audio[2] == after.between(0, 3 * interval));
    }
    QVERIFY(audio.last() == after.between(3 * interval, after.audio.size()));
}

void RecordingTest::aFolderThatCannotBeWrittenStopsWithAMessage_data()
{
    QTest::addColumn<int>("failAtFile");
    QTest::newRow("from the start") << 0;
    QTest::newRow("at the next song") << 2;
}

void RecordingTest::aFolderThatCannotBeWrittenStopsWithAMessage()
{
    QFETCH(int, failAtFile);
    const qint64 interval = 4096;
    const Served served = makeStream("audio/mpeg", 10 * interval);
    IcyServer server({{"audio/mpeg", interval,
        IcyServer::interleave(served.audio, interval, {{1, "A - One"}, {4, "B - Two"}, {7, "C - Three"}})}});
    // A file where the folder should be: no one may write there, not even
    // an administrator.
    const auto blockFolder = [this] {
        // On Unix an open file goes on being written when its folder is renamed, so the current
        // song continues in Moved while the next one finds a plain file in the folder's place. In
        // the row that fails from the start there is no folder to rename yet, and only the
        // blocking file is made.
        QDir(m_dir->path()).rename(QStringLiteral("Recordings"), QStringLiteral("Moved"));
        QFile file(m_folder);
        return file.open(QIODevice::WriteOnly);
    };
    if (failAtFile == 0)
        QVERIFY(blockFolder());
    int started = 0;
    const Outcome outcome = record(server.url(), [&](StreamRecorder &, const QString &) {
        // The second file is already open when the folder goes, so the failure comes with the
        // third song.
        if (++started == failAtFile)
            blockFolder();
    });
    QCOMPARE(outcome.end, StreamRecorder::End::FolderUnusable);
    QVERIFY2(outcome.message.contains(QStringLiteral("cannot be written")), qPrintable(outcome.message));
    if (failAtFile == 0) {
        QVERIFY(outcome.files.isEmpty());
        return;
    }
    // The song before is whole, in the moved folder, and not marked partial.
    QCOMPARE(outcome.files.size(), 2);
    // Song B loses its mark only after the folder has moved, so the final rename has to work where
    // the file now is and not on the path it was opened under.
    const QString second = m_dir->filePath(QStringLiteral("Moved/B - Two.mp3"));
    QVERIFY(splitTag(readAll(second)).second == served.between(4 * interval, 7 * interval));
}

void RecordingTest::aFillingDiskStopsBeforeTheReserve()
{
    const qint64 interval = 4096;
    const Served served = makeStream("audio/mpeg", 10 * interval);
    IcyServer server({{"audio/mpeg", interval,
        IcyServer::interleave(served.audio, interval, {{1, "A - One"}, {4, "B - Two"}, {7, "C - Three"}})}});
    // The disk has 20 000 bytes above the reserve; every write is weighed.
    const qint64 room = 20'000;
    m_env.spaceCheckEvery = 1;
    // Reports the reserve plus 20 000 bytes, less what the recording has put on disk so far. Once
    // the files hold 15 000 bytes, tags included, 5 000 are left above the reserve.
    m_env.freeBytes = [this, room](const QString &) {
        qint64 used = 0;
        for (const QFileInfo &file : QDir(m_folder).entryInfoList(QDir::Files))
            used += file.size();
        return StreamRecorder::MinFreeBytes + room - used;
    };
    const Outcome outcome = record(server.url());
    QCOMPARE(outcome.end, StreamRecorder::End::DiskFull);
    QVERIFY2(outcome.message.contains(QStringLiteral("200 MB")), qPrintable(outcome.message));
    qint64 used = 0;
    QByteArray audio;
    for (const QString &path : outcome.files) {
        used += QFileInfo(path).size();
        audio += splitTag(readAll(path)).second;
    }
    // The stop has to come before the write that would eat into the reserve. The next check, for
    // more than half the room, catches a recording that gives up much too early.
    QVERIFY(used <= room);
    QVERIFY(used > room / 2);
    QVERIFY(outcome.files.last().endsWith(QStringLiteral(" (partial).mp3")));
    // What was written is whole frames, as served.
    QVERIFY(served.audio.startsWith(audio));
    // The list holds the offsets at which frames begin, so an end found among them is also the end
    // of the frame before.
    QVERIFY(served.starts.contains(audio.size()));
}

// The system itself refuses the writes past a size (the file size limit,
// as a full disk would): the recording stops with a message, the file ends
// on the last whole write and is marked partial.
void RecordingTest::aRefusedWriteKeepsWholeFramesMarkedPartial()
{
    const qint64 interval = 4096;
    const Served served = makeStream("audio/mpeg", 10 * interval);
    IcyServer server({{"audio/mpeg", interval,
        IcyServer::interleave(served.audio, interval, {{1, "A - One"}, {4, "B - Two"}, {7, "C - Three"}})}});
    // Below the 4 * 4096 = 16 384 bytes at which the second song would start, so the limit is met
    // in the first file.
    const qint64 limit = 10'000;
    // A write past the limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored the write fails with an error instead, which the recorder can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
    rlimit limited = before;
    // Only the soft limit is lowered. The hard one stays as it was, so the old value can be put
    // back without special rights.
    limited.rlim_cur = limit;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
    const Outcome outcome = record(server.url());
    // Restored before the first comparison: a failed QCOMPARE leaves the function at once, and the
    // limit would then hold for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &before);
    QCOMPARE(outcome.end, StreamRecorder::End::WriteFailed);
    QVERIFY2(outcome.message.contains(QStringLiteral("could not be written")), qPrintable(outcome.message));
    QCOMPARE(outcome.files.size(), 1);
    QCOMPARE(QFileInfo(outcome.files[0]).fileName(), QStringLiteral("A - One (partial).mp3"));
    const QByteArray file = readAll(outcome.files[0]);
    const QByteArray audio = splitTag(file).second;
    QVERIFY(file.size() <= limit);
    QVERIFY(!audio.isEmpty());
    QVERIFY(served.audio.startsWith(audio));
    QVERIFY(served.starts.contains(audio.size()));
}

// A disk that fills for real, faster than the free-space check can see (the
// check is told there is room, as when another program takes the space):
// the write that fails ends the recording with the system's reason, the song
// ends on its last whole frame, marked partial, and the songs before it are
// whole.
void RecordingTest::aDiskThatFillsKeepsWholeFramesMarkedPartial()
{
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable("a small file system could not be mounted here (needs root): " + disk.why()));
    // Moves the recording onto the small disk. m_free still claims 10 000 000 000 bytes, so the
    // free-space check cannot be what ends it.
    m_folder = disk.filePath(QStringLiteral("Recordings"));
    const qint64 interval = 8192;
    // 655 360 bytes in all. Song B runs from 81 920 to 573 440, and the two files expected below
    // mean that the disk has to fill within it.
    const Served served = makeStream("audio/mpeg", 80 * interval);
    IcyServer server({{"audio/mpeg", interval,
        IcyServer::interleave(served.audio, interval, {{1, "A - One"}, {10, "B - Two"}, {70, "C - Three"}})}});
    const Outcome outcome = record(server.url());
    QCOMPARE(outcome.end, StreamRecorder::End::WriteFailed);
    QVERIFY2(outcome.message.contains(QStringLiteral("No space left on device")), qPrintable(outcome.message));
    const QStringList names{QStringLiteral("A - One (partial).mp3"), QStringLiteral("B - Two (partial).mp3")};
    QCOMPARE(outcome.files.size(), 2);
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), names);
    QByteArray audio;
    for (const QString &path : outcome.files)
        audio += splitTag(readAll(path)).second;
    QVERIFY(audio.size() > 100'000);
    QVERIFY(audio.size() < served.audio.size());
    QVERIFY(served.audio.startsWith(audio));
    QVERIFY(served.starts.contains(audio.size()));
}

void RecordingTest::aRecordingEndsAfterThreeHours_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<bool>("bounded");
    // The limit is 10 800 000 ms and applies at that value, not after it: one millisecond less
    // lets the recording go on to the end of the stream.
    QTest::newRow("a moment before") << qint64(3 * 3600 * 1000 - 1) << false;
    QTest::newRow("three hours") << qint64(3 * 3600 * 1000) << true;
}

void RecordingTest::aRecordingEndsAfterThreeHours()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(bool, bounded);
    const qint64 interval = 4096;
    const Served served = makeStream("audio/mpeg", 10 * interval);
    IcyServer server({{"audio/mpeg", interval,
        IcyServer::interleave(served.audio, interval, {{1, "A - One"}, {4, "B - Two"}, {7, "C - Three"}})}});
    // Kept apart because m_now is overwritten each time a file opens. Counting from this fixed
    // start, the elapsed time does not add up with the second and third songs.
    const QDateTime start = m_now;
    const Outcome outcome
        = record(server.url(), [&](StreamRecorder &, const QString &) { m_now = start.addMSecs(elapsedMs); });
    QCOMPARE(outcome.end, bounded ? StreamRecorder::End::TimeLimit : StreamRecorder::End::StreamFailed);
    if (bounded)
        QCOMPARE(outcome.message, QStringLiteral("Recording stopped after 3 hours"));
    QVERIFY(outcome.files.last().endsWith(QStringLiteral(" (partial).mp3")));
    QByteArray audio;
    for (const QString &path : outcome.files)
        audio += splitTag(readAll(path)).second;
    // Whole frames as served, up to where the bound came; all when it did not.
    QVERIFY(served.audio.startsWith(audio));
    // The list of starts has no entry for the very end of the stream, so a recording that got all
    // of it is allowed for separately.
    if (bounded)
        QVERIFY(served.starts.contains(audio.size()) || audio == served.audio);
    else
        QVERIFY(audio == served.audio);
}

void RecordingTest::aPauseWritesNothing()
{
    const qint64 interval = 4096;
    const Served served = makeStream("audio/mpeg", 10 * interval);
    IcyServer server({{"audio/mpeg", interval,
        IcyServer::interleave(served.audio, interval, {{1, "A - One"}, {4, "B - Two"}, {7, "C - Three"}})}});
    // Paused as the second song's file opens: it stays open with its tag
    // alone, the third song is never begun. A file with no audio is no song,
    // so the end removes it.
    bool tagWritten = false;
    const Outcome outcome = record(server.url(), [&](StreamRecorder &recorder, const QString &path) {
        if (path.contains(QStringLiteral("B - Two"))) {
            recorder.setPaused(true);
            tagWritten = QFileInfo(path).size() > 0;
        }
    });
    // Shows that the file existed with its tag, so its absence below is a removal and not a file
    // that was never made.
    QVERIFY(tagWritten);
    QCOMPARE(outcome.files.size(), 1);
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{QFileInfo(outcome.files[0]).fileName()});
    QVERIFY(!splitTag(readAll(outcome.files[0])).second.isEmpty());
}

void RecordingTest::aStreamWithoutTitlesIsNamedAfterTheStation()
{
    const Served served = makeStream("audio/mpeg", 30'000);
    // Interval 0 means that no metadata blocks are sent, so the body is plain audio.
    IcyServer server({{"audio/mpeg", 0, served.audio}});
    const Outcome outcome = record(server.url());
    QCOMPARE(outcome.files.size(), 1);
    // The name uses local time while m_now is in UTC, so the expected text is converted too;
    // otherwise the test would fail outside UTC.
    QCOMPARE(QFileInfo(outcome.files[0]).fileName(),
        QStringLiteral("Test FM %1 (partial).mp3").arg(m_now.toLocalTime().toString("yyyy-MM-dd HH-mm-ss")));
    const auto [tag, audio] = splitTag(readAll(outcome.files[0]));
    // A station name with a time is no artist and title, so no tag is written.
    QVERIFY(tag.isEmpty());
    QVERIFY(audio == served.audio);
}

// While the app shows the server's now-playing record, its songs name the
// files and the stream's own titles are not followed; each change the app
// hands over starts a file at the next frame.
void RecordingTest::theAppsSongsWinOverTheStreamsTitles()
{
    const qint64 interval = 4096;
    const Served served = makeStream("audio/mpeg", 10 * interval);
    // The second half is sent once the app has handed over the next song.
    const QByteArray body = IcyServer::interleave(served.audio, interval, {{1, "Stream - One"}, {4, "Stream - Two"}});
    // Counts five blocks of audio, each with the single length byte of an empty metadata block.
    // The two title blocks are longer than that byte, so the cut falls a little earlier, inside
    // the fifth block, after both titles have been sent.
    const qsizetype half = 5 * (interval + 1);
    IcyServer server({{"audio/mpeg", interval, body.first(half), true}});
    QNetworkAccessManager network;
    StreamRecorder recorder(&network, server.url(), m_folder, QStringLiteral("Test FM"), m_env);
    QSignalSpy ended(&recorder, &StreamRecorder::ended);
    // Set before start(), so that the first file already takes the app's song and not the stream's
    // title.
    recorder.setAppSong(StreamRecorder::Song{QStringLiteral("Server Artist"), QStringLiteral("First")});
    int started = 0;
    connect(&recorder, &StreamRecorder::fileStarted, &recorder, [&] {
        // Only the first file may do this: the second one raises the same signal and would send
        // the rest of the body again.
        if (++started == 1) {
            recorder.setAppSong(StreamRecorder::Song{QStringLiteral("Server Artist"), QStringLiteral("Second")});
            server.finish(body.sliced(half));
        }
    });
    recorder.start();
    QVERIFY(ended.wait(30'000));
    QStringList names;
    QByteArray audio;
    for (const QString &path : recorder.files()) {
        names << QFileInfo(path).fileName();
        const auto [tag, part] = splitTag(readAll(path));
        QVERIFY(served.starts.contains(audio.size())); // each file begins on a frame
        QCOMPARE(utf16Text(tag, "TPE1"), QStringLiteral("Server Artist"));
        audio += part;
    }
    // Both are marked: the first song was under way when the recording began, and the second is
    // cut by the end of the stream. The stream's own titles name no file.
    QCOMPARE(names,
        (QStringList{QStringLiteral("Server Artist - First (partial).mp3"),
            QStringLiteral("Server Artist - Second (partial).mp3")}));
    QVERIFY(audio == served.audio);
}

void RecordingTest::onlyAudioIsRecorded_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    const QString notAudio = QStringLiteral("not an audio stream");
    const QString noStream = QStringLiteral("its playlist names no web stream");
    QTest::newRow("a web page") << QByteArray("text/html; charset=utf-8") << QByteArray("<html>http://127.0.0.1:9/a.mp3")
                                << notAudio;
    QTest::newRow("an M3U naming a file") << QByteArray("audio/x-mpegurl")
                                          << QByteArray("#EXTM3U\n#EXTINF:-1,Radio\nfile:///etc/passwd\n") << noStream;
    QTest::newRow("a PLS naming another protocol")
        << QByteArray("audio/x-scpls") << QByteArray("[playlist]\nFile1=rtsp://127.0.0.1:9/live\nNumberOfEntries=1\n")
        << noStream;
    QTest::newRow("an empty PLS") << QByteArray("audio/x-scpls") << QByteArray("[playlist]\nNumberOfEntries=0\n")
                                  << noStream;
    QTest::newRow("an encrypted HLS stream")
        << QByteArray("application/vnd.apple.mpegurl")
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-KEY:METHOD=AES-128,URI=\"k\"\n#EXTINF:2,\ns.ts\n#EXT-X-ENDLIST\n")
        << QStringLiteral("its segments are encrypted");
    QTest::newRow("HLS in fragmented MP4")
        << QByteArray("application/vnd.apple.mpegurl")
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:2,\ns.m4s\n#EXT-X-ENDLIST\n")
        << QStringLiteral("fragmented MP4");
}

void RecordingTest::onlyAudioIsRecorded()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    IcyServer server({{contentType, 0, body}});
    const Outcome outcome = record(server.url());
    QCOMPARE(outcome.end, StreamRecorder::End::StreamFailed);
    QVERIFY2(outcome.message.contains(message), qPrintable(outcome.message));
    // One request in all: a refused answer is not asked for again, and no address found in it is
    // tried.
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(outcome.files.isEmpty());
    QVERIFY(QDir(m_folder).isEmpty());
}

void RecordingTest::aListOfStreamsLeadsToItsStream_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("list");
    // The %1 takes the stream's address, which is known only once the server is running.
    QTest::newRow("PLS") << QByteArray("audio/x-scpls")
                         << QByteArray("[playlist]\r\nFile1=%1\r\nTitle1=Radio\r\nNumberOfEntries=1\r\n");
    QTest::newRow("M3U") << QByteArray("audio/x-mpegurl") << QByteArray("#EXTM3U\n#EXTINF:-1,Radio\n%1\n");
    QTest::newRow("M3U served as text") << QByteArray("text/plain") << QByteArray("%1\n");
}

// A station whose address is a list of streams: the first web stream it
// names is recorded, as the player plays it.
void RecordingTest::aListOfStreamsLeadsToItsStream()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, list);
    const qint64 interval = 4096;
    const Served served = makeStream("audio/mpeg", 4 * interval);
    IcyServer server({{contentType, 0, {}},
        {"audio/mpeg", interval, IcyServer::interleave(served.audio, interval, {{1, "A - One"}, {3, "B - Two"}})}});
    // The list names the server's next answer, at a path of its own.
    QUrl stream = server.url();
    stream.setPath(QStringLiteral("/live.mp3"));
    // Answer 0 was left empty until now, because its text needs the address of the server it is
    // given to.
    server.setBody(0, QString::fromLatin1(list).arg(stream.toString()).toUtf8());
    const Outcome outcome = record(server.url());
    // A lower bound, as the recorder may try to reconnect once the stream has ended.
    QVERIFY(server.requests().size() >= 2);
    QVERIFY(server.requests()[1].startsWith("GET /live.mp3 "));
    QCOMPARE(outcome.files.size(), 2);
    QCOMPARE(QFileInfo(outcome.files[1]).fileName(), QStringLiteral("B - Two (partial).mp3"));
    QVERIFY(splitTag(readAll(outcome.files[1])).second == served.between(3 * interval, served.audio.size()));
}

void RecordingTest::hlsMediaPlaylistsAreReadWithinBounds_data()
{
    QTest::addColumn<QByteArray>("sequence"); // what #EXT-X-MEDIA-SEQUENCE says
    QTest::addColumn<qint64>("first"); // the first segment's number, as read
    QTest::newRow("live") << QByteArray("1732") << qint64(1732);
    QTest::newRow("none said") << QByteArray() << qint64(0);
    QTest::newRow("negative") << QByteArray("-5") << qint64(0);
    // This is the highest signed 64-bit number, and counting on from it for the next segments
    // would overflow, so it is read as MaxSequence instead.
    QTest::newRow("beyond any stream") << QByteArray("9223372036854775807") << HlsReader::MaxSequence;
}

// The segments of a media playlist, numbered on from its media sequence and
// resolved against its address; a number past any stream's is taken as the
// highest one read, whose segments and the next ones after them still count.
void RecordingTest::hlsMediaPlaylistsAreReadWithinBounds()
{
    QFETCH(QByteArray, sequence);
    QFETCH(qint64, first);
    QByteArray body = "#EXTM3U\n#EXT-X-TARGETDURATION:6\n";
    if (!sequence.isEmpty())
        body += "#EXT-X-MEDIA-SEQUENCE:" + sequence + '\n';
    // One address beside the playlist, one reached through the folder above, and one absolute on
    // another host. From /hls/live/index.m3u8 the second resolves to /hls/other/seg-b.aac.
    body += "#EXTINF:6,\nseg-a.aac\n#EXTINF:6,\n../other/seg-b.aac\n#EXTINF:6,\nhttps://cdn.example/seg-c.aac\n";
    const QUrl base(QStringLiteral("https://radio.example/hls/live/index.m3u8"));
    const HlsReader::MediaPlaylist list = HlsReader::parseMedia(body, base);
    QCOMPARE(list.firstSequence, first);
    QCOMPARE(list.segments.size(), 3);
    const QStringList urls{"https://radio.example/hls/live/seg-a.aac", "https://radio.example/hls/other/seg-b.aac",
        "https://cdn.example/seg-c.aac"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(list.segments[i].sequence, first + i);
        QCOMPARE(list.segments[i].url.toString(), urls[i]);
    }
    // The body has no #EXT-X-ENDLIST, so the playlist counts as one that can still grow.
    QVERIFY(!list.ended);
    QVERIFY(list.unreadable.isEmpty());
}

void RecordingTest::anHlsStreamIsRecordedFromItsSegments_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("packed AAC, to its end") << "aac";
    QTest::newRow("transport stream, to its end") << "ts";
    QTest::newRow("the best of a master's variants") << "master";
    QTest::newRow("live, joined three segments from its end") << "live";
}

// An HLS stream is read segment after segment, each once and in order: packed
// audio is kept as its frames (the timestamp tag that starts each segment is
// left out), a transport stream as its packets, whole.
void RecordingTest::anHlsStreamIsRecordedFromItsSegments()
{
    QFETCH(QString, kind);
    const bool ts = kind == QLatin1String("ts");
    const bool live = kind == QLatin1String("live");
    // Five segments in the live case, joined three from the end: the first two must be neither
    // asked for nor recorded.
    const int count = live ? 5 : 3;
    QRandomGenerator random(11);
    QList<QByteArray> segments;
    QByteArray expected;
    // A timestamp tag as packed audio carries it: ID3v2.4 with one PRIV frame.
    const QByteArray priv = QByteArray("PRIV") + QByteArray("\0\0\0\x35\0\0", 6)
        + "com.apple.streaming.transportStreamTimestamp" + QByteArray(1, 0) + payload(random, 8);
    const QByteArray stamp = QByteArray("ID3\x04\0\0\0\0\0", 9) + char(priv.size()) + priv;
    for (int i = 0; i < count; ++i) {
        QByteArray segment;
        QByteArray audio;
        if (ts) {
            // A transport stream packet begins with the sync byte 0x47. The rest can be random,
            // since the packets are expected in the file as they are.
            for (int p = 0; p < 20; ++p)
                audio += char(0x47) + payload(random, AudioFrames::TsPacket - 1);
            segment = audio;
        } else {
            // Another seed for each segment, so that one skipped, repeated or out of order changes
            // the result.
            audio = makeStream("audio/aac", 3000, 20 + i).audio;
            segment = stamp + audio;
        }
        segments << segment;
        if (!live || i >= count - 3)
            expected += audio;
    }
    // Numbering starts at 41, so the segments are seg-41 to seg-43, or to seg-45 when live.
    QByteArray media = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:41\n";
    for (int i = 0; i < count; ++i)
        media += "#EXTINF:1.0,\nseg-" + QByteArray::number(41 + i) + (ts ? ".ts\n" : ".aac\n");
    // The end mark is what sets the finished streams apart: with it the recording starts at the
    // first segment, without it near the end.
    if (!live)
        media += "#EXT-X-ENDLIST\n";
    QList<IcyServer::Answer> answers;
    if (kind == QLatin1String("master")) {
        // The highest bandwidth stands in the middle, so a reader that takes the first or the last
        // variant fails the check of the second request below.
        answers << IcyServer::Answer{"application/vnd.apple.mpegurl", 0,
            "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.5\"\nlow/list.m3u8\n"
            "#EXT-X-STREAM-INF:BANDWIDTH=192000,CODECS=\"mp4a.40.2\"\nhigh/list.m3u8\n"
            "#EXT-X-STREAM-INF:BANDWIDTH=96000,CODECS=\"mp4a.40.2\"\nmid/list.m3u8\n"};
    }
    answers << IcyServer::Answer{"application/vnd.apple.mpegurl", 0, media};
    // Answers are given in the order of the requests, so only segments that should be asked for
    // are queued. In the live case these are indexes 2 to 4, named seg-43 to seg-45.
    for (int i = live ? count - 3 : 0; i < count; ++i)
        answers << IcyServer::Answer{ts ? "video/mp2t" : "audio/aac", 0, segments[i]};
    IcyServer server(answers);
    QUrl address = server.url();
    address.setPath(QStringLiteral("/hls/master.m3u8"));
    const Outcome outcome = record(address);

    QCOMPARE(outcome.end, StreamRecorder::End::StreamFailed);
    QCOMPARE(outcome.files.size(), 1);
    QVERIFY2(outcome.files[0].endsWith(ts ? QStringLiteral(" (partial).ts") : QStringLiteral(" (partial).aac")),
        qPrintable(outcome.files[0]));
    QVERIFY(readAll(outcome.files[0]) == expected);
    const QList<QByteArray> asked = server.requests();
    // More requests than answers are allowed, because the recorder may ask again when it comes to
    // the end.
    QVERIFY(asked.size() >= answers.size());
    if (kind == QLatin1String("master"))
        QVERIFY2(asked[1].startsWith("GET /hls/high/list.m3u8 "), asked[1].constData());
    // Each segment once, in order, resolved against the playlist's address.
    QStringList segmentsAsked;
    for (const QByteArray &request : asked) {
        // Requests for playlists are left out. The second word of a request line is its path.
        if (request.contains("/seg-"))
            segmentsAsked << QString::fromLatin1(request.split(' ').at(1));
    }
    QStringList wanted;
    // The variant chosen from the master lies in /hls/high/, and relative segment names resolve
    // against the playlist that lists them, not against the master.
    const QString dir = kind == QLatin1String("master") ? QStringLiteral("/hls/high/") : QStringLiteral("/hls/");
    for (int i = live ? count - 3 : 0; i < count; ++i)
        wanted << dir + QStringLiteral("seg-%1%2").arg(41 + i).arg(ts ? ".ts" : ".aac");
    QCOMPARE(segmentsAsked, wanted);
}

void RecordingTest::theRecordingEndsWithItsStation_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("notice");
    QTest::newRow("asked") << "asked"
                           << "Recording stopped";
    QTest::newRow("another station") << "switch"
                                     << "Recording stopped: another station was chosen";
    QTest::newRow("the player stopped") << "stop"
                                        << "Recording stopped with the player";
    QTest::newRow("the sleep timer") << "sleep"
                                     << "Recording stopped: the sleep timer ended";
}

// The real player controller, sleep timer and recorder through the
// composition root, the station's stream from a live loopback server.
void RecordingTest::theRecordingEndsWithItsStation()
{
    QFETCH(QString, how);
    QFETCH(QString, notice);
    const qint64 interval = 4096;
    const Served served = makeStream("audio/mpeg", 6 * interval);
    // The final flag holds the connection open after the body, so the recording cannot end with
    // its stream and only the action under test can end it.
    IcyServer server({{"audio/mpeg", interval, IcyServer::interleave(served.audio, interval, {{1, "A - One"}}), true}});
    FakePlayer *player = nullptr;
    // A minute of the sleep timer lasts 1 ms here, so start(1) below runs out almost at once.
    ProviderScope scope(ApiConfig("http://127.0.0.1:9"),
        {.preferencesPath = m_dir->filePath("preferences.json"),
            .sleepTimings = {.minute = std::chrono::milliseconds(1), .fade = std::chrono::milliseconds(1)},
            .recordingEnvironment = m_env,
            .makePlayer = playingFakePlayers(player)});
    // Stored before the recorder provider is read for the first time, so the recorder finds the
    // folder already chosen.
    QCoro::waitFor(scope.settingsServiceProvider.read()->set("recordingsFolder", m_folder));
    PlayerNotifier *notifier = scope.playerProvider.read();
    Recorder *recorder = scope.recorderProvider.read();
    QCOMPARE(recorder->folder(), m_folder);
    QSignalSpy notices(recorder, &Recorder::notice);

    recorder->start(); // nothing plays yet
    QVERIFY(!recorder->recording());
    QCOMPARE(notices.takeFirst().at(0).toString(), QStringLiteral("Play a station to record it"));

    RadioStation station; // one of the listener's own: the server is never asked
    station.stationId = -5;
    station.stationName = "Own FM";
    station.url = server.url().toString();
    QCoro::waitFor(notifier->play(station));
    QTRY_COMPARE(notifier->state().playbackState, PlaybackState::playing);
    recorder->toggle();
    QVERIFY(recorder->recording());
    // Watches the recorder that toggle() has just put to work. No event loop has run since then,
    // so the first file's signal can still be awaited.
    QSignalSpy songs(recorder->current(), &StreamRecorder::fileStarted);
    QVERIFY(songs.wait(10'000));
    QCOMPARE(recorder->songFile(), QStringLiteral("A - One (partial).mp3"));
    // Drops what came before: from here on, each way of ending has to give exactly one notice.
    notices.clear();

    if (how == QLatin1String("asked")) {
        recorder->toggle();
    } else if (how == QLatin1String("switch")) {
        RadioStation other = station;
        // Only the id differs and the address is the same, so two stations are told apart by id.
        other.stationId = -6;
        QCoro::waitFor(notifier->play(other));
    } else if (how == QLatin1String("stop")) {
        QCoro::waitFor(notifier->stop());
    } else {
        // Set up before start(), since the timer takes only a few milliseconds.
        QSignalSpy finished(scope.sleepTimerProvider.read(), &SleepTimer::finished);
        scope.sleepTimerProvider.read()->start(1);
        QVERIFY(finished.wait(10'000));
    }
    QTRY_VERIFY(!recorder->recording());
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().at(0).toString(), notice);
    // The server held the connection in the middle of the first song, so its one file keeps the
    // mark whichever way the recording ended.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{"A - One (partial).mp3"});
}

QTEST_GUILESS_MAIN(RecordingTest)
#include "tst_recording.moc"

/*
 * Sends notices to the desktop's notification server one at a time. show puts the notice in a
 * single slot, and the send coroutine empties that slot until nothing is waiting, so a burst costs
 * few calls. The number the server returns goes into the next call, which makes the new notice
 * replace the old one. Pictures are shrunk and sent as raw pixels in a D-Bus structure registered
 * in the constructor.
 */
#include "freedesktopnotifier.h"

#include "desktop/appidentity.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QPointer>

#include <QCoro/QCoroDBusPendingCall>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
constexpr int CallTimeoutMs = 5'000;

// The "image-data" hint: (iiibiiay), 8-bit RGBA rows.
struct ImageData
{
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray pixels;
};

// The order of the fields is the wire format (iiibiiay); both operators must keep it the same.
QDBusArgument &operator<<(QDBusArgument &argument, const ImageData &image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha << image.bitsPerSample
             << image.channels << image.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ImageData &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> image.bitsPerSample
        >> image.channels >> image.pixels;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(ImageData)

namespace {

ImageData imageData(const QImage &picture)
{
    // A wide 512x256 picture becomes 128x64 and a tall 300x400 one 96x128; smaller pictures are
    // not enlarged. The conversion to RGBA8888 comes last, so the fixed alpha, 8 bits and 4
    // channels of ImageData hold for any source format.
    QImage image = picture;
    // The longer side down to PictureSize, the shape kept.
    if (image.width() > FreedesktopNotifier::PictureSize && image.width() >= image.height())
        image = image.scaledToWidth(FreedesktopNotifier::PictureSize, Qt::SmoothTransformation);
    else if (image.height() > FreedesktopNotifier::PictureSize)
        image = image.scaledToHeight(FreedesktopNotifier::PictureSize, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_RGBA8888);
    ImageData data;
    data.width = image.width();
    data.height = image.height();
    data.rowStride = int(image.bytesPerLine());
    // The bytes are copied, because `image` ends with this function. A row 128 pixels wide takes
    // 512 bytes.
    data.pixels = QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    return data;
}

// The summary is plain text by definition; the body is read as markup by
// servers that say "body-markup", so it is escaped for all.
QDBusMessage notifyCall(const DesktopNotice &notice, uint replacesId)
{
    QVariantMap hints{{QStringLiteral("suppress-sound"), true}, {QStringLiteral("desktop-entry"), AppId},
        {QStringLiteral("category"), QStringLiteral("x-tavuro.song")}};
    if (!notice.picture.isNull())
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(imageData(notice.picture)));
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // The empty list means no action buttons, and -1 leaves the time on screen to the server. An
    // id of 0 asks for a new notification.
    call << QStringLiteral("Tavuro Radio") << replacesId << AppId << notice.summary << notice.body.toHtmlEscaped()
         << QStringList() << hints << int(-1);
    return call;
}

} // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QObject *parent)
    : DesktopNotifier(parent)
    , m_bus(std::move(bus))
{
    // QtDBus can only put ImageData into a message once the type is registered, so this comes
    // before the first send.
    qDBusRegisterMetaType<ImageData>();
}

void FreedesktopNotifier::show(const DesktopNotice &notice)
{
    // A notice still waiting is overwritten: if B and C come while A is being sent, B is dropped
    // and C follows A.
    m_waiting = notice;
    if (!m_sending)
        send();
}

QCoro::Task<> FreedesktopNotifier::send()
{
    QPointer<FreedesktopNotifier> self(this);
    m_sending = true;
    while (m_waiting) {
        // The slot is emptied before the wait, so whatever is in it afterwards came in meanwhile
        // and gets its own round.
        const DesktopNotice notice = *std::exchange(m_waiting, std::nullopt);
        const QDBusMessage reply
            = co_await QDBusPendingCall(m_bus.asyncCall(notifyCall(notice, m_lastId), CallTimeoutMs));
        // The notifier may have been destroyed during the call; no member may be touched then.
        if (!self)
            co_return;
        // If the server answers 7, the next call replaces notification 7. After a failure the old
        // number stays and the loop goes on with the next notice.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            m_lastId = reply.arguments().constFirst().toUInt();
        else
            Q_EMIT failed(reply.errorName() + QStringLiteral(": ") + reply.errorMessage());
    }
    m_sending = false;
}

std::unique_ptr<DesktopNotifier> systemDesktopNotifier(TrayBalloon)
{
    return std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus());
}

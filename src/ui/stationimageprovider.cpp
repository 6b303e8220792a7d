#include "stationimageprovider.h"

#include "core/boundedbody.h"
#include "core/privatefiles.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

#include <QCryptographicHash>
#include <QImageReader>
#include <QMutex>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickTextureFactory>
#include <QTimer>
#include <algorithm>

namespace {

QImage framed(const QImage &image, const QSize &size, double cornerRatio);

class StationImageResponse : public QQuickImageResponse
{
public:
    explicit StationImageResponse(double cornerRatio = 0)
        : m_cornerRatio(cornerRatio)
    {
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

    void finish(QImage image, QString error = {})
    {
        // Framing at the picture's own size scales nothing and only rounds the corners. Both
        // fields are set before the signal, because the engine reads them in answer to it.
        m_image = m_cornerRatio > 0 && !image.isNull() ? framed(image, image.size(), m_cornerRatio) : std::move(image);
        m_error = std::move(error);
        Q_EMIT finished();
    }

private:
    QImage m_image;
    QString m_error;
    double m_cornerRatio;
};

} // namespace

// Lives on the GUI thread with the network access; the provider's requests
// arrive from the image loader thread and are handed over to it.
class StationImageProvider::Fetcher : public QObject
{
public:
    explicit Fetcher(QNetworkAccessManager *network)
        : m_network(network)
    {
    }

    void fetch(const QUrl &url, QSize requestedSize, QPointer<StationImageResponse> response)
    {
        QNetworkRequest request(url);
        // A cached copy is used even when it is stale, and the network is asked only when there is
        // none.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(3);
        request.setTransferTimeout(20'000);
        QNetworkReply *reply = m_network->get(request);
        connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
            // Refuses by the declared length before the body arrives. A reply without that header
            // reads as 0 and passes here, which leaves overflowed() below to catch it.
            if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > ImageLimits::MaxDownloadBytes)
                reply->abort();
        });
        auto *body = new BoundedBody(reply, ImageLimits::MaxDownloadBytes, {});
        // The transfer time-out restarts with every byte; a picture that
        // trickles in ends here all the same.
        QTimer::singleShot(ImageLimits::Deadline, reply, &QNetworkReply::abort);
        // Aborted replies end here as well, since abort() also emits finished. The response is
        // held weakly because the engine may drop it while the download runs.
        connect(reply, &QNetworkReply::finished, this, [reply, body, requestedSize, response] {
            reply->deleteLater();
            if (!response)
                return;
            // Asked before the general error, so that an oversized picture is reported by its size
            // whatever error the reply carries.
            if (body->overflowed()) {
                response->finish({}, QStringLiteral("picture larger than %1 bytes").arg(ImageLimits::MaxDownloadBytes));
                return;
            }
            if (reply->error() != QNetworkReply::NoError) {
                response->finish({}, reply->errorString());
                return;
            }
            const std::optional<QImage> image = decode(body->take(), requestedSize);
            if (!image)
                response->finish({}, QStringLiteral("not a picture"));
            else
                response->finish(*image);
        });
        // A picture nobody waits for any more stops downloading.
        if (response)
            connect(response, &QObject::destroyed, reply, &QNetworkReply::abort);
    }

private:
    QNetworkAccessManager *m_network;
};

// The fetcher belongs to the thread that runs this constructor, so the provider has to be made on
// the thread of the network access.
StationImageProvider::StationImageProvider(QNetworkAccessManager *network)
    : m_fetcher(new Fetcher(network))
{
}

StationImageProvider::~StationImageProvider()
{
    // Leaves the deletion to the event loop of the fetcher's own thread, whichever thread destroys
    // the provider.
    m_fetcher->deleteLater();
}

QNetworkDiskCache *StationImageProvider::diskCache(const QString &folder, QObject *parent)
{
    // The cache lays out all its folders in it when given it, with the
    // umask's mode, and writes its files 0600 (as temporary files): its
    // folders are narrowed once it has made them.
    (void)PrivateFiles::makeFolder(folder);
    auto *cache = new QNetworkDiskCache(parent);
    cache->setCacheDirectory(folder);
    cache->setMaximumCacheSize(ImageLimits::DiskCacheBytes);
    PrivateFiles::narrowFoldersBelow(folder);
    return cache;
}

// Also serves requestImageResponse as the test of an address, so both sides keep one rule.
QString StationImageProvider::sourceFor(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // The address is encoded a second time so that its own slashes, query and escapes stay one
    // piece of the id: %20 becomes %2520.
    return QStringLiteral("image://station/url/")
        + QString::fromLatin1(QUrl::toPercentEncoding(url.toString(QUrl::FullyEncoded)));
}

namespace {

// Whether every chunk of a PNG lies within the bytes given. libpng skips a
// chunk by reading its declared length, and a length that runs far past the
// end of a small picture keeps it reading for seconds: such a file is refused
// before it gets there.
bool pngChunksFit(const QByteArray &bytes)
{
    static const QByteArray Signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.startsWith(Signature))
        return false;
    qsizetype at = Signature.size();
    // A chunk takes 12 bytes besides its data: length, type and checksum. A 13-byte chunk at 8
    // puts the next one at 8 + 12 + 13 = 33.
    while (at + 12 <= bytes.size()) {
        const auto byte = [&](qsizetype i) { return quint32(quint8(bytes[at + i])); };
        const quint32 length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        // Subtracting cannot go below zero here, thanks to the loop's condition, while adding a
        // huge length could overflow. In 100 bytes, a chunk at 8 may declare at most 80.
        if (length > quint32(bytes.size() - at - 12))
            return false;
        if (bytes.mid(at + 4, 4) == "IEND")
            return true;
        at += 12 + qsizetype(length);
    }
    // The bytes ran out before an IEND chunk, so a truncated file is refused too.
    return false;
}

} // namespace

std::optional<QImage> StationImageProvider::decode(const QByteArray &bytes, const QSize &requestedSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "webp")
        return std::nullopt;
    if (format == "png" && !pngChunksFit(bytes))
        return std::nullopt;
    // The size comes from the header, before any pixels are decoded. At four bytes a pixel, the
    // largest picture let through takes 64 MiB.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > ImageLimits::MaxDimension || size.height() > ImageLimits::MaxDimension)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (requestedSize.isValid() && !requestedSize.isEmpty())
        return framed(image, requestedSize, 0);
    return image;
}

StationImageProvider::Inline StationImageProvider::decodeInline(const QString &artwork)
{
    // Takes what follows the last comma, or the whole text when there is none, so bare Base64
    // works too.
    const QString payload = artwork.section(QLatin1Char(','), -1);
    if (payload.size() > ImageLimits::MaxInlineBase64Chars)
        return {{}, QStringLiteral("inline artwork larger than %1 characters").arg(ImageLimits::MaxInlineBase64Chars)};
    const auto decoded = QByteArray::fromBase64Encoding(
        payload.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {{}, QStringLiteral("invalid Base64 data")};
    // The key comes from the content, so the same artwork gives the same source and is not decoded
    // again while it is kept.
    const QString key = QString::fromLatin1(QCryptographicHash::hash(*decoded, QCryptographicHash::Sha1).toHex());
    if (!m_inline.contains(key)) {
        const std::optional<QImage> image = decode(*decoded);
        if (!image)
            return {{}, QStringLiteral("the artwork is not a picture")};
        // The cache owns the picture. Each counts as 1 of 8, so a ninth pushes out the least
        // recently used, whose source then fails to load.
        m_inline.insert(key, new QImage(*image));
    }
    return {QStringLiteral("image://station/inline/") + key, {}};
}

namespace {

// Crops the picture to fill `size` and rounds its corners, so that rows can
// show it in a rounded frame without a clipping layer per row.
QImage framed(const QImage &image, const QSize &size, double cornerRatio)
{
    if (!size.isValid() || size.isEmpty())
        return image;
    // Fills the frame and cuts the overhang evenly: 200x100 into 50x50 scales to 100x50, and the
    // crop starts at x = 25.
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect crop(
        (scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2, size.width(), size.height());
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    const double radius = cornerRatio * size.width();
    frame.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    painter.setClipPath(frame);
    painter.drawImage(QPoint(0, 0), scaled, crop);
    return out;
}

} // namespace

QQuickImageResponse *StationImageProvider::requestImageResponse(const QString &fullId, const QSize &requestedSize)
{
    // "<id>@round=<corner radius as a share of the width>"
    const qsizetype at = fullId.lastIndexOf(QLatin1String("@round="));
    const QString id = at < 0 ? fullId : fullId.left(at);
    // Text that is not a number gives 0, so square corners; 0.5 makes a square picture a circle.
    const double cornerRatio = at < 0 ? 0.0 : std::clamp(fullId.mid(at + 7).toDouble(), 0.0, 0.5);
    auto *response = new StationImageResponse(cornerRatio);
    if (id.startsWith(QLatin1String("inline/"))) {
        // Served on the GUI thread, where the decoded artwork is kept.
        response->moveToThread(m_fetcher->thread());
        QMetaObject::invokeMethod(m_fetcher, [this, key = id.mid(7), requestedSize, target = QPointer(response)] {
            if (!target)
                return;
            const QImage *image = m_inline.object(key);
            if (!image)
                return target->finish({}, QStringLiteral("artwork no longer kept"));
            const bool scale = requestedSize.isValid() && !requestedSize.isEmpty();
            target->finish(scale ? framed(*image, requestedSize, 0) : *image);
        });
        return response;
    }
    const QUrl url = QUrl::fromEncoded(QUrl::fromPercentEncoding(id.mid(4).toLatin1()).toLatin1());
    // The address is tested again here, since QML can write any id; nothing but http and https
    // reaches the fetcher.
    if (!id.startsWith(QLatin1String("url/")) || sourceFor(url).isEmpty()) {
        // Reported once the engine is listening, after this returns.
        QMetaObject::invokeMethod(
            response, [response] { response->finish({}, QStringLiteral("unsupported image address")); },
            Qt::QueuedConnection);
        return response;
    }
    response->moveToThread(m_fetcher->thread());
    QMetaObject::invokeMethod(m_fetcher, [fetcher = m_fetcher, url, requestedSize, target = QPointer(response)] {
        fetcher->fetch(url, requestedSize, target);
    });
    return response;
}

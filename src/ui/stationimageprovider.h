#pragma once

#include <QCache>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkDiskCache;
class QQuickImageResponse;

// Limits on pictures from the catalogue: a small download, a few formats, and
// a bounded decode, so a hostile image cannot exhaust memory.
namespace ImageLimits {
constexpr qint64 MaxDownloadBytes = 2 * 1024 * 1024;
constexpr qsizetype MaxInlineBase64Chars = 1024 * 1024;
constexpr int MaxDimension = 4096;
constexpr std::chrono::milliseconds Deadline{30'000};
// Station pictures kept on disk between runs.
constexpr qint64 DiskCacheBytes = 50 * 1024 * 1024;
} // namespace ImageLimits

// Station icons and now-playing artwork for QML:
//   image://station/url/<percent-encoded http(s) address>: fetched through a
//     disk cache, never from any other scheme;
//   image://station/inline/<key>: artwork that came inline as a data: URI,
//     decoded in memory by decodeInline().
class StationImageProvider : public QQuickAsyncImageProvider
{
public:
    explicit StationImageProvider(QNetworkAccessManager *network);
    ~StationImageProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The disk cache pictures are fetched through, kept in `folder` as the
    // listener's alone, like everything else the app keeps (PrivateFiles).
    [[nodiscard]] static QNetworkDiskCache *diskCache(const QString &folder, QObject *parent);

    // The image source for a network address; empty when it is not http(s).
    [[nodiscard]] static QString sourceFor(const QUrl &url);

    // Decodes data: artwork and keeps it for the provider. Gives the image
    // source, or the reason it cannot be shown.
    struct Inline
    {
        QString source;
        QString error;
    };
    Inline decodeInline(const QString &artwork);

    // Decodes picture bytes within the limits; nothing when they are not a
    // PNG, JPEG or WebP picture of a sane size.
    [[nodiscard]] static std::optional<QImage> decode(const QByteArray &bytes, const QSize &requestedSize = {});

private:
    class Fetcher;
    Fetcher *m_fetcher;
    QCache<QString, QImage> m_inline{8};
};

// Runs the QML component tests against the app's module, with a provider
// scope on an in-process catalogue server and a throwaway preferences file.
// The stream player is a stand-in that plays every stream at once, except
// one the server reports offline, and the browser is a recorder.
// Qt Test's key events name the application through qApp, which the widgets
// module turns into a QApplication; this test runs in a QGuiApplication.
#undef QT_WIDGETS_LIB
#include <QTest>

#include "app/providerscope.h"
#include "catalogueserver.h"
#include "ui/appbridge.h"
#include "ui/stationimageprovider.h"

#include "playback/streamplayer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <atomic>

#include <QCoro/QCoroQml>

Q_IMPORT_QML_PLUGIN(TavuroPlugin)

namespace {

// Plays what it is given as soon as asked; an offline stream cannot be opened.
class InstantPlayer : public StreamPlayer
{
public:
    StreamPlayerState currentState() const override { return m_state; }
    double volume() const override { return m_volume; }
    // What a stream says it plays, as mpv reports an ICY title.
    void announceTitle(const QString &title) { Q_EMIT streamTitleChanged(title); }
    // What the stream is, as mpv reports it once it decodes it.
    void announceFormat(const StreamFormat &format) { Q_EMIT streamFormatChanged(format); }

    QCoro::Task<> stop() override
    {
        report({false, ProcessingPhase::idle});
        co_return;
    }
    QCoro::Task<> setSource(QString url) override
    {
        if (url.endsWith(QLatin1String("/offline")))
            throw StreamPlayerError(QStringLiteral("Connection refused"));
        m_source = url;
        report({false, ProcessingPhase::loading});
        co_return;
    }
    QCoro::Task<> play() override
    {
        // A stream at ".../slow" keeps filling its buffer.
        report({true, m_source.endsWith(QLatin1String("/slow")) ? ProcessingPhase::buffering : ProcessingPhase::ready});
        co_return;
    }
    QCoro::Task<> pause() override
    {
        report({false, ProcessingPhase::ready});
        co_return;
    }
    QCoro::Task<> setVolume(double volume) override
    {
        m_volume = volume;
        Q_EMIT volumeChanged(volume);
        co_return;
    }
    // Two outputs; the one it was last told to play on.
    QList<AudioDevice> audioDevices() const override
    {
        return {{QStringLiteral("test/speakers"), QStringLiteral("Speakers")},
            {QStringLiteral("test/headset"), QStringLiteral("Headset")}};
    }
    void setAudioDevice(const QString &name) override { device = name; }
    QString device;
    void setEvenLoudness(bool enabled) override { m_evenLoudness = enabled; }
    [[nodiscard]] bool evenLoudness() const { return m_evenLoudness; }

private:
    void report(StreamPlayerState state)
    {
        m_state = state;
        Q_EMIT stateChanged(state);
    }

    StreamPlayerState m_state;
    double m_volume = 1.0;
    bool m_evenLoudness = false;
    QString m_source;
};

} // namespace

// Makes the preferences file unwritable for a while: a folder stands where
// the file is, so the next save fails as a full disk's would.
class Disk : public QObject
{
    Q_OBJECT

public:
    QString path;
    Q_INVOKABLE void block()
    {
        QFile::remove(path + QStringLiteral(".kept"));
        QFile::rename(path, path + QStringLiteral(".kept"));
        QDir().mkpath(path);
    }
    Q_INVOKABLE void unblock()
    {
        QDir(path).removeRecursively();
        QFile::rename(path + QStringLiteral(".kept"), path);
    }
    // A folder for recordings beside the preferences, and what it holds.
    Q_INVOKABLE QString recordingsFolder() const
    {
        return QFileInfo(path).absoluteDir().filePath(QStringLiteral("Recordings"));
    }
    Q_INVOKABLE QStringList recordings() const
    {
        return QDir(recordingsFolder()).entryList(QDir::Files, QDir::Name);
    }
};

// Presses keys that QTest's own key clicks cannot name, such as the media
// keys, through the window system's path, so window shortcuts see them.
class KeyPresser : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void click(QQuickItem *item, int key)
    {
        QTest::sendKeyEvent(QTest::Click, item->window(), Qt::Key(key), QString(), Qt::NoModifier);
    }
};

// Lets a test make the stand-in player's stream announce its own title, and
// its codec and bitrate, and see whether the player levels the loudness.
class StreamTitles : public QObject
{
    Q_OBJECT

public:
    InstantPlayer *player = nullptr;
    Q_INVOKABLE void say(const QString &title)
    {
        if (player)
            player->announceTitle(title);
    }
    Q_INVOKABLE void format(const QString &codec, int bitrate)
    {
        if (player)
            player->announceFormat({codec, bitrate});
    }
    // The output the player was last told to play on.
    Q_INVOKABLE QString device() const { return player ? player->device : QString(); }
    Q_INVOKABLE bool evenLoudness() const { return player && player->evenLoudness(); }
};

// Hands out a picture for any image://probe/ address and counts how often it
// was asked: text that reads a name as markup asks it for the name's <img>.
class PictureProbe : public QQuickImageProvider
{
    Q_OBJECT

public:
    PictureProbe() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &, QSize *size, const QSize &) override
    {
        ++m_asked;
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        *size = picture.size();
        return picture;
    }
    Q_INVOKABLE int asked() const { return m_asked; }

private:
    std::atomic<int> m_asked = 0;
};

// Stands in for the user's browser: remembers the last address opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString last MEMBER m_last NOTIFY opened)

public Q_SLOTS:
    void open(const QUrl &url)
    {
        m_last = url.toString();
        Q_EMIT opened();
    }

Q_SIGNALS:
    void opened();

private:
    QString m_last;
};

class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QFontDatabase::addApplicationFont(QStringLiteral(":/Tavuro/fonts/MaterialIcons-Regular.ttf"));
        QCoro::Qml::registerTypes();
        m_network = std::make_unique<QNetworkAccessManager>();
        m_server = std::make_unique<CatalogueServer>(QStringLiteral(TAVURO_MEDIA_DIR));
        m_server->listen();
        m_scope = std::make_unique<ProviderScope>(ApiConfig(m_server->baseUrl()),
            ScopeOptions{.preferencesPath = m_dir.filePath("preferences.json"),
                .makePlayer = [this] {
                    auto player = std::make_unique<InstantPlayer>();
                    m_titles.player = player.get();
                    return player;
                },
                .makeProbePlayer = [] { return std::make_unique<InstantPlayer>(); }});
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
        m_disk.path = m_dir.filePath("preferences.json");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        auto *images = new StationImageProvider(m_network.get());
        engine->addImageProvider(QStringLiteral("station"), images);
        AppBridge::attach(engine, &m_scope->registry(), &m_scope->config(), images, nullptr);
        engine->rootContext()->setContextProperty(QStringLiteral("StreamTitles"), &m_titles);
        engine->rootContext()->setContextProperty(QStringLiteral("Browser"), &m_browser);
        engine->rootContext()->setContextProperty(QStringLiteral("KeyPresser"), &m_keys);
        engine->rootContext()->setContextProperty(QStringLiteral("Disk"), &m_disk);
        // The engine owns its image providers.
        auto *probe = new PictureProbe;
        engine->addImageProvider(QStringLiteral("probe"), probe);
        engine->rootContext()->setContextProperty(QStringLiteral("PictureProbe"), probe);
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        m_scope.reset();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<CatalogueServer> m_server;
    std::unique_ptr<ProviderScope> m_scope;
    UrlRecorder m_browser;
    KeyPresser m_keys;
    StreamTitles m_titles;
    Disk m_disk;
};

QUICK_TEST_MAIN_WITH_SETUP(tavuro_qml, Setup)

#include "tst_qml.moc"

// Runs the QML component tests against the app's module, with a provider
// scope on an in-process catalogue server and a throwaway preferences file.
#include "app/providerscope.h"
#include "catalogueserver.h"
#include "ui/appbridge.h"
#include "ui/stationimageprovider.h"

#include <QFontDatabase>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <QCoro/QCoroQml>

Q_IMPORT_QML_PLUGIN(TavuroPlugin)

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
        m_scope = std::make_unique<ProviderScope>(
            ApiConfig(m_server->baseUrl()), ScopeOptions{.preferencesPath = m_dir.filePath("preferences.json")});
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        auto *images = new StationImageProvider(m_network.get());
        engine->addImageProvider(QStringLiteral("station"), images);
        AppBridge::attach(engine, m_scope.get(), images);
    }

    void cleanupTestCase() { m_scope.reset(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<CatalogueServer> m_server;
    std::unique_ptr<ProviderScope> m_scope;
};

QUICK_TEST_MAIN_WITH_SETUP(tavuro_qml, Setup)

#include "tst_qml.moc"

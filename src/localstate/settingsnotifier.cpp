/*
 * Links the stored settings to the desktop window. At construction it loads the settings,
 * publishes them as state and brings the window in line; afterwards apply() stores a change first
 * and then tells the window. State comes back through the service's signal, not from apply()
 * itself.
 */
#include "settingsnotifier.h"
#include "localstatelog.h"

SettingsNotifier::SettingsNotifier(SettingsService *service, WindowControls *window, QObject *parent)
    : StateNotifier<AppSettings>({}, parent)
    , m_service(service)
    , m_window(window)
{
    init();
}

QCoro::Task<> SettingsNotifier::init()
{
    co_await m_service->init();
    // Connected after the load, so the signal sent during loading is missed and setState() below
    // has to supply the first state.
    connect(
        m_service, &SettingsService::settingsChanged, this, [this](const AppSettings &settings) { setState(settings); },
        Qt::QueuedConnection);
    setState(m_service->settings());
    if (m_window && m_service->settings().preventClose())
        co_await m_window->setPreventClose(true);
    if (m_window)
        co_await m_window->setMinimizeToTray(m_service->settings().minimizeToTray);
    m_ready = true;
    Q_EMIT ready();
}

QCoro::Task<> SettingsNotifier::apply(QString name, QVariant value)
{
    co_await m_service->set(name, value);
    if (!m_window)
        co_return;
    // What the desktop does about each setting it follows.
    if (name == QLatin1String("autostart")) {
        try {
            co_await m_window->setAutostart(value.toBool());
        } catch (const std::exception &error) {
            // The switch keeps its new position; the entry could not follow it.
            qCWarning(lcLocalState).noquote() << QStringLiteral("[Settings] Could not change launch at login: ")
                    + QString::fromUtf8(error.what());
        }
    } else if (name == QLatin1String("minimizeToTray")) {
        // Asked of the settings as a whole, after set() has updated them, since the new value
        // alone does not decide it.
        co_await m_window->setPreventClose(m_service->settings().preventClose());
        co_await m_window->setMinimizeToTray(value.toBool());
    } else if (name == QLatin1String("closeToTray")) {
        co_await m_window->setPreventClose(m_service->settings().preventClose());
    }
}

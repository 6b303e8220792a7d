#include "windowprocess.h"
#include "windowevent.h"
#include "applog.h"

#include "core/remotehost.h"
#include "desktop/windowsservice.h"

#include <QCoreApplication>
#include <QProcess>

WindowProcess::WindowProcess(
    RemoteHost *host, WindowsService *windows, AllowForeground allowForeground, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_windows(windows)
    , m_allowForeground(std::move(allowForeground))
{
    connect(host, &RemoteHost::connected, this, &WindowProcess::sendRules);
    connect(host, &RemoteHost::disconnected, this, [this] { m_active = false; });
    connect(host, &RemoteHost::eventReceived, this, &WindowProcess::onEvent);
    // A window the link had to end (it stopped reading, or broke the link's
    // rules) is not left running: the next show starts one afresh.
    connect(host, &RemoteHost::peerEnded, this, [this] {
        if (isRunning())
            m_process->kill();
    });
    connect(windows, &WindowsService::windowRulesChanged, this, &WindowProcess::sendRules);
    windows->setWindowElsewhere([this] { show(); }, [this] { return m_active; });
}

WindowProcess::~WindowProcess()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        // The window ends with the player.
        m_process->terminate();
        if (!m_process->waitForFinished(2000))
            m_process->kill();
        m_process->waitForFinished(1000);
    }
}

bool WindowProcess::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void WindowProcess::show()
{
    if (m_host->isConnected()) {
        // The listener acted on this process (the tray, the media keys, a
        // second start); Windows lets the window's come to the front only
        // when this one passes that on.
        if (isRunning())
            m_allowForeground(m_process->processId());
        m_host->send(WindowEvent::Show);
        return;
    }
    // A window starting shows itself once it is made.
    if (!isRunning())
        start();
}

void WindowProcess::start()
{
    delete m_process;
    m_process = new QProcess(this);
    // The window's lines go where the player's go.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setProgram(QCoreApplication::applicationFilePath());
    QStringList arguments{QString::fromLatin1(WindowArgument), m_host->serverName()};
    if (m_starts++ > 0)
        arguments.append(QString::fromLatin1(ShownBeforeArgument));
    m_process->setArguments(arguments);
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        if (status == QProcess::CrashExit || code != 0)
            qCWarning(lcApp).noquote() << QStringLiteral("[Main] The window's process ended with code %1").arg(code);
        m_active = false;
        m_host->expect(0, {});
    });
    m_process->start();
    if (!m_process->waitForStarted()) {
        qCWarning(lcApp).noquote() << QStringLiteral("[Main] The window's process could not be started: ")
                + m_process->errorString();
        return;
    }
    // The same for the first window of a new process.
    m_allowForeground(m_process->processId());
    const QByteArray secret = RemoteHost::newSecret();
    m_host->expect(m_process->processId(), secret);
    m_process->write(secret.toHex() + '\n');
    m_process->closeWriteChannel();
}

void WindowProcess::sendRules()
{
    m_host->send(WindowEvent::Rules, {m_windows->preventClose(), m_windows->minimizesToTray(), m_windows->hasTray()});
}

void WindowProcess::onEvent(quint16 event, const QVariantList &arguments)
{
    if (WindowEvent(event) == WindowEvent::Active) {
        m_active = arguments.value(0).toBool();
    } else if (WindowEvent(event) == WindowEvent::Quit) {
        // Closed with no tray to go to: the app ends, as it would with one window.
        m_windows->exitApp();
    }
}

#pragma once

#include "desktop/sleepinhibitor.h"

#include <QDBusConnection>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

// Suspend inhibition over the session bus. The desktop portal's Inhibit
// (suspend only) comes first: it is what sandboxed and current desktops
// answer. Where no portal answers, the older PowerManagement interface
// (KDE, Xfce) and then GNOME's session manager (suspend flag only) are asked.
// Every inhibition is tied to this connection, so the bus drops it should
// the program end without letting go.
class DBusSleepInhibitor : public SleepInhibitor
{
    Q_OBJECT

public:
    enum class Via { portal, powerManagement, gnomeSession };
    Q_ENUM(Via)

    explicit DBusSleepInhibitor(QDBusConnection bus, QObject *parent = nullptr);
    ~DBusSleepInhibitor() override;

    void hold(const QString &reason) override;
    void release() override;

    // Which interface holds the inhibition now; nothing while none does
    // (also while the answer is awaited).
    [[nodiscard]] std::optional<Via> heldVia() const;

    // How long one interface may take to answer before the next is asked.
    static constexpr std::chrono::milliseconds CallTimeout{5'000};

    struct Held
    {
        Via via = Via::portal;
        QString handle; // the portal's request object
        uint cookie = 0; // the older interfaces' number
    };

Q_SIGNALS:
    // An inhibition was taken (tests wait for it).
    void heldChanged();

private:
    QCoro::Task<> acquire(quint64 generation, QString reason);
    static void letGo(QDBusConnection bus, const Held &held);

    QDBusConnection m_bus;
    quint64 m_generation = 0;
    bool m_wanted = false;
    std::optional<Held> m_held;
};

#pragma once

// The kinds of provider the scope is made of. Each creates its object on first
// use and keeps it for as long as the scope lives.

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

class QJSEngine;

// Shared object or controller: one object, built by the factory on the first
// read and kept; the dispose hook runs only if the scope discards it.
template<typename T>
class SharedProvider
{
public:
    using Factory = std::function<std::unique_ptr<T>()>;
    using DisposeHook = std::function<void(T &)>;

    explicit SharedProvider(Factory factory, DisposeHook dispose = {})
        : m_factory(std::move(factory))
        , m_dispose(std::move(dispose))
    {
    }
    SharedProvider(const SharedProvider &) = delete;
    SharedProvider &operator=(const SharedProvider &) = delete;
    ~SharedProvider() { discard(); }

    [[nodiscard]] T *read()
    {
        if (!m_object)
            m_object = m_factory();
        return m_object.get();
    }

    [[nodiscard]] bool exists() const { return m_object != nullptr; }

    void discard()
    {
        if (!m_object)
            return;
        if (m_dispose)
            m_dispose(*m_object);
        m_object.reset();
    }

private:
    Factory m_factory;
    DisposeHook m_dispose;
    std::unique_ptr<T> m_object;
};

// The shared objects the screens may reach, each under one name. An entry
// reads its provider when reached, so the object comes to life on first use.
// The composition root fills it; the bridge to the screens reaches into it.
class ProviderRegistry
{
public:
    template<typename T>
    void add(const char *name, SharedProvider<T> &provider)
    {
        add<T>(name, [&provider] { return provider.read(); });
    }

    template<typename T>
    void add(const char *name, std::function<T *()> read)
    {
        Q_ASSERT_X(!find(name), "ProviderRegistry::add", name);
        std::function<QObject *()> object;
        if constexpr (std::is_base_of_v<QObject, T>)
            object = [read] { return static_cast<QObject *>(read()); };
        m_entries.push_back(
            {name, std::type_index(typeid(T)), [read = std::move(read)]() -> void * { return read(); }, std::move(object)});
    }

    // The object under `name` whatever its class: the screens reach an
    // object of the player's process this way, in this process or mirrored
    // from it. Null for a name that is not there.
    [[nodiscard]] QObject *reachObject(const char *name) const
    {
        const Entry *entry = find(name);
        if (!entry || !entry->object) {
            qWarning("ProviderRegistry: no object is named %s", name);
            return nullptr;
        }
        return entry->object();
    }

    // The object under `name`; null for a name that is not there or an
    // object of another type (a programming error: the bridge's test reads
    // every name it uses).
    template<typename T>
    [[nodiscard]] T *reach(const char *name) const
    {
        const Entry *entry = find(name);
        if (!entry || entry->type != std::type_index(typeid(T))) {
            qWarning("ProviderRegistry: nothing of that type is named %s", name);
            return nullptr;
        }
        return static_cast<T *>(entry->read());
    }

private:
    struct Entry
    {
        const char *name; // a literal, as the names are
        std::type_index type;
        std::function<void *()> read;
        std::function<QObject *()> object;
    };

    // A few dozen names at most, read by bindings as rows are made: a plain
    // search that allocates nothing.
    [[nodiscard]] const Entry *find(const char *name) const
    {
        for (const Entry &entry : m_entries) {
            if (qstrcmp(entry.name, name) == 0)
                return &entry;
        }
        return nullptr;
    }

    std::vector<Entry> m_entries;
};

// A controller's signal. Controllers replace their state record whole and
// notify on every replacement, even with a record equal to the last one.
class Notifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void stateChanged();
};

template<typename State>
class StateNotifier : public Notifier
{
public:
    explicit StateNotifier(State initial = {}, QObject *parent = nullptr)
        : Notifier(parent)
        , m_state(std::move(initial))
    {
    }

    [[nodiscard]] const State &state() const { return m_state; }

protected:
    void setState(State next)
    {
        m_state = std::move(next);
        Q_EMIT stateChanged();
    }

private:
    State m_state;
};

// A value computed from the providers it watches, recomputed whenever one of
// them notifies; its own watchers hear only of real changes.
class DerivedValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)

public:
    using Compute = std::function<QVariant()>;

    explicit DerivedValue(Compute compute, QObject *parent = nullptr);

    [[nodiscard]] QVariant value() const { return m_value; }

public Q_SLOTS:
    void recompute();

Q_SIGNALS:
    void valueChanged();

private:
    Compute m_compute;
    QVariant m_value;
};

// One derived value per key (a station id), made on first use of the key and
// shared by everyone who asks for that key while it lives. An entry has no
// parent: handed to QML, it belongs to the JavaScript engine, which deletes it
// once no row or screen holds it any more, so scrolling through thousands of
// stations does not keep an object for every station ever shown. An entry
// no engine took lives as long as the family.
class KeyedDerivedValue : public QObject
{
    Q_OBJECT

public:
    using Compute = std::function<QVariant(qint64 key)>;
    // Connects a new entry to whatever it must watch.
    using Wire = std::function<void(DerivedValue &entry)>;

    KeyedDerivedValue(Compute compute, Wire wire, QObject *parent = nullptr);
    ~KeyedDerivedValue() override;

    // The entry of `key`. With the engine the entry is handed to, one that
    // engine has already let go (its deletion is on its way) is replaced,
    // since the engine would hand QML a null for it.
    DerivedValue *entry(qint64 key, QJSEngine *engine = nullptr);
    // The entries alive.
    [[nodiscard]] qsizetype size() const { return m_entries.size(); }

private:
    Compute m_compute;
    Wire m_wire;
    QHash<qint64, QPointer<DerivedValue>> m_entries;
};

// The result of one asynchronous load, run once: loading, then the items.
class OneShotLoad : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)

public:
    using Load = std::function<QCoro::Task<QVariantList>()>;

    explicit OneShotLoad(Load load, QObject *parent = nullptr);

    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QVariantList items() const { return m_items; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> run(Load load);

    bool m_loading = true;
    QVariantList m_items;
};

#include "providerkinds.h"

#include <QJSEngine>
#include <QPointer>

#include <utility>

DerivedValue::DerivedValue(Compute compute, QObject *parent)
    : QObject(parent)
    , m_compute(std::move(compute))
    , m_value(m_compute())
{
}

void DerivedValue::recompute()
{
    QVariant next = m_compute();
    if (next == m_value)
        return;
    m_value = std::move(next);
    Q_EMIT valueChanged();
}

KeyedDerivedValue::KeyedDerivedValue(Compute compute, Wire wire, QObject *parent)
    : QObject(parent)
    , m_compute(std::move(compute))
    , m_wire(std::move(wire))
{
}

KeyedDerivedValue::~KeyedDerivedValue()
{
    const QHash<qint64, QPointer<DerivedValue>> entries = std::exchange(m_entries, {});
    for (const QPointer<DerivedValue> &entry : entries)
        delete entry.data();
}

DerivedValue *KeyedDerivedValue::entry(qint64 key, QJSEngine *engine)
{
    if (DerivedValue *existing = m_entries.value(key); existing && (!engine || !engine->newQObject(existing).isNull()))
        return existing;
    auto *created = new DerivedValue([compute = m_compute, key] { return compute(key); });
    m_wire(*created);
    m_entries.insert(key, created);
    connect(created, &QObject::destroyed, this, [this, key] {
        // Unless the key got a new entry meanwhile.
        if (const auto it = m_entries.constFind(key); it != m_entries.cend() && it->isNull())
            m_entries.erase(it);
    });
    return created;
}

OneShotLoad::OneShotLoad(Load load, QObject *parent)
    : QObject(parent)
{
    run(std::move(load));
}

QCoro::Task<> OneShotLoad::run(Load load)
{
    QPointer<OneShotLoad> self(this);
    QVariantList items = co_await load();
    if (!self)
        co_return;
    m_items = std::move(items);
    m_loading = false;
    Q_EMIT changed();
}

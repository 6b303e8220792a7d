#include "remotelink.h"
#include "remotevalue.h"
#include "remotewire.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <QtCore/private/qmetaobjectbuilder_p.h>

using RemoteWire::Kind;
using RemoteWire::RowChange;

namespace {

// A class's members past its boundary, as a mirror has them: signals first,
// as every meta-object has them, then the other methods, then properties.
struct MirrorMeta
{
    const QMetaObject *real = nullptr;
    const QMetaObject *boundary = nullptr;
    QMetaObject *meta = nullptr;
    // Method indexes past the boundary, the real class's and the mirror's.
    QList<int> realOfMirror;
    QList<int> mirrorOfReal;
};

const MirrorMeta &mirrorMetaOf(const QMetaObject *real)
{
    static QHash<const QMetaObject *, MirrorMeta *> built;
    if (MirrorMeta *found = built.value(real))
        return *found;
    auto *made = new MirrorMeta;
    made->real = real;
    made->boundary = RemoteWire::boundaryOf(real);
    const int firstMethod = made->boundary->methodCount();
    QMetaObjectBuilder builder;
    builder.setClassName(real->className());
    builder.setSuperClass(made->boundary);
    made->mirrorOfReal.resize(real->methodCount() - firstMethod);
    for (const bool signalsFirst : {true, false}) {
        for (int i = firstMethod; i < real->methodCount(); ++i) {
            const QMetaMethod method = real->method(i);
            if ((method.methodType() == QMetaMethod::Signal) != signalsFirst)
                continue;
            made->mirrorOfReal[i - firstMethod] = int(made->realOfMirror.size());
            made->realOfMirror.append(i - firstMethod);
            builder.addMethod(method);
        }
    }
    for (int i = made->boundary->propertyCount(); i < real->propertyCount(); ++i) {
        const QMetaProperty property = real->property(i);
        QMetaPropertyBuilder added = builder.addProperty(property.name(), property.typeName(), property.metaType());
        added.setReadable(true);
        added.setWritable(false);
        added.setConstant(property.isConstant());
        added.setFinal(true);
        if (property.hasNotifySignal())
            added.setNotifySignal(builder.method(made->mirrorOfReal.at(property.notifySignalIndex() - firstMethod)));
    }
    made->meta = builder.toMetaObject();
    built.insert(real, made);
    return *made;
}

} // namespace

struct RemoteLink::Entry
{
    QByteArray name;
    QVariantList properties;
    bool isModel = false;
    QList<int> roles;
    QHash<int, QByteArray> roleNames;
    QList<QVariantList> rows;
    QObject *mirror = nullptr;
    const MirrorMeta *meta = nullptr;
};

namespace {

// What both kinds of mirror do with the calls made on them.
int mirrorCall(RemoteLink *link, RemoteLink::Entry &entry, QObject *self, QMetaObject::Call call, int id, void **arguments)
{
    const MirrorMeta &meta = *entry.meta;
    if (call == QMetaObject::InvokeMetaMethod) {
        const int count = int(meta.realOfMirror.size());
        if (id < count) {
            const int absolute = meta.boundary->methodCount() + id;
            const QMetaMethod method = meta.meta->method(absolute);
            if (method.methodType() == QMetaMethod::Signal)
                QMetaObject::activate(self, meta.meta, id, arguments);
            else
                link->call(entry, meta.realOfMirror.at(id), method, arguments);
        }
        return id - count;
    }
    const int count = meta.meta->propertyCount() - meta.boundary->propertyCount();
    if (id < count) {
        const QMetaProperty property = meta.meta->property(meta.boundary->propertyCount() + id);
        if (call == QMetaObject::ReadProperty)
            RemoteValue::assign(property.metaType(), arguments[0], entry.properties.value(id));
        else if (call == QMetaObject::RegisterPropertyMetaType)
            *static_cast<int *>(arguments[0]) = -1;
    }
    return id - count;
}

// Whether a change the player sent fits the rows kept.
bool rowChangeFits(quint8 change, int first, int last, int destination, qsizetype sent, qsizetype size)
{
    switch (RowChange(change)) {
    case RowChange::Reset:
        return true;
    case RowChange::Inserted:
        return first >= 0 && first <= size && sent == last - first + 1;
    case RowChange::Removed:
        return first >= 0 && last < size && first <= last;
    case RowChange::Changed:
        return first >= 0 && last < size && first <= last && sent == last - first + 1;
    case RowChange::Moved:
        return first >= 0 && last < size && first <= last && destination >= 0 && destination <= size
            && (destination < first || destination > last + 1);
    }
    return false;
}

void applyRowChange(QList<QVariantList> &kept, quint8 change, int first, int last, int destination, QList<QVariantList> rows)
{
    switch (RowChange(change)) {
    case RowChange::Reset:
        kept = std::move(rows);
        return;
    case RowChange::Inserted:
        for (qsizetype i = 0; i < rows.size(); ++i)
            kept.insert(first + i, rows.at(i));
        return;
    case RowChange::Removed:
        kept.remove(first, last - first + 1);
        return;
    case RowChange::Changed:
        for (qsizetype i = 0; i < rows.size(); ++i)
            kept[first + i] = rows.at(i);
        return;
    case RowChange::Moved: {
        const QList<QVariantList> moved = kept.mid(first, last - first + 1);
        kept.remove(first, last - first + 1);
        const qsizetype at = destination > last ? destination - moved.size() : destination;
        for (qsizetype i = 0; i < moved.size(); ++i)
            kept.insert(at + i, moved.at(i));
        return;
    }
    }
}

// A mirror on BASE (QObject, or a list model): its meta-object is the one
// built for the real class, and every call on it goes over the link.
template<typename Base>
class Mirror : public Base
{
public:
    Mirror(RemoteLink *link, RemoteLink::Entry *entry)
        : Base(link)
        , m_link(link)
        , m_entry(entry)
    {
    }
    const QMetaObject *metaObject() const override { return m_entry->meta->meta; }
    int qt_metacall(QMetaObject::Call call, int id, void **arguments) override
    {
        id = Base::qt_metacall(call, id, arguments);
        return id < 0 ? id : mirrorCall(m_link, *m_entry, this, call, id, arguments);
    }

protected:
    RemoteLink *m_link;
    RemoteLink::Entry *m_entry;
};

using MirrorObject = Mirror<QObject>;

class MirrorModel : public Mirror<QAbstractListModel>
{
public:
    using Mirror::Mirror;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_entry->rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int column = int(m_entry->roles.indexOf(role));
        if (!index.isValid() || index.row() >= m_entry->rows.size() || column < 0)
            return {};
        return m_entry->rows.at(index.row()).value(column);
    }
    QHash<int, QByteArray> roleNames() const override { return m_entry->roleNames; }

    void change(quint8 change, int first, int last, int destination, QList<QVariantList> rows)
    {
        const qsizetype size = m_entry->rows.size();
        if (!rowChangeFits(change, first, last, destination, rows.size(), size))
            return;
        switch (RowChange(change)) {
        case RowChange::Reset:
            beginResetModel();
            break;
        case RowChange::Inserted:
            beginInsertRows({}, first, first + int(rows.size()) - 1);
            break;
        case RowChange::Removed:
            beginRemoveRows({}, first, last);
            break;
        case RowChange::Changed:
            break;
        case RowChange::Moved:
            if (!beginMoveRows({}, first, last, {}, destination))
                return;
            break;
        }
        applyRowChange(m_entry->rows, change, first, last, destination, std::move(rows));
        switch (RowChange(change)) {
        case RowChange::Reset:
            endResetModel();
            break;
        case RowChange::Inserted:
            endInsertRows();
            break;
        case RowChange::Removed:
            endRemoveRows();
            break;
        case RowChange::Changed:
            Q_EMIT dataChanged(index(first), index(last));
            break;
        case RowChange::Moved:
            endMoveRows();
            break;
        }
    }
};

QList<QVariantList> readRows(QDataStream &in, qsizetype columns)
{
    qint32 count = 0;
    in >> count;
    QList<QVariantList> rows;
    for (qint32 row = 0; row < count && in.status() == QDataStream::Ok; ++row) {
        QVariantList values;
        values.reserve(columns);
        for (qsizetype column = 0; column < columns; ++column)
            values.append(RemoteValue::read(in));
        rows.append(std::move(values));
    }
    return rows;
}

} // namespace

RemoteLink::RemoteLink(QObject *parent)
    : QObject(parent)
    , m_socket(new QLocalSocket(this))
{
    connect(m_socket, &QLocalSocket::readyRead, this, &RemoteLink::readAvailable);
    connect(m_socket, &QLocalSocket::disconnected, this, &RemoteLink::fail);
    connect(m_socket, &QLocalSocket::errorOccurred, this, [this] {
        if (m_ready)
            fail();
    });
}

RemoteLink::~RemoteLink()
{
    m_socket->disconnect(this);
}

bool RemoteLink::open(const QString &serverName, const QByteArray &secret, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    m_socket->connectToServer(serverName);
    if (!m_socket->waitForConnected(int(timeout.count())))
        return false;
    m_socket->write(RemoteWire::frame(RemoteWire::message([&](QDataStream &out) { out << quint8(Kind::Hello) << secret; })));
    m_socket->flush();
    while (!m_ready && !m_broken) {
        const qint64 left = timeout.count() - clock.elapsed();
        if (left <= 0)
            return false;
        if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(int(left)))
            return false;
        readAvailable();
    }
    return m_ready && !m_broken;
}

bool RemoteLink::isConnected() const
{
    return m_ready && !m_broken;
}

QObject *RemoteLink::object(const QByteArray &name, const QMetaObject *meta)
{
    const std::shared_ptr<Entry> entry = m_entries.value(name);
    if (!entry)
        return nullptr;
    if (!entry->mirror) {
        entry->meta = &mirrorMetaOf(meta);
        if (entry->isModel)
            entry->mirror = new MirrorModel(this, entry.get());
        else
            entry->mirror = new MirrorObject(this, entry.get());
    }
    return entry->mirror;
}

void RemoteLink::call(Entry &entry, int method, const QMetaMethod &signature, void **arguments)
{
    // Shared classes return nothing; should one be asked for a value, it
    // gets the type's default rather than a wait.
    const QMetaType returned = signature.returnMetaType();
    if (arguments[0] && returned.isValid() && returned != QMetaType::fromType<void>())
        RemoteValue::assign(returned, arguments[0], QVariant());
    if (!isConnected())
        return;
    QVariantList values;
    for (int i = 0; i < signature.parameterCount(); ++i)
        values.append(RemoteValue::fromPointer(signature.parameterMetaType(i), arguments[i + 1]));
    m_socket->write(RemoteWire::frame(RemoteWire::message([&](QDataStream &out) {
        out << quint8(Kind::Call) << quint64(0) << entry.name << qint32(method);
        RemoteValue::write(out, values);
    })));
}

QCoro::Task<QVariant> RemoteLink::request(const QByteArray &name, QVariantList arguments)
{
    if (!isConnected())
        co_return QVariant();
    const quint64 id = ++m_lastId;
    m_awaited.insert(id);
    m_socket->write(RemoteWire::frame(RemoteWire::message([&](QDataStream &out) {
        out << quint8(Kind::Request) << id << name;
        RemoteValue::write(out, arguments);
    })));
    QPointer<RemoteLink> self(this);
    while (self) {
        const auto [answerId, value] = co_await qCoro(this, &RemoteLink::answered);
        if (answerId == id)
            co_return value;
    }
    co_return QVariant();
}

void RemoteLink::send(RemoteWire::EventId event, const QVariantList &arguments)
{
    if (!isConnected())
        return;
    m_socket->write(RemoteWire::frame(RemoteWire::event(event, arguments)));
    m_socket->flush();
}

void RemoteLink::readAvailable()
{
    m_buffer += m_socket->readAll();
    QList<QByteArray> messages;
    if (!RemoteWire::takeFrames(m_buffer, messages)) {
        m_socket->abort();
        fail();
        return;
    }
    for (const QByteArray &each : std::as_const(messages))
        take(each);
}

void RemoteLink::take(const QByteArray &bytes)
{
    if (!bytes.isEmpty() && quint8(bytes.at(0)) == quint8(Kind::Reply)) {
        QDataStream in(bytes);
        in.setVersion(RemoteWire::StreamVersion);
        quint8 kind = 0;
        quint64 id = 0;
        in >> kind >> id;
        const QVariant value = RemoteValue::read(in);
        if (m_awaited.remove(id))
            Q_EMIT answered(id, value);
        return;
    }
    apply(bytes);
}

void RemoteLink::apply(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(RemoteWire::StreamVersion);
    quint8 kind = 0;
    in >> kind;
    switch (Kind(kind)) {
    case Kind::Object: {
        auto entry = std::make_shared<Entry>();
        qint32 count = 0;
        in >> entry->name >> count;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
            entry->properties.append(RemoteValue::read(in));
        in >> entry->isModel;
        if (entry->isModel) {
            qint32 roles = 0;
            in >> roles;
            for (qint32 i = 0; i < roles && in.status() == QDataStream::Ok; ++i) {
                qint32 role = 0;
                QByteArray roleName;
                in >> role >> roleName;
                entry->roles.append(role);
                entry->roleNames.insert(role, roleName);
            }
            entry->rows = readRows(in, entry->roles.size());
        }
        if (in.status() == QDataStream::Ok && !m_entries.contains(entry->name))
            m_entries.insert(entry->name, entry);
        return;
    }
    case Kind::Ready:
        m_ready = true;
        return;
    case Kind::Signal: {
        QByteArray name;
        qint32 signal = 0;
        qint32 notified = 0;
        in >> name >> signal >> notified;
        const std::shared_ptr<Entry> entry = m_entries.value(name);
        if (!entry)
            return;
        for (qint32 i = 0; i < notified && in.status() == QDataStream::Ok; ++i) {
            qint32 property = 0;
            in >> property;
            const QVariant value = RemoteValue::read(in);
            if (property >= 0 && property < entry->properties.size())
                entry->properties[property] = value;
        }
        qint32 count = 0;
        in >> count;
        QVariantList values;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
            values.append(RemoteValue::read(in));
        if (in.status() != QDataStream::Ok || !entry->mirror || signal < 0 || signal >= entry->meta->mirrorOfReal.size())
            return;
        const int local = entry->meta->mirrorOfReal.at(signal);
        const QMetaMethod method = entry->meta->meta->method(entry->meta->boundary->methodCount() + local);
        if (method.parameterCount() != values.size())
            return;
        std::vector<void *> argv(size_t(values.size()) + 1, nullptr);
        for (qsizetype i = 0; i < values.size(); ++i) {
            values[i] = RemoteValue::as(values.at(i), method.parameterMetaType(int(i)));
            argv[size_t(i) + 1] = RemoteValue::pointerFor(values[i], method.parameterMetaType(int(i)));
        }
        QMetaObject::activate(entry->mirror, entry->meta->meta, local, argv.data());
        return;
    }
    case Kind::Rows: {
        QByteArray name;
        quint8 change = 0;
        qint32 first = 0;
        qint32 last = 0;
        qint32 destination = 0;
        in >> name >> change >> first >> last >> destination;
        const std::shared_ptr<Entry> entry = m_entries.value(name);
        if (!entry || !entry->isModel)
            return;
        QList<QVariantList> rows;
        if (change == quint8(RowChange::Reset) || change == quint8(RowChange::Inserted)
            || change == quint8(RowChange::Changed))
            rows = readRows(in, entry->roles.size());
        if (in.status() != QDataStream::Ok)
            return;
        if (auto *model = static_cast<MirrorModel *>(entry->mirror)) {
            model->change(change, first, last, destination, std::move(rows));
            return;
        }
        // No mirror yet: the rows wait in the entry.
        if (rowChangeFits(change, first, last, destination, rows.size(), entry->rows.size()))
            applyRowChange(entry->rows, change, first, last, destination, std::move(rows));
        return;
    }
    case Kind::Event: {
        RemoteWire::EventId event = 0;
        QVariantList arguments;
        if (RemoteWire::readEvent(in, event, arguments))
            Q_EMIT eventReceived(event, arguments);
        return;
    }
    default:
        return;
    }
}

void RemoteLink::fail()
{
    if (m_broken)
        return;
    m_broken = true;
    const QSet<quint64> awaited = std::exchange(m_awaited, {});
    for (quint64 id : awaited)
        Q_EMIT answered(id, QVariant());
    Q_EMIT disconnected();
}

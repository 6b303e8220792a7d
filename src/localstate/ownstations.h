#pragma once

#include "catalogue/radiostation.h"
#include "core/streamaddress.h"
#include "keptfile.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <optional>

// A station the listener added by name and stream address.
struct OwnStation
{
    qint64 id = 0; // below zero
    QString name;
    QString url;

    // The station as the player and the screens take it.
    [[nodiscard]] RadioStation toStation() const;
    friend bool operator==(const OwnStation &, const OwnStation &) = default;
};

// The stations of the listener's own, in the order added; kept in a file of
// their own (own-stations.json beside the preferences), replaced whole and
// atomically on each change. A file that cannot be read, or holds an entry
// that is not a station, is kept aside before the next write, never
// overwritten. Nothing here is ever sent anywhere. A list model for the
// favourites screen.
class OwnStations : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The form's limits: a name's length and an address's.
    Q_PROPERTY(int nameLimit READ nameLimit CONSTANT)
    Q_PROPERTY(int addressLimit READ addressLimit CONSTANT)

public:
    static constexpr int Limit = 500;
    static constexpr int NameLimit = 100;
    static constexpr qint64 MaxFileBytes = 2 * 1024 * 1024;

    enum Role { IdRole = Qt::UserRole + 1, NameRole, UrlRole, HostRole, StationRole };
    Q_ENUM(Role)

    // A failed write is told to `problems`, when given.
    explicit OwnStations(QString filePath, SaveProblems *problems = nullptr, QObject *parent = nullptr);

    // own-stations.json in the per-user application-data folder.
    [[nodiscard]] static QString defaultFilePath();
    // A name as kept: one line of plain text, trimmed, at most NameLimit long.
    [[nodiscard]] static QString cleanName(const QString &name);

    void load();
    // The new station's id; nothing when the list is full or could not be saved.
    std::optional<qint64> add(const QString &name, const QString &url);
    // False when there is no such station or the change could not be saved.
    bool update(qint64 id, const QString &name, const QString &url);
    bool remove(qint64 id);

    [[nodiscard]] std::optional<OwnStation> find(qint64 id) const;
    [[nodiscard]] bool containsUrl(const QString &url) const;
    [[nodiscard]] const QList<OwnStation> &stations() const { return m_stations; }
    [[nodiscard]] int count() const { return int(m_stations.size()); }
    [[nodiscard]] static int nameLimit() { return NameLimit; }
    [[nodiscard]] static int addressLimit() { return StreamAddress::MaxLength; }
    [[nodiscard]] QString filePath() const { return m_file.filePath(); }
    // Why the last change could not be saved, for the listener.
    [[nodiscard]] QString lastSaveFailure() const { return m_file.lastFailure(); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    bool save(const QList<OwnStation> &stations);
    [[nodiscard]] int rowOf(qint64 id) const;

    KeptFile m_file;
    QList<OwnStation> m_stations;
};

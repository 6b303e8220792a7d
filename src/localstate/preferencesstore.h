#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class SaveProblems;

// The user's preferences: one JSON object in one file, read once into memory;
// every write updates memory and then replaces the whole file atomically. A
// write that cannot complete leaves the file as it was and is told to the
// listener. Our members carry the store's key prefix; other members are kept
// as found.
class PreferencesStore : public QObject
{
    Q_OBJECT

public:
    static inline const QString KeyPrefix = QStringLiteral("tavuro.");
    // A preferences file is a few hundred bytes; anything this large is not ours.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    // A failed write is told to `problems`, when given.
    explicit PreferencesStore(QString filePath, SaveProblems *problems = nullptr, QObject *parent = nullptr);

    // preferences.json in the per-user application-data folder.
    [[nodiscard]] static QString defaultFilePath();

    // Reads the file the first time; later calls return at once.
    QCoro::Task<> open();
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] QString filePath() const { return m_filePath; }

    [[nodiscard]] bool contains(const QString &key) const { return m_values.contains(KeyPrefix + key); }
    // Each read gives nothing when the key is absent or holds another type.
    [[nodiscard]] std::optional<double> getDouble(const QString &key) const;
    [[nodiscard]] std::optional<qint64> getInteger(const QString &key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString &key) const;
    [[nodiscard]] std::optional<QString> getString(const QString &key) const;
    [[nodiscard]] std::optional<QStringList> getStringList(const QString &key) const;

    // For a stored value its reader cannot use (another type, text that does
    // not parse): logged, and the file as it is now is copied aside before
    // the first write that replaces that value, so nothing the listener had
    // is lost unseen.
    void markUnreadable(const QString &key, const QString &reason);

    // Each write completes once the file has been replaced; false when it
    // could not be (the value is still kept in memory).
    QCoro::Task<bool> setDouble(QString key, double value);
    QCoro::Task<bool> setInteger(QString key, qint64 value);
    QCoro::Task<bool> setBool(QString key, bool value);
    QCoro::Task<bool> setString(QString key, QString value);
    QCoro::Task<bool> setStringList(QString key, QStringList value);
    QCoro::Task<bool> setValue(QString key, QJsonValue value);

private:
    [[nodiscard]] QJsonValue stored(const QString &key) const;
    bool write(const QString &key, const QJsonValue &value);
    bool keepUnreadableFileAside();
    bool copyAsideBeforeReplacing(const QString &key);
    void read();

    QString m_filePath;
    SaveProblems *m_problems;
    QJsonObject m_values;
    // Keys whose stored value could not be used; see markUnreadable.
    QStringList m_unreadableKeys;
    bool m_open = false;
    // Set when a file exists that could not be read; it is renamed before
    // the first write so that its contents are never silently lost.
    bool m_unreadableFilePresent = false;
};

#pragma once

#include <QObject>
#include <QString>

// What the listener gave the app and could not be kept on disk, told to the
// listener in words ("Could not save your favorites: the disk is full"), not
// only in the log. The stores report here; the window shows it.
class SaveProblems : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // `what` as the listener calls it ("your favorites"), `reason` as
    // AtomicFile gives it; both English, as the log has them, and told in
    // the listener's language where a translation has them.
    void report(const QString &what, const QString &reason)
    {
        Q_EMIT reported(tr("Could not save %1: %2").arg(tr(what.toUtf8().constData()), tr(reason.toUtf8().constData())));
    }

Q_SIGNALS:
    void reported(const QString &message);
};

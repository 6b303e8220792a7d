// A start of the app reduced to its single-instance claim, for the race
// test: says "First" or "Later" on its own line; the first stays up and
// prints each hand-over until it is killed.
#include "desktop/singleinstance.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // instanceclaimer SOCKET LOCK [ARGUMENT...]
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    SingleInstance instance(arguments.at(1), arguments.at(2));
    const SingleInstance::Role role = instance.claim(arguments.mid(3));
    std::printf("%s\n", role == SingleInstance::Role::First ? "First" : "Later");
    std::fflush(stdout);
    if (role == SingleInstance::Role::Later)
        return 0;
    QObject::connect(&instance, &SingleInstance::handedOver, [](const QStringList &handed) {
        std::printf("handed over %s\n",
            QJsonDocument(QJsonArray::fromStringList(handed)).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
}

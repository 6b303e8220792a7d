#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>

// A loopback radio server that answers each connection with the next of its
// scripted answers: a stream of audio with ICY metadata blocks at their
// interval, sent whole and then closed, or kept open. Connections beyond the
// script are refused with 404.
class IcyServer : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        QByteArray contentType = "audio/mpeg";
        qint64 metaInterval = 0;
        // The body as served: audio with its metadata blocks (see interleave).
        QByteArray body;
        // Keep the connection open after the body, as a live station does.
        bool hold = false;
    };

    explicit IcyServer(QList<Answer> answers, QObject *parent = nullptr);

    [[nodiscard]] QUrl url() const;
    // The body of a scripted answer, for one that names the server's own address.
    void setBody(qsizetype answer, QByteArray body) { m_answers[answer].body = std::move(body); }
    // Sends the rest of the body on the connections kept open, and ends them.
    void finish(const QByteArray &rest);
    // The request heads received, in order.
    [[nodiscard]] QList<QByteArray> requests() const { return m_requests; }

    // Audio with a metadata block after every `interval` bytes: block n
    // (counted from 1, after n * interval bytes) carries titles[n] when there
    // is one, else it is empty.
    [[nodiscard]] static QByteArray interleave(
        const QByteArray &audio, qint64 interval, const QMap<int, QString> &titles);
    [[nodiscard]] static QByteArray metadataBlock(const QString &title);

private:
    void answer(QTcpSocket *socket);
    static void endAfterWrites(QTcpSocket *socket);

    QTcpServer m_server;
    QList<Answer> m_answers;
    QList<QByteArray> m_requests;
    QList<QPointer<QTcpSocket>> m_held;
    int m_next = 0;
};

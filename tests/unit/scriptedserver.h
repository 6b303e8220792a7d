#pragma once

#include "httpserver.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <functional>

// A loopback HTTP server whose answers a test scripts per path. Answers may be
// sent later than the request, as a real server's would.
class ScriptedServer : public QObject
{
    Q_OBJECT

public:
    using Reply = std::function<void(const HttpRequest &request, HttpConnection *connection)>;

    ScriptedServer();

    void on(const QString &path, Reply reply) { m_replies.insert(path, std::move(reply)); }
    // Answers `path` with this status, content type and body after `delayMs`.
    void answer(const QString &path, int status, const QByteArray &contentType, const QByteArray &body, int delayMs = 0);
    void answerJson(const QString &path, const QByteArray &json, int status = 200) { answer(path, status, "application/json", json); }
    // Never answers `path`; the connection stays open.
    void stall(const QString &path);

    [[nodiscard]] QString baseUrl() const { return m_http.baseUrl(); }
    [[nodiscard]] const QList<HttpRequest> &requests() const { return m_requests; }

private:
    HttpServer m_http;
    QMap<QString, Reply> m_replies;
    QList<HttpRequest> m_requests;
};

// A port that takes no connection: its listen queue is full, so a client's
// connection attempt hangs until the client gives up.
class UnansweredPort
{
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort &) = delete;
    UnansweredPort &operator=(const UnansweredPort &) = delete;

    [[nodiscard]] QString baseUrl() const;

private:
    int m_listener = -1;
    QList<int> m_fillers;
    quint16 m_port = 0;
};

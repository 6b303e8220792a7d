#pragma once

#include <QString>

#include <optional>

enum class RequestFailureKind {
    ConnectTimeout,
    ReceiveTimeout,
    ErrorStatus,
    ConnectionFailed,
    Other,
};

// Why the HTTP client gave up on a request.
struct RequestFailure
{
    RequestFailureKind kind = RequestFailureKind::Other;
    QString message; // the client's own text; may be empty
    std::optional<int> statusCode; // set when a response arrived
};

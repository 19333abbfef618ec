#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrlQuery>
#include <optional>
#include <utility>
#include <vector>

// One HTTP/1.x request as the remote server reads it.
struct THttpRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    bool http10 = false;
    // Names in lower case, values trimmed, in the order they came.
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first value of the header; empty when it is missing.
    QByteArray Header(QByteArrayView name) const;
    bool HasHeader(QByteArrayView name) const;
    int HeaderCount(QByteArrayView name) const;
    // Whether the comma-separated header lists the token, in any case.
    bool HeaderHasToken(QByteArrayView name, QByteArrayView token) const;
};

// The request line and header fields of a head, each line ending in CRLF,
// without the blank line; nothing when they are not HTTP/1.0 or 1.1, or
// when a line carries a control character.
std::optional<THttpRequest> ParseHttpHead(QByteArrayView head);

/*
 * Turns an answer into the bytes that go out: status line, optional type and length, the fixed
 * safety headers, the answer's own lines, a blank line and the body. The two helpers fill in
 * answers for common cases, PrivateJson building on HttpStatus, and HttpAnswerBytes then
 * serialises the result. Nothing here touches a socket or keeps state between calls.
 */
#include "remote/HttpAnswer.h"

#include <QJsonDocument>

namespace {

const char* Reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 202:
        return "Accepted";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 415:
        return "Unsupported Media Type";
    case 421:
        return "Misdirected Request";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        // A status not listed gets an empty reason, so 299 gives "HTTP/1.1 299 " with its trailing
        // space, which HTTP allows.
        return "";
    }
}

// The pages load their script and style from the timer and talk only to it;
// no one may frame them (X-Frame-Options for browsers before CSP's
// frame-ancestors).
const QByteArray SafetyHeaders = "X-Content-Type-Options: nosniff\r\n"
                                 "Referrer-Policy: no-referrer\r\n"
                                 "Content-Security-Policy: default-src 'none'; script-src 'self'; "
                                 "style-src 'self'; connect-src 'self'; base-uri 'none'; "
                                 "form-action 'none'; frame-ancestors 'none'\r\n"
                                 "X-Frame-Options: DENY\r\n";

}

QByteArray HttpAnswerBytes(const THttpAnswer& answer)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + Reason(answer.status) + "\r\n";
    if (!answer.contentType.isEmpty())
        bytes += "Content-Type: " + answer.contentType + "\r\n";
    // An empty body still gets a length of 0, or a client on a kept connection would wait for
    // more; a stream has no end to announce.
    if (!answer.stream)
        bytes += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    // Joined as they are: a line in headers without its CRLF would run into what follows.
    bytes += SafetyHeaders + answer.headers;
    if (answer.close)
        bytes += "Connection: close\r\n";
    return bytes + "\r\n" + answer.body;
}

THttpAnswer HttpStatus(int status, QByteArray headers)
{
    THttpAnswer answer;
    answer.status = status;
    answer.headers = std::move(headers);
    return answer;
}

THttpAnswer PrivateJson(int status, const QJsonObject& object)
{
    THttpAnswer answer = HttpStatus(status, "Cache-Control: no-store\r\n");
    answer.contentType = "application/json";
    answer.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return answer;
}

/*
 * Parses a request head strictly and looks up its header fields. ParseHttpHead gives nothing at
 * the first line it cannot accept, so a caller never gets a half-filled request, and it leaves the
 * body empty. Field names are stored in lower case and compared exactly, so the lookups must be
 * given lower-case names.
 */
#include "remote/HttpRequest.h"

#include <QUrl>
#include <algorithm>

namespace {

// A byte no header line may carry: a control character other than a tab
// (a lone CR, a NUL…), which parsers elsewhere on the way read otherwise.
bool IsControl(char byte)
{
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // without the cast.
    const auto value = static_cast<unsigned char>(byte);
    return (value < 0x20 && byte != '\t') || value == 0x7f;
}

}

QByteArray THttpRequest::Header(QByteArrayView name) const
{
    for (const auto& [field, value] : headers)
        if (field == name)
            return value;
    return {};
}

bool THttpRequest::HasHeader(QByteArrayView name) const
{
    return HeaderCount(name) > 0;
}

int THttpRequest::HeaderCount(QByteArrayView name) const
{
    return static_cast<int>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& header) { return header.first == name; }));
}

bool THttpRequest::HeaderHasToken(QByteArrayView name, QByteArrayView token) const
{
    // A repeated field is searched too, so a second one with "keep-alive, Close" still matches
    // close.
    for (const auto& [field, value] : headers)
        if (field == name)
            for (const QByteArray& item : value.split(','))
                if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
                    return true;
    return false;
}

std::optional<THttpRequest> ParseHttpHead(QByteArrayView head)
{
    // The closing CRLF leaves an empty last item, which shows that the last line was complete.
    QList<QByteArray> lines = head.toByteArray().split('\n');
    if (lines.size() < 2 || !lines.back().isEmpty())
        return std::nullopt;
    lines.removeLast();
    for (QByteArray& line : lines) {
        if (!line.endsWith('\r'))
            return std::nullopt;
        line.chop(1);
        if (std::any_of(line.begin(), line.end(), IsControl))
            return std::nullopt;
    }
    // Two spaces in a row make a fourth, empty part and are refused, as is a full URL or "*" as
    // target.
    const QList<QByteArray> start = lines.front().split(' ');
    if (start.size() != 3 || !start[1].startsWith('/'))
        return std::nullopt;
    THttpRequest request;
    request.method = start[0];
    if (start[2] == "HTTP/1.0")
        request.http10 = true;
    else if (start[2] != "HTTP/1.1")
        return std::nullopt;
    const QUrl target = QUrl::fromEncoded(start[1], QUrl::StrictMode);
    if (!target.isValid())
        return std::nullopt;
    request.path = target.path();
    request.query = QUrlQuery(target);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // Folded lines and fields without a name are refused, as HTTP/1.1 asks.
        if (colon <= 0 || line[0] == ' ' || line[0] == '\t' || line.left(colon).contains(' '))
            return std::nullopt;
        // Only the first colon splits: "Host: localhost:8080" is stored as host with the value
        // localhost:8080.
        request.headers.emplace_back(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }
    return request;
}

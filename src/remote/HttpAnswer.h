#pragma once

#include <QByteArray>
#include <QJsonObject>

// What the remote server sends back for one request.
struct THttpAnswer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    // Further header lines, each ending in CRLF.
    QByteArray headers;
    // The connection ends once this is sent.
    bool close = false;
    // The connection carries events from here on (text/event-stream): the
    // head goes without a length, and the client may send nothing more.
    bool stream = false;
};

// The answer's bytes, with the headers every answer carries: no sniffing,
// no referrer, nothing but the pages' own script and style.
QByteArray HttpAnswerBytes(const THttpAnswer& answer);

// A bodiless answer with further header lines.
THttpAnswer HttpStatus(int status, QByteArray headers = {});
// A secret, or what leads to one, as JSON: no cache keeps it.
THttpAnswer PrivateJson(int status, const QJsonObject& object);

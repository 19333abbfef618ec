#include "LiveViewer.h"

#include <QTest>

namespace {
const QByteArray HeadEnd = "\r\n\r\n";
const QByteArray EventEnd = "\n\n";
const QByteArray DataField = "data: ";
}

TLiveViewer::TLiveViewer(quint16 port, const QByteArray& path, const QHostAddress& from)
{
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { Read(); });
    socket_.bind(from);
    socket_.connectToHost(QHostAddress::LocalHost, port);
    socket_.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                  "\r\nAccept: text/event-stream\r\n\r\n");
}

bool TLiveViewer::Opened()
{
    const bool answered = QTest::qWaitFor(
        [this] { return !head.isEmpty() || socket_.state() == QAbstractSocket::UnconnectedState; }, 5000);
    return answered && head.startsWith("HTTP/1.1 200 ") &&
           head.contains("\r\nContent-Type: text/event-stream\r\n");
}

void TLiveViewer::Read()
{
    unread_ += socket_.readAll();
    if (head.isEmpty()) {
        const qsizetype end = unread_.indexOf(HeadEnd);
        if (end < 0)
            return;
        // The head keeps its closing blank line, so Opened finds a line break after the last
        // header too.
        head = unread_.left(end + HeadEnd.size());
        unread_.remove(0, head.size());
    }
    // An event without its blank line yet stays in unread_ until more bytes come.
    for (qsizetype end = unread_.indexOf(EventEnd); end >= 0; end = unread_.indexOf(EventEnd)) {
        QByteArray data;
        if (unread_.startsWith(':'))
            ++comments;
        // Several data fields join with a newline: "data: a" and "data: b" give "a\nb".
        for (const QByteArray& line : unread_.left(end).split('\n'))
            if (line.startsWith(DataField))
                data += (data.isEmpty() ? "" : "\n") + line.mid(DataField.size());
        unread_.remove(0, end + EventEnd.size());
        if (data.isEmpty())
            continue;
        events.push_back(QString::fromUtf8(data));
        if (onEvent)
            onEvent(events.back());
    }
}

/*
 * Gives the tests both ends of the remote view: the addresses it should offer, and what it really
 * shows and answers. ViewerAddresses builds the expected list and QrCodesOnScreen reads the actual
 * one from a screenshot, both sorted so they compare directly. AnswerFrom sends one blocking HTTP
 * request, with no event loop running.
 */
#include "RemoteView.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QImage>
#include <QNetworkInterface>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <sstream>

#include "Processes.h"
#include "Xvfb.h"

void NeedApplication()
{
    // Static because QCoreApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "e2e_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv); // for the process's lifetime
}

quint16 FreePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose; the probe's destructor releases the port again.
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

std::vector<std::string> ViewerAddresses(quint16 port)
{
    std::vector<std::string> addresses;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.isLinkLocal())
            continue;
        // Brackets keep an IPv6 address's own colons apart from the one before the port.
        const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                                 ? QStringLiteral("[%1]").arg(address.toString())
                                 : address.toString();
        addresses.push_back(QStringLiteral("http://%1:%2/").arg(host).arg(port).toStdString());
    }
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

std::vector<std::string> QrCodesOnScreen(const std::string& display, const TTempFolder& folder)
{
    const std::string picture = (folder.Path() / "screen.png").string();
    Screenshot(display).save(QString::fromStdString(picture));
    std::istringstream lines(RunCommand("zbarimg --quiet --raw " + picture + " 2>/dev/null"));
    std::vector<std::string> codes;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            codes.push_back(line);
    std::sort(codes.begin(), codes.end());
    return codes;
}

QByteArray AnswerFrom(const char* address, quint16 port, const QByteArray& head, const QByteArray& body)
{
    QTcpSocket socket;
    // Binding before connecting sets the source address the server sees.
    socket.bind(QHostAddress(QString::fromLatin1(address)));
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    // The head is the request line plus any extra headers, without a final line break.
    socket.write(head + "\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                 "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    // Ends when the server closes the connection, or after five seconds of silence.
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer;
}

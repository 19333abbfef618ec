#include "RemoteFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>

bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

qint64 ResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    return 0;
}

TCadence::TCadence()
{
    QObject::connect(&tick_, &QTimer::timeout, [this] {
        worst_ = std::max(worst_, clock_.elapsed() - last_);
        last_ = clock_.elapsed();
    });
    clock_.start();
    tick_.start(Period);
}

void RemoteFixture::Start(TConnectionLimits limits, const QString& keptDevicesPath)
{
    // Both commands and pairing are declared before server in the class, so they are destroyed
    // after it and outlive the host that was given them.
    server = std::make_unique<TRemoteHost>(commands, pairing, Key, limits, keptDevicesPath);
    // Port 0 lets the system pick a free port, which Port() then reports. A failed ASSERT leaves
    // only Start, not the calling test.
    ASSERT_EQ(server->Listen(QHostAddress::LocalHost, 0), "");
    ASSERT_NE(server->Port(), 0);
}

QString RemoteFixture::Url(const QString& pathAndQuery) const
{
    // The path is filled in last, so percent escapes within it are not taken for placeholders.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server->Port()).arg(pathAndQuery);
}

QByteArray RemoteFixture::HostField() const
{
    return "Host: 127.0.0.1:" + QByteArray::number(server->Port()) + "\r\n";
}

TResponse RemoteFixture::Send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body)
{
    QNetworkRequest request{QUrl(Url(pathAndQuery))};
    request.setTransferTimeout(5000);
    if (method == "POST")
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(network_.sendCustomRequest(request, method, body));
    EXPECT_TRUE(WaitFor([&] { return reply->isFinished(); }))
        << method.constData() << " " << pathAndQuery.toStdString();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
            reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()};
}

std::string RemoteFixture::Nonce()
{
    const TResponse reply = Get(QStringLiteral("/nonce"));
    EXPECT_EQ(reply.status, 200);
    return QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("nonce")).toString().toStdString();
}

QByteArray PageMac(const std::string& token, const std::string& nonce, const std::string& command,
                   const std::string& text)
{
    return QMessageAuthenticationCode::hash(QByteArray::fromStdString(nonce + "\n" + command + "\n" + text),
                                            QByteArray::fromStdString(token), QCryptographicHash::Sha256)
        .toHex();
}

namespace {
QByteArray CommandBody(const std::string& device, const std::string& token, const std::string& nonce,
                       const std::string& command, const std::string& text)
{
    const QByteArray mac = PageMac(token, nonce, command, text);
    const QJsonObject object{{QStringLiteral("device"), QString::fromStdString(device)},
                             {QStringLiteral("nonce"), QString::fromStdString(nonce)},
                             {QStringLiteral("command"), QString::fromStdString(command)},
                             {QStringLiteral("text"), QString::fromStdString(text)},
                             {QStringLiteral("mac"), QString::fromLatin1(mac)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
}

QByteArray RemoteFixture::SignedJson(const std::string& device, const std::string& token,
                                     const std::string& command, const std::string& text)
{
    return CommandBody(device, token, Nonce(), command, text);
}

QByteArray RemoteFixture::SignedJsonFrom(const QHostAddress& from, const std::string& device,
                                         const std::string& token, const std::string& command,
                                         const std::string& text)
{
    const QByteArray answer = Raw("GET /nonce HTTP/1.1\r\n" + HostField() + "\r\n", from);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(40).toStdString();
    const std::string nonce = QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4))
                                  .object()
                                  .value(QStringLiteral("nonce"))
                                  .toString()
                                  .toStdString();
    return CommandBody(device, token, nonce, command, text);
}

QByteArray RemoteFixture::CommandPost(const QByteArray& body)
{
    return "POST /command HTTP/1.1\r\n" + HostField() +
           "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
           body;
}

QByteArray RemoteFixture::CommandJson(const std::string& key, const std::string& command, const std::string& text)
{
    return SignedJson("script", key, command, text);
}

TResponse RemoteFixture::Command(const std::string& key, const std::string& command, const std::string& text)
{
    return Send("POST", QStringLiteral("/command"), CommandJson(key, command, text));
}

TResponse RemoteFixture::DeviceCommand(const std::string& device, const std::string& token,
                                       const std::string& command, const std::string& text)
{
    return Send("POST", QStringLiteral("/command"), SignedJson(device, token, command, text));
}

std::unique_ptr<TLiveViewer> RemoteFixture::Viewer(const QHostAddress& from)
{
    auto viewer = std::make_unique<TLiveViewer>(server->Port(), "/live", from);
    if (!viewer->Opened())
        return nullptr;
    return viewer;
}

QByteArray RemoteFixture::Raw(const QByteArray& request, const QHostAddress& from)
{
    QTcpSocket socket;
    socket.bind(from);
    const bool ipv6 = from.protocol() == QAbstractSocket::IPv6Protocol;
    socket.connectToHost(ipv6 ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost, server->Port());
    EXPECT_TRUE(WaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(request);
    QByteArray answer;
    WaitFor([&] {
        answer += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState || answer.contains("\r\n\r\n");
    });
    return answer;
}

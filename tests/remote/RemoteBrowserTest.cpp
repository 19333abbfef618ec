// What a web page in the teacher's own browser could send the timer: a
// name rebound to the machine, a form posted from another site, and the
// request shapes on which two HTTP parsers disagree. Each is refused before
// it reaches the window.
#include <QTcpSocket>

#include "RemoteFixture.h"

namespace {

using RemoteBrowser = RemoteFixture;

TEST_F(RemoteBrowser, OnlyRequestsNamingThisServerAreAnswered)
{
    Start();
    const QByteArray port = QByteArray::number(server->Port());
    const struct {
        QByteArray fields;
        const char* status;
    } cases[] = {
        {"Host: 127.0.0.1:" + port + "\r\n", "HTTP/1.1 200"},
        {"Host: localhost:" + port + "\r\n", "HTTP/1.1 200"},
        {"Host: LocalHost:" + port + "\r\n", "HTTP/1.1 200"},
        // A rebound name, with and without the port.
        {"Host: rebind.attacker.example:" + port + "\r\n", "HTTP/1.1 421"},
        {"Host: rebind.attacker.example\r\n", "HTTP/1.1 421"},
        {"Host: localhost.attacker.example:" + port + "\r\n", "HTTP/1.1 421"},
        {"Host: 127.0.0.1.nip.io:" + port + "\r\n", "HTTP/1.1 421"},
        // Our address on another port (the page's own), or none (80).
        {"Host: 127.0.0.1:1\r\n", "HTTP/1.1 421"},
        {"Host: 127.0.0.1\r\n", "HTTP/1.1 421"},
        {"Host: 127.0.0.1:+" + port + "\r\n", "HTTP/1.1 421"},
        // Another address of loopback than the one connected to.
        {"Host: 127.0.0.2:" + port + "\r\n", "HTTP/1.1 421"},
        {"", "HTTP/1.1 421"},
        {"Host: 127.0.0.1:" + port + "\r\nHost: rebind.attacker.example\r\n", "HTTP/1.1 421"},
    };
    for (const auto& c : cases) {
        const QByteArray answer = Raw("GET / HTTP/1.1\r\n" + c.fields + "\r\n");
        EXPECT_TRUE(answer.startsWith(c.status))
            << c.fields.toStdString() << " → " << answer.left(40).toStdString();
    }
    // Refused before any other work: no nonce is given, no prompt shown.
    server->OpenPairing();
    for (const char* request :
         {"GET /nonce HTTP/1.1\r\n", "POST /pair HTTP/1.1\r\nContent-Type: application/json\r\n"}) {
        const QByteArray answer = Raw(QByteArray(request) + "Host: rebind.attacker.example:" + port + "\r\n\r\n");
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 421")) << request;
        EXPECT_FALSE(answer.contains("nonce")) << request;
    }
    EXPECT_FALSE(WaitFor([&] { return !pairing.asked.empty(); }, 300));

    // Over IPv6 the literal goes in brackets.
    ASSERT_EQ(server->Listen(QHostAddress::LocalHostIPv6, 0), "");
    const QByteArray port6 = QByteArray::number(server->Port());
    EXPECT_TRUE(Raw("GET / HTTP/1.1\r\nHost: [::1]:" + port6 + "\r\n\r\n", QHostAddress::LocalHostIPv6)
                    .startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(Raw("GET / HTTP/1.1\r\nHost: [::2]:" + port6 + "\r\n\r\n", QHostAddress::LocalHostIPv6)
                    .startsWith("HTTP/1.1 421"));
    EXPECT_TRUE(Raw("GET / HTTP/1.1\r\nHost: ::1:" + port6 + "\r\n\r\n", QHostAddress::LocalHostIPv6)
                    .startsWith("HTTP/1.1 421"));
}

TEST_F(RemoteBrowser, AnotherSitesPostsAreRefused)
{
    Start();
    server->OpenPairing();
    const QByteArray ours = "http://127.0.0.1:" + QByteArray::number(server->Port());
    const auto post = [&](const char* path, const QByteArray& fields, const QByteArray& body = "{}") {
        return Raw("POST " + QByteArray(path) + " HTTP/1.1\r\n" + HostField() + fields +
                   "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    };
    const struct {
        const char* path;
        QByteArray fields;
        const char* status;
    } cases[] = {
        // A form of another site: text/plain needs no preflight.
        {"/pair", "Origin: http://evil.example\r\nContent-Type: text/plain\r\n", "HTTP/1.1 403"},
        {"/pair", "Origin: http://evil.example\r\nContent-Type: application/json\r\n", "HTTP/1.1 403"},
        {"/pair", "Origin: null\r\nContent-Type: application/json\r\n", "HTTP/1.1 403"},
        {"/pair", "Origin: " + ours + ".evil.example\r\nContent-Type: application/json\r\n", "HTTP/1.1 403"},
        {"/pair", "Referer: http://evil.example/page\r\nContent-Type: application/json\r\n", "HTTP/1.1 403"},
        {"/pair", "Referer: " + ours + ".evil.example/\r\nContent-Type: application/json\r\n", "HTTP/1.1 403"},
        // Our own origin, but not JSON: what a form could send.
        {"/pair", "Origin: " + ours + "\r\nContent-Type: text/plain\r\n", "HTTP/1.1 415"},
        {"/pair", "Origin: " + ours + "\r\nContent-Type: application/x-www-form-urlencoded\r\n", "HTTP/1.1 415"},
        {"/pair", "Origin: " + ours + "\r\n", "HTTP/1.1 415"},
        {"/command", "Origin: http://evil.example\r\nContent-Type: text/plain\r\n", "HTTP/1.1 403"},
        {"/command", "Content-Type: text/plain\r\n", "HTTP/1.1 415"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(post(c.path, c.fields).startsWith(c.status)) << c.path << " " << c.fields.toStdString();
    EXPECT_FALSE(WaitFor([&] { return !pairing.asked.empty(); }, 300)) << "a prompt reached the window";

    // A signed command from another site runs nothing either.
    const QByteArray signed_ = CommandJson(Key, "start", "");
    EXPECT_TRUE(post("/command", "Origin: http://evil.example\r\nContent-Type: application/json\r\n", signed_)
                    .startsWith("HTTP/1.1 403"));
    EXPECT_TRUE(commands.calls.empty());

    // The page's own request, as a browser sends it, is heard.
    EXPECT_TRUE(post("/pair", "Origin: " + ours + "\r\nContent-Type: application/json; charset=utf-8\r\n")
                    .startsWith("HTTP/1.1 202"));
    EXPECT_TRUE(WaitFor([&] { return pairing.asked.size() == 1; }));
    EXPECT_TRUE(post("/command", "Referer: " + ours + "/control\r\nContent-Type: application/json\r\n",
                     CommandJson(Key, "stop", ""))
                    .startsWith("HTTP/1.1 200"));
    EXPECT_EQ(commands.calls, std::vector<std::string>{"stop"});
}

TEST_F(RemoteBrowser, HeadsTwoParsersCouldReadTwoWaysAreRefused)
{
    Start();
    const QByteArray second = "GET /nonce HTTP/1.1\r\n" + HostField() + "\r\n";
    const QByteArray length = QByteArray::number(second.size());
    const struct {
        const char* name;
        QByteArray fields;
        QByteArray body;
    } cases[] = {
        {"two lengths, 0 first", "Content-Length: 0\r\nContent-Length: " + length + "\r\n", second},
        {"two lengths, 0 last", "Content-Length: " + length + "\r\nContent-Length: 0\r\n", second},
        {"two equal lengths", "Content-Length: 2\r\nContent-Length: 2\r\n", "{}"},
        {"a list of lengths", "Content-Length: 2, 2\r\n", "{}"},
        {"a signed length", "Content-Length: +2\r\n", "{}"},
        {"a hex length", "Content-Length: 0x2\r\n", "{}"},
        {"an empty length", "Content-Length: \r\n", "{}"},
        {"a CR inside a field", "X-Note: a\rContent-Length: 2\r\n", "{}"},
        {"a NUL inside a field", QByteArray("X-Note: a\0b\r\n", 13), "{}"},
        {"a control character in a name", "X-\x01Note: a\r\n", "{}"},
        {"a DEL in a value", "X-Note: a\x7f\r\n", "{}"},
        {"a bare LF ending a field", "X-Note: a\nContent-Length: 2\r\n", "{}"},
    };
    for (const auto& c : cases) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server->Port());
        socket.write("POST /command HTTP/1.1\r\n" + HostField() + "Content-Type: application/json\r\n" + c.fields +
                     "\r\n" + c.body);
        QByteArray answers;
        EXPECT_TRUE(WaitFor([&] {
            answers += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        })) << c.name;
        answers += socket.readAll();
        EXPECT_TRUE(answers.startsWith("HTTP/1.1 400")) << c.name << ": " << answers.left(40).toStdString();
        // And the body never runs as a request of its own.
        EXPECT_EQ(answers.count("HTTP/1.1 "), 1) << c.name;
        EXPECT_FALSE(answers.contains("nonce")) << c.name;
    }
    // A control character in the request line too.
    EXPECT_TRUE(Raw("GET /\x01 HTTP/1.1\r\n" + HostField() + "\r\n").startsWith("HTTP/1.1 400"));
    EXPECT_TRUE(commands.calls.empty());
}

} // namespace

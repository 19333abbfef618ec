// What a student on the classroom network would try against the remote
// server, from loopback: each is refused early and cheaply, the window's
// thread (this test's) stays on time and the memory where it was.
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <atomic>
#include <thread>

#include "Attacks.h"
#include "RemoteFixture.h"

namespace {

using namespace std::chrono_literals;
using RemoteLimits = RemoteFixture;

const QHostAddress Second(QStringLiteral("127.0.0.2"));

constexpr qint64 MiB = 1024 * 1024;

TEST_F(RemoteLimits, HugeMessagesAndBodiesNeitherStallTheWindowNorFillTheMemory)
{
    Start();
    const quint16 port = server->Port();
    // What any first client costs (a thread, its buffers) is not the attack's.
    std::thread([port] {
        TRawClient warmUp(port);
        warmUp.Send(LiveRequest(port));
        warmUp.ReadHead();
    }).join();
    for (const TAttack& attack : HugeMessageAttacks()) {
        const qint64 before = ResidentBytes();
        qint64 largest = before;
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 latest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            latest = std::max(latest, clock.elapsed() - lastTick);
            lastTick = clock.elapsed();
            largest = std::max(largest, ResidentBytes());
        });
        std::atomic<bool> done{false};
        TAttackResult result;
        clock.start();
        tick.start(20);
        std::thread attacker([&] {
            result = RunAttack(attack, port);
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done.load(); }, 60'000)) << attack.name;
        attacker.join();
        tick.stop();
        // Refused, not merely unheard: the server took the connection and
        // then answered no, or ended it.
        EXPECT_TRUE(result.connected) << attack.name;
        EXPECT_TRUE(result.closed) << attack.name;
        const bool streamed = attack.requestLine.startsWith("GET");
        EXPECT_TRUE(streamed ? result.answer.startsWith("HTTP/1.1 200")
                             : result.answer.startsWith("HTTP/1.1 4") || result.answer.startsWith("HTTP/1.1 503"))
            << attack.name << ": " << result.answer.left(40).toStdString();
        EXPECT_LT(result.sent, 4 * MiB) << attack.name << ": the server read on";
        EXPECT_LT(largest - before, 4 * MiB) << attack.name;
        EXPECT_LT(latest, 20 + 100) << attack.name << ": the window's tick was late";
    }
    // And the viewers are served on.
    const auto viewer = Viewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(WaitFor([&] { return viewer->events.size() == 1; }));
}

TEST_F(RemoteLimits, BodiesAreRefusedBeforeTheyAreRead)
{
    Start();
    const struct {
        QByteArray head;
        const char* status;
    } cases[] = {
        {"POST /command HTTP/1.1\r\n" + HostField() + "Content-Length: 134217728\r\n\r\n", "HTTP/1.1 413"},
        {"POST /command HTTP/1.1\r\n" + HostField() + "Content-Length: 4097\r\n\r\n", "HTTP/1.1 413"},
        {"POST /command HTTP/1.1\r\n" + HostField() + "Content-Length: -1\r\n\r\n", "HTTP/1.1 400"},
        {"POST /command HTTP/1.1\r\n" + HostField() + "Transfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 411"},
        {"POST /command HTTP/1.1\r\n" + HostField() +
             "Content-Type: application/json\r\nContent-Length: 4096\r\n\r\n" + QByteArray(4096, ' '),
         "HTTP/1.1 403"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Raw(c.head).startsWith(c.status)) << c.head.toStdString();
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(RemoteLimits, EveryAnswerSaysHowABrowserMayUseIt)
{
    Start();
    for (const QByteArray& path :
         {QByteArray("/"), QByteArray("/remote.js"), QByteArray("/hmac-sha256.js"), QByteArray("/control"),
          QByteArray("/nonce"), QByteArray("/pair?id=x"), QByteArray("/nowhere")}) {
        const QByteArray answer = Raw("GET " + path + " HTTP/1.1\r\n" + HostField() + "\r\n");
        EXPECT_TRUE(answer.contains("\r\nX-Content-Type-Options: nosniff\r\n")) << path.toStdString();
        EXPECT_TRUE(answer.contains("\r\nReferrer-Policy: no-referrer\r\n")) << path.toStdString();
        // No page of another site may frame them, in older browsers too.
        EXPECT_TRUE(answer.contains("\r\nX-Frame-Options: DENY\r\n")) << path.toStdString();
        // The pages carry no script or style of their own: nothing inline runs.
        EXPECT_TRUE(answer.contains("\r\nContent-Security-Policy: default-src 'none'; script-src 'self'; "
                                    "style-src 'self';"))
            << path.toStdString();
        // Nonces and tokens are kept by no cache.
        EXPECT_EQ(answer.contains("\r\nCache-Control: no-store\r\n"), path == "/nonce" || path.startsWith("/pair"))
            << path.toStdString();
    }
    for (const char* page : {"/", "/control"}) {
        const QByteArray body = Get(QString::fromLatin1(page)).body;
        EXPECT_FALSE(body.contains("<script>") || body.contains("<style>") || body.contains(" style=") ||
                     body.contains(" on"))
            << page;
    }
}

TEST_F(RemoteLimits, AnUpgradeItCannotMakeIsAnswered)
{
    Start();
    // No protocol is switched to: the request is answered as if not asked.
    const struct {
        const char* path;
        const char* fields;
        const char* status;
    } cases[] = {
        {"/live", "Upgrade: websocket\r\n", "HTTP/1.1 200"},
        {"/", "Upgrade: h2c\r\nConnection: Upgrade\r\n", "HTTP/1.1 200"},
        {"/nowhere",
         "Upgrade: websocket\r\nConnection: keep-alive, Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
         "Sec-WebSocket-Version: 13\r\n",
         "HTTP/1.1 404"},
    };
    for (const auto& c : cases) {
        const QByteArray answer =
            Raw(QByteArray("GET ") + c.path + " HTTP/1.1\r\n" + HostField() + c.fields + "\r\n");
        EXPECT_TRUE(answer.startsWith(c.status)) << c.path << answer.left(40).toStdString();
    }
}

TEST_F(RemoteLimits, PipelinedRequestsAreAnsweredOneByOneInOrder)
{
    Start();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server->Port());
    socket.write("GET /remote.css HTTP/1.1\r\n" + HostField() + "\r\nGET /nowhere HTTP/1.1\r\n" + HostField() +
                 "\r\n"
                 "GET / HTTP/1.1\r\n" +
                 HostField() + "Connection: close\r\n\r\n");
    QByteArray answers;
    EXPECT_TRUE(WaitFor([&] {
        answers += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }));
    answers += socket.readAll();
    const qsizetype css = answers.indexOf("HTTP/1.1 200");
    const qsizetype missing = answers.indexOf("HTTP/1.1 404");
    const qsizetype page = answers.indexOf("HTTP/1.1 200", css + 1);
    EXPECT_TRUE(css == 0 && missing > css && page > missing) << answers.toStdString();
    EXPECT_TRUE(answers.endsWith("</html>\n"));
}

TEST_F(RemoteLimits, AHeadTrickledInIsCutOffAtItsDeadline)
{
    TConnectionLimits limits;
    limits.headTimeout = 500ms;
    Start(limits);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server->Port());
    const QByteArray head = "GET / HTTP/1.1\r\n" + HostField() + "X-Slow: " + QByteArray(100, 's');
    qsizetype next = 0;
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        if (socket.state() == QAbstractSocket::ConnectedState && next < head.size())
            socket.write(head.mid(next++, 1));
    });
    trickle.start(50);
    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    EXPECT_TRUE(WaitFor([&] {
        answer += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 408")) << answer.toStdString();
}

TEST_F(RemoteLimits, OneAddressCannotKeepTheViewerOut)
{
    Start();
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int i = 0; i < 63; ++i) {
        crowd.push_back(std::make_unique<QTcpSocket>());
        crowd.back()->connectToHost(QHostAddress::LocalHost, server->Port());
    }
    const auto turnedAway = [&] {
        return std::count_if(crowd.begin(), crowd.end(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        });
    };
    EXPECT_TRUE(WaitFor([&] { return turnedAway() == 63 - TConnectionLimits().maxPerAddress; })) << turnedAway();

    // From another address the viewer and its stream still open.
    EXPECT_TRUE(Raw("GET / HTTP/1.1\r\n" + HostField() + "\r\n", Second).startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(Viewer(Second));
    // The ones let in are served all the same.
    const auto admitted = std::find_if(crowd.begin(), crowd.end(), [](const auto& socket) {
        return socket->state() == QAbstractSocket::ConnectedState;
    });
    ASSERT_NE(admitted, crowd.end());
    (*admitted)->write("GET / HTTP/1.1\r\n" + HostField() + "\r\n");
    QByteArray answer;
    EXPECT_TRUE(WaitFor([&] { return (answer += (*admitted)->readAll()).startsWith("HTTP/1.1 200"); }));
}

TEST_F(RemoteLimits, ViewersThatLeaveGiveBackTheirPlace)
{
    Start();
    const int places = TConnectionLimits().maxPerAddress;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<TLiveViewer>> viewers;
        for (int i = 0; i < places; ++i)
            viewers.push_back(Viewer());
        EXPECT_TRUE(std::all_of(viewers.begin(), viewers.end(), [](const auto& viewer) { return !!viewer; }))
            << "round " << round;
        EXPECT_FALSE(Raw("GET / HTTP/1.1\r\n" + HostField() + "\r\n").startsWith("HTTP/1.1 200"));
        viewers.clear();
        EXPECT_TRUE(
            WaitFor([&] { return Raw("GET / HTTP/1.1\r\n" + HostField() + "\r\n").startsWith("HTTP/1.1 200"); }));
    }
}

TEST_F(RemoteLimits, ANearlyFullServerKeepsRoomForNewDevices)
{
    TConnectionLimits limits;
    limits.maxConnections = 6;
    limits.maxPerAddress = 3;
    limits.keptForNewcomers = 2;
    Start(limits);
    std::vector<std::unique_ptr<QTcpSocket>> open;
    // Tells whether the server took the connection: one still open after 300 ms counts as taken.
    // The socket stays in open either way, so a taken one goes on holding its place for the later
    // steps.
    const auto connectFrom = [&](const char* address) {
        open.push_back(std::make_unique<QTcpSocket>());
        open.back()->bind(QHostAddress(QString::fromLatin1(address)));
        open.back()->connectToHost(QHostAddress::LocalHost, server->Port());
        // Refused ones are answered at once; taken ones wait for a request.
        return !WaitFor([&] { return open.back()->state() == QAbstractSocket::UnconnectedState; }, 300);
    };
    const struct {
        const char* from;
        bool taken;
    } steps[] = {
        {"127.0.0.1", true}, {"127.0.0.1", true},  {"127.0.0.1", true},  {"127.0.0.1", false},
        {"127.0.0.2", true}, {"127.0.0.2", false}, // four open: the last two kept for addresses with none
        {"127.0.0.3", true}, {"127.0.0.4", true},  {"127.0.0.5", false}, // six: full
    };
    // The refused sockets are in open as well, so its size less one is the number of tries before
    // this step.
    for (const auto& step : steps)
        EXPECT_EQ(connectFrom(step.from), step.taken) << step.from << " after " << open.size() - 1;
}

TEST_F(RemoteLimits, AClientThatDoesNotReadIsDropped)
{
    TConnectionLimits limits;
    limits.maxUnsentBytes = 64 * 1024;
    Start(limits);
    const quint16 port = server->Port();
    std::atomic<bool> done{false};
    qint64 sent = 0;
    std::thread client([&] {
        TRawClient reader(port, 4096);
        sent = reader.SendRepeated("GET /remote.css HTTP/1.1\r\n" + HostField() + "\r\n", 4 * MiB);
        done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done.load(); }, 30'000));
    client.join();
    EXPECT_LT(sent, 4 * MiB);
}

TEST_F(RemoteLimits, AViewerThatDoesNotReadIsDropped)
{
    TConnectionLimits limits;
    limits.maxPerAddress = 1;
    limits.maxUnsentBytes = 64 * 1024;
    Start(limits);
    QTcpSocket stuck;
    stuck.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    stuck.setReadBufferSize(4096);
    stuck.connectToHost(QHostAddress::LocalHost, server->Port());
    stuck.write(LiveRequest(server->Port()));
    ASSERT_TRUE(WaitFor([&] { return stuck.bytesAvailable() > 0; }));
    // While it holds its address's one place, nothing more from there gets in.
    EXPECT_TRUE(Raw("GET / HTTP/1.1\r\n" + HostField() + "\r\n").startsWith("HTTP/1.1 503"));

    // 16 MB of pushes it never reads: the server lets it go.
    const std::string title(4000, 'x');
    for (int i = 0; i < 4000; ++i)
        server->Publish({title, std::to_string(i), "c"});
    EXPECT_TRUE(WaitFor(
        [&] { return Raw("GET / HTTP/1.1\r\n" + HostField() + "\r\n").startsWith("HTTP/1.1 200"); }, 10'000));
}

TEST_F(RemoteLimits, FloodsOfCommandsAreCut)
{
    TConnectionLimits limits;
    // The nonces are drawn ahead, faster than a phone draws them.
    limits.maxNoncesPerSecond = 100;
    limits.maxNoncesPerPrefixPerSecond = 100;
    Start(limits);
    // Commands with the key: a few each second reach the window, the rest
    // are answered 429.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server->Port());
    QByteArray requests;
    for (int i = 0; i < 30; ++i) {
        // Each signed afresh: a signature works once.
        const QByteArray body = CommandJson(Key, "start", "");
        requests += "POST /command HTTP/1.1\r\n" + HostField() +
                    "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\n\r\n" + body;
    }
    socket.write(requests);
    QByteArray answers;
    EXPECT_TRUE(WaitFor([&] { return (answers += socket.readAll()).count("HTTP/1.1 ") == 30; }));
    EXPECT_GE(answers.count("HTTP/1.1 429"), 30 - 2 * TConnectionLimits().maxCommandsPerSecond);
    EXPECT_LE(commands.calls.size(), 2u * static_cast<unsigned>(TConnectionLimits().maxCommandsPerSecond));
    EXPECT_GE(commands.calls.size(), 1u);
}

} // namespace

// The remote pages and commands as a browser or a phone meets them: real
// HTTP clients and event-stream viewers on loopback.
#include <algorithm>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include "RemoteFixture.h"
#include "countdown/DurationChoices.h"

namespace {

using namespace std::chrono_literals;
using Remote = RemoteFixture;

// Text that does not parse as a JSON object gives an empty object here, and a field looked up in
// that gives an empty string.
QJsonObject Json(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

// QJsonObject keeps its keys sorted, so StateJson("t", "5", "c") is
// {"clock":"c","digits":"5","title":"t"} whatever the order below. The tests compare these bytes
// whole, so one more field in an event, even an empty one, makes them differ.
QByteArray StateJson(const char* title, const char* digits, const char* clock)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("title"), QString::fromUtf8(title)},
                                     {QStringLiteral("digits"), QString::fromUtf8(digits)},
                                     {QStringLiteral("clock"), QString::fromUtf8(clock)}})
        .toJson(QJsonDocument::Compact);
}

TEST_F(Remote, ServesThePagesFromItselfOnly)
{
    Start();
    for (const char* path : {"/", "/remote.js", "/remote.css"}) {
        const TResponse page = Get(QString::fromLatin1(path));
        EXPECT_EQ(page.status, 200) << path;
        // A 200 with an empty or stub body would get past the status check alone.
        EXPECT_GT(page.body.size(), 100) << path;
        // Nothing from elsewhere: the room may have no internet.
        EXPECT_FALSE(page.body.contains("http:") || page.body.contains("https:") ||
                     page.body.contains("@import") || page.body.contains("@font-face"))
            << path;
    }
    const TResponse viewer = Get(QStringLiteral("/"));
    EXPECT_TRUE(viewer.contentType.startsWith("text/html"));
    const QByteArray script = Get(QStringLiteral("/remote.js")).body;
    // The quotes are part of the match: the script must hold the digits as a string, because a
    // number would lose its leading zero.
    EXPECT_TRUE(script.contains("\"0379\"")) << "the digits before the first count";
    EXPECT_TRUE(script.contains("/live"));
}

TEST_F(Remote, TheControlPageCarriesNoSecretAndSignsWithItsOwnCopyOfCryptoJs)
{
    Start();
    const TResponse page = Get(QStringLiteral("/control"));
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("/control.js"));
    EXPECT_TRUE(page.body.contains("/hmac-sha256.js"));
    // The page is fetched by its path alone, so a key in its body would go to whoever opens the
    // address.
    EXPECT_FALSE(page.body.contains(Key));
    // The ten fixed durations, in the panel's order.
    QByteArray choices = "[";
    // Builds the text of a script array, such as ["A","B"]. While choices is just "[" its size is
    // 1, so the first entry goes in without a comma; the closing bracket is added in the check
    // below. The match is on exact text: a space after a comma in the script would fail it. An
    // entry without seconds is left out.
    for (const TDurationChoice& choice : DurationChoices())
        if (choice.seconds)
            choices += (choices.size() > 1 ? ",\"" : "\"") + QByteArray::fromStdString(choice.text) + "\"";
    const TResponse script = Get(QStringLiteral("/control.js"));
    EXPECT_TRUE(script.body.contains(choices + "]")) << script.body.toStdString();
    // The key of scripts is read after "#", which no browser sends.
    EXPECT_TRUE(script.body.contains("location.hash"));
    const TResponse hmac = Get(QStringLiteral("/hmac-sha256.js"));
    EXPECT_EQ(hmac.status, 200);
    EXPECT_TRUE(hmac.contentType.startsWith("text/javascript"));
    EXPECT_TRUE(hmac.body.contains("HmacSHA256"));

    const TResponse viewer = Get(QStringLiteral("/"));
    EXPECT_TRUE(viewer.body.contains("/pair.js"));
    EXPECT_TRUE(viewer.body.contains("遥控"));
}

TEST_F(Remote, CommandsWithTheKeyReachTheWindow)
{
    Start();
    const struct {
        const char* command;
        const char* text;
        const char* call;
    } cases[] = {
        {"start", "", "start"},
        {"stop", "", "stop"},
        {"choice", "倒计时5分钟", "choice 倒计时5分钟"},
        {"seconds", "90", "seconds 90"},
        {"seconds", "abc", "seconds abc"},
        {"title", "期中考试 <b>", "title 期中考试 <b>"},
        {"pause", "", "pause"},
    };
    for (const auto& c : cases) {
        // Without this the comparison below would also see the calls of the earlier cases.
        commands.calls.clear();
        const TResponse reply = Command(Key, c.command, c.text);
        EXPECT_EQ(reply.status, 200) << c.command;
        EXPECT_EQ(Json(reply.body).value(QStringLiteral("error")).toString(), QString()) << c.command;
        // Comparing the whole list also catches a command that runs twice or sets off a second
        // call.
        EXPECT_EQ(commands.calls, std::vector<std::string>{c.call});
    }
}

TEST_F(Remote, TheWindowsErrorComesBackAsText)
{
    Start();
    // The command reached the window, so the reply is still 200 and the window's refusal travels
    // in the body. A client has to look at the error field, not just at the status.
    commands.error = "'abc' is not a valid integer value.";
    const TResponse reply = Command(Key, "seconds", "abc");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(Json(reply.body).value(QStringLiteral("error")).toString().toStdString(), commands.error);
}

TEST_F(Remote, CommandsWithoutTheRightKeyChangeNothing)
{
    Start();
    // The near misses are there for a check that compares only part of the key: the third is the
    // key's tail without its first character, and the fourth starts with the whole key.
    for (const std::string& key : {std::string(), std::string("0"), std::string(Key).substr(1),
                                   std::string(Key) + "0", std::string("ffffffffffffffffffffffffffffffff")}) {
        EXPECT_EQ(Command(key, "start").status, 403) << key;
        EXPECT_EQ(Command(key, "title", "hacked").status, 403) << key;
    }
    // A body that is not JSON gets the same 403 as a wrong key, not the 400 of a signed but
    // unknown command.
    EXPECT_EQ(Send("POST", QStringLiteral("/command"), "not json").status, 403);
    // The key itself, unsigned, as an address's query once carried it.
    EXPECT_EQ(Send("POST", QStringLiteral("/command"),
                   QJsonDocument(QJsonObject{{QStringLiteral("key"), QLatin1String(Key)},
                                             {QStringLiteral("command"), QStringLiteral("start")}})
                       .toJson())
                  .status,
              403);
    // The calls are not cleared in this test, so one command let through by any request above is
    // enough to fail here.
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(Remote, UnknownCommandsAndDurationsAreRefused)
{
    Start();
    // The key is right here, so the 400 is about the command itself and not about its signature.
    EXPECT_EQ(Command(Key, "reboot").status, 400);
    EXPECT_EQ(Command(Key, "choice", "倒计时7分钟").status, 400);
    // The custom entry asks for its seconds: that is the "seconds" command.
    EXPECT_EQ(Command(Key, "choice", DurationChoices().back().text).status, 400);
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(Remote, OnlyItsPathsAndMethodsAreAnswered)
{
    Start();
    // An unknown path is 404 and a known path with the wrong method is 405. Paths are matched
    // whole: "/control/" is not "/control". "/pair" refuses PUT as a method, while a plain GET of
    // it finds nothing.
    const struct {
        const char* method;
        const char* path;
        int status;
    } cases[] = {
        {"GET", "/index.html", 404}, {"GET", "/control/", 404},  {"GET", "/../etc/passwd", 404},
        {"POST", "/", 405},          {"PUT", "/", 405},          {"DELETE", "/control", 405},
        {"HEAD", "/", 405},          {"OPTIONS", "/", 405},      {"GET", "/command", 405},
        {"PUT", "/command", 405},    {"PATCH", "/command", 405}, {"POST", "/nonce", 405},
        {"PUT", "/pair", 405},       {"GET", "/pair", 404},      {"POST", "/live", 405},
    };
    // POST, PUT and PATCH carry a properly signed start command, so a request that is refused by
    // status but still carried out would show up in the calls checked at the end. The other
    // methods go without a body.
    for (const auto& c : cases)
        EXPECT_EQ(
            Send(c.method, QString::fromLatin1(c.path), c.method[0] == 'P' ? CommandJson(Key, "start", "") : "")
                .status,
            c.status)
            << c.method << " " << c.path;
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(Remote, ANewViewerGetsTheStateAtOnceAndEveryChange)
{
    Start();
    // Published before anyone is connected, so the first event of both viewers has to come from a
    // state the server kept.
    server->Publish({"期中考试", "0379", "00:00:00"});
    const auto a = Viewer();
    const auto b = Viewer();
    ASSERT_TRUE(a && b);
    const std::vector<QString>& first = a->events;
    const std::vector<QString>& second = b->events;
    ASSERT_TRUE(WaitFor([&] { return first.size() == 1 && second.size() == 1; }));
    EXPECT_EQ(first[0].toUtf8(), StateJson("期中考试", "0379", "00:00:00"));

    server->Publish({"期中考试", "120", "10:00:01"});
    server->Publish({"期中考试", "120", "10:00:01"}); // unchanged: not sent again
    server->Publish({"期中考试", "119", "10:00:02"});
    // Three events: the state on joining and two changes, as the repeated publish between them
    // adds none.
    ASSERT_TRUE(WaitFor([&] { return first.size() == 3 && second.size() == 3; }));
    EXPECT_EQ(second[1].toUtf8(), StateJson("期中考试", "120", "10:00:01"));
    EXPECT_EQ(second[2].toUtf8(), StateJson("期中考试", "119", "10:00:02"));
    // This wait is meant to run out: a fourth event would make it return true.
    EXPECT_FALSE(WaitFor([&] { return first.size() > 3; }, 200));
}

TEST_F(Remote, AHeldCountsMarkReachesTheViewersWhileItIsShown)
{
    Start();
    server->Publish({"期中考试", "119", "10:00:02"});
    const auto viewer = Viewer();
    ASSERT_TRUE(viewer);
    const std::vector<QString>& events = viewer->events;
    // Title, digits and clock stay the same, so the mark alone has to count as a change, and so
    // does its removal on the next line.
    server->Publish({"期中考试", "119", "10:00:02", "已暂停"});
    server->Publish({"期中考试", "119", "10:00:02"});
    ASSERT_TRUE(WaitFor([&] { return events.size() == 3; }));
    EXPECT_EQ(Json(events[1].toUtf8()).value(QStringLiteral("mark")).toString().toStdString(), "已暂停");
    // The match with StateJson, which has no "mark" field, shows that an empty mark is left out of
    // the event rather than sent as "".
    EXPECT_EQ(events[2].toUtf8(), StateJson("期中考试", "119", "10:00:02"));
}

TEST_F(Remote, AWarningStagesColourAndTextReachTheViewersWhileItLasts)
{
    Start();
    const auto viewer = Viewer();
    ASSERT_TRUE(viewer);
    const std::vector<QString>& events = viewer->events;
    server->Publish({"期中考试", "60", "00:01:00", "最后1分钟", "#ff0000"});
    server->Publish({"期中考试", "〇", "00:00:00"});
    // Nothing was published before the viewer joined, yet it is sent a first event with the state
    // of that moment. The two publishes are therefore events 1 and 2.
    ASSERT_TRUE(WaitFor([&] { return events.size() == 3; }));
    const QJsonObject stage = Json(events[1].toUtf8());
    EXPECT_EQ(stage.value(QStringLiteral("mark")).toString().toStdString(), "最后1分钟");
    EXPECT_EQ(stage.value(QStringLiteral("colour")).toString().toStdString(), "#ff0000");
    EXPECT_EQ(events[2].toUtf8(), StateJson("期中考试", "〇", "00:00:00")) << "none after it";
}

TEST_F(Remote, TheStartAndEndLineReachesTheViewersWhileItIsOn)
{
    Start();
    const auto viewer = Viewer();
    ASSERT_TRUE(viewer);
    const std::vector<QString>& events = viewer->events;
    const std::string line = "开始 09:00  结束 10:57  +25% 结束 11:23  暂停 12 分钟";
    // The empty fifth field is the colour; it has to be given to reach the sixth, the line of
    // times.
    server->Publish({"期中考试", "3000", "00:50:00", "已暂停", "", line});
    server->Publish({"期中考试", "〇", "00:00:00"});
    ASSERT_TRUE(WaitFor([&] { return events.size() == 3; }));
    EXPECT_EQ(Json(events[1].toUtf8()).value(QStringLiteral("times")).toString().toStdString(), line);
    EXPECT_EQ(events[2].toUtf8(), StateJson("期中考试", "〇", "00:00:00")) << "none after it";
}

TEST_F(Remote, AViewerOnlyListens)
{
    Start();
    const auto viewer = Viewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->head.contains("\r\nCache-Control: no-store\r\n"));
    // The stream has no end known in advance, so it cannot announce a length.
    EXPECT_FALSE(viewer->head.contains("Content-Length"));
    // A command, even a signed one, sent up the stream ends it unheard.
    viewer->Socket().write(CommandJson(Key, "start", ""));
    // Waiting for the close first makes the next check meaningful: by then the server has dealt
    // with the bytes.
    EXPECT_TRUE(WaitFor([&] { return !viewer->Connected(); }));
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(Remote, HeadsOver8KiBAreRefused)
{
    Start();
    const auto request = [this](int fill) {
        return "GET / HTTP/1.1\r\n" + HostField() + "X-Fill: " + QByteArray(fill, 'a') + "\r\n\r\n";
    };
    // The request line takes 16 bytes, "X-Fill: " 8 and the closing breaks 4. With 8132 of filling
    // that is 8160, which leaves 32 for the host field within 8192. Below, the filling alone is
    // 8192, so that head is over the limit.
    const QByteArray fits = Raw(request(8192 - 60));
    EXPECT_TRUE(fits.startsWith("HTTP/1.1 200")) << fits.left(40).toStdString();
    const QByteArray over = Raw(request(8192));
    EXPECT_TRUE(over.startsWith("HTTP/1.1 431")) << over.left(40).toStdString();

    // A command whose head is too big does not run.
    const QByteArray body = CommandJson(Key, "start", "");
    // The body is signed and its length is given correctly, so the size of the head is the one
    // reason to refuse it.
    const QByteArray post = "POST /command HTTP/1.1\r\n" + HostField() +
                            "Content-Type: application/json\r\nX-Fill: " + QByteArray(9000, 'b') +
                            "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    EXPECT_TRUE(Raw(post).startsWith("HTTP/1.1 431"));
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(Remote, SilentConnectionsAreClosedButViewersStay)
{
    TConnectionLimits limits;
    limits.headTimeout = 300ms;
    Start(limits);

    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, server->Port());
    ASSERT_TRUE(WaitFor([&] { return silent.state() == QAbstractSocket::ConnectedState; }));
    EXPECT_TRUE(WaitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; }, 3000));

    // A viewer says nothing by nature, and is kept well past that limit.
    const auto viewer = Viewer();
    ASSERT_TRUE(viewer);
    // Another wait that is meant to run out, at more than three times the head timeout set above.
    EXPECT_FALSE(WaitFor([&] { return !viewer->Connected(); }, 1000));
    server->Publish({"t", "5", "c"});
    // The second event shows that the connection still delivers and is not merely open.
    EXPECT_TRUE(WaitFor([&] { return viewer->events.size() == 2; }));
}

TEST_F(Remote, AStandingCountStillReachesItsViewers)
{
    TConnectionLimits limits;
    limits.viewerKeepAlive = 100ms;
    Start(limits);
    const auto viewer = Viewer();
    ASSERT_TRUE(viewer);
    // Nothing changes, yet the line is used, so a viewer gone silently is found.
    EXPECT_TRUE(WaitFor([&] { return viewer->comments >= 3; }, 3000));
    // The keep-alives are event-stream comments, which are no events: just the state sent on
    // joining is counted.
    EXPECT_EQ(viewer->events.size(), 1u);
}

TEST_F(Remote, APortInUseIsReported)
{
    QTcpServer taken;
    // Port 0 lets the system pick a free port, which this server then holds until the test ends.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    TRemoteHost second(commands, pairing, Key);
    const std::string why = second.Listen(QHostAddress::LocalHost, taken.serverPort());
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(second.Port(), 0);
}

} // namespace

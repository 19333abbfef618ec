// What a class of students could do together, from many loopback
// addresses, to keep the teacher's phone or the classroom's screens out:
// prompts on the projector, nonces drawn faster than the phone draws them,
// every place of the house held, viewers that never read, requests
// pipelined and never read. The teacher's phone and a new viewer still get
// in, and the window's thread (this test's) stays on time.
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "Attacks.h"
#include "Files.h"
#include "RemoteFixture.h"

namespace {

using namespace std::chrono_literals;
using Classroom = RemoteFixture;

const QHostAddress Phone(QStringLiteral("127.0.0.3"));

QHostAddress Loopback(quint32 address)
{
    return QHostAddress(address);
}

constexpr quint32 Net127(int b, int c, int d)
{
    return (127U << 24) | (static_cast<quint32>(b) << 16) | (static_cast<quint32>(c) << 8) |
           static_cast<quint32>(d);
}

QJsonObject Body(const QByteArray& answer)
{
    return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
}

std::string Field(const QJsonObject& object, const char* name)
{
    return object.value(QLatin1String(name)).toString().toStdString();
}

// Everything the process writes on stderr while it lives, from every thread.
class TCapturedStderr {
public:
    TCapturedStderr() : saved_(dup(STDERR_FILENO))
    {
        const int file = open((folder_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~TCapturedStderr()
    {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    TCapturedStderr(const TCapturedStderr&) = delete;
    TCapturedStderr& operator=(const TCapturedStderr&) = delete;

    std::string Text() const { return FileBytes(folder_ / "stderr"); }

private:
    TTempFolder folder_;
    int saved_;
};

class ClassroomFixture : public RemoteFixture {
protected:
    QByteArray PairPost() const
    {
        return "POST /pair HTTP/1.1\r\n" + HostField() +
               "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
    }
    QByteArray PairPoll(const std::string& id) const
    {
        return "GET /pair?id=" + QByteArray::fromStdString(id) + " HTTP/1.1\r\n" + HostField() + "\r\n";
    }
    QByteArray NonceGet() const { return "GET /nonce HTTP/1.1\r\n" + HostField() + "\r\n"; }

    // The phone at the address asks, the teacher allows it, and the phone
    // fetches its token.
    std::pair<std::string, std::string> PairPhone(const QHostAddress& from)
    {
        const std::string id = Field(Body(Raw(PairPost(), from)), "id");
        EXPECT_TRUE(WaitFor([&] { return pairing.Waiting() == 1; }));
        pairing.Answer(TPairAnswer::Allowed);
        QJsonObject state;
        EXPECT_TRUE(WaitFor([&] { return Field(state = Body(Raw(PairPoll(id), from)), "state") == "allowed"; }));
        return {Field(state, "device"), Field(state, "token")};
    }
};

using ClassroomPairing = ClassroomFixture;

TEST_F(ClassroomPairing, NoPromptReachesTheWindowUntilTheTeacherOpensPairing)
{
    TConnectionLimits limits;
    limits.pairWindow = 1500ms;
    Start(limits);
    EXPECT_TRUE(Raw(PairPost()).startsWith("HTTP/1.1 403"));
    EXPECT_FALSE(WaitFor([&] { return !pairing.asked.empty(); }, 300));

    server->OpenPairing();
    const QJsonObject asked = Body(Raw(PairPost()));
    EXPECT_FALSE(Field(asked, "id").empty());
    ASSERT_TRUE(WaitFor([&] { return pairing.Waiting() == 1; }));
    // The phone is told the code the window shows.
    EXPECT_EQ(Field(asked, "code"), pairing.codes.back());
    EXPECT_EQ(pairing.codes.back().size(), 4u);
    pairing.Answer(TPairAnswer::Refused);

    // Once its time is over, it is closed again.
    EXPECT_TRUE(WaitFor([&] { return Raw(PairPost(), Phone).startsWith("HTTP/1.1 403"); }, 5000));
    EXPECT_EQ(pairing.asked.size(), 1u);
}

TEST_F(ClassroomPairing, PromptsFromAClassOfAddressesLeaveTheTeachersPhoneItsTurn)
{
    TConnectionLimits limits;
    limits.quietAfterRefusal = 300ms;
    Start(limits);
    server->OpenPairing();
    const quint16 port = server->Port();
    const QByteArray spam = PairPost();
    // A student's laptop holding 120 addresses of the classroom's network,
    // asking from each in turn, as fast as it is answered.
    std::atomic<bool> stop{false};
    std::thread students([&] {
        for (int i = 0; !stop; i = (i + 1) % 120) {
            TRawClient student(port, 0, Net127(0, 0, 2 + i));
            if (student.Send(spam))
                student.ReadAnswer();
        }
    });
    const TCadence cadence;
    // The teacher's phone, on a network of its own, taps 遥控 again after
    // each refusal; the teacher takes a moment to read each prompt and
    // allows only the one whose code the phone shows.
    const QHostAddress phone = Loopback(Net127(0, 1, 5));
    std::string id;
    std::string code;
    QJsonObject state;
    std::size_t answered = 0;
    QElapsedTimer shown;
    const bool paired = WaitFor(
        [&] {
            if (pairing.Waiting() > 0 && !shown.isValid())
                shown.start();
            if (pairing.Waiting() > 0 && shown.hasExpired(300)) {
                const bool ours =
                    pairing.asked[answered] == phone.toString().toStdString() && pairing.codes[answered] == code;
                pairing.Answer(ours ? TPairAnswer::Allowed : TPairAnswer::Refused);
                ++answered;
                shown.invalidate();
            }
            if (id.empty()) {
                const QJsonObject asked = Body(Raw(PairPost(), phone));
                id = Field(asked, "id");
                code = Field(asked, "code");
                return false;
            }
            state = Body(Raw(PairPoll(id), phone));
            if (Field(state, "state") == "refused")
                id.clear();
            return Field(state, "state") == "allowed";
        },
        30'000);
    stop = true;
    students.join();
    EXPECT_TRUE(paired);
    EXPECT_EQ(Field(state, "token").size(), 32u);
    const auto fromStudents = std::count_if(pairing.asked.begin(), pairing.asked.end(),
                                            [](const std::string& at) { return at.rfind("127.0.0.", 0) == 0; });
    EXPECT_LE(fromStudents, limits.maxPromptsPerPrefix) << "prompts on the projector from one /24";
    EXPECT_LT(cadence.WorstGap(), TCadence::Period + TCadence::Slack);
}

TEST_F(ClassroomPairing, APairIdAnswersOnlyTheAddressThatAsked)
{
    Start();
    server->OpenPairing();
    const std::string id = Field(Body(Raw(PairPost(), Phone)), "id");
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(WaitFor([&] { return pairing.Waiting() == 1; }));
    const QHostAddress student(QStringLiteral("127.0.0.4"));
    EXPECT_TRUE(Raw(PairPoll(id), student).startsWith("HTTP/1.1 404"));
    pairing.Answer(TPairAnswer::Allowed);
    // Neither the student polling the id it overheard nor this machine's
    // own browser learns the token; the phone does.
    QByteArray stolen;
    EXPECT_FALSE(WaitFor([&] { return (stolen = Raw(PairPoll(id), student)).contains("token"); }, 500));
    EXPECT_TRUE(stolen.startsWith("HTTP/1.1 404"));
    EXPECT_TRUE(Raw(PairPoll(id)).startsWith("HTTP/1.1 404"));
    EXPECT_EQ(Field(Body(Raw(PairPoll(id), Phone)), "state"), "allowed");
}

TEST_F(ClassroomPairing, EveryApprovalAndRefusalIsLoggedWhateverElseIsRefused)
{
    Start();
    server->OpenPairing();
    const TCapturedStderr log;
    // More refusals than the log takes in a minute.
    for (int i = 0; i < 30; ++i)
        Raw("GET / HTTP/1.1\r\nHost: rebind.attacker.example\r\n\r\n");
    PairPhone(Phone);
    const QHostAddress refused(QStringLiteral("127.0.1.9"));
    const std::string id = Field(Body(Raw(PairPost(), refused)), "id");
    ASSERT_TRUE(WaitFor([&] { return pairing.Waiting() == 1; }));
    pairing.Answer(TPairAnswer::Refused);
    EXPECT_TRUE(WaitFor([&] { return Field(Body(Raw(PairPoll(id), refused)), "state") == "refused"; }));
    const std::string text = log.Text();
    const std::string day = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddT")).toStdString();
    EXPECT_NE(text.find(" 127.0.0.3: allowed to steer, as d1\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 127.0.1.9: refused\n"), std::string::npos) << text;
    EXPECT_NE(text.find("kelvo-timer: remote: " + day), std::string::npos) << "with the time: " << text;
}

using ClassroomNonces = ClassroomFixture;

TEST_F(ClassroomNonces, AFloodOfNonceRequestsNeitherBlocksNorUnpairsThePhone)
{
    // 40 addresses drawing nonces as fast as the server answers: of the
    // phone's own network, which its limit cuts; and of 40 networks, which
    // fill the pool (smaller here, so that a flood soon passes it).
    const struct {
        const char* name;
        quint32 (*student)(int);
    } floods[] = {
        {"one /24", [](int i) { return Net127(0, 0, 10 + i); }},
        {"40 networks", [](int i) { return Net127(0, 10 + i, 1); }},
    };
    for (const auto& flood : floods) {
        TConnectionLimits limits;
        // The phone's commands come faster than a person sends them.
        limits.maxCommandsPerSecond = 100;
        limits.nonces.inAll = 256;
        limits.nonces.keptForPaired = 32;
        const int pool = limits.nonces.inAll;
        commands.calls.clear();
        server.reset();
        Start(limits);
        server->OpenPairing();
        const auto [device, token] = PairPhone(Phone);
        const quint16 port = server->Port();
        const QByteArray draw = NonceGet();
        std::atomic<bool> stop{false};
        std::atomic<qint64> drawn{0};
        std::atomic<qint64> given{0};
        std::vector<std::thread> students;
        for (int i = 0; i < 40; ++i)
            students.emplace_back([&, i] {
                TRawClient student(port, 0, flood.student(i));
                while (!stop && student.Send(draw)) {
                    const QByteArray answer = student.ReadAnswer();
                    if (answer.isEmpty())
                        break;
                    ++drawn;
                    given += answer.startsWith("HTTP/1.1 200");
                }
            });
        const TCadence cadence;
        int through = 0;
        for (int command = 0; command < 10; ++command) {
            const QByteArray body = SignedJsonFrom(Phone, device, token, "title", std::to_string(command));
            // Meanwhile more nonces are given than the pool holds, or the
            // flood gets none any more.
            const qint64 drawnBefore = drawn;
            const qint64 givenBefore = given;
            qint64 seen = given;
            QElapsedTimer still;
            still.start();
            EXPECT_TRUE(WaitFor(
                [&] {
                    if (given != seen) {
                        seen = given;
                        still.restart();
                    }
                    return given - givenBefore > pool || (drawn - drawnBefore > pool && still.hasExpired(300));
                },
                20'000))
                << flood.name;
            const QByteArray answer = Raw(CommandPost(body), Phone);
            through += answer.startsWith("HTTP/1.1 200");
            // Nothing in a refusal tells the page to forget its token.
            EXPECT_FALSE(answer.contains("unknown")) << flood.name << ": " << answer.toStdString();
        }
        stop = true;
        for (std::thread& student : students)
            student.join();
        EXPECT_EQ(through, 10) << flood.name;
        EXPECT_EQ(commands.calls.size(), 10u) << flood.name;
        EXPECT_LT(given, drawn) << flood.name << ": the students drew what they liked";
        EXPECT_LT(cadence.WorstGap(), TCadence::Period + TCadence::Slack) << flood.name;
    }
}

TEST_F(ClassroomNonces, ANonceLastsItsLifetimeAndAFloodDropsOnlyItsOwn)
{
    TConnectionLimits limits;
    limits.nonces.lifetime = 1000ms;
    limits.nonces.perAddress = 4;
    limits.nonces.inAll = 16;
    limits.nonces.keptForPaired = 4;
    limits.maxNoncesPerSecond = 1000;
    limits.maxNoncesPerPrefixPerSecond = 1000;
    Start(limits);
    server->OpenPairing();
    const auto [device, token] = PairPhone(Phone);

    // Past its lifetime a nonce no longer signs; the page is told to fetch
    // another, not that its device is unknown.
    const QByteArray stale = SignedJsonFrom(Phone, device, token, "start", "");
    QElapsedTimer age;
    age.start();
    WaitFor([&] { return age.hasExpired(1200); }, 2000);
    const QByteArray late = Raw(CommandPost(stale), Phone);
    EXPECT_TRUE(late.startsWith("HTTP/1.1 403")) << late.left(40).toStdString();
    EXPECT_FALSE(late.contains("unknown"));
    EXPECT_TRUE(commands.calls.empty());
    EXPECT_TRUE(
        Raw(CommandPost(SignedJsonFrom(Phone, device, token, "start", "")), Phone).startsWith("HTTP/1.1 200"));

    // A quiet client's nonce, then floods: one address over its share, then
    // others until the pool is full for strangers.
    const QHostAddress quiet = Loopback(Net127(0, 0, 20));
    const QByteArray kept = SignedJsonFrom(quiet, "script", Key, "stop", "");
    const QHostAddress flooder = Loopback(Net127(0, 0, 21));
    const QByteArray dropped = SignedJsonFrom(flooder, "script", Key, "stop", "");
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Raw(NonceGet(), flooder).startsWith("HTTP/1.1 200"));
    int given = 0;
    int full = 0;
    for (int others = 0; others < 4; ++others)
        for (int i = 0; i < 4; ++i) {
            const QByteArray answer = Raw(NonceGet(), Loopback(Net127(0, 0, 30 + others)));
            given += answer.startsWith("HTTP/1.1 200");
            full += answer.startsWith("HTTP/1.1 429");
        }
    // Room for 12 strangers: the quiet one's, the flooder's 4 and 7 more.
    EXPECT_EQ(given, 7);
    EXPECT_EQ(full, 9);
    // The paired phone still draws from what is kept for it.
    const QByteArray phones = SignedJsonFrom(Phone, device, token, "title", "x");
    EXPECT_TRUE(Raw(CommandPost(phones), Phone).startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(Raw(CommandPost(kept), quiet).startsWith("HTTP/1.1 200")) << "another's nonce was dropped";
    EXPECT_TRUE(Raw(CommandPost(dropped), flooder).startsWith("HTTP/1.1 403")) << "the flooder's oldest stays";
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"start", "title x", "stop"}));
}

using ClassroomScreens = ClassroomFixture;

TEST_F(ClassroomScreens, A600AddressCrowdStillLetsANewViewerIn)
{
    Start();
    const int house = TConnectionLimits().maxConnections;
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int i = 0; i < house; ++i) {
        crowd.push_back(std::make_unique<QTcpSocket>());
        crowd.back()->bind(Loopback(Net127(0, 2 + i / 250, 1 + i % 250)));
        crowd.back()->connectToHost(QHostAddress::LocalHost, server->Port());
        crowd.back()->write(LiveRequest(server->Port()));
    }
    const auto streaming = [&] {
        return std::count_if(crowd.begin(), crowd.end(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() > 0;
        });
    };
    const TCadence cadence;
    ASSERT_TRUE(WaitFor([&] { return streaming() == house; }, 30'000)) << streaming();

    // A classroom's new screen, and the teacher's own browser.
    const auto viewer = Viewer(Loopback(Net127(0, 9, 9)));
    EXPECT_TRUE(viewer) << "the new viewer found no room";
    EXPECT_TRUE(Raw("GET / HTTP/1.1\r\n" + HostField() + "\r\n").startsWith("HTTP/1.1 200"));
    // Each took the place of one of the crowd.
    const auto dropped = [&] {
        return std::count_if(crowd.begin(), crowd.end(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        });
    };
    EXPECT_TRUE(WaitFor([&] { return dropped() >= 2; })) << dropped();
    EXPECT_LT(cadence.WorstGap(), TCadence::Period + TCadence::Slack);
}

TEST_F(ClassroomScreens, AViewerThatStopsReadingLosesItsPlaceOnceItsPushesStall)
{
    TConnectionLimits limits;
    limits.maxPerAddress = 1;
    limits.viewerStall = 1000ms;
    // Only the stall can drop it: the unsent pushes stay well under this.
    limits.maxUnsentBytes = qint64{64} * 1024 * 1024;
    Start(limits);
    // It reads the answer's head, then nothing.
    TRawClient silent(server->Port(), 4096);
    ASSERT_TRUE(silent.Send(LiveRequest(server->Port())));
    ASSERT_TRUE(silent.ReadHead().startsWith("HTTP/1.1 200"));
    const auto reading = Viewer(QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(reading);
    EXPECT_TRUE(Raw("GET / HTTP/1.1\r\n" + HostField() + "\r\n").startsWith("HTTP/1.1 503"));

    // A busy count's pushes, a few kilobytes a second.
    const TCadence cadence;
    int pushed = 0;
    QTimer pushes;
    QObject::connect(&pushes, &QTimer::timeout, [&] {
        server->Publish({std::string(200, 't'), std::to_string(++pushed), "c"});
    });
    pushes.start(20);
    EXPECT_TRUE(WaitFor(
        [&] { return Raw("GET / HTTP/1.1\r\n" + HostField() + "\r\n").startsWith("HTTP/1.1 200"); }, 20'000))
        << "still held after " << pushed << " pushes";
    pushes.stop();
    EXPECT_LT(pushed * 250, 4 * 1024 * 1024) << "dropped only once its buffers were full";
    // The viewer that reads is served on.
    const std::size_t seen = reading->events.size();
    server->Publish({"after", "1", "c"});
    EXPECT_TRUE(WaitFor([&] { return reading->events.size() > seen; }));
    EXPECT_LT(cadence.WorstGap(), TCadence::Period + TCadence::Slack);
}

TEST_F(ClassroomScreens, ViewersThatDoNotReadHoldNoMoreThanTheServersCapTogether)
{
    TConnectionLimits limits;
    // Each alone stays under its own limit; together they pass the server's.
    limits.maxUnsentInAll = qint64{256} * 1024;
    // A silent viewer's address gets in again only once it is dropped.
    limits.maxPerAddress = 1;
    Start(limits);
    std::vector<std::unique_ptr<TRawClient>> silent;
    for (int i = 0; i < 8; ++i) {
        silent.push_back(std::make_unique<TRawClient>(server->Port(), 4096, Net127(0, 5, 1 + i)));
        ASSERT_TRUE(silent.back()->Send(LiveRequest(server->Port())));
        ASSERT_TRUE(silent.back()->ReadHead().startsWith("HTTP/1.1 200"));
    }
    const auto reading = Viewer(QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(reading);
    // 8 × ~100 KiB of pushes, well under each one's 256 KiB.
    const std::string title(4000, 't');
    for (int i = 0; i < 25; ++i)
        server->Publish({title, std::to_string(i), "c"});
    // Dropped until what the rest hold fits the server's cap: three at most.
    const auto held = [&] {
        int count = 0;
        for (int i = 0; i < 8; ++i)
            count += Raw("GET / HTTP/1.1\r\n" + HostField() + "\r\n", Loopback(Net127(0, 5, 1 + i)))
                         .startsWith("HTTP/1.1 503");
        return count;
    };
    int stillHeld = 0;
    EXPECT_TRUE(WaitFor([&] { return (stillHeld = held()) <= 3; })) << stillHeld << " silent viewers still held";
    // The one that reads is served on.
    EXPECT_TRUE(WaitFor([&] { return reading->events.size() >= 26; }));
}

TEST_F(ClassroomScreens, PipelinedRequestsNeverReadHoldLittleMemory)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps what is freed in quarantine: the memory says nothing of the server's";
#endif
    Start();
    const quint16 port = server->Port();
    const QByteArray request = "GET /hmac-sha256.js HTTP/1.1\r\n" + HostField() + "\r\n";
    // As many as a connection's answers may wait unread, each of a few KiB.
    const qsizetype answer = Raw(request).size();
    const QByteArray burst = request.repeated(TConnectionLimits().maxUnsentBytes / answer - 2);
    // What any first clients cost (threads, buffers) is not the flood's.
    const qint64 before = ResidentBytes();
    const TCadence cadence;
    // 75 addresses × 8 connections, each pipelining those requests once
    // and reading nothing; on a thread of their own, so that this one is
    // the window's.
    std::atomic<bool> sent{false};
    std::vector<std::unique_ptr<TRawClient>> flood;
    std::thread students([&] {
        for (int address = 0; address < 75; ++address)
            for (int connection = 0; connection < 8; ++connection) {
                flood.push_back(std::make_unique<TRawClient>(port, 4096, Net127(0, 4, 1 + address)));
                flood.back()->Send(burst);
            }
        sent = true;
    });
    EXPECT_TRUE(WaitFor([&] { return sent.load(); }, 60'000));
    students.join();
    // Until the server has taken what it will: its memory still a second.
    qint64 largest = ResidentBytes();
    QElapsedTimer still;
    still.start();
    EXPECT_TRUE(WaitFor(
        [&] {
            if (ResidentBytes() > largest) {
                largest = ResidentBytes();
                still.restart();
            }
            return still.hasExpired(1000);
        },
        30'000));
    EXPECT_LT(largest - before, 32 * 1024 * 1024) << "grew by " << (largest - before) / 1024 << " KiB";
    EXPECT_LT(cadence.WorstGap(), TCadence::Period + TCadence::Slack);
    flood.clear();
    // The house empties, and serves again.
    EXPECT_TRUE(WaitFor([&] { return Raw(request).startsWith("HTTP/1.1 200"); }));
}

} // namespace

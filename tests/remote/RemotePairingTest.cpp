// A phone asks to steer the timer, the teacher answers at the window, and
// from then on its commands are signed with a token it alone was given:
// what a student on the same network would try against that.
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "Files.h"
#include "RemoteFixture.h"

namespace {

using namespace std::chrono_literals;
using RemotePairing = RemoteFixture;

const QHostAddress Phone(QStringLiteral("127.0.0.3"));

// Text that is not a JSON object gives an empty object, so an error page read this way simply has
// no fields.
QJsonObject Json(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

// A missing field and one that is not a string both give an empty string, which callers take as
// "not given".
QString Field(const QJsonObject& object, const char* name)
{
    return object.value(QLatin1String(name)).toString();
}

// The device name travels openly in a command and selects the secret; the token itself is only
// used to compute the mac. Both are empty if the answer carried none.
struct TToken {
    std::string device;
    std::string token;
};

class PairingFixture : public RemoteFixture {
protected:
    // A server whose pairing the teacher has opened.
    void Start(TConnectionLimits limits = {}, const QString& keptDevicesPath = {})
    {
        RemoteFixture::Start(limits, keptDevicesPath);
        server->OpenPairing();
    }

    // The body of the server's answer to raw bytes from an address.
    QByteArray RawBody(const QByteArray& request, const QHostAddress& from)
    {
        const QByteArray answer = Raw(request, from);
        // Without a blank line indexOf gives -1 and the text from byte 3 is returned, which Json
        // turns into an empty object.
        return answer.mid(answer.indexOf("\r\n\r\n") + 4);
    }

    QString AskFrom(const QHostAddress& from)
    {
        return Field(Json(RawBody("POST /pair HTTP/1.1\r\n" + HostField() +
                                      "Content-Type: application/json\r\nContent-Length: 0\r\n\r\n",
                                  from)),
                     "id");
    }

    QJsonObject PairState(const QString& id, const QHostAddress& from = QHostAddress::LocalHost)
    {
        return Json(RawBody("GET /pair?id=" + id.toLatin1() + " HTTP/1.1\r\n" + HostField() + "\r\n", from));
    }

    // Asks, lets the teacher answer and fetches the answer, as the page does.
    QJsonObject PairAnswered(TPairAnswer given, const QHostAddress& from = QHostAddress::LocalHost)
    {
        const QString id = AskFrom(from);
        EXPECT_FALSE(id.isEmpty());
        EXPECT_TRUE(WaitFor([&] { return pairing.Waiting() == 1; }));
        pairing.Answer(given);
        QJsonObject state;
        EXPECT_TRUE(
            WaitFor([&] { return Field(state = PairState(id, from), "state") != QStringLiteral("asked"); }));
        return state;
    }

    // A shortcut over PairAnswered for tests that start from a paired device. Note that the two
    // parameters come in the opposite order.
    TToken Paired(const QHostAddress& from = QHostAddress::LocalHost, TPairAnswer given = TPairAnswer::Allowed)
    {
        const QJsonObject answer = PairAnswered(given, from);
        return {Field(answer, "device").toStdString(), Field(answer, "token").toStdString()};
    }
};

using Pairing = PairingFixture;

// Follows one request through all its states: accepted, asked, allowed, spent. The steps cannot be
// reordered, since the token is delivered by a single read.
TEST_F(Pairing, AnAllowedDeviceSteersWithTheTokenItWasGivenOnce)
{
    Start();
    const TResponse asked = Send("POST", QStringLiteral("/pair"));
    EXPECT_EQ(asked.status, 202);
    const QString id = Field(Json(asked.body), "id");
    ASSERT_TRUE(WaitFor([&] { return pairing.asked.size() == 1; }));
    EXPECT_EQ(pairing.asked, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(PairState(id), QJsonObject({{QStringLiteral("state"), QStringLiteral("asked")}}));
    // While the teacher has not answered, naming a likely device with an empty token must not pass
    // as the waiting one.
    EXPECT_EQ(DeviceCommand("d1", "", "start").status, 403);

    pairing.Answer(TPairAnswer::Allowed);
    QJsonObject answer;
    ASSERT_TRUE(WaitFor([&] { return Field(answer = PairState(id), "state") == QStringLiteral("allowed"); }));
    const std::string device = Field(answer, "device").toStdString();
    const std::string token = Field(answer, "token").toStdString();
    EXPECT_EQ(token.size(), 32u);
    // Whoever asks next with the same id learns nothing.
    EXPECT_EQ(Get(QStringLiteral("/pair?id=") + id).status, 404);
    // An empty id must not match the place of a request that has just been closed.
    EXPECT_EQ(Get(QStringLiteral("/pair?id=")).status, 404);

    // Text outside ASCII also shows that both sides compute the mac over the same bytes.
    EXPECT_EQ(DeviceCommand(device, token, "title", "期中考试").status, 200);
    EXPECT_EQ(commands.calls, std::vector<std::string>{"title 期中考试"});

    const std::vector<TPairedDevice> devices = server->Devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].id, device);
    EXPECT_EQ(devices[0].address, "127.0.0.1");
    EXPECT_LE(devices[0].paired.secsTo(QDateTime::currentDateTime()), 60);
}

TEST_F(Pairing, ARefusedDeviceGetsNoToken)
{
    Start();
    const QJsonObject answer = PairAnswered(TPairAnswer::Refused);
    // Comparing the whole object means that a device or token sent beside the state would fail
    // here.
    EXPECT_EQ(answer, QJsonObject({{QStringLiteral("state"), QStringLiteral("refused")}}));
    EXPECT_TRUE(server->Devices().empty());
    // Guesses around the first device number, and no name at all, each with an empty token: a
    // refusal must leave no entry that an empty secret could match.
    for (const char* device : {"d1", "d0", "d2", ""})
        EXPECT_EQ(DeviceCommand(device, "", "start").status, 403) << device;
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(Pairing, OneRequestAtATimeReachesTheWindow)
{
    Start();
    EXPECT_FALSE(AskFrom(QHostAddress::LocalHost).isEmpty());
    ASSERT_TRUE(WaitFor([&] { return pairing.Waiting() == 1; }));
    // Another device, while the first waits: refused at once, no second prompt.
    EXPECT_TRUE(Raw("POST /pair HTTP/1.1\r\n" + HostField() + "Content-Type: application/json\r\n\r\n", Phone)
                    .startsWith("HTTP/1.1 409"));
    EXPECT_FALSE(WaitFor([&] { return pairing.asked.size() > 1; }, 200));

    pairing.Answer(TPairAnswer::Refused);
    EXPECT_TRUE(WaitFor([&] { return !AskFrom(Phone).isEmpty(); }));
    EXPECT_TRUE(WaitFor([&] { return pairing.asked == std::vector<std::string>{"127.0.0.1", "127.0.0.3"}; }));
}

TEST_F(Pairing, AnAddressThatKeepsAskingIsHeardOnceInItsInterval)
{
    TConnectionLimits limits;
    limits.pairInterval = 1500ms;
    Start(limits);
    ASSERT_EQ(PairAnswered(TPairAnswer::Refused).value(QStringLiteral("state")), QStringLiteral("refused"));
    int tooSoon = 0;
    for (int i = 0; i < 20; ++i)
        tooSoon += Raw("POST /pair HTTP/1.1\r\n" + HostField() + "Content-Type: application/json\r\n\r\n")
                       .startsWith("HTTP/1.1 429");
    EXPECT_EQ(tooSoon, 20);
    EXPECT_EQ(pairing.asked.size(), 1u);
    // Its interval over, it is heard again.
    EXPECT_TRUE(WaitFor([&] { return !AskFrom(QHostAddress::LocalHost).isEmpty(); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return pairing.asked.size() == 2; }));
}

TEST_F(Pairing, ACapturedCommandSentAgainIsRefused)
{
    Start();
    const TToken phone = Paired();
    // The body is kept as bytes so that the second sending is identical to the first, nonce and
    // mac included.
    const QByteArray captured = SignedJson(phone.device, phone.token, "start", "");
    EXPECT_EQ(Send("POST", QStringLiteral("/command"), captured).status, 200);
    EXPECT_EQ(Send("POST", QStringLiteral("/command"), captured).status, 403);

    // Nor with its command changed under the same signature.
    QJsonObject changed = Json(SignedJson(phone.device, phone.token, "start", ""));
    // This body was signed afresh, so its nonce is unused and the 403 comes from the mac no longer
    // fitting "stop".
    changed.insert(QStringLiteral("command"), QStringLiteral("stop"));
    EXPECT_EQ(Send("POST", QStringLiteral("/command"), QJsonDocument(changed).toJson()).status, 403);
    // With "start" put back the mac fits again, which leaves the used nonce as the only reason to
    // refuse.
    changed.insert(QStringLiteral("command"), QStringLiteral("start"));
    // Its nonce was used up by the refusal.
    EXPECT_EQ(Send("POST", QStringLiteral("/command"), QJsonDocument(changed).toJson()).status, 403);
    EXPECT_EQ(commands.calls, std::vector<std::string>{"start"});
}

TEST_F(Pairing, ANonceServesOnlyTheAddressItWasGivenTo)
{
    Start();
    const TToken phone = Paired();
    const QByteArray body = SignedJson(phone.device, phone.token, "start", "");
    const QByteArray post =
        "POST /command HTTP/1.1\r\n" + HostField() +
        "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    EXPECT_TRUE(Raw(post, Phone).startsWith("HTTP/1.1 403"));
    EXPECT_TRUE(commands.calls.empty());
    // Where it was given, it still works.
    EXPECT_TRUE(Raw(post).startsWith("HTTP/1.1 200"));
    EXPECT_EQ(commands.calls, std::vector<std::string>{"start"});
}

TEST_F(Pairing, ASignatureUnderAnyOtherSecretIsRefused)
{
    Start();
    const TToken first = Paired();
    // Each case breaks the tie between a name and its own secret, or alters the secret. The
    // shifted token keeps the length of 32, so comparing lengths alone would not catch it; the
    // last case has 33 characters and begins with the true token.
    const struct {
        std::string device;
        std::string token;
    } cases[] = {
        {first.device, Key},                            // the script key, for a device
        {"script", first.token},                        // a device's token, for scripts
        {first.device, first.token.substr(1) + "0"},    // a token one digit off
        {first.device, ""},                             // no token at all
        {"d2", first.token},                            // a device that was never paired
        {first.device, std::string(first.token) + "0"}, // longer
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceCommand(c.device, c.token, "start").status, 403) << c.device << " " << c.token;
    EXPECT_TRUE(commands.calls.empty());
    // After six refusals the true token still works, so failed tries do not cost the device its
    // pairing.
    EXPECT_EQ(DeviceCommand(first.device, first.token, "stop").status, 200);
}

TEST_F(Pairing, RevokedTokensFailAndTheScriptKeyStays)
{
    Start();
    const TToken phone = Paired();
    EXPECT_EQ(DeviceCommand(phone.device, phone.token, "start").status, 200);
    server->RevokeDevices();
    EXPECT_TRUE(server->Devices().empty());
    EXPECT_EQ(DeviceCommand(phone.device, phone.token, "stop").status, 403);
    // Revoking covers paired devices only. The "stop" recorded below can come only from this
    // command, as the device's own was refused.
    EXPECT_EQ(Command(Key, "stop").status, 200);
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"start", "stop"}));
}

TEST_F(Pairing, AnAnswerGivenAfterTheServerEndedGoesNowhere)
{
    Start();
    const QString id = AskFrom(QHostAddress::LocalHost);
    EXPECT_FALSE(id.isEmpty());
    ASSERT_TRUE(WaitFor([&] { return pairing.Waiting() == 1; }));
    server.reset();
    // Answered with no server left (under ASan, a use after free if it
    // went anywhere).
    pairing.Answer(TPairAnswer::Allowed);
    Start();
    // The new server knows nothing of the old request: its id gives no
    // token, and the device asks afresh, which the window hears of.
    EXPECT_TRUE(
        Raw("GET /pair?id=" + id.toLatin1() + " HTTP/1.1\r\n" + HostField() + "\r\n").startsWith("HTTP/1.1 404"));
    EXPECT_TRUE(server->Devices().empty());
    EXPECT_FALSE(AskFrom(QHostAddress::LocalHost).isEmpty());
    EXPECT_TRUE(WaitFor([&] { return pairing.Waiting() == 1 && pairing.asked.size() == 2; }));
}

TEST_F(Pairing, APairedPhoneGetsInWhileOneAddressHoldsTheRest)
{
    TConnectionLimits limits;
    // A smaller house, so that this process's clients and server sockets
    // stay within its open-file limit.
    limits.maxConnections = 64;
    // A whole crowd behind one address, as behind a school's NAT.
    limits.maxPerAddress = limits.maxConnections;
    Start(limits);
    const TToken phone = Paired(Phone);
    QTcpSocket phoneViewer;
    phoneViewer.bind(Phone);
    phoneViewer.connectToHost(QHostAddress::LocalHost, server->Port());
    ASSERT_TRUE(WaitFor([&] { return phoneViewer.state() == QAbstractSocket::ConnectedState; }));

    // One address takes all it can, newcomers the rest, until a stranger
    // finds no room.
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    const auto join = [&](const QHostAddress& from) {
        crowd.push_back(std::make_unique<QTcpSocket>());
        crowd.back()->bind(from);
        crowd.back()->connectToHost(QHostAddress::LocalHost, server->Port());
    };
    for (int i = 0; i < limits.maxConnections - 1; ++i)
        join(QHostAddress(QStringLiteral("127.0.0.2")));
    const QHostAddress stranger(QStringLiteral("127.0.0.4"));
    int newcomers = 0;
    ASSERT_TRUE(WaitFor([&] {
        if (Raw("GET / HTTP/1.1\r\n" + HostField() + "\r\n", stranger).startsWith("HTTP/1.1 503"))
            return true;
        join(QHostAddress(QStringLiteral("127.0.1.%1").arg(++newcomers)));
        return false;
    }));

    // The phone still fetches a nonce and steers.
    const QByteArray answer =
        Raw(CommandPost(SignedJsonFrom(Phone, phone.device, phone.token, "start", "")), Phone);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(40).toStdString();
    EXPECT_EQ(commands.calls, std::vector<std::string>{"start"});
}

TEST_F(Pairing, ARememberedDeviceOutlivesTheProgramUntilRevoked)
{
    const TTempFolder folder;
    // The subfolder does not exist yet and the test does not make it, so storing the device has
    // to.
    const std::filesystem::path file = folder / "kelvo-timer/remote-devices";
    const QString path = QString::fromStdString(file.string());
    Start({}, path);
    const TToken kept = Paired(QHostAddress::LocalHost, TPairAnswer::Remembered);
    // Another address, since one address is heard only once in its interval.
    const TToken once = Paired(Phone, TPairAnswer::Allowed);
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The token is stored as it is, because checking a mac needs the secret itself. This is why
    // the permissions above must be exactly 0600.
    EXPECT_NE(FileBytes(file).find(kept.token), std::string::npos);
    EXPECT_EQ(FileBytes(file).find(once.token), std::string::npos);

    server.reset();
    // The same path again, so this server knows only what the file holds: the remembered device
    // and not the one allowed once.
    Start({}, path);
    EXPECT_EQ(DeviceCommand(kept.device, kept.token, "start").status, 200);
    EXPECT_EQ(DeviceCommand(once.device, once.token, "stop").status, 403);
    ASSERT_EQ(server->Devices().size(), 1u);
    EXPECT_EQ(server->Devices()[0].address, "127.0.0.1");
    // A device let in after the restart is another one.
    EXPECT_NE(Paired(Phone).device, kept.device);

    server->RevokeDevices();
    // Read before the server is destroyed, so revoking must change the file at once and not at
    // shutdown.
    EXPECT_EQ(FileBytes(file).find(kept.token), std::string::npos);
    server.reset();
    Start({}, path);
    EXPECT_EQ(DeviceCommand(kept.device, kept.token, "stop").status, 403);
    // commands belongs to the fixture and outlives all three servers, so this covers the whole
    // test.
    EXPECT_EQ(commands.calls, std::vector<std::string>{"start"});
}

TEST_F(Pairing, AKeptDevicesFileOthersCouldReadOrALinkIsNotTrusted)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder / "remote-devices";
    const std::filesystem::path elsewhere = folder / "elsewhere";
    // One device a line: name, token, address and time of pairing, separated by spaces.
    const std::string line = "d1 00112233445566778899aabbccddeeff 127.0.0.1 2026-01-05T08:00:00\n";
    // The unnamed stream is closed at the end of its statement, so the bytes are on file before
    // chmod. chmod sets the exact mode, whatever the umask.
    const auto write = [&](const std::filesystem::path& at, mode_t mode) {
        std::ofstream(at, std::ios::binary) << line;
        ASSERT_EQ(chmod(at.c_str(), mode), 0);
    };
    const QString path = QString::fromStdString(file.string());

    // The control case: the line itself is readable, so the empty lists below are due to the mode
    // or the link and not to the format.
    write(file, 0600);
    Start({}, path);
    EXPECT_EQ(server->Devices().size(), 1u) << "the well-kept file is read";
    server.reset();

    write(file, 0644);
    Start({}, path);
    EXPECT_TRUE(server->Devices().empty());
    EXPECT_EQ(DeviceCommand("d1", "00112233445566778899aabbccddeeff", "start").status, 403);
    server.reset();

    // create_symlink fails if the name already exists.
    std::filesystem::remove(file);
    // The target has the accepted mode, so being reached through a link is the only thing that
    // differs from the first case.
    write(elsewhere, 0600);
    std::filesystem::create_symlink(elsewhere, file);
    Start({}, path);
    EXPECT_TRUE(server->Devices().empty());
    // Remembering a device replaces the link; what it pointed to stays as it was.
    Paired(QHostAddress::LocalHost, TPairAnswer::Remembered);
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(FileBytes(elsewhere), line);
    EXPECT_TRUE(commands.calls.empty());
}

} // namespace

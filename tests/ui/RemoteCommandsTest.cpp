// The window under remote control: each command runs the window's own
// handler, and an error comes back as text with no box on the projector.
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QWebSocket>

#include "FormFixture.h"
#include "remote/RemoteHost.h"
#include "ui/RemoteLink.h"
#include "ui/TickTimer.h"

namespace {

using RemoteWindow = FormFixture;

bool Ticking(TForm1& form)
{
    return form.findChild<TTickTimer*>(QStringLiteral("tmr1"))->isActive();
}

TEST_F(RemoteWindow, CommandsRunTheWindowsHandlers)
{
    Create(std::string("[main]\r\ntitle=T\r\n"));
    TRemoteCommands& remote = *form;

    EXPECT_EQ(remote.ApplyChoice("倒计时5分钟"), "");
    EXPECT_TRUE(Ticking(*form));
    EXPECT_EQ(ConfigFile(), "[main]\r\ntitle=T\r\ntime=300\r\n");

    EXPECT_EQ(remote.Stop(), "");
    EXPECT_FALSE(Ticking(*form));
    EXPECT_EQ(Text("lbl1"), "〇");

    EXPECT_EQ(remote.Start(), "");
    EXPECT_TRUE(Ticking(*form));

    EXPECT_EQ(remote.SetTitle("期末考试"), "");
    EXPECT_EQ(Text("lbl7"), "期末考试");
    EXPECT_EQ(form->ShownState().title, "期末考试");

    // Custom seconds: the text stands in for the box, which never opens.
    EXPECT_EQ(remote.ApplySeconds("45"), "");
    EXPECT_EQ(ConfigFile(), "[main]\r\ntitle=期末考试\r\ntime=45\r\n");
    EXPECT_TRUE(dialogs.inputs.empty());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(RemoteWindow, ErrorsComeBackAsTheBoxsTextWithNoBox)
{
    Create(std::string("[main]\r\ntime=abc\r\n"));
    TRemoteCommands& remote = *form;
    EXPECT_EQ(remote.Start(), "'abc' is not a valid integer value.");
    EXPECT_EQ(remote.ApplySeconds("12x"), "'12x' is not a valid integer value.");
    EXPECT_FALSE(Ticking(*form));
    EXPECT_EQ(ConfigFile(), "[main]\r\ntime=abc\r\n");
    EXPECT_TRUE(dialogs.errors.empty());

    // The keys still show their box.
    Key(Qt::Key_F1);
    EXPECT_EQ(dialogs.errors.size(), 1u);
    dialogs.errors.clear();

    std::filesystem::remove(ConfigPath());
    std::filesystem::create_directory(ConfigPath());
    EXPECT_EQ(remote.ApplyChoice("倒计时30秒"), "Unable to write to " + ConfigPath().string() + ".");
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(dialogs.inputs.empty());
}

TEST_F(RemoteWindow, ViewersFollowTheWindowAndTheControlPageSteersIt)
{
    Create(std::string("[main]\r\ntitle=T\r\n"));
    const std::string key = "0123456789abcdef0123456789abcdef";
    auto server = std::make_unique<TRemoteHost>(*form, key);
    ASSERT_EQ(server->Listen(QHostAddress::LocalHost, 0), "");
    const quint16 port = server->Port();
    TRemoteLink link(*form, std::move(server));

    QWebSocket viewer;
    std::vector<QJsonObject> states;
    QObject::connect(&viewer, &QWebSocket::textMessageReceived, [&](const QString& text) {
        states.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    viewer.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return states.size() == 1; }, 5000));
    EXPECT_EQ(states[0].value(QStringLiteral("title")).toString(), QStringLiteral("T"));
    EXPECT_EQ(states[0].value(QStringLiteral("digits")).toString(), QStringLiteral("0379"));

    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/command").arg(port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QJsonObject command{{QStringLiteral("key"), QString::fromStdString(key)},
                              {QStringLiteral("command"), QStringLiteral("seconds")},
                              {QStringLiteral("text"), QStringLiteral("3")}};
    std::unique_ptr<QNetworkReply> reply(network.post(request, QJsonDocument(command).toJson()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 5000));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);

    // Every tick reaches the viewer as the window shows it: the last tick
    // passes "0" on its way to "〇" and paints only the latter.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return states.back().value(QStringLiteral("digits")).toString() == QStringLiteral("〇"); }, 8000));
    std::vector<QString> digits;
    for (const QJsonObject& state : states)
        if (digits.empty() || digits.back() != state.value(QStringLiteral("digits")).toString())
            digits.push_back(state.value(QStringLiteral("digits")).toString());
    EXPECT_EQ(digits, (std::vector<QString>{QStringLiteral("0379"), QStringLiteral("3"), QStringLiteral("2"),
                                            QStringLiteral("1"), QStringLiteral("〇")}));
    EXPECT_EQ(states.back().value(QStringLiteral("clock")).toString().toStdString(), Text("lbl2"));
    EXPECT_TRUE(dialogs.errors.empty());
}

} // namespace

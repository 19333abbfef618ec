// The window under remote control: each command runs the window's own
// handler, and an error comes back as text with no box on the projector.
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMessageAuthenticationCode>
#include <QPushButton>

#include "FormFixture.h"
#include "LiveViewer.h"
#include "tick/TickTimer.h"
#include "ui/remote/PairPrompt.h"
#include "ui/remote/RemoteLink.h"

namespace {

using RemoteWindow = FormFixture;

// Reads the form's own timer child, so a test can tell at once whether a count runs, without
// waiting for a tick.
bool Ticking(TForm1& form)
{
    return form.findChild<TTickTimer*>(QStringLiteral("tmr1"))->isActive();
}

// A phone's side of the remote, over real HTTP on loopback.
class TPhone {
public:
    // The port comes from a TRemoteLink that must already be listening; each request is built
    // against it on the loopback address.
    explicit TPhone(quint16 port) : port_(port) {}

    // Returns before any answer is in: pass the pointer to Answer to wait for it. The phone owns
    // the reply, so the caller must not delete it.
    QNetworkReply* Send(const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        replies_.emplace_back(network_.sendCustomRequest(request, method, body));
        return replies_.back().get();
    }

    // The answer's JSON once it is in; empty on a timeout.
    QJsonObject Answer(QNetworkReply* reply)
    {
        // Waiting this way keeps the event loop running, and the reply cannot finish without it.
        // On a timeout status keeps the value of the request before.
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000))
            return {};
        // Set for refusals as well, so a test can check a 403. Without an HTTP response the
        // attribute is empty and this gives 0; a body that is no JSON object gives an empty
        // object.
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // A command signed as the control page signs it.
    QJsonObject Command(const std::string& device, const std::string& secret, const std::string& command,
                        const std::string& text)
    {
        const std::string nonce =
            Answer(Send("GET", QStringLiteral("/nonce"))).value(QStringLiteral("nonce")).toString().toStdString();
        const QJsonObject signed_{{QStringLiteral("device"), QString::fromStdString(device)},
                                  {QStringLiteral("nonce"), QString::fromStdString(nonce)},
                                  {QStringLiteral("command"), QString::fromStdString(command)},
                                  {QStringLiteral("text"), QString::fromStdString(text)},
                                  {QStringLiteral("mac"), QString::fromLatin1(Mac(secret, nonce, command, text))}};
        return Answer(Send("POST", QStringLiteral("/command"), QJsonDocument(signed_).toJson()));
    }

    int status = 0;

private:
    // Signed here as the page signs, not with the program's own code.
    static QByteArray Mac(const std::string& secret, const std::string& nonce, const std::string& command,
                          const std::string& text)
    {
        return QMessageAuthenticationCode::hash(QByteArray::fromStdString(nonce + "\n" + command + "\n" + text),
                                                QByteArray::fromStdString(secret), QCryptographicHash::Sha256)
            .toHex();
    }

    quint16 port_;
    QNetworkAccessManager network_;
    // Declared after network_ so that the replies are destroyed first: the manager is their
    // QObject parent and would otherwise delete them before these pointers do.
    std::vector<std::unique_ptr<QNetworkReply>> replies_;
};

TEST_F(RemoteWindow, CommandsRunTheWindowsHandlers)
{
    Create(std::string("[main]\r\ntitle=T\r\n"));
    TRemoteCommands& remote = *form;

    EXPECT_EQ(remote.Run(TRemoteCommand::Choice, "倒计时5分钟"), "");
    EXPECT_TRUE(Ticking(*form));
    EXPECT_EQ(ConfigFile(), "[main]\r\ntitle=T\r\ntime=300\r\n");

    EXPECT_EQ(remote.Run(TRemoteCommand::Stop, ""), "");
    EXPECT_FALSE(Ticking(*form));
    EXPECT_EQ(Text("lbl1"), "〇");

    EXPECT_EQ(remote.Run(TRemoteCommand::Start, ""), "");
    EXPECT_TRUE(Ticking(*form));

    EXPECT_EQ(remote.Run(TRemoteCommand::Title, "期末考试"), "");
    EXPECT_EQ(Text("lbl7"), "期末考试");
    EXPECT_EQ(form->ShownState().title, "期末考试");

    // Custom seconds: the text stands in for the box, which never opens.
    EXPECT_EQ(remote.Run(TRemoteCommand::Seconds, "45"), "");
    EXPECT_EQ(ConfigFile(), "[main]\r\ntitle=期末考试\r\ntime=45\r\n");

    // 暂停/继续, the viewers told in words.
    EXPECT_EQ(remote.Run(TRemoteCommand::Pause, ""), "");
    EXPECT_FALSE(Ticking(*form));
    EXPECT_EQ(form->ShownState().mark, "已暂停");
    EXPECT_EQ(remote.Run(TRemoteCommand::Pause, ""), "");
    EXPECT_TRUE(Ticking(*form));
    EXPECT_EQ(form->ShownState().mark, "");
    EXPECT_TRUE(dialogs.inputs.empty());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(RemoteWindow, ErrorsComeBackAsTheBoxsTextWithNoBox)
{
    Create(std::string("[main]\r\ntime=abc\r\n"));
    TRemoteCommands& remote = *form;
    // Start fails on the time stored in the file, Seconds on the text sent with it. Neither may
    // start a count or touch the file.
    EXPECT_EQ(remote.Run(TRemoteCommand::Start, ""), "'abc' is not a valid integer value.");
    EXPECT_EQ(remote.Run(TRemoteCommand::Seconds, "12x"), "'12x' is not a valid integer value.");
    EXPECT_FALSE(Ticking(*form));
    EXPECT_EQ(ConfigFile(), "[main]\r\ntime=abc\r\n");
    EXPECT_TRUE(dialogs.errors.empty());

    // The keys still show their box.
    Key(Qt::Key_F1);
    // The same bad time gives one box when a key asks. The list is emptied next so that the later
    // check sees only what remote commands add.
    EXPECT_EQ(dialogs.errors.size(), 1u);
    dialogs.errors.clear();

    // A directory in the file's place makes the write fail whatever rights the test runs with,
    // which removing write permission would not do for root.
    std::filesystem::remove(ConfigPath());
    std::filesystem::create_directory(ConfigPath());
    EXPECT_EQ(remote.Run(TRemoteCommand::Choice, "倒计时30秒"),
              "Unable to write to " + ConfigPath().string() + ".");
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(dialogs.inputs.empty());
}

TEST_F(RemoteWindow, ViewersFollowTheWindowAndTheControlPageSteersIt)
{
    Create(std::string("[main]\r\ntitle=T\r\n"));
    const std::string key = "0123456789abcdef0123456789abcdef";
    // The same key later serves as the script's secret, which is why its command is accepted
    // without any pairing.
    TRemoteLink link(*form, key);
    const quint16 port = link.Port();
    ASSERT_NE(port, 0);

    TLiveViewer viewer(port);
    ASSERT_TRUE(viewer.Opened());
    std::vector<QJsonObject> states;
    // Parses only the events that came since the last call, so states stays in step with
    // viewer.events however often a wait polls it.
    const auto read = [&] {
        for (std::size_t i = states.size(); i < viewer.events.size(); ++i)
            states.push_back(QJsonDocument::fromJson(viewer.events[i].toUtf8()).object());
        return states;
    };
    // A viewer gets the current state on connecting, before anything in the window has changed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return read().size() == 1; }, 5000));
    EXPECT_EQ(states[0].value(QStringLiteral("title")).toString(), QStringLiteral("T"));
    EXPECT_EQ(states[0].value(QStringLiteral("digits")).toString(), QStringLiteral("0379"));

    TPhone script(port);
    script.Command("script", key, "seconds", "3");
    EXPECT_EQ(script.status, 200);

    // Every tick reaches the viewer as the window shows it: the last tick
    // passes "0" on its way to "〇" and paints only the latter.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return read().back().value(QStringLiteral("digits")).toString() == QStringLiteral("〇"); }, 8000));
    // Neighbouring states with equal digits are folded into one, since a state may arrive without
    // a change of digits: 3, 3, 2 becomes 3, 2. An extra "0" before "〇" would still show up and
    // fail the comparison.
    std::vector<QString> digits;
    for (const QJsonObject& state : states)
        if (digits.empty() || digits.back() != state.value(QStringLiteral("digits")).toString())
            digits.push_back(state.value(QStringLiteral("digits")).toString());
    EXPECT_EQ(digits, (std::vector<QString>{QStringLiteral("0379"), QStringLiteral("3"), QStringLiteral("2"),
                                            QStringLiteral("1"), QStringLiteral("〇")}));
    EXPECT_EQ(states.back().value(QStringLiteral("clock")).toString().toStdString(), Text("lbl2"));
    EXPECT_TRUE(dialogs.errors.empty());
}

// The teacher's pointer moves over the prompt (a move: the pointer may
// already rest where the last one left it).
void MoveOver(QWidget* prompt)
{
    QTest::mouseMove(prompt, QPoint(2, 2));
    QTest::mouseMove(prompt, QPoint(prompt->width() / 2, prompt->height() / 2));
}

// The pointer goes over the prompt and, once its buttons take clicks,
// clicks one.
void ClickWhenArmed(QWidget* prompt, const char* button)
{
    auto* pressed = prompt->findChild<QPushButton*>(QString::fromLatin1(button));
    MoveOver(prompt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed->isEnabled(); }, 5000)) << button;
    QTest::mouseClick(pressed, Qt::LeftButton);
}

// What the remote dialog lists of the phones let in, read as it shows.
QString ListedDevices(TRemoteLink& link)
{
    QString listed;
    // Queued before the dialog opens because ShowAddresses returns only once it is closed; the
    // timer fires inside the dialog's own event loop. With no dialog up, the result stays empty.
    QTimer::singleShot(0, [&listed] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (const auto* devices = dialog->findChild<QLabel*>(QStringLiteral("pairedDevices")))
            listed = devices->text();
        // Reached even when the label is not found, as an open dialog would keep the test from
        // going on.
        dialog->close();
    });
    link.ShowAddresses();
    return listed;
}

TEST_F(RemoteWindow, APhoneLetInAtThePromptSteersTheWindowAndIsListedUntilRevoked)
{
    Create(std::string("[main]\r\ntitle=T\r\n"));
    form->show();
    TRemoteLink link(*form, "0123456789abcdef0123456789abcdef");
    auto* prompt = Find<QFrame>("pairPrompt");
    ASSERT_FALSE(prompt->isVisible());
    QWidget* const focused = QApplication::focusWidget();

    TPhone phone(link.Port());
    // Until the teacher opens pairing, asking puts nothing on the window.
    phone.Answer(phone.Send("POST", QStringLiteral("/pair")));
    EXPECT_EQ(phone.status, 403);
    auto* open = Find<QLabel>("pairingOpen");
    EXPECT_FALSE(open->isVisible());
    ASSERT_TRUE(Item("N17")->isVisible());
    Item("N17")->trigger();
    EXPECT_TRUE(open->isVisible());
    // The line sits above the title, clear of it and of the digits.
    EXPECT_FALSE(open->geometry().intersects(Find<QWidget>("lbl7")->geometry()));
    EXPECT_FALSE(open->geometry().intersects(Find<QWidget>("pnl1")->geometry()));

    const QTime asked = QTime::currentTime();
    const QJsonObject request = phone.Answer(phone.Send("POST", QStringLiteral("/pair")));
    const QString id = request.value(QStringLiteral("id")).toString();
    const QString code = request.value(QStringLiteral("code")).toString();
    EXPECT_EQ(phone.status, 202);
    EXPECT_EQ(code.size(), 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt->isVisible(); }, 5000));
    EXPECT_EQ(prompt->findChild<QLabel*>()->text(),
              QStringLiteral("来自 127.0.0.1 的设备请求遥控，手机上显示 ") + code);
    EXPECT_EQ(QApplication::focusWidget(), focused);
    // Off the title line, where a click meant for the title would land.
    EXPECT_FALSE(prompt->geometry().intersects(Find<QWidget>("lbl7")->geometry()));

    // A click the instant it appeared answers nothing.
    QTest::mouseClick(Find<QPushButton>("allowPair"), Qt::LeftButton);
    EXPECT_TRUE(prompt->isVisible());
    ClickWhenArmed(prompt, "allowPair");
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), focused);
    QJsonObject answer;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            answer = phone.Answer(phone.Send("GET", QStringLiteral("/pair?id=") + id));
            return answer.value(QStringLiteral("state")) == QStringLiteral("allowed");
        },
        5000));
    const std::string device = answer.value(QStringLiteral("device")).toString().toStdString();
    const std::string token = answer.value(QStringLiteral("token")).toString().toStdString();
    phone.Command(device, token, "seconds", "30");
    EXPECT_EQ(phone.status, 200);
    EXPECT_TRUE(Ticking(*form));

    // Listed with the minute it was let in (the clock may turn one meanwhile).
    const QString listed = ListedDevices(link);
    const auto line = [](const QTime& at) {
        return QStringLiteral("已允许遥控的设备：\n127.0.0.1（%1 允许）")
            .arg(at.toString(QStringLiteral("HH:mm")));
    };
    EXPECT_TRUE(listed == line(asked) || listed == line(QTime::currentTime())) << listed.toStdString();

    // The menu's item takes it back; the phone's next command does nothing.
    ASSERT_TRUE(Item("N16")->isVisible());
    Item("N16")->trigger();
    phone.Command(device, token, "stop", "");
    EXPECT_EQ(phone.status, 403);
    EXPECT_TRUE(Ticking(*form));
    EXPECT_EQ(ListedDevices(link), QStringLiteral("还没有允许遥控的设备。"));
}

TEST_F(RemoteWindow, TheDialogsButtonOpensPairing)
{
    Create(std::string("[main]\r\n"));
    form->show();
    TRemoteLink link(*form, "0123456789abcdef0123456789abcdef");
    TPhone phone(link.Port());
    phone.Answer(phone.Send("POST", QStringLiteral("/pair")));
    EXPECT_EQ(phone.status, 403);
    // Enter, meant to close the dialog, opens nothing.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Return);
    });
    link.ShowAddresses();
    EXPECT_FALSE(Find<QLabel>("pairingOpen")->isVisible());
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("openPairing")), Qt::LeftButton);
    });
    link.ShowAddresses();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Find<QLabel>("pairingOpen")->isVisible());
    phone.Answer(phone.Send("POST", QStringLiteral("/pair")));
    EXPECT_EQ(phone.status, 202);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Find<QFrame>("pairPrompt")->isVisible(); }, 5000));
}

// The invigilator steers a locked window from the back of the hall; a
// phone asking to pair meanwhile is turned away without a prompt.
TEST_F(RemoteWindow, ALockedWindowKeepsTheRemotesCommandsAndTurnsAPairingPhoneAwayAtOnce)
{
    const std::string key = "0123456789abcdef0123456789abcdef";
    Create(std::string("[main]\r\ntime=120\r\n"));
    TRemoteLink link(*form, key);
    auto* prompt = Find<QFrame>("pairPrompt");
    // Pairing opened before the lock, still open.
    Item("N17")->trigger();
    QTest::keyClick(form.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(form->Locked());

    TPhone phone(link.Port());
    phone.Command("script", key, "start", "");
    EXPECT_EQ(phone.status, 200);
    EXPECT_TRUE(Ticking(*form));
    phone.Command("script", key, "pause", "");
    EXPECT_EQ(phone.status, 200);
    EXPECT_FALSE(Ticking(*form));

    const QString id =
        phone.Answer(phone.Send("POST", QStringLiteral("/pair"))).value(QStringLiteral("id")).toString();
    EXPECT_EQ(phone.status, 202);
    bool promptShown = false;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            promptShown = promptShown || prompt->isVisible();
            return phone.Answer(phone.Send("GET", QStringLiteral("/pair?id=") + id))
                       .value(QStringLiteral("state")) == QStringLiteral("refused");
        },
        5000));
    EXPECT_FALSE(promptShown || prompt->isVisible());
}

TEST_F(RemoteWindow, ThePromptAsksOneThingAtATimeAndNeverOverADialog)
{
    Create(std::string("[main]\r\n"));
    form->show();
    auto* prompt = new TPairPrompt(form.get(), [] { return false; });
    std::vector<std::string> answers;
    const auto record = [&](const char* who) {
        return [&answers, who](TPairAnswer given) {
            const char* said[] = {" no", " yes", " yes, remembered"};
            answers.push_back(std::string(who) + said[static_cast<int>(given)]);
        };
    };

    prompt->AskToPair("192.168.1.33", "1234", record("first"));
    EXPECT_TRUE(prompt->isVisible());
    prompt->AskToPair("192.168.1.34", "5678", record("second"));
    EXPECT_EQ(answers, std::vector<std::string>{"second no"});
    EXPECT_EQ(prompt->findChild<QLabel*>()->text(),
              QStringLiteral("来自 192.168.1.33 的设备请求遥控，手机上显示 1234"));
    // Its buttons wait for the second and the pointer, however long it shows.
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("refusePair")), Qt::LeftButton);
    EXPECT_FALSE(QTest::qWaitFor(
        [&] { return prompt->findChild<QPushButton*>(QStringLiteral("refusePair"))->isEnabled(); }, 1500));
    EXPECT_TRUE(answers.size() == 1 && prompt->isVisible());
    ClickWhenArmed(prompt, "refusePair");
    EXPECT_EQ(answers, (std::vector<std::string>{"second no", "first no"}));
    EXPECT_FALSE(prompt->isVisible());

    {
        QDialog dialog(form.get());
        dialog.setModal(true);
        dialog.show();
        prompt->AskToPair("192.168.1.35", "0000", record("over a dialog"));
        EXPECT_FALSE(prompt->isVisible());
    }
    EXPECT_EQ(answers.back(), "over a dialog no");

    // Where devices can be kept, the teacher may have this one remembered.
    auto* remember = prompt->findChild<QCheckBox*>(QStringLiteral("rememberDevice"));
    EXPECT_FALSE(remember->isVisibleTo(prompt));
    prompt->OfferToRemember(true);
    prompt->AskToPair("192.168.1.36", "1111", record("kept"));
    EXPECT_TRUE(remember->isVisible());
    EXPECT_FALSE(remember->isChecked());
    MoveOver(prompt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return remember->isEnabled(); }, 5000));
    QTest::mouseClick(remember, Qt::LeftButton, {}, QPoint(5, remember->height() / 2));
    ClickWhenArmed(prompt, "allowPair");
    EXPECT_EQ(answers.back(), "kept yes, remembered");
    prompt->AskToPair("192.168.1.37", "2222", record("next"));
    EXPECT_FALSE(remember->isChecked()) << "each device is remembered only when asked for";
    ClickWhenArmed(prompt, "allowPair");
    EXPECT_EQ(answers.back(), "next yes");

    // Still waiting when the window goes: refused, not forgotten.
    prompt->AskToPair("192.168.1.36", "3333", record("last"));
    delete prompt;
    EXPECT_EQ(answers.back(), "last no");
}

} // namespace

// The packaged Windows program, as a teacher on a Chinese Windows meets it:
// run under Wine (code page 936) on an X server with a window manager, read
// from screenshots, from the bytes of config.ini and from what it played;
// its remote view as a phone meets it, from this machine's side of Wine.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>

#include <sys/wait.h>

#include "Desktop.h"
#include "Files.h"
#include "LiveViewer.h"
#include "Pixels.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "Recording.h"
#include "RemoteView.h"
#include "Win32Window.h"
#include "WinePrefix.h"
#include "WineTimer.h"
#include "XWindows.h"
#include "XorgDummy.h"
#include "recovery/CountRecordText.h"
#include "texts/AppTexts.h"

namespace {

using namespace std::chrono_literals;

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb HeadingBlue = qRgb(0, 128, 255);
const QSize OptionsPanelSize(329, 202);

// "期中考试" as a Chinese Windows' Notepad saves it (GBK).
const std::string GbkTitle = "\xC6\xDA\xD6\xD0\xBF\xBC\xCA\xD4";

std::string MissingPrerequisite()
{
    if (std::string missing = TDesktop::MissingPrerequisite(); !missing.empty())
        return missing;
    return TWinePrefix::MissingPrerequisite();
}

class OnAChineseWindows : public testing::Test {
protected:
    void SetUp() override
    {
        KELVO_SKIP_IF_MISSING(MissingPrerequisite());
        desktop = std::make_unique<TDesktop>(ScreenWidth, ScreenHeight);
    }

    void Start(const std::optional<std::string>& config, const TWineTimer::TOptions& options = {})
    {
        timer = std::make_unique<TWineTimer>(desktop->Name(), config, options);
        ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
        ASSERT_TRUE(PollUntil([&] { return Digits(Shot()).pixels > 50000; }, 20s)) << "no \"0379\" in yellow:\n"
                                                                                   << timer->Output();
    }

    QImage Shot() const { return Screenshot(desktop->Name()); }
    QRect Client() const { return ClientArea(desktop->Name(), timer->Window()); }

    TColourArea Digits(const QImage& shot) const
    {
        return ColourArea(shot, QRect(0, 100, shot.width(), shot.height() - 200), Yellow);
    }

    QRect OptionsPanel(const QImage& shot) const
    {
        const TColourArea band = ColourArea(shot, shot.rect(), HeadingBlue);
        if (band.pixels < OptionsPanelSize.width() * 20)
            return {};
        return QRect(band.bounds.topLeft(), OptionsPanelSize);
    }

    void ClickAt(QPoint screen) const
    {
        const QPoint local = screen - Client().topLeft();
        timer->Click(local.x(), local.y());
    }

    std::string WaitForDialog() const
    {
        return ::WaitForDialog(
            desktop->Name(), [this] { return timer->Windows(); }, timer->Window(), 20s);
    }

    std::unique_ptr<TDesktop> desktop;
    std::unique_ptr<TWineTimer> timer;
};

TEST_F(OnAChineseWindows, StartsBlackWithYellowDigitsAndAGbkTitle)
{
    Start("[main]\r\ntitle=" + GbkTitle + "\r\ntime=12\r\n");
    EXPECT_EQ(WindowName(desktop->Name(), timer->Window()), "Kelvo教学专用倒计时定时器");
    const QImage shot = Shot();
    Keep(shot, "windows-start-up");
    const QRect client = Client();
    EXPECT_GT(Share(shot, client.adjusted(0, 120, 0, -120), Dark), 0.6) << "the face is not black";
    EXPECT_GT(Digits(shot).bounds.width(), 700) << "the four digits do not span the screen";
    // The title line above the digits: drawn text, not an empty band. A
    // title read in the wrong code page would come out as "?" marks or
    // mojibake of another width; see the bytes check below as well.
    const QRect titleBand(client.left(), client.top() + 40, client.width(), 70);
    EXPECT_GT(1.0 - Share(shot, titleBand, Dark), 0.01) << "no title drawn";
}

// Under Wine the window manager draws the frame; the style bits are the
// frame Windows draws: one fixed border with a caption, a system menu and a
// minimize box, no sizing border (resize cursors on every edge) and no
// maximize box, laid over the work area.
TEST_F(OnAChineseWindows, HasTheSingleFixedBorderWithASystemMenuAndAMinimizeBoxOverTheWorkArea)
{
    Start("[main]\r\ntime=12\r\n");
    const auto window = [&] {
        return Win32Window(TWinePrefix::Shared(desktop->Name()), desktop->Name(), AppTexts::ApplicationTitle);
    };
    const auto expectDesignedFrame = [](const TWin32Window& shown) {
        using namespace WindowStyle;
        EXPECT_EQ(shown.style & (Caption | SystemMenu | MinimizeBox), Caption | SystemMenu | MinimizeBox)
            << std::hex << shown.style;
        EXPECT_EQ(shown.style & (SizingBorder | MaximizeBox), 0u) << std::hex << shown.style;
    };
    std::optional<TWin32Window> shown;
    // Over the work area, no further out than a frame's width.
    const auto overTheWorkArea = [&] {
        return (shown = window()) && shown->outer.contains(shown->workArea) &&
               shown->workArea.adjusted(-8, -8, 8, 8).contains(shown->outer);
    };
    ASSERT_TRUE(PollUntil(overTheWorkArea, 10s))
        << (shown ? "outer " + std::to_string(shown->outer.width()) + "x" + std::to_string(shown->outer.height()) +
                        " at " + std::to_string(shown->outer.x()) + "," + std::to_string(shown->outer.y())
                  : std::string("no window of that caption"));
    expectDesignedFrame(*shown);

    // Full screen (F4) has no frame at all; back from it, the designed one.
    timer->Keys("F4");
    ASSERT_TRUE(PollUntil([&] { return (shown = window()) && !(shown->style & WindowStyle::Caption); }, 10s));
    timer->Keys("F4");
    ASSERT_TRUE(PollUntil([&] { return (shown = window()) && (shown->style & WindowStyle::Caption); }, 10s));
    expectDesignedFrame(*shown);
}

TEST_F(OnAChineseWindows, OptionsPanelAndAboutBoxSpeakChinese)
{
    Start("[main]\r\ntime=12\r\n");
    timer->Keys("F3");
    QRect panel;
    ASSERT_TRUE(PollUntil([&] { return !(panel = OptionsPanel(Shot())).isEmpty(); }, 20s)) << "no options panel";
    // "请选择倒计时时间", "始终声音提示" and "确定", once drawn: Windows' font
    // smoothing leaves thin strokes grey rather than black.
    const QRect texts[] = {QRect(28, 57, 96, 12), QRect(152, 82, 82, 17), QRect(131 + 20, 158 + 4, 30, 16)};
    const auto ink = [](QRgb pixel) { return qGray(pixel) < 160; };
    QImage shot;
    const auto drawn = [&] {
        shot = Shot();
        return std::all_of(std::begin(texts), std::end(texts), [&](const QRect& text) {
            return Share(shot, text.translated(panel.topLeft()), ink) > 0.1;
        });
    };
    EXPECT_TRUE(PollUntil(drawn, 10s)) << "the panel's texts are not drawn";
    Keep(shot, "windows-options");
    EXPECT_GT(Share(shot, panel.adjusted(0, 32, 0, 0), Light), 0.6) << "the panel's face is not light";
    ClickAt(panel.topLeft() + QPoint(215 + 37, 158 + 12)); // "取消"
    ASSERT_TRUE(PollUntil([&] { return OptionsPanel(Shot()).isEmpty(); }, 20s));

    timer->Keys("F5");
    const std::string about = WaitForDialog();
    ASSERT_FALSE(about.empty()) << "no about box";
    EXPECT_EQ(WindowName(desktop->Name(), about), "关于本程序");
    PollUntil([&] { return Share(shot = Shot(), ClientArea(desktop->Name(), about), Light) > 0.6; }, 10s);
    Keep(shot, "windows-about");
    timer->KeysToFocused("Return");
    EXPECT_TRUE(PollUntil([&] { return timer->Windows().size() == 1; }, 20s));
}

TEST_F(OnAChineseWindows, EscClosesAndHandsTheFarewellPageToTheBrowser)
{
    Start("[main]\r\ntime=12\r\n");
    timer->Keys("Escape");
    const auto status = timer->WaitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "still running after ESC";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << timer->Output();
    // Wine's browser hands the page to the desktop's xdg-open.
    EXPECT_TRUE(PollUntil([&] { return !timer->OpenedPages().empty(); }, 20s));
    EXPECT_NE(timer->OpenedPages().find(std::string(KELVO_SITE_URL) + "/?thread-index-fid-1-tid-21.htm"),
              std::string::npos)
        << timer->OpenedPages();
}

TEST_F(OnAChineseWindows, CountsWithItsCuesAndKeepsTheGbkTitleByteForByte)
{
    const std::string config = "[main]\r\ntitle=" + GbkTitle + "\r\ntime=2\r\n";
    TWineTimer::TOptions recorded;
    recorded.recordSound = true;
    Start(config, recorded);
    timer->Keys("F1");
    // "〇" at the end: much less yellow than "0379".
    const int designed = Digits(Shot()).pixels;
    QImage shot;
    ASSERT_TRUE(PollUntil([&] { return Digits(shot = Shot()).pixels < designed / 2; }, 20s));
    Keep(shot, "windows-end");

    // Heard: with the last 10 seconds marked, a beep for 2, 1 and 〇, a
    // second apart, and the end chime.
    const TRecording sound = timer->Sound();
    const std::vector<int> beeps = sound.OnsetsMilliseconds(880, 0.08);
    ASSERT_GE(beeps.size(), 3u) << "beeps heard: " << beeps.size();
    EXPECT_NEAR(beeps[1] - beeps[0], 1000, 150);
    EXPECT_NEAR(beeps[2] - beeps[1], 1000, 150);
    EXPECT_FALSE(sound.OnsetsMilliseconds(523.25, 0.08).empty()) << "no end chime";

    // A duration chosen in the panel is written through the Windows file
    // functions; the GBK title around it keeps its bytes.
    timer->Keys("F3");
    QRect panel;
    ASSERT_TRUE(PollUntil([&] { return !(panel = OptionsPanel(Shot())).isEmpty(); }, 20s));
    ClickAt(panel.topLeft() + QPoint(132 + 78, 52 + 10));  // the duration list
    timer->KeysToFocused("Home Return");                   // its first entry, 30 seconds
    ClickAt(panel.topLeft() + QPoint(131 + 37, 158 + 12)); // "确定"
    EXPECT_TRUE(PollUntil([&] { return timer->ConfigBytes().find("time=30") != std::string::npos; }, 20s))
        << timer->ConfigBytes();
    EXPECT_EQ(timer->ConfigBytes(), "[main]\r\ntitle=" + GbkTitle + "\r\ntime=30\r\n");
    timer->Keys("F2 Escape");
    EXPECT_TRUE(timer->WaitForExit(30s).has_value());
}

// Where "已暂停" and a stage's text show: in white, at the top of the digits' panel.
QRect MarkBand(const QRect& client)
{
    return QRect(client.left(), client.top() + 109, client.width(), 50);
}

// Glyphs smoothed by Windows' font rendering keep a white core.
int WhiteInk(const QImage& shot, const QRect& within)
{
    return ColourArea(shot, within, qRgb(255, 255, 255), 8).pixels;
}

// B (a clicker's key) holds the count: the digits stay and "已暂停" says so
// above them; B again goes on.
TEST_F(OnAChineseWindows, APausedCountHoldsItsDigitsAndSaysSoInWords)
{
    Start("[main]\r\ntime=30\r\n");
    const TColourArea designed = Digits(Shot());
    timer->Keys("F1");
    // Two digits: the count has begun.
    ASSERT_TRUE(PollUntil([&] { return Digits(Shot()).bounds.width() < designed.bounds.width() * 2 / 3; }, 20s));
    const QRect mark = MarkBand(Client());
    EXPECT_EQ(WhiteInk(Shot(), mark), 0);
    timer->Keys("b");
    QImage shot;
    ASSERT_TRUE(PollUntil([&] { return WhiteInk(shot = Shot(), mark) > 100; }, 20s)) << "no 已暂停";
    const TColourArea held = Digits(shot);
    // Longer than a second: no tick changes the held digits.
    EXPECT_FALSE(PollUntil([&] { return Digits(Shot()).pixels != held.pixels; }, 2500ms));
    Keep(shot, "windows-paused");
    timer->Keys("b");
    EXPECT_TRUE(PollUntil([&] { return WhiteInk(Shot(), mark) == 0; }, 20s));
    EXPECT_TRUE(PollUntil([&] { return Digits(Shot()).pixels != held.pixels; }, 20s));
}

// With "更多设置" in config.ini: from three seconds left a warning stage
// (orange digits, "还剩3秒" in white above them), then past the end "+1",
// "+2" … in red, until F2 brings the designed yellow back.
TEST_F(OnAChineseWindows, ShowsAStagesColourAndTextThenCountsOnPastTheEndInRed)
{
    Start("[main]\r\ntime=4\r\n[more]\r\novertime=1\r\nstages=3,#ff8000,0,还剩3秒\r\n");
    const QRect client = Client();
    const QRect digitsArea(client.left(), client.top() + 100, client.width(), client.height() - 160);
    const QRect mark = MarkBand(client);
    const auto coloured = [&](const QImage& shot, QRgb colour) {
        return ColourArea(shot, digitsArea, colour).pixels;
    };
    const QRgb orange = qRgb(255, 128, 0);
    const QRgb red = qRgb(255, 0, 0);
    QImage shot = Shot();
    EXPECT_EQ(coloured(shot, orange), 0);
    EXPECT_EQ(WhiteInk(shot, mark), 0);
    timer->Keys("F1");
    ASSERT_TRUE(PollUntil([&] { return coloured(shot = Shot(), orange) > 10000; }, 20s)) << "no orange stage";
    EXPECT_GT(WhiteInk(shot, mark), 100) << "the stage's text is not drawn";
    EXPECT_LT(Digits(shot).pixels, 100) << "yellow left in the stage";
    Keep(shot, "windows-stage");

    ASSERT_TRUE(PollUntil([&] { return coloured(shot = Shot(), red) > 10000; }, 20s)) << "no red past the end";
    EXPECT_LT(Digits(shot).pixels, 100);
    EXPECT_EQ(coloured(shot, orange), 0);
    Keep(shot, "windows-overtime");
    // It counts on: the red digits change with the next second.
    const int first = coloured(shot, red);
    EXPECT_TRUE(PollUntil([&] { return coloured(Shot(), red) != first; }, 20s));
    timer->Keys("F2");
    EXPECT_TRUE(PollUntil([&] { return coloured(shot = Shot(), red) == 0 && Digits(shot).pixels > 0; }, 20s));
}

// Wine logs each call of the power function when asked to relay it.
TEST_F(OnAChineseWindows, KeepsTheScreenOnWhileItCounts)
{
    TWineTimer::TOptions traced;
    traced.environment = {"WINEDEBUG=+relay"};
    Start("[main]\r\ntime=30\r\n", traced);
    const std::regex call(R"(SetThreadExecutionState\((0*[0-9a-fA-F]+)\))");
    const auto calls = [&] {
        std::vector<unsigned long> flags;
        const std::string output = timer->Output();
        for (std::sregex_iterator it(output.begin(), output.end(), call), end; it != end; ++it)
            flags.push_back(std::stoul((*it)[1].str(), nullptr, 16));
        return flags;
    };
    constexpr unsigned long Continuous = 0x80000000;
    constexpr unsigned long DisplayRequired = 0x2;
    EXPECT_TRUE(calls().empty()) << "held before any count";
    timer->Keys("F1");
    ASSERT_TRUE(PollUntil(
        [&] {
            const auto flags = calls();
            return !flags.empty() &&
                   (flags.back() & (Continuous | DisplayRequired)) == (Continuous | DisplayRequired);
        },
        20s))
        << "the display was not held during the count";
    timer->Keys("F2");
    EXPECT_TRUE(PollUntil([&] { return calls().size() >= 2 && calls().back() == Continuous; }, 20s))
        << "not released after the stop";
}

// Polls while Qt's sockets take in what arrived.
template <typename Condition>
bool WaitWithEvents(Condition condition, std::chrono::milliseconds timeout)
{
    return PollUntil(
        [&] {
            QCoreApplication::processEvents();
            return condition();
        },
        timeout);
}

std::string Listed(const std::vector<QString>& texts)
{
    std::string list;
    for (const QString& text : texts)
        list += text.toStdString() + " ";
    return list;
}

TEST_F(OnAChineseWindows, ServesTheViewerAndItsLiveCountOnTheNetworkAndKeepsItsKeyInAppData)
{
    NeedApplication();
    const std::filesystem::path keyFile =
        std::filesystem::path(TWinePrefix::Shared(desktop->Name()).LocalAppData()) / "kelvo-timer" / "remote-key";
    std::filesystem::remove(keyFile);
    const quint16 port = FreePort();
    const std::string config = "[main]\r\ntitle=" + GbkTitle + "\r\ntime=30\r\n";
    TWineTimer::TOptions remote;
    remote.arguments = {"--remote=" + std::to_string(port)};
    Start(config, remote);

    // The viewer page, byte for byte as built in.
    QByteArray page;
    ASSERT_TRUE(
        PollUntil([&] { return !(page = AnswerFrom("127.0.0.1", port, "GET / HTTP/1.1")).isEmpty(); }, 10s))
        << "nothing answers on port " << port << ":\n"
        << timer->Output();
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200 ")) << page.left(300).toStdString();
    EXPECT_EQ(page.mid(page.indexOf("\r\n\r\n") + 4).toStdString(), FileBytes(KELVO_REMOTE_PAGES "/viewer.html"));

    // Its event stream: the GBK title as text, then the digits of each tick.
    TLiveViewer live(port);
    std::vector<QString> digits;
    QString title;
    live.onEvent = [&](const QString& data) {
        const QJsonObject state = QJsonDocument::fromJson(data.toUtf8()).object();
        title = state.value(QStringLiteral("title")).toString();
        const QString shown = state.value(QStringLiteral("digits")).toString();
        if (digits.empty() || digits.back() != shown)
            digits.push_back(shown);
    };
    ASSERT_TRUE(live.Opened()) << live.head.toStdString();
    ASSERT_TRUE(WaitWithEvents([&] { return !digits.empty(); }, 10s)) << "no event";
    EXPECT_EQ(title, QStringLiteral("期中考试"));
    timer->Keys("F1");
    EXPECT_TRUE(WaitWithEvents([&] { return digits.size() >= 4; }, 10s)) << Listed(digits);
    EXPECT_EQ(std::vector<QString>(digits.begin(), digits.begin() + std::min<std::size_t>(digits.size(), 4)),
              (std::vector<QString>{QStringLiteral("0379"), QStringLiteral("30"), QStringLiteral("29"),
                                    QStringLiteral("28")}));

    // The key is the user's own, under AppData, and nothing of it is written
    // beside the program. (Wine keeps no access lists: that only the user may
    // read it is Windows' part.)
    const std::string key = FileBytes(keyFile);
    EXPECT_TRUE(std::regex_match(key, std::regex("[0-9a-f]{32}\n"))) << key;
    EXPECT_EQ(timer->ConfigBytes(), config);
    // Started again, the program reads it back: the control addresses it
    // prints carry the same key.
    timer->Keys("F2 Escape");
    ASSERT_TRUE(timer->WaitForExit(30s).has_value());
    timer.reset();
    Start(config, remote);
    const std::regex printedKey("#key=([0-9a-f]+)");
    std::string output;
    std::smatch printed;
    ASSERT_TRUE(PollUntil([&] { return std::regex_search(output = timer->Output(), printed, printedKey); }, 10s))
        << output;
    EXPECT_EQ(printed[1].str() + "\n", key);
    EXPECT_EQ(FileBytes(keyFile), key);
}

// Killed in the middle of a count, as a crash or a pulled plug ends it: the
// count kept in AppData comes back after 继续, by the wall clock.
TEST_F(OnAChineseWindows, KeepsTheRunningCountInAppDataAndGoesOnWithItAfterAKill)
{
    NeedApplication();
    const std::filesystem::path stateFile =
        std::filesystem::path(TWinePrefix::Shared(desktop->Name()).LocalAppData()) / "kelvo-timer" / "count-state";
    const std::string config = "[main]\r\ntime=300\r\n[more]\r\nkeep=1\r\n"; // 崩溃或断电后可继续计时
    TWineTimer::TOptions remote;
    const quint16 port = FreePort();
    remote.arguments = {"--remote=" + std::to_string(port)};
    Start(config, remote);
    timer->Keys("F1");
    std::optional<TCountRecord> record;
    ASSERT_TRUE(PollUntil([&] { return (record = ParseCountRecord(FileBytes(stateFile))).has_value(); }, 20s))
        << FileBytes(stateFile);
    timer->Kill();
    timer.reset();
    ASSERT_TRUE(ParseCountRecord(FileBytes(stateFile))) << "the kill took the state with it";
    // The machine stayed off for a minute while the exam went on.
    record->times.startUtcMs -= 60000;
    std::ofstream(stateFile, std::ios::binary | std::ios::trunc) << CountRecordText(*record);
    const std::int64_t end = RecordedEndUtcMs(*record);
    const auto secondsLeft = [end] {
        const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
        return (end - now + 999) / 1000;
    };

    remote.countLeftBefore = true;
    Start(config, remote);
    const std::string question = WaitForDialog();
    ASSERT_FALSE(question.empty()) << "nothing asked:\n" << timer->Output();
    EXPECT_EQ(WindowName(desktop->Name(), question), AppTexts::ApplicationTitle);
    Keep(Shot(), "windows-resume-question");
    timer->KeysToFocused("Return"); // 继续, the default
    // The viewers are served once the start is through.
    ASSERT_TRUE(PollUntil([&] { return !AnswerFrom("127.0.0.1", port, "GET / HTTP/1.1").isEmpty(); }, 20s))
        << timer->Output();
    TLiveViewer live(port);
    QString shown;
    live.onEvent = [&](const QString& data) {
        shown = QJsonDocument::fromJson(data.toUtf8()).object().value(QStringLiteral("digits")).toString();
    };
    ASSERT_TRUE(live.Opened()) << live.head.toStdString();
    EXPECT_TRUE(WaitWithEvents([&] { return std::abs(shown.toLongLong() - secondsLeft()) <= 1; }, 20s))
        << "digits " << shown.toStdString() << ", the wall clock says " << secondsLeft();

    // A normal exit leaves nothing to ask.
    timer->Keys("Escape");
    ASSERT_TRUE(timer->WaitForExit(30s).has_value());
    EXPECT_FALSE(std::filesystem::exists(stateFile));
}

TEST_F(OnAChineseWindows, ItsMenuShowsTheRemoteDialogWhoseQrCodesReadAsTheViewersAddresses)
{
    KELVO_SKIP_IF_MISSING(MissingProgram("zbarimg", "zbar-tools"));
    NeedApplication();
    const quint16 port = FreePort();
    const std::vector<std::string> expected = ViewerAddresses(port);
    ASSERT_FALSE(expected.empty()) << "this machine has no network address";
    Start("[main]\r\ntime=60\r\n[remote]\r\nport=" + std::to_string(port) + "\r\n");

    // "手机遥控与多屏显示…", above the two other remote items and "退出程序", the last.
    timer->RightClick();
    timer->KeysToFocused("Up Up Up Up Return");
    const std::string dialog = WaitForDialog();
    ASSERT_FALSE(dialog.empty()) << "no remote dialog";
    EXPECT_EQ(WindowName(desktop->Name(), dialog), "手机遥控与多屏显示");
    const TTempFolder pictures;
    std::vector<std::string> codes;
    EXPECT_TRUE(PollUntil([&] { return (codes = QrCodesOnScreen(desktop->Name(), pictures)) == expected; }, 20s))
        << (codes.empty() ? std::string("no code") : codes.front());
    Keep(Shot(), "windows-remote-dialog");
}

// On a real X server whose modes change: Wine turns the program's
// ChangeDisplaySettingsEx into XRandR.
class OnAProjector : public testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string refused = TXorgDummy::NotAllowed(); !refused.empty())
            GTEST_SKIP() << refused;
        KELVO_SKIP_IF_MISSING(TXorgDummy::MissingPrerequisite());
        KELVO_SKIP_IF_MISSING(TWinePrefix::MissingPrerequisite());
        server = std::make_unique<TXorgDummy>();
        ASSERT_EQ(server->CurrentMode(), Wide);
        timer = std::make_unique<TWineTimer>(server->Name(), std::string("[main]\r\ntime=60\r\n"),
                                             TWineTimer::TOptions{});
        ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
        ASSERT_EQ(server->WaitForMode(Projector, 20s), Projector) << timer->Output();
    }

    const TXMode Wide{1920, 1080, 60};
    const TXMode Projector{1024, 768, 60};
    std::unique_ptr<TXorgDummy> server;
    std::unique_ptr<TWineTimer> timer;
};

TEST_F(OnAProjector, SwitchesTo1024x768AndGivesTheModeBackAtExit)
{
    timer->Keys("Escape");
    ASSERT_TRUE(timer->WaitForExit(30s).has_value());
    EXPECT_EQ(server->WaitForMode(Wide, 20s), Wide);
}

TEST_F(OnAProjector, TheGuardianGivesTheModeBackWhenTheProgramIsKilled)
{
    timer->Kill();
    EXPECT_EQ(server->WaitForMode(Wide, 30s), Wide) << timer->Output();
}

} // namespace

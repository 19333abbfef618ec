// The real program on a desktop with a window manager, checked the way a
// person sees it: screenshots, captions, window states. Each state a person
// meets is kept as a picture for the gallery.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <sys/wait.h>

#include "Accessibility.h"
#include "Desktop.h"
#include "Pixels.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "TimerProcess.h"
#include "XWindows.h"

namespace {

using namespace std::chrono_literals;

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
const std::string ApplicationTitle = "Kelvo教学专用倒计时定时器";
const std::string Config = "[main]\r\ntitle=期中考试\r\ntime=12\r\n";

const QRgb Yellow = qRgb(255, 255, 0);
const QRgb RimGrey = qRgb(93, 93, 93);
const QRgb HeadingBlue = qRgb(0, 128, 255);

// The designed digit panel and options panel, in client coordinates.
constexpr int DigitPanelTop = 109;
constexpr int DigitPanelHeight = 484;
const QSize OptionsPanelSize(329, 202);
const QSize DesignedClient(984, 690);

class OnTheDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        KELVO_SKIP_IF_MISSING(TDesktop::MissingPrerequisite());
        desktop = std::make_unique<TDesktop>(ScreenWidth, ScreenHeight);
        timer = std::make_unique<TTimerProcess>(desktop->Name(), StartConfig(), false, std::vector<std::string>{},
                                                JoinTheDesktop());
        ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
        // Taken in by the window manager: framed and covering the screen.
        ASSERT_TRUE(PollUntil([this] { return Frame() == QRect(0, 0, ScreenWidth, ScreenHeight); }, 10s))
            << "frame " << Frame().x() << "," << Frame().y() << " " << Frame().width() << "x" << Frame().height();
    }

    // Whatever else runs on the desktop, started before the timer; returns
    // the NAME=value entries the timer needs to take part.
    virtual std::vector<std::string> JoinTheDesktop() { return {}; }
    virtual std::string StartConfig() const { return Config; }

    QImage Shot() const { return Screenshot(desktop->Name()); }
    QRect Client() const { return ClientArea(desktop->Name(), timer->Window()); }
    QRect Frame() const { return FrameArea(desktop->Name(), timer->Window()); }
    std::vector<std::string> State() const { return AtomNames(desktop->Name(), timer->Window(), "_NET_WM_STATE"); }

    // The yellow digits between the title and the help line.
    TColourArea Digits(const QImage& shot) const
    {
        const QRect client = Client();
        return ColourArea(shot, QRect(client.left(), client.top() + 100, client.width(), client.height() - 160),
                          Yellow);
    }

    // Clicks a point given in screen coordinates.
    void ClickAt(QPoint screen) const
    {
        const QPoint local = screen - Client().topLeft();
        timer->Click(local.x(), local.y());
    }

    // The options panel, found by its blue heading band.
    QRect OptionsPanel(const QImage& shot) const
    {
        const TColourArea band = ColourArea(shot, shot.rect(), HeadingBlue);
        if (band.pixels < OptionsPanelSize.width() * 20)
            return {};
        return QRect(band.bounds.topLeft(), OptionsPanelSize);
    }

    // Waits for a window of the program besides the main one.
    std::string WaitForDialog() const
    {
        return ::WaitForDialog(
            desktop->Name(), [this] { return timer->Windows(); }, timer->Window(), 10s);
    }

    bool DialogsGone() const
    {
        return PollUntil([this] { return timer->Windows().size() == 1; }, 10s);
    }

    // A dialog as a person reads it: its caption, on a light face.
    void ExpectDialog(const std::string& dialog, const std::string& caption, const std::string& picture)
    {
        ASSERT_FALSE(dialog.empty()) << "no " << caption << " box";
        EXPECT_EQ(WindowName(desktop->Name(), dialog), caption);
        QImage shot;
        const QRect area = ClientArea(desktop->Name(), dialog);
        EXPECT_TRUE(PollUntil([&] { return Share(shot = Shot(), area, Light) > 0.6; }, 5s))
            << caption << " box is not light: " << Share(shot, area, Light);
        Keep(shot, picture);
    }

    void OpenCustomDurationBox(const QRect& panel)
    {
        ClickAt(panel.topLeft() + QPoint(132 + 78, 52 + 10));  // the duration list
        timer->KeysToFocused("End Return");                    // its last entry, "自定义时间"
        ClickAt(panel.topLeft() + QPoint(131 + 37, 158 + 12)); // "确定"
    }

    QRect WaitForOptionsPanel()
    {
        QRect panel;
        PollUntil([&] { return !(panel = OptionsPanel(Shot())).isEmpty(); }, 10s);
        return panel;
    }

    std::unique_ptr<TDesktop> desktop;
    std::unique_ptr<TTimerProcess> timer;
};

bool Has(const std::vector<std::string>& atoms, const std::string& atom)
{
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

TEST_F(OnTheDesktop, StartsCoveringTheScreenWithAFixedBorderAndYellowDigits)
{
    EXPECT_EQ(WindowName(desktop->Name(), timer->Window()), ApplicationTitle);
    const auto actions = AtomNames(desktop->Name(), timer->Window(), "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MINIMIZE"));
    for (const char* refused :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_FALSE(Has(actions, refused)) << refused;
    // A border the window manager drew, not a borderless window.
    EXPECT_NE(Client(), Frame());

    QImage shot;
    ASSERT_TRUE(PollUntil([&] { return Digits(shot = Shot()).pixels > 50000; }, 10s)) << "no \"0379\" in yellow";
    Keep(shot, "start-up");
    EXPECT_GT(ColourArea(shot, shot.rect(), RimGrey).pixels, 2000) << "no grey rim around the digits";
}

TEST_F(OnTheDesktop, OptionsPanelIsLightWithDarkTextsAndKeepsTheKeyboard)
{
    timer->Keys("F3");
    const QRect panel = WaitForOptionsPanel();
    ASSERT_FALSE(panel.isEmpty()) << "no options panel";
    const QImage shot = Shot();
    Keep(shot, "options");
    const QRect face = panel.adjusted(0, 32, 0, 0);
    EXPECT_GT(Share(shot, face, Light), 0.6) << "the panel's face is not light";
    struct TText {
        const char* what;
        QRect rect;
    };
    for (const TText& text :
         {TText{"请选择倒计时时间", {28, 57, 96, 12}}, TText{"字体大小调节：", {44, 134, 84, 12}},
          TText{"始终声音提示", {152, 82, 82, 17}}, TText{"最后", {152, 103, 22, 17}}})
        EXPECT_GT(Share(shot, text.rect.translated(panel.topLeft()), Dark), 0.05)
            << text.what << " cannot be read";

    // Working in the field, a click on the digits or the background must not
    // take the keyboard away: ESC stays in the panel.
    ClickAt(panel.topLeft() + QPoint(176 + 13, 103 + 10));
    ClickAt(Client().topLeft() + QPoint(100, 300));
    ClickAt(Client().topLeft() + QPoint(3, 300));
    timer->KeysToFocused("Escape F2");
    QImage stopped;
    const int digits = Digits(shot).pixels;
    EXPECT_TRUE(PollUntil([&] { return Digits(stopped = Shot()).pixels < digits / 2; }, 10s))
        << "ESC quit while the panel's field had the keyboard:\n"
        << timer->Output();

    ClickAt(panel.topLeft() + QPoint(215 + 37, 158 + 12)); // "取消"
    ASSERT_TRUE(PollUntil([&] { return OptionsPanel(Shot()).isEmpty(); }, 10s));
    timer->KeysToFocused("Escape");
    const auto status = timer->WaitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "ESC did not quit once the panel was hidden";
}

TEST_F(OnTheDesktop, DialogsCarryTheirOwnCaptionsOnALightFace)
{
    timer->Keys("F3");
    OpenCustomDurationBox(WaitForOptionsPanel());
    ExpectDialog(WaitForDialog(), "自定义时间", "custom-duration");

    timer->KeysToFocused("a b c Return");
    ASSERT_TRUE(PollUntil([this] { return timer->Windows().size() == 2 && !WaitForDialog().empty(); }, 10s));
    ExpectDialog(WaitForDialog(), ApplicationTitle, "error-box");
    timer->KeysToFocused("Return");
    ASSERT_TRUE(DialogsGone());

    ClickAt(Client().topLeft() + QPoint(Client().width() / 2, 75)); // the title
    ExpectDialog(WaitForDialog(), "自定义标题", "title-box");
    timer->KeysToFocused("Escape");
    ASSERT_TRUE(DialogsGone());

    timer->Keys("F5");
    ExpectDialog(WaitForDialog(), "关于本程序", "about");
    timer->KeysToFocused("Return");
    EXPECT_TRUE(DialogsGone());
}

TEST_F(OnTheDesktop, FullScreenPlacesTheDigitsForTheScreenAndComesBackCentred)
{
    QImage shot;
    ASSERT_TRUE(PollUntil([&] { return Digits(shot = Shot()).pixels > 50000; }, 10s));
    // The digits hang from the panel's top edge at a fixed distance.
    const int digitsBelowPanelTop = Digits(shot).bounds.top() - (Client().top() + DigitPanelTop);

    timer->Keys("F4");
    ASSERT_TRUE(PollUntil([this] { return Has(State(), "_NET_WM_STATE_FULLSCREEN"); }, 10s));
    ASSERT_TRUE(PollUntil([this] { return Client() == QRect(0, 0, ScreenWidth, ScreenHeight); }, 10s));
    // On a 768-pixel screen: half the client height minus half the panel.
    const int fullScreenTop = ScreenHeight / 2 - DigitPanelHeight / 2;
    EXPECT_TRUE(PollUntil(
        [&] { return std::abs(Digits(shot = Shot()).bounds.top() - digitsBelowPanelTop - fullScreenTop) <= 2; },
        5s))
        << "the digit panel's top is at " << Digits(shot).bounds.top() - digitsBelowPanelTop << ", not "
        << fullScreenTop;
    Keep(shot, "full-screen");

    timer->Keys("F4");
    ASSERT_TRUE(PollUntil([this] { return !Has(State(), "_NET_WM_STATE_FULLSCREEN"); }, 10s));
    ASSERT_TRUE(PollUntil([this] { return Client().size() == DesignedClient; }, 10s));
    const QPoint screenCentre(ScreenWidth / 2, ScreenHeight / 2);
    EXPECT_TRUE(PollUntil([&] { return (Frame().center() - screenCentre).manhattanLength() <= 3; }, 5s))
        << "not centred: frame at " << Frame().x() << "," << Frame().y();
    const QRect frame = Frame();
    const int normalTop = Client().top() + frame.height() / 2 - DigitPanelHeight / 2;
    EXPECT_TRUE(PollUntil(
        [&] { return std::abs(Digits(shot = Shot()).bounds.top() - digitsBelowPanelTop - normalTop) <= 2; }, 5s));
    Keep(shot, "normal-window");
}

// Qt's own buttons in the boxes, as a screen reader reads them and as the
// pictures show them: the words of a Chinese Windows.
class ReadByAScreenReader : public OnTheDesktop {
protected:
    void SetUp() override
    {
        KELVO_SKIP_IF_MISSING(TAccessibilityBus::MissingPrerequisite());
        OnTheDesktop::SetUp();
    }
    std::vector<std::string> JoinTheDesktop() override
    {
        accessibility = std::make_unique<TAccessibilityBus>(desktop->Name());
        return accessibility->Environment();
    }

    // The buttons of the box with this caption, once it is announced.
    void ExpectButtons(const std::string& caption, const std::vector<std::string>& expected,
                       const std::string& picture)
    {
        std::vector<std::string> names;
        EXPECT_TRUE(PollUntil([&] { return (names = accessibility->BoxButtonNames(caption)) == expected; }, 10s))
            << caption << " box: buttons " << testing::PrintToString(names);
        Keep(Shot(), picture);
    }

    std::unique_ptr<TAccessibilityBus> accessibility;
};

TEST_F(ReadByAScreenReader, EveryBoxNamesItsButtonsInChinese)
{
    const std::vector<std::string> okOnly = {"确定"};
    const std::vector<std::string> okAndCancel = {"取消", "确定"}; // sorted

    timer->Keys("F3");
    OpenCustomDurationBox(WaitForOptionsPanel());
    ASSERT_FALSE(WaitForDialog().empty());
    ExpectButtons("自定义时间", okAndCancel, "buttons-custom-duration");
    timer->KeysToFocused("a b c Return");
    ExpectButtons(ApplicationTitle, okOnly, "buttons-error-box");
    timer->KeysToFocused("Return");
    ASSERT_TRUE(DialogsGone());

    ClickAt(Client().topLeft() + QPoint(Client().width() / 2, 75)); // the title
    ASSERT_FALSE(WaitForDialog().empty());
    ExpectButtons("自定义标题", okAndCancel, "buttons-title-box");
    timer->KeysToFocused("Escape");
    ASSERT_TRUE(DialogsGone());

    timer->Keys("F5");
    ASSERT_FALSE(WaitForDialog().empty());
    ExpectButtons("关于本程序", okOnly, "buttons-about");
}

// The normal window is centred once; a move by the person then stays.
struct TMove {
    const char* name;
    // xdotool arguments that move the window by (150, 90).
    std::string (*arguments)(const std::string& window, const QRect& frame, const QRect& client);
};

class MovingTheNormalWindow : public OnTheDesktop, public testing::WithParamInterface<TMove> {};

TEST_P(MovingTheNormalWindow, LeavesItWhereThePersonPutIt)
{
    timer->Keys("F4");
    ASSERT_TRUE(PollUntil([this] { return Has(State(), "_NET_WM_STATE_FULLSCREEN"); }, 10s));
    timer->Keys("F4");
    const QPoint screenCentre(ScreenWidth / 2, ScreenHeight / 2);
    const auto centred = [&] {
        return Client().size() == DesignedClient && (Frame().center() - screenCentre).manhattanLength() <= 3;
    };
    ASSERT_TRUE(PollUntil(centred, 10s)) << "not centred: frame at " << Frame().x() << "," << Frame().y();
    // The window manager settles the state late; the window stays centred
    // through it, and is the person's from then on.
    ASSERT_FALSE(PollUntil([&] { return !centred(); }, 2s)) << "left the centre by itself";

    const QPoint wanted = Frame().topLeft() + QPoint(150, 90);
    RunCommand("DISPLAY=" + desktop->Name() + " xdotool " +
               GetParam().arguments(timer->Window(), Frame(), Client()));
    const auto atWanted = [&] { return (Frame().topLeft() - wanted).manhattanLength() <= 2; };
    ASSERT_TRUE(PollUntil(atWanted, 10s)) << "moved to " << Frame().x() << "," << Frame().y();
    // Snapped back, if at all, at once: watch for a while.
    EXPECT_FALSE(PollUntil([&] { return !atWanted(); }, 1500ms))
        << "went back to " << Frame().x() << "," << Frame().y();
    EXPECT_EQ(Client().size(), DesignedClient);
    Keep(Shot(), std::string("moved-") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, MovingTheNormalWindow,
    testing::Values(TMove{"DragOfTheTitleBar",
                          [](const std::string&, const QRect& frame, const QRect&) {
                              // The title bar, held and moved at a hand's pace.
                              const QPoint grip = frame.topLeft() + QPoint(frame.width() / 3, 8);
                              const QPoint drop = grip + QPoint(150, 90);
                              return "mousemove " + std::to_string(grip.x()) + " " + std::to_string(grip.y()) +
                                     " sleep 0.2 mousedown 1 sleep 0.2 mousemove " +
                                     std::to_string(grip.x() + 20) + " " + std::to_string(grip.y() + 10) +
                                     " sleep 0.2 mousemove " + std::to_string(drop.x()) + " " +
                                     std::to_string(drop.y()) + " sleep 0.2 mouseup 1";
                          }},
                    TMove{"MoveRequest",
                          [](const std::string& window, const QRect&, const QRect& client) {
                              return "windowmove " + window + " " + std::to_string(client.x() + 150) + " " +
                                     std::to_string(client.y() + 90);
                          }}),
    [](const testing::TestParamInfo<TMove>& testCase) { return std::string(testCase.param.name); });

TEST_F(OnTheDesktop, CountsThroughTheLastSecondsToTheEnd)
{
    QImage shot;
    ASSERT_TRUE(PollUntil([&] { return Digits(shot = Shot()).pixels > 50000; }, 10s));
    const TColourArea designed = Digits(shot);
    timer->Keys("F1");
    // One digit: the last nine seconds.
    TColourArea digits;
    ASSERT_TRUE(PollUntil(
        [&] {
            digits = Digits(shot = Shot());
            return digits.pixels > 3000 && digits.bounds.width() < designed.bounds.width() / 3;
        },
        20s));
    Keep(shot, "last-seconds");
    // "〇": wider than one digit, much less yellow than four.
    ASSERT_TRUE(PollUntil(
        [&] {
            digits = Digits(shot = Shot());
            return digits.pixels < designed.pixels / 2 && digits.bounds.width() > 300 &&
                   digits.bounds.width() < 500;
        },
        20s));
    Keep(shot, "end");
}

// A clicker's B holds the count: the digits stay and "已暂停" says so in
// white above them, not by colour alone; B again goes on.
TEST_F(OnTheDesktop, APausedCountHoldsItsDigitsAndSaysSoInWords)
{
    QImage shot;
    ASSERT_TRUE(PollUntil([&] { return Digits(shot = Shot()).pixels > 50000; }, 10s));
    const TColourArea designed = Digits(shot);
    timer->Keys("F1");
    // Two digits: the count has begun.
    ASSERT_TRUE(PollUntil([&] { return Digits(Shot()).bounds.width() < designed.bounds.width() * 2 / 3; }, 10s));
    const QRect client = Client();
    const QRect markBand(client.left(), client.top() + DigitPanelTop, client.width(), 50);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(ColourArea(Shot(), markBand, white).pixels, 0);
    timer->Keys("b");
    ASSERT_TRUE(PollUntil([&] { return ColourArea(shot = Shot(), markBand, white).pixels > 100; }, 10s));
    const TColourArea held = Digits(shot);
    // Longer than a second: no tick changes the held digits.
    EXPECT_FALSE(PollUntil([&] { return Digits(Shot()).pixels != held.pixels; }, 2s));
    Keep(shot, "paused");
    timer->Keys("b");
    EXPECT_TRUE(PollUntil([&] { return ColourArea(Shot(), markBand, white).pixels == 0; }, 5s));
    EXPECT_TRUE(PollUntil([&] { return Digits(Shot()).pixels != held.pixels; }, 5s));
}

// Locked with Ctrl+Shift+L, the count shrugs off the keys and the menu
// that would stop or close it: "已锁定" in the corner says why, the menu
// offers the unlock alone. SIGTERM still ends it as ever.
class LockedOnTheDesktop : public OnTheDesktop {
protected:
    std::string StartConfig() const override { return "[main]\r\ntitle=期中考试\r\ntime=60\r\n"; }

    // The light face of an open context menu, not the yellow digits.
    static bool MenuFace(QRgb pixel) { return qGray(pixel) > 200 && qBlue(pixel) > 200; }
    // Where the menu opened by RightClick() lies below its first item.
    QRect BelowFirstItem() const { return QRect(Client().topLeft() + QPoint(410, 340), QSize(100, 200)); }
    QRect FirstItem() const { return QRect(Client().topLeft() + QPoint(405, 303), QSize(60, 14)); }
    void CloseMenu() const
    {
        timer->KeysToFocused("Escape");
        ASSERT_TRUE(PollUntil([this] { return Share(Shot(), FirstItem(), MenuFace) < 0.05; }, 5s));
    }
};

TEST_F(LockedOnTheDesktop, ShrugsOffKeysAndMenuUntilUnlockedAndStillEndsOnSigterm)
{
    QImage shot;
    ASSERT_TRUE(PollUntil([&] { return Digits(shot = Shot()).pixels > 50000; }, 10s));
    const TColourArea designed = Digits(shot);
    const QRect corner(Client().topLeft(), QSize(200, 38));
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(ColourArea(shot, corner, white).pixels, 0);
    // Unlocked, the whole menu opens under the pointer.
    timer->RightClick();
    EXPECT_TRUE(PollUntil([&] { return Share(Shot(), BelowFirstItem(), MenuFace) > 0.5; }, 5s));
    CloseMenu();

    timer->Keys("F1");
    ASSERT_TRUE(PollUntil([&] { return Digits(Shot()).bounds.width() < designed.bounds.width() * 2 / 3; }, 10s));
    timer->Keys("ctrl+shift+l");
    ASSERT_TRUE(PollUntil([&] { return ColourArea(Shot(), corner, white).pixels > 50; }, 5s));

    // One item, 解除锁定: nothing below it.
    timer->RightClick();
    ASSERT_TRUE(PollUntil([&] { return Share(shot = Shot(), FirstItem(), MenuFace) > 0.5; }, 5s));
    EXPECT_LT(Share(shot, BelowFirstItem(), MenuFace), 0.05);
    CloseMenu();

    timer->Keys("F2");
    timer->Keys("Escape");
    // The count goes on: two more ticks, where a stop would have shown "〇" and held it.
    TColourArea shown = Digits(Shot());
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_TRUE(PollUntil([&] { return Digits(shot = Shot()).pixels != shown.pixels; }, 5s)) << tick;
        shown = Digits(shot);
    }
    EXPECT_EQ(timer->Windows().size(), 1u) << "a box opened, or the window went";
    EXPECT_GT(ColourArea(shot, corner, white).pixels, 50);
    Keep(shot, "locked");

    timer->Signal(SIGTERM);
    const auto status = timer->WaitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << timer->Output();
    EXPECT_EQ(timer->OpenedPages(), "");
}

// With "更多设置" chosen: the digits in minutes, then past the end in red.
class WithMoreSettings : public OnTheDesktop {
protected:
    std::string StartConfig() const override { return Config + "[more]\r\novertime=1\r\ndigits=1\r\n"; }
};

TEST_F(WithMoreSettings, CountsInMinutesAndOnPastTheEndInRed)
{
    QImage shot;
    ASSERT_TRUE(PollUntil([&] { return Digits(shot = Shot()).pixels > 50000; }, 10s));
    const TColourArea designed = Digits(shot);
    const QRgb red = qRgb(255, 0, 0);
    const auto overtime = [&](const QImage& picture) {
        const QRect client = Client();
        return ColourArea(picture, QRect(client.left(), client.top() + 100, client.width(), client.height() - 160),
                          red);
    };
    timer->Keys("F1");
    // "0:12": four characters, a colon the narrowest: less wide than "0379".
    ASSERT_TRUE(PollUntil(
        [&] {
            const TColourArea digits = Digits(shot = Shot());
            return digits.pixels > designed.pixels / 2 && digits.bounds.width() < designed.bounds.width() &&
                   digits.bounds.width() > designed.bounds.width() / 2;
        },
        10s));
    EXPECT_EQ(overtime(shot).pixels, 0);
    Keep(shot, "minutes");
    // Twelve seconds on: "〇" in the designed yellow, then "+0:01" in red,
    // no yellow left.
    ASSERT_TRUE(PollUntil(
        [&] {
            const TColourArea digits = Digits(shot = Shot());
            return digits.pixels > 0 && digits.pixels < designed.pixels / 2 && digits.bounds.width() > 300 &&
                   digits.bounds.width() < 500;
        },
        20s));
    EXPECT_EQ(overtime(shot).pixels, 0);
    ASSERT_TRUE(PollUntil([&] { return overtime(shot = Shot()).pixels > 20000; }, 5s));
    EXPECT_LT(Digits(shot).pixels, 100);
    Keep(shot, "overtime");
    timer->Keys("F2");
    EXPECT_TRUE(PollUntil([&] { return overtime(Shot()).pixels == 0; }, 5s));
}

// A warning stage from ten seconds left: the digits orange, "还剩10秒" in
// white above them, so that it is not told by colour alone.
class WithAWarningStage : public OnTheDesktop {
protected:
    std::string StartConfig() const override { return Config + "[more]\r\nstages=10,#ff8000,0,还剩10秒\r\n"; }
};

TEST_F(WithAWarningStage, ShowsItsColourAndItsText)
{
    QImage shot;
    ASSERT_TRUE(PollUntil([&] { return Digits(shot = Shot()).pixels > 50000; }, 10s));
    const QRect client = Client();
    const QRect markBand(client.left(), client.top() + DigitPanelTop, client.width(), 50);
    const QRect digitsArea(client.left(), client.top() + 100, client.width(), client.height() - 160);
    const QRgb orange = qRgb(255, 128, 0);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(ColourArea(shot, digitsArea, orange).pixels, 0);
    timer->Keys("F1");
    ASSERT_TRUE(PollUntil([&] { return ColourArea(shot = Shot(), digitsArea, orange).pixels > 20000; }, 10s));
    EXPECT_GT(ColourArea(shot, markBand, white).pixels, 100);
    EXPECT_LT(Digits(shot).pixels, 100) << "no yellow left in the stage";
    Keep(shot, "stage");
    timer->Keys("F2");
    EXPECT_TRUE(PollUntil([&] { return ColourArea(Shot(), digitsArea, orange).pixels == 0; }, 5s));
}

// An exam: the start and end line with 25 % extra time, white in the space
// under the title, the designed title and digits where they were; a
// suspend moves the ends and says how long it lasts.
class WithTheTimesLine : public OnTheDesktop {
protected:
    std::string StartConfig() const override
    {
        return "[main]\r\ntitle=期中考试\r\ntime=2700\r\n[more]\r\nline=1\r\nextra=25\r\n";
    }
};

TEST_F(WithTheTimesLine, ShowsTheStartAndTheEndsUnderTheTitleAndTheSuspend)
{
    QImage shot;
    ASSERT_TRUE(PollUntil([&] { return Digits(shot = Shot()).pixels > 50000; }, 10s));
    const QRect client = Client();
    const QRgb white = qRgb(255, 255, 255);
    const QRect titleBand(client.left(), client.top() + 40, client.width(), DigitPanelTop - 40);
    const QRect lineBand(client.left(), client.top() + DigitPanelTop, client.width(), 40);
    const TColourArea title = ColourArea(shot, titleBand, white);
    ASSERT_GT(title.pixels, 500);
    EXPECT_EQ(ColourArea(shot, lineBand, white).pixels, 0) << "no line before a count";
    const TColourArea designedDigits = Digits(shot);

    timer->Keys("F1");
    TColourArea line;
    ASSERT_TRUE(PollUntil([&] { return (line = ColourArea(shot = Shot(), lineBand, white)).pixels > 300; }, 10s));
    // "开始 HH:mm  结束 HH:mm  +25% 结束 HH:mm", centred like the title.
    EXPECT_GT(line.bounds.width(), 300);
    EXPECT_LT(std::abs(line.bounds.center().x() - client.center().x()), 20);
    const TColourArea titleNow = ColourArea(shot, titleBand, white);
    EXPECT_EQ(titleNow.pixels, title.pixels) << "the title stays as designed";
    EXPECT_EQ(titleNow.bounds, title.bounds);
    // "2700" in place of the designed "0379": the count has begun.
    ASSERT_TRUE(PollUntil(
        [&] {
            const TColourArea digits = Digits(shot = Shot());
            return digits.pixels > 20000 && digits.pixels != designedDigits.pixels;
        },
        5s));
    EXPECT_LT(std::abs(Digits(shot).bounds.center().y() - designedDigits.bounds.center().y()), 5)
        << "the digits stay where they were";
    Keep(shot, "exam-line");

    timer->Keys("b");
    // "  暂停 N 秒" joins the line after a second; "已暂停" shows under it.
    ASSERT_TRUE(PollUntil(
        [&] { return ColourArea(shot = Shot(), lineBand, white).bounds.width() > line.bounds.width() + 50; },
        10s));
    const QRect markBand(client.left(), client.top() + DigitPanelTop + 40, client.width(), 50);
    EXPECT_GT(ColourArea(shot, markBand, white).pixels, 100);
    Keep(shot, "exam-suspended");
    timer->Keys("F2");
    EXPECT_TRUE(PollUntil([&] { return ColourArea(Shot(), lineBand, white).pixels == 0; }, 5s));
}

// A terminating signal while a box waits ends the program without carrying
// out the command that opened the box.
struct TInterruptedBox {
    const char* name;
    int signal;
    bool customDuration; // else the title box
};

class SignalDuringABox : public OnTheDesktop, public testing::WithParamInterface<TInterruptedBox> {};

TEST_P(SignalDuringABox, EndsWithoutWritingOrStarting)
{
    const std::string before = timer->ConfigBytes();
    const auto written = std::filesystem::last_write_time(std::filesystem::path(timer->ConfigPath()));
    if (GetParam().customDuration) {
        timer->Keys("F3");
        OpenCustomDurationBox(WaitForOptionsPanel());
    } else {
        ClickAt(Client().topLeft() + QPoint(Client().width() / 2, 75));
    }
    ASSERT_FALSE(WaitForDialog().empty());

    timer->Signal(GetParam().signal);
    const auto status = timer->WaitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "still running after the signal";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << timer->Output();
    EXPECT_EQ(timer->ConfigBytes(), before);
    EXPECT_EQ(std::filesystem::last_write_time(std::filesystem::path(timer->ConfigPath())), written)
        << "config.ini was written again";
    EXPECT_EQ(timer->OpenedPages(), "");
}

INSTANTIATE_TEST_SUITE_P(Desktop, SignalDuringABox,
                         testing::Values(TInterruptedBox{"TermInCustomDuration", SIGTERM, true},
                                         TInterruptedBox{"IntInCustomDuration", SIGINT, true},
                                         TInterruptedBox{"HupInCustomDuration", SIGHUP, true},
                                         TInterruptedBox{"TermInTitle", SIGTERM, false},
                                         TInterruptedBox{"IntInTitle", SIGINT, false},
                                         TInterruptedBox{"HupInTitle", SIGHUP, false}),
                         [](const testing::TestParamInfo<TInterruptedBox>& testCase) {
                             return testCase.param.name;
                         });

} // namespace

// The real program with its remote control on: a real browser follows and
// steers the window; without the switch no port is opened.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMessageAuthenticationCode>
#include <QTcpServer>
#include <QTime>
#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "Attacks.h"
#include "Desktop.h"
#include "Files.h"
#include "HeadlessChromium.h"
#include "LiveViewer.h"
#include "Pixels.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "RemoteView.h"
#include "TimerProcess.h"
#include "Xdotool.h"
#include "Xvfb.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// The TCP ports the process listens on, from /proc: its socket inodes
// against the system's table of listening sockets.
std::set<int> ListeningPorts(pid_t pid)
{
    std::set<std::string> inodes;
    const std::string fdFolder = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR* folder = opendir(fdFolder.c_str())) {
        while (dirent* entry = readdir(folder)) {
            char target[256] = {};
            const std::string link = fdFolder + "/" + entry->d_name;
            if (readlink(link.c_str(), target, sizeof target - 1) > 0 &&
                std::string(target).rfind("socket:[", 0) == 0)
                inodes.insert(std::string(target).substr(8, std::string(target).size() - 9));
        }
        closedir(folder);
    }
    std::set<int> ports;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >>
                inode;
            if (state == "0A" && inodes.count(inode))
                ports.insert(std::stoi(local.substr(local.find(':') + 1), nullptr, 16));
        }
    }
    return ports;
}

// The program's XDG_CONFIG_HOME: a folder of the test's, never the machine's.
std::vector<std::string> ConfigHome(const TTempFolder& folder)
{
    return {"XDG_CONFIG_HOME=" + folder.Path().string()};
}

// The control key the program keeps there; empty when there is none.
std::string KeptKey(const TTempFolder& configHome)
{
    const std::string bytes = FileBytes(configHome / "kelvo-timer/remote-key");
    constexpr std::size_t KeyDigits = 32;
    const bool hexLine = bytes.size() == KeyDigits + 1 && bytes.back() == '\n' &&
                         std::all_of(bytes.begin(), bytes.end() - 1,
                                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    return hexLine ? bytes.substr(0, KeyDigits) : "";
}

// The yellow digits' part of the window, as a number that changes with them.
std::size_t DigitsPicture(const std::string& display)
{
    const QImage shot = Screenshot(display).copy(0, 110, 1024, 480);
    return qHashBits(shot.constBits(), static_cast<std::size_t>(shot.sizeInBytes()));
}

struct TChange {
    TClock::time_point at;
    QString shown;
};

// A pairing prompt's background, found on the screen as a person's eye finds it.
const QRgb PromptBackground = qRgb(48, 48, 48);

// The platform's light grey of a push button's face.
bool ButtonFace(QRgb pixel)
{
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return low > 180 && high - low < 20;
}

// Where the pairing prompt is: the rows of the screen's bottom, away from
// the title, that are mostly its grey (a few pixels of the same grey edge
// the clock's letters).
QRect PromptArea(const QImage& shot)
{
    QRect area;
    for (int y = shot.height() * 4 / 5; y < shot.height(); ++y) {
        int left = -1;
        int right = -1;
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != PromptBackground)
                continue;
            left = left < 0 ? x : left;
            right = x;
        }
        const int inRow = right - left;
        if (left >= 0 && inRow > 100 &&
            Share(shot, QRect(left, y, inRow, 1), [](QRgb pixel) { return pixel == PromptBackground; }) > 0.3)
            area = area.united(QRect(left, y, inRow + 1, 1));
    }
    return area;
}

// The light parts of the pairing prompt on the screen from left to right:
// the check box of 记住此设备 (when offered) and the buttons 允许, 拒绝;
// none while no prompt shows.
std::vector<QRect> PromptControls(const QImage& shot)
{
    const QRect prompt = PromptArea(shot);
    if (prompt.height() < 20)
        return {};
    std::vector<QRect> controls;
    QRect control;
    for (int x = prompt.left(); x <= prompt.right() + 1; ++x) {
        QRect column;
        for (int y = prompt.top(); y <= prompt.bottom() && x <= prompt.right(); ++y)
            if (ButtonFace(shot.pixel(x, y)))
                column = column.united(QRect(x, y, 1, 1));
        if (!column.isNull()) {
            control = control.united(column);
            continue;
        }
        if (control.width() > 6)
            controls.push_back(control);
        control = {};
    }
    return controls;
}

// The centres of the prompt's buttons, wider than its check box.
std::vector<QPoint> PromptButtons(const QImage& shot)
{
    std::vector<QPoint> centres;
    for (const QRect& control : PromptControls(shot))
        if (control.width() > 40)
            centres.push_back(control.center());
    return centres;
}

// Whether the prompt's buttons take clicks: their captions are written in
// the dark text of an enabled button, not the grey of a disabled one.
bool PromptArmed(const QImage& shot)
{
    const std::vector<QRect> controls = PromptControls(shot);
    return !controls.empty() && std::all_of(controls.begin(), controls.end(), [&](const QRect& control) {
        return control.width() <= 40 || Share(shot, control, [](QRgb pixel) {
                                            return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 80;
                                        }) > 0.01;
    });
}

// Waits for the prompt and clicks one of its buttons as the teacher would:
// the pointer moves over the prompt, and once its buttons take clicks,
// 记住此设备 is ticked first when asked to.
bool ClickOnPrompt(const std::string& display, std::size_t button, bool remember = false)
{
    std::vector<QPoint> buttons;
    if (!PollUntil([&] { return (buttons = PromptButtons(Screenshot(display))).size() == 2; }, 10s))
        return false;
    const TXdotool xdotool(display);
    const auto moveTo = [&](QPoint at) {
        xdotool.Run("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()));
    };
    moveTo(buttons[0] + QPoint(0, 4));
    moveTo(buttons[0]);
    if (!PollUntil([&] { return PromptArmed(Screenshot(display)); }, 5s))
        return false;
    const auto click = [&](QPoint at) {
        xdotool.Run("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1");
    };
    if (remember) {
        const std::vector<QRect> controls = PromptControls(Screenshot(display));
        if (controls.size() != 3)
            return false;
        click(controls.front().center());
    }
    click(buttons[button]);
    return PollUntil([&] { return PromptButtons(Screenshot(display)).empty(); }, 5s);
}

// The item before 退出程序: pairing open for a while.
void OpenPairing(TTimerProcess& timer)
{
    timer.RightClick();
    timer.KeysToFocused("Up Up Return");
}

TEST(RemoteProgram, OpensAPortOnlyWhenAskedTo)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite());
    NeedApplication();
    TXvfb server(1024, 768);
    const TTempFolder configHome;
    {
        TTimerProcess timer(server.Name(), std::string("[main]\r\ntime=60\r\n"), false, {},
                            ConfigHome(configHome));
        ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
        timer.Keys("F1");
        EXPECT_EQ(ListeningPorts(timer.Pid()), std::set<int>{});
        EXPECT_EQ(timer.ConfigBytes(), "[main]\r\ntime=60\r\n");
        EXPECT_TRUE(std::filesystem::is_empty(configHome.Path()));
    }
    const quint16 port = FreePort();
    const std::string config = "[main]\r\ntime=60\r\n[remote]\r\nport=" + std::to_string(port) + "\r\n";
    TTimerProcess timer(server.Name(), config, false, {}, ConfigHome(configHome));
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    EXPECT_TRUE(PollUntil([&] { return ListeningPorts(timer.Pid()) == std::set<int>{port}; }, 5s));
    // The key is the user's own, not in config.ini beside the program.
    EXPECT_FALSE(KeptKey(configHome).empty());
    EXPECT_EQ(std::filesystem::status(configHome / "kelvo-timer/remote-key").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(timer.ConfigBytes(), config);
    // The key is printed only with the machine's network addresses; never loopback.
    EXPECT_EQ(timer.Output().find("127.0.0.1"), std::string::npos) << timer.Output();
}

TEST(RemoteProgram, APortInUseIsOneLineAndTheTimerRunsOn)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite());
    NeedApplication();
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    const std::string port = std::to_string(taken.serverPort());
    TXvfb server(1024, 768);
    const TTempFolder configHome;
    TTimerProcess timer(server.Name(), std::string("[main]\r\ntime=60\r\n"), false, {"--remote=" + port},
                        ConfigHome(configHome));
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    ASSERT_TRUE(PollUntil([&] { return timer.Output().find("remote control off") != std::string::npos; }, 5s))
        << timer.Output();
    const std::string output = timer.Output();
    const std::size_t line = output.find("kelvo-timer: remote control off: port " + port + ": ");
    EXPECT_NE(line, std::string::npos) << output;
    EXPECT_EQ(output.find("remote", output.find('\n', line)), std::string::npos) << output;
    EXPECT_EQ(output.find("control:"), std::string::npos) << output;

    // Runs on: the digits count.
    const std::size_t before = DigitsPicture(server.Name());
    timer.Keys("F1");
    EXPECT_TRUE(PollUntil([&] { return DigitsPicture(server.Name()) != before; }, 5s));
    EXPECT_FALSE(timer.WaitForExit(0ms).has_value());
}

TEST(RemoteProgram, ABrowserFollowsTheWindowAndItsStartButtonStartsTheCount)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite() + THeadlessChromium::MissingPrerequisite());
    NeedApplication();
    TXvfb server(1024, 768);
    const quint16 port = FreePort();
    const std::vector<std::string> remote = {"--remote=" + std::to_string(port)};
    const TTempFolder configHome;
    std::optional<TTimerProcess> timer;
    timer.emplace(server.Name(), std::string("[main]\r\ntitle=Exam\r\ntime=5\r\n"), false, remote,
                  ConfigHome(configHome));
    ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
    ASSERT_TRUE(PollUntil([&] { return !KeptKey(configHome).empty(); }, 5s)) << timer->Output();
    const std::string key = KeptKey(configHome);

    const QString site = QStringLiteral("http://127.0.0.1:%1").arg(port);
    THeadlessChromium chromium(site + QStringLiteral("/"));
    const int viewer = 0;
    const auto shown = [&](const char* id) {
        return chromium
            .Evaluate(viewer,
                      QStringLiteral("document.getElementById('%1')?.textContent ?? ''").arg(QLatin1String(id)))
            .toString();
    };
    ASSERT_TRUE(PollUntil([&] { return shown("title") == QStringLiteral("Exam"); }, 10s))
        << "no state on the page: " << timer->Output();
    EXPECT_EQ(shown("digits"), QStringLiteral("0379"));

    // The teacher opens pairing, the phone asks and shows the code the
    // window shows, the teacher lets it in there, and the page becomes the
    // control page by itself.
    OpenPairing(*timer);
    chromium.Evaluate(viewer, QStringLiteral("document.getElementById('pair').click()"));
    ASSERT_TRUE(ClickOnPrompt(server.Name(), 0)) << "no prompt to allow";
    const int control = viewer;
    ASSERT_TRUE(PollUntil(
        [&] {
            return chromium
                       .Evaluate(control, QStringLiteral("location.pathname + !!document.getElementById('start')"))
                       .toString() == QStringLiteral("/controltrue");
        },
        10s))
        << "the page says: "
        << chromium.Evaluate(control, QStringLiteral("document.getElementById('pairStatus')?.textContent"))
               .toString()
               .toStdString();
    // What the phone keeps is its own token, never the key.
    const QString kept =
        chromium.Evaluate(control, QStringLiteral("localStorage.getItem('kelvo-device')")).toString();
    EXPECT_TRUE(kept.contains(QStringLiteral("\"token\""))) << kept.toStdString();
    EXPECT_FALSE(kept.contains(QString::fromStdString(key)));
    const std::size_t idle = DigitsPicture(server.Name());
    chromium.Evaluate(control, QStringLiteral("document.getElementById('start').click()"));

    // Watch both for three ticks: the page changes with the window.
    std::vector<TChange> page, window;
    std::size_t picture = idle;
    const TClock::time_point deadline = TClock::now() + 8s;
    while (TClock::now() < deadline && !(page.size() >= 3 && page.back().shown == QStringLiteral("3"))) {
        const QString digits = shown("digits");
        const TClock::time_point at = TClock::now();
        if (digits != QStringLiteral("0379") && (page.empty() || page.back().shown != digits))
            page.push_back({at, digits});
        const std::size_t now = DigitsPicture(server.Name());
        if (now != picture)
            window.push_back({TClock::now(), {}});
        picture = now;
    }
    std::vector<QString> digits;
    for (const TChange& change : page)
        digits.push_back(change.shown);
    ASSERT_EQ(digits, (std::vector<QString>{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3")}));
    ASSERT_GE(window.size(), 3u);
    for (std::size_t tick = 0; tick < 3; ++tick) {
        const auto apart = std::chrono::duration_cast<std::chrono::milliseconds>(page[tick].at - window[tick].at);
        // Both are sampled in the same loop, a screenshot apart.
        EXPECT_LT(std::abs(apart.count()), 400) << "tick " << tick;
    }
    EXPECT_NEAR(std::chrono::duration_cast<std::chrono::milliseconds>(page[2].at - page[0].at).count(), 2000, 300);

    // A nonce that fails (spoilt here once, as a flood's refusal would
    // fail it) is fetched afresh: the page keeps its token and the command
    // goes through.
    const QString device = QStringLiteral("localStorage.getItem('kelvo-device')");
    chromium.Evaluate(
        control, QStringLiteral("(() => { const real = window.fetch; let spoil = true;"
                                " window.fetch = (url, options) => {"
                                "  if (!spoil || url !== '/nonce') return real(url, options);"
                                "  spoil = false;"
                                "  return real(url, options).then((r) => r.json())"
                                "   .then(({ nonce }) => new Response(JSON.stringify({ nonce: nonce + '0' })));"
                                " };"
                                " const form = document.getElementById('titleForm');"
                                " form.elements.text.value = 'Kept'; form.requestSubmit(); })()"));
    EXPECT_TRUE(PollUntil([&] { return shown("title") == QStringLiteral("Kept"); }, 10s));
    EXPECT_EQ(chromium.Evaluate(control, device).toString(), kept);

    // The timer goes and comes back: the page finds it again by itself.
    timer.reset();
    timer.emplace(server.Name(), std::string("[main]\r\ntitle=Again\r\ntime=60\r\n"), false, remote,
                  ConfigHome(configHome));
    ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
    EXPECT_TRUE(PollUntil([&] { return shown("title") == QStringLiteral("Again"); }, 10s));
    EXPECT_EQ(shown("digits"), QStringLiteral("0379"));
    // Its token died with the timer: told the device is unknown, the page
    // forgets it and goes back to the viewer, to pair again.
    chromium.Evaluate(control, QStringLiteral("document.getElementById('start').click()"));
    EXPECT_TRUE(PollUntil(
        [&] {
            return chromium.Evaluate(control, QStringLiteral("location.pathname")).toString() ==
                       QStringLiteral("/") &&
                   chromium.Evaluate(control, device).isNull();
        },
        10s));
    // Its control address for scripts is the same as before, the key after
    // "#"; the page signs with it just the same.
    EXPECT_EQ(KeptKey(configHome), key);
    const int script = chromium.Open(site + QStringLiteral("/control#key=") + QString::fromStdString(key));
    ASSERT_TRUE(PollUntil(
        [&] { return chromium.Evaluate(script, QStringLiteral("!!document.getElementById('start')")).toBool(); },
        10s));
    chromium.Evaluate(script, QStringLiteral("document.getElementById('start').click()"));
    // The 60 seconds count (a loaded machine may sample past the first).
    EXPECT_TRUE(PollUntil(
        [&] {
            const int left = shown("digits").toInt();
            return left >= 1 && left <= 60;
        },
        5s))
        << shown("digits").toStdString();

    // 暂停/继续 from the page: the viewer says in words that the count is
    // held, and stops saying it when it goes on.
    const QString pause = QStringLiteral("document.getElementById('pause').click()");
    chromium.Evaluate(script, pause);
    EXPECT_TRUE(PollUntil([&] { return shown("mark") == QStringLiteral("已暂停"); }, 5s)) << timer->Output();
    const QString held = shown("digits");
    chromium.Evaluate(script, pause);
    EXPECT_TRUE(PollUntil([&] { return shown("mark").isEmpty() && shown("digits") != held; }, 5s))
        << shown("digits").toStdString();
}

// Past the end with overtime chosen: the viewer counts up in red, as the
// window does.
TEST(RemoteProgram, AViewerShowsOvertimeInRed)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite() + THeadlessChromium::MissingPrerequisite());
    NeedApplication();
    TXvfb server(1024, 768);
    const quint16 port = FreePort();
    const TTempFolder configHome;
    TTimerProcess timer(server.Name(), std::string("[main]\r\ntime=0\r\n[more]\r\novertime=1\r\n"), false,
                        {"--remote=" + std::to_string(port)}, ConfigHome(configHome));
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    THeadlessChromium chromium(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    const auto digits = [&](const char* expression) {
        return chromium
            .Evaluate(0, QStringLiteral("(() => { const d = document.getElementById('digits');"
                                        " return d ? %1 : ''; })()")
                             .arg(QLatin1String(expression)))
            .toString();
    };
    ASSERT_TRUE(PollUntil([&] { return digits("d.textContent") == QStringLiteral("0379"); }, 10s))
        << timer.Output();
    const QString yellow = digits("getComputedStyle(d).color");
    EXPECT_EQ(yellow, QStringLiteral("rgb(255, 255, 0)"));
    timer.Keys("F1");
    EXPECT_TRUE(PollUntil([&] { return digits("d.textContent") == QStringLiteral("〇"); }, 5s));
    EXPECT_EQ(digits("getComputedStyle(d).color"), yellow) << "the end as designed";
    ASSERT_TRUE(PollUntil([&] { return digits("d.textContent").startsWith(QLatin1Char('+')); }, 5s));
    EXPECT_EQ(digits("getComputedStyle(d).color"), QStringLiteral("rgb(255, 0, 0)"));
    timer.Keys("F2");
    EXPECT_TRUE(PollUntil([&] { return digits("getComputedStyle(d).color") == yellow; }, 5s));
}

// How far a browser's drawn colour may stray from the one asked for.
constexpr int BrowserRounding = 8;

// A warning stage, then overtime, as a classroom screen shows the viewer:
// the digits in the stage's colour with its text in words beside them,
// then past the end counting up in red. Read from chromium's own pictures.
TEST(RemoteProgram, AViewerShowsAStagesColourAndTextThenOvertimeInRed)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite() + THeadlessChromium::MissingPrerequisite());
    NeedApplication();
    TXvfb server(1024, 768);
    const quint16 port = FreePort();
    const TTempFolder configHome;
    TTimerProcess timer(server.Name(),
                        std::string("[main]\r\ntime=4\r\n[more]\r\novertime=1\r\nstages=3,#ff8000,0,还剩3秒\r\n"),
                        false, {"--remote=" + std::to_string(port)}, ConfigHome(configHome));
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    THeadlessChromium chromium(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    const auto text = [&](const char* id) {
        return chromium
            .Evaluate(0, QStringLiteral("document.getElementById('%1')?.textContent ?? ''").arg(QLatin1String(id)))
            .toString();
    };
    // Where an element is drawn, in the picture's pixels; empty while hidden.
    const auto box = [&](const char* id) {
        const QJsonObject rect =
            chromium
                .Evaluate(0,
                          QStringLiteral("(() => { const e = document.getElementById('%1');"
                                         " if (!e) return {}; const r = e.getBoundingClientRect();"
                                         " const s = devicePixelRatio;"
                                         " return {x: r.x * s, y: r.y * s, w: r.width * s, h: r.height * s}; })()")
                              .arg(QLatin1String(id)))
                .toObject();
        return QRectF(rect[QStringLiteral("x")].toDouble(), rect[QStringLiteral("y")].toDouble(),
                      rect[QStringLiteral("w")].toDouble(), rect[QStringLiteral("h")].toDouble())
            .toAlignedRect();
    };
    const QRgb yellow = qRgb(255, 255, 0);
    const QRgb orange = qRgb(255, 128, 0);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    QImage shot;
    ASSERT_TRUE(PollUntil(
        [&] { return text("digits") == QStringLiteral("0379") && !(shot = chromium.Screenshot(0)).isNull(); },
        10s))
        << timer.Output();
    // "0379" in big yellow digits; nothing orange, no mark.
    const QRect digitsBox = box("digits");
    const int designed = ColourArea(shot, digitsBox, yellow, BrowserRounding).pixels;
    EXPECT_GT(designed, 10000);
    EXPECT_EQ(ColourArea(shot, shot.rect(), orange, BrowserRounding).pixels, 0);
    EXPECT_TRUE(box("mark").isEmpty());

    timer.Keys("F1");
    // From three seconds left: the digits orange, "还剩3秒" in white ink in
    // the mark's place, no yellow left.
    ASSERT_TRUE(PollUntil(
        [&] {
            shot = chromium.Screenshot(0);
            return text("mark") == QStringLiteral("还剩3秒") &&
                   ColourArea(shot, box("digits"), orange, BrowserRounding).pixels > designed / 8;
        },
        5s))
        << text("digits").toStdString();
    const QRect markBox = box("mark");
    EXPECT_GT(ColourArea(shot, markBox, white, BrowserRounding).pixels, 100) << "the stage's text is not drawn";
    EXPECT_EQ(ColourArea(shot, box("digits"), yellow, BrowserRounding).pixels, 0);
    EXPECT_FALSE(markBox.intersects(box("digits")));
    Keep(shot, "remote-viewer-stage");

    // Past the end: "+1", "+2" … in red, neither orange nor yellow.
    ASSERT_TRUE(PollUntil(
        [&] {
            shot = chromium.Screenshot(0);
            return text("digits").startsWith(QLatin1Char('+')) &&
                   ColourArea(shot, box("digits"), red, BrowserRounding).pixels > designed / 8;
        },
        8s))
        << text("digits").toStdString();
    EXPECT_EQ(ColourArea(shot, shot.rect(), orange, BrowserRounding).pixels, 0);
    EXPECT_EQ(ColourArea(shot, box("digits"), yellow, BrowserRounding).pixels, 0);
    timer.Keys("F2");
    EXPECT_TRUE(PollUntil(
        [&] {
            return ColourArea(shot = chromium.Screenshot(0), box("digits"), red, BrowserRounding).pixels == 0 &&
                   ColourArea(shot, box("digits"), yellow, BrowserRounding).pixels > 0;
        },
        5s));
}

// An exam steered from the phone: a count to a clock time a few minutes on,
// its start and end line on the viewer with the extra time and, once held,
// the suspend; a clock time already past is refused on the phone.
TEST(RemoteProgram, AViewerShowsTheStartAndEndLineOfACountToAClockTime)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite() + THeadlessChromium::MissingPrerequisite());
    const QTime now = QTime::currentTime();
    if (now > QTime(23, 55) || now < QTime(0, 5))
        GTEST_SKIP() << "too near midnight for a clock time today either side of now";
    NeedApplication();
    TXvfb server(1024, 768);
    const quint16 port = FreePort();
    const TTempFolder configHome;
    TTimerProcess timer(server.Name(), std::string("[main]\r\ntime=60\r\n[more]\r\nline=2\r\nextra=25\r\n"), false,
                        {"--remote=" + std::to_string(port)}, ConfigHome(configHome));
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    ASSERT_TRUE(PollUntil([&] { return !KeptKey(configHome).empty(); }, 5s)) << timer.Output();
    const QString site = QStringLiteral("http://127.0.0.1:%1").arg(port);
    THeadlessChromium chromium(site + QStringLiteral("/"));
    const int control =
        chromium.Open(site + QStringLiteral("/control#key=") + QString::fromStdString(KeptKey(configHome)));
    const auto text = [&](int tab, const char* id) {
        return chromium
            .Evaluate(tab,
                      QStringLiteral("document.getElementById('%1')?.textContent ?? ''").arg(QLatin1String(id)))
            .toString();
    };
    ASSERT_TRUE(PollUntil([&] { return text(0, "digits") == QStringLiteral("0379"); }, 10s)) << timer.Output();
    EXPECT_EQ(text(0, "times"), QString()) << "no line before a count";
    const auto typeDuration = [&](const QString& typed) {
        chromium.Evaluate(control, QStringLiteral("(() => { const form = document.getElementById('seconds');"
                                                  " form.elements.text.value = '%1'; form.requestSubmit(); })()")
                                       .arg(typed));
    };

    const QString past = now.addSecs(-120).toString(QStringLiteral("HH:mm"));
    typeDuration(past);
    EXPECT_TRUE(PollUntil([&] { return text(control, "error").contains(past); }, 10s))
        << text(control, "error").toStdString();
    EXPECT_EQ(text(0, "digits"), QStringLiteral("0379")) << "nothing started";

    const QTime until = now.addSecs(180);
    typeDuration(until.toString(QStringLiteral("HH:mm:ss")));
    QString line;
    ASSERT_TRUE(PollUntil([&] { return !(line = text(0, "times")).isEmpty(); }, 10s)) << timer.Output();
    // The end is the time typed; 25 % of about 180 s later is the extra end.
    EXPECT_TRUE(line.startsWith(QStringLiteral("开始 "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("  结束 ") + until.toString(QStringLiteral("HH:mm:ss"))))
        << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("  +25% 结束 "))) << line.toStdString();
    // Its first number a second after the start (a loaded machine may sample later).
    EXPECT_TRUE(PollUntil(
        [&] {
            const int left = text(0, "digits").toInt();
            return left >= 170 && left <= 180;
        },
        5s))
        << text(0, "digits").toStdString();

    chromium.Evaluate(control, QStringLiteral("document.getElementById('pause').click()"));
    EXPECT_TRUE(PollUntil([&] { return text(0, "times").contains(QStringLiteral("  暂停 ")); }, 10s))
        << text(0, "times").toStdString();
    timer.Keys("F2");
    EXPECT_TRUE(PollUntil([&] { return text(0, "times").isEmpty(); }, 5s));
}

// The program's resident memory, from /proc.
qint64 ResidentBytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return 0;
}

TEST(RemoteProgram, ACountUnderAttackStaysOnTimeWithItsMemoryBounded)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite());
    NeedApplication();
    TXvfb server(1024, 768);
    const quint16 port = FreePort();
    const TTempFolder configHome;
    TTimerProcess timer(server.Name(), std::string("[main]\r\ntime=60\r\n"), false,
                        {"--remote=" + std::to_string(port)}, ConfigHome(configHome));
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    TLiveViewer viewer(port);
    std::vector<TChange> pushes;
    viewer.onEvent = [&](const QString& text) {
        pushes.push_back(
            {TClock::now(),
             QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("digits")).toString()});
    };
    const auto waitFor = [&](const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
        return PollUntil(
            [&] {
                QCoreApplication::processEvents();
                return condition();
            },
            timeout);
    };
    ASSERT_TRUE(waitFor([&] { return !pushes.empty(); }, 5s));
    timer.Keys("F1");
    ASSERT_TRUE(waitFor([&] { return pushes.back().shown == QStringLiteral("59"); }, 5s));
    const qint64 before = ResidentBytes(timer.Pid());

    qint64 largest = before;
    for (const TAttack& attack : HugeMessageAttacks()) {
        std::atomic<bool> done{false};
        TAttackResult result;
        std::thread attacker([&] {
            result = RunAttack(attack, port);
            done = true;
        });
        EXPECT_TRUE(waitFor(
            [&] {
                largest = std::max(largest, ResidentBytes(timer.Pid()));
                return done.load();
            },
            60s))
            << attack.name;
        attacker.join();
        EXPECT_TRUE(result.connected && result.closed) << attack.name << ": not refused";
    }
    // Two more ticks after the last attack.
    const std::size_t seen = pushes.size();
    EXPECT_TRUE(waitFor([&] { return pushes.size() >= seen + 2; }, 5s));

    EXPECT_LT(largest - before, 8 * 1024 * 1024) << "the program grew under attack";
    // Every push came within 1.5 s of the one before, one second less each.
    const auto start = std::find_if(pushes.begin(), pushes.end(),
                                    [](const TChange& push) { return push.shown == QStringLiteral("59"); });
    for (auto push = start; push + 1 != pushes.end(); ++push) {
        const auto apart = std::chrono::duration_cast<std::chrono::milliseconds>((push + 1)->at - push->at);
        EXPECT_LT(apart.count(), 1500) << push->shown.toStdString();
        EXPECT_EQ((push + 1)->shown.toInt(), push->shown.toInt() - 1)
            << "a jump after " << push->shown.toStdString();
    }
}

// The JSON body of the timer's answer to one request from a loopback
// address, as a phone on the classroom network would send it.
QJsonObject AskFrom(const char* address, quint16 port, const QByteArray& head, const QByteArray& body = {})
{
    const QByteArray answer = AnswerFrom(address, port, head, body);
    return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
}

class RemoteFromTheDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        KELVO_SKIP_IF_MISSING(TDesktop::MissingPrerequisite());
        KELVO_SKIP_IF_MISSING(MissingProgram("zbarimg", "zbar-tools"));
        NeedApplication();
        desktop.emplace(1024, 768);
    }

    // Starts the timer as the desktop action does, with the port in config.ini.
    void StartAsTheDesktopActionDoes(quint16 port)
    {
        timer.emplace(desktop->Name(), "[main]\r\ntime=60\r\n[remote]\r\nport=" + std::to_string(port) + "\r\n",
                      false, std::vector<std::string>{"--show-remote"}, ConfigHome(configHome));
        ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
    }

    bool DialogShown() const
    {
        return PollUntil([this] { return timer->Windows().size() == 2; }, 10s);
    }

    std::optional<TDesktop> desktop;
    TTempFolder configHome;
    TTempFolder pictures;
    std::optional<TTimerProcess> timer;
};

TEST_F(RemoteFromTheDesktop, TheDialogShowsTheViewersAddressAsAQrCode)
{
    const quint16 port = FreePort();
    StartAsTheDesktopActionDoes(port);
    ASSERT_TRUE(DialogShown()) << timer->Output();
    EXPECT_TRUE(PollUntil([&] { return ListeningPorts(timer->Pid()) == std::set<int>{port}; }, 5s));
    const std::vector<std::string> expected = ViewerAddresses(port);
    ASSERT_FALSE(expected.empty()) << "this machine has no network address";
    std::vector<std::string> codes;
    EXPECT_TRUE(PollUntil([&] { return (codes = QrCodesOnScreen(desktop->Name(), pictures)) == expected; }, 5s))
        << (codes.empty() ? std::string("no code") : codes.front());
    Keep(Screenshot(desktop->Name()), "remote-dialog");

    // Closed, it comes back from the menu's fourth item from the end, the server already on.
    timer->KeysToFocused("Escape");
    ASSERT_TRUE(PollUntil([&] { return timer->Windows().size() == 1; }, 10s));
    timer->RightClick();
    timer->KeysToFocused("Up Up Up Up Return");
    ASSERT_TRUE(DialogShown());
    EXPECT_TRUE(PollUntil([&] { return QrCodesOnScreen(desktop->Name(), pictures) == expected; }, 5s));
    EXPECT_EQ(ListeningPorts(timer->Pid()), std::set<int>{port});
}

TEST_F(RemoteFromTheDesktop, APhoneIsTurnedAwayOrLetInAtThePromptWhichLeavesEscToTheWindow)
{
    const quint16 port = FreePort();
    timer.emplace(desktop->Name(), "[main]\r\ntime=60\r\n", false,
                  std::vector<std::string>{"--remote=" + std::to_string(port)}, ConfigHome(configHome));
    ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
    const auto state = [&](const char* phone, const QJsonObject& asked) {
        return AskFrom(phone, port,
                       "GET /pair?id=" + asked.value(QStringLiteral("id")).toString().toUtf8() + " HTTP/1.1");
    };

    // Before the teacher opens pairing, asking shows nothing.
    EXPECT_EQ(AnswerFrom("127.0.0.2", port, "POST /pair HTTP/1.1").left(12), "HTTP/1.1 403");
    OpenPairing(*timer);

    const QJsonObject first = AskFrom("127.0.0.2", port, "POST /pair HTTP/1.1");
    std::vector<QPoint> buttons;
    ASSERT_TRUE(
        PollUntil([&] { return (buttons = PromptButtons(Screenshot(desktop->Name()))).size() == 2; }, 10s));
    EXPECT_EQ(first.value(QStringLiteral("code")).toString().size(), 4);
    // A click the instant it appears, meant for whatever was there, answers
    // nothing: its buttons wait for a second and the pointer.
    TXdotool(desktop->Name())
        .Run("mousemove " + std::to_string(buttons[0].x()) + " " + std::to_string(buttons[0].y()) + " click 1");
    EXPECT_FALSE(PromptArmed(Screenshot(desktop->Name())));
    EXPECT_EQ(state("127.0.0.2", first), QJsonObject({{QStringLiteral("state"), QStringLiteral("asked")}}));
    Keep(Screenshot(desktop->Name()), "remote-pair-prompt");
    ASSERT_TRUE(ClickOnPrompt(desktop->Name(), 1));
    EXPECT_EQ(state("127.0.0.2", first), QJsonObject({{QStringLiteral("state"), QStringLiteral("refused")}}));

    // The second is let in, and remembered.
    QJsonObject second;
    // After a refusal the window stays quiet a moment.
    ASSERT_TRUE(PollUntil(
        [&] {
            return !(second = AskFrom("127.0.0.3", port, "POST /pair HTTP/1.1"))
                        .value(QStringLiteral("id"))
                        .isUndefined();
        },
        10s));
    ASSERT_TRUE(ClickOnPrompt(desktop->Name(), 0, true));
    const QJsonObject allowed = state("127.0.0.3", second);
    ASSERT_EQ(allowed.value(QStringLiteral("state")), QStringLiteral("allowed"));
    // Its command, signed as its control page signs it; the answer's status.
    const auto steer = [&](const QString& command, const QString& text) {
        const QString nonce =
            AskFrom("127.0.0.3", port, "GET /nonce HTTP/1.1").value(QStringLiteral("nonce")).toString();
        const QByteArray mac =
            QMessageAuthenticationCode::hash(
                (nonce + QLatin1Char('\n') + command + QLatin1Char('\n') + text).toUtf8(),
                allowed.value(QStringLiteral("token")).toString().toUtf8(), QCryptographicHash::Sha256)
                .toHex();
        const QJsonObject signed_{{QStringLiteral("device"), allowed.value(QStringLiteral("device"))},
                                  {QStringLiteral("nonce"), nonce},
                                  {QStringLiteral("command"), command},
                                  {QStringLiteral("text"), text},
                                  {QStringLiteral("mac"), QString::fromLatin1(mac)}};
        return AskFrom("127.0.0.3", port, "POST /command HTTP/1.1", QJsonDocument(signed_).toJson())
            .value(QStringLiteral("status"))
            .toInt();
    };
    const std::size_t idle = DigitsPicture(desktop->Name());
    EXPECT_EQ(steer(QStringLiteral("seconds"), QStringLiteral("30")), 200);
    EXPECT_TRUE(PollUntil([&] { return DigitsPicture(desktop->Name()) != idle; }, 5s));
    Keep(Screenshot(desktop->Name()), "remote-paired-count");
    // The remote dialog lists it.
    timer->RightClick();
    timer->KeysToFocused("Up Up Up Up Return");
    ASSERT_TRUE(DialogShown());
    Keep(Screenshot(desktop->Name()), "remote-dialog-paired");
    timer->KeysToFocused("Escape");
    ASSERT_TRUE(PollUntil([&] { return timer->Windows().size() == 1; }, 10s));

    // While a third phone waits, ESC still ends the program as it always does.
    AskFrom("127.0.0.4", port, "POST /pair HTTP/1.1");
    ASSERT_TRUE(PollUntil([&] { return PromptButtons(Screenshot(desktop->Name())).size() == 2; }, 10s));
    timer->KeysToFocused("Escape");
    EXPECT_TRUE(timer->WaitForExit(10s).has_value());

    // Started again, the remembered phone still steers; it is kept where only
    // its user may read it.
    EXPECT_EQ(std::filesystem::status(configHome / "kelvo-timer/remote-devices").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    timer.emplace(desktop->Name(), "[main]\r\ntime=60\r\n", false,
                  std::vector<std::string>{"--remote=" + std::to_string(port)}, ConfigHome(configHome));
    ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
    ASSERT_TRUE(PollUntil([&] { return ListeningPorts(timer->Pid()) == std::set<int>{port}; }, 5s));
    EXPECT_EQ(steer(QStringLiteral("start"), QString()), 200);
}

TEST_F(RemoteFromTheDesktop, ATakenPortIsSaidAndTheNextFreeOneOffered)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    StartAsTheDesktopActionDoes(taken.serverPort());
    ASSERT_TRUE(DialogShown()) << timer->Output();
    EXPECT_TRUE(QrCodesOnScreen(desktop->Name(), pictures).empty());
    Keep(Screenshot(desktop->Name()), "remote-dialog-port-taken");
    EXPECT_EQ(ListeningPorts(timer->Pid()), std::set<int>{});

    // Its first button takes the next free port.
    timer->KeysToFocused("space");
    std::set<int> ports;
    ASSERT_TRUE(PollUntil([&] { return (ports = ListeningPorts(timer->Pid())).size() == 1; }, 10s));
    const int port = *ports.begin();
    EXPECT_GT(port, taken.serverPort());
    EXPECT_TRUE(PollUntil(
        [&] { return QrCodesOnScreen(desktop->Name(), pictures) == ViewerAddresses(static_cast<quint16>(port)); },
        10s));
}

} // namespace

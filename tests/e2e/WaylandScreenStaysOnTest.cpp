// The real program as a native client of sway keeps the screen on while it
// counts, through Wayland's idle inhibition for its window, as sway reports
// it for the window; stopped or ended, it holds nothing.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "Prerequisites.h"
#include "Processes.h"
#include "WaylandSession.h"
#include "WaylandTimer.h"

namespace {

using namespace std::chrono_literals;

// sway's IPC socket in the session's runtime folder, "" while there is none.
std::string SwaySocket(const TWaylandSession& session)
{
    for (const auto& entry : std::filesystem::directory_iterator(session.User().RuntimeFolder()))
        if (entry.path().filename().string().rfind("sway-ipc.", 0) == 0)
            return entry.path().string();
    return {};
}

std::optional<QJsonObject> FindView(const QJsonObject& node, const QString& appId)
{
    if (node.value(QStringLiteral("app_id")).toString() == appId)
        return node;
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
            if (auto view = FindView(child.toObject(), appId))
                return view;
    return std::nullopt;
}

// What sway's tree says of the timer's window; nothing while it has none.
std::optional<QJsonObject> TimerView(const std::string& swaySocket)
{
    const std::string tree = RunCommand("swaymsg -s '" + swaySocket + "' -r -t get_tree");
    return FindView(QJsonDocument::fromJson(QByteArray::fromStdString(tree)).object(),
                    QStringLiteral("kelvo-timer"));
}

struct TCountEnd {
    const char* name;
    const char* config;
    // What ends the count once it runs; none: it runs out.
    std::vector<std::string> keys;
};

class WaylandScreenStaysOn : public testing::TestWithParam<TCountEnd> {};

TEST_P(WaylandScreenStaysOn, SwayInhibitsIdleForTheWindowOnlyWhileCounting)
{
    // swaymsg comes with sway.
    KELVO_SKIP_IF_MISSING(MissingPrerequisite(TCompositor::Sway));
    const std::unique_ptr<TWaylandSession> session = StartWaylandSession(TCompositor::Sway);
    const std::string socket = SwaySocket(*session);
    ASSERT_NE(socket, "") << "sway has no IPC socket";
    TWaylandTimer timer(*session, GetParam().config);

    // Waits until sway shows the window inhibiting idle, or not, and, when
    // asked, full screen.
    const auto inhibited = [&](bool expected, bool fullScreen = false) {
        return PollUntil(
            [&] {
                const auto view = TimerView(socket);
                return view && view->value(QStringLiteral("inhibit_idle")).toBool() == expected &&
                       (!fullScreen || view->value(QStringLiteral("fullscreen_mode")).toInt() == 1);
            },
            15s);
    };
    ASSERT_TRUE(inhibited(false)) << "no idle window of the timer in sway's tree\n" << timer.Output();
    ASSERT_TRUE(timer.UsesWaylandPlugin()) << timer.Output();

    session->Keys({"F1"});
    EXPECT_TRUE(inhibited(true)) << "not inhibited while counting\n" << timer.Output();
    // The window goes full screen during the count and stays inhibiting.
    session->Keys({"F4"});
    EXPECT_TRUE(inhibited(true, true)) << "not inhibited full screen\n" << timer.Output();
    session->Keys(GetParam().keys);
    EXPECT_TRUE(inhibited(false)) << "still inhibited after the count\n" << timer.Output();
}

const TCountEnd CountEnds[] = {
    {"StoppedByF2", "[main]\r\ntime=300\r\n", {"F2"}},
    {"RunOut", "[main]\r\ntime=8\r\n", {}},
};

INSTANTIATE_TEST_SUITE_P(Ends, WaylandScreenStaysOn, testing::ValuesIn(CountEnds),
                         [](const testing::TestParamInfo<TCountEnd>& end) { return std::string(end.param.name); });

} // namespace

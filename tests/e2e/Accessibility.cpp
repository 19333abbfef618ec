/*
 * Reads what programs announce over AT-SPI by running the gdbus tool and picking names, roles and
 * children out of its printed text. The constructor starts the launcher on a private session bus
 * and polls until that hands out the accessibility bus's address. Each query then builds a TReader
 * on this address and walks from the registry's root through applications and windows down to the
 * wanted role. Nothing is cached between queries, so a caller can repeat one until a box appears.
 */
#include "Accessibility.h"

#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "Processes.h"

using namespace std::chrono_literals;

namespace {

const char* const Launcher = "/usr/libexec/at-spi-bus-launcher";
// AT-SPI's roles of a push button and of boxes: an alert, a dialog.
constexpr int PushButtonRole = 43;
constexpr int AlertRole = 2;
constexpr int DialogRole = 16;
// A window that is neither (the timer's own, a plain QWidget) is a filler.
constexpr int FillerRole = 20;
constexpr int LabelRole = 29;
// Deeper than any box's buttons sit under its window.
constexpr int MostLevels = 6;

struct TNode {
    std::string bus;
    std::string path;
};

// The first quoted text gdbus printed, '…' or "…".
std::string Quoted(const std::string& printed)
{
    // Greedy, so it runs to the last quote on the line and keeps quotes inside a name: (<'OK'>,)
    // gives OK.
    static const QRegularExpression quoted(QStringLiteral(R"(['"](.*)['"])"));
    const QRegularExpressionMatch match = quoted.match(QString::fromStdString(printed));
    return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

class TReader {
public:
    explicit TReader(std::string address) : address_(std::move(address)) {}

    std::vector<TNode> Children(const TNode& node) const
    {
        // gdbus writes the type word objectpath only before an array's first path, so it is
        // optional here.
        static const QRegularExpression child(QStringLiteral(R"(\('([^']+)', (?:objectpath )?'([^']+)'\))"));
        const QString printed = QString::fromStdString(Call(node, "org.a11y.atspi.Accessible.GetChildren"));
        std::vector<TNode> children;
        for (QRegularExpressionMatchIterator it = child.globalMatch(printed); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            children.push_back({match.captured(1).toStdString(), match.captured(2).toStdString()});
        }
        return children;
    }

    std::string Name(const TNode& node) const
    {
        return Quoted(Call(node, "org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name"));
    }

    int Role(const TNode& node) const
    {
        static const QRegularExpression role(QStringLiteral(R"(uint32 (\d+))"));
        const QRegularExpressionMatch match =
            role.match(QString::fromStdString(Call(node, "org.a11y.atspi.Accessible.GetRole")));
        // -1 equals none of the roles above, so a node that gave no answer is passed over.
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    // The names of the nodes of one role under node, in their order.
    void Collect(const TNode& node, int role, int levels, std::vector<std::string>& names) const
    {
        // A match is not searched further. With levels at 1 the children are still checked but not
        // entered, so six levels reach six generations below the window.
        for (const TNode& child : Children(node)) {
            if (Role(child) == role)
                names.push_back(Name(child));
            else if (levels > 1)
                Collect(child, role, levels - 1, names);
        }
    }

    // What Collect finds under each top-level window of one of the roles
    // with this caption.
    std::vector<std::string> InWindows(const std::string& caption, const std::vector<int>& windowRoles,
                                       int role) const
    {
        std::vector<std::string> names;
        for (const TNode& application : Children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"}))
            for (const TNode& window : Children(application)) {
                // Asked once and before the name, as each question starts another gdbus process.
                const int windowRole = Role(window);
                if (std::find(windowRoles.begin(), windowRoles.end(), windowRole) != windowRoles.end() &&
                    Name(window) == caption)
                    Collect(window, role, MostLevels, names);
            }
        return names;
    }

private:
    std::string Call(const TNode& node, const std::string& method) const
    {
        // The method stays unquoted so that the shell splits off its arguments, as Name() needs
        // for the interface and property. Errors are discarded, leaving no text to match.
        return RunCommand("gdbus call --address '" + address_ + "' --dest '" + node.bus + "' --object-path '" +
                          node.path + "' --method " + method + " 2>/dev/null");
    }

    std::string address_;
};

} // namespace

std::string TAccessibilityBus::MissingPrerequisite()
{
    if (!std::filesystem::exists(Launcher))
        return "the AT-SPI bus is not installed (at-spi2-core)";
    if (!OnPath("gdbus"))
        return "gdbus is not installed (libglib2.0-bin)";
    if (!OnPath("dbus-daemon"))
        return "dbus-daemon is not installed (dbus-daemon)";
    return {};
}

TAccessibilityBus::TAccessibilityBus(const std::string& display)
{
    launcher_ = Spawn({Launcher, "--launch-immediately"},
                      {{"DBUS_SESSION_BUS_ADDRESS=" + session_.Address(), "DISPLAY=" + display}, {}, {}});
    const auto answered = [this] {
        // Overwritten on each attempt; it stays empty until org.a11y.Bus answers with an address.
        address_ = Quoted(RunCommand("gdbus call --address '" + session_.Address() +
                                     "' --dest org.a11y.Bus --object-path /org/a11y/bus"
                                     " --method org.a11y.Bus.GetAddress 2>/dev/null"));
        return !address_.empty();
    };
    // The launcher is stopped here because the destructor does not run when a constructor throws.
    if (launcher_ == 0 || !PollUntil(answered, 10s)) {
        Stop(launcher_, 2s);
        throw std::runtime_error("the AT-SPI bus did not start");
    }
}

TAccessibilityBus::~TAccessibilityBus()
{
    // Runs before session_ is destroyed, so the launcher goes before its session bus does.
    Stop(launcher_, 5s);
}

std::vector<std::string> TAccessibilityBus::Environment() const
{
    // The second entry makes Qt announce its widgets even when no screen reader is registered.
    return {"DBUS_SESSION_BUS_ADDRESS=" + session_.Address(), "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
}

std::vector<std::string> TAccessibilityBus::BoxButtonNames(const std::string& caption) const
{
    std::vector<std::string> names = TReader(address_).InWindows(caption, {AlertRole, DialogRole}, PushButtonRole);
    // Lets callers compare with a fixed list, whatever order the buttons have in the box.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> TAccessibilityBus::LabelTexts(const std::string& caption) const
{
    return TReader(address_).InWindows(caption, {AlertRole, DialogRole, FillerRole}, LabelRole);
}

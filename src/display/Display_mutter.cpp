/*
 * Reads and switches screen modes through GNOME's display configuration service on the session
 * bus. Every query or change reads Mutter's state anew, and Select finds the wanted monitor in it.
 * A switch then picks a mode, builds the logical monitors from that same state and sends them with
 * its serial; restoring a layout sends its logical monitors the same way. Between calls the object
 * keeps only the screen name and, where it had to create one, the Qt application.
 */
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <cmath>

#include "display/ModeLine.h"
#include "display/MutterConfig.h"
#include "display/MutterDisplay.h"
#include "display/MutterLayout.h"

namespace {

const QString MutterService = QStringLiteral("org.gnome.Mutter.DisplayConfig");

// Where the selected monitor is in a state read just now.
struct TSelected {
    // Both point into the state given to Select, so that state must outlive them.
    const TMutterMonitor* monitor = nullptr;
    const TMutterMode* current = nullptr;
};

std::vector<TModeLine> ModeLines(const TMutterMonitor& monitor)
{
    std::vector<TModeLine> lines;
    for (std::size_t i = 0; i < monitor.modes.size(); ++i) {
        const TMutterMode& mode = monitor.modes[i];
        // The id is the mode's index in monitor.modes, which ApplyMode relies on to get back from
        // a picked line to its mode. Rates are rounded to whole hertz, so 59.94 counts as 60.
        lines.push_back({i, mode.width, mode.height, static_cast<std::uint32_t>(std::lround(mode.refresh))});
    }
    return lines;
}

class TMutterDisplay final : public TDisplay {
public:
    explicit TMutterDisplay(std::unique_ptr<QCoreApplication> application) : application_(std::move(application))
    {
    }

    void SelectScreen(const std::string& name) override { screenName_ = QString::fromStdString(name); }
    bool QueryMode(int modeNumber, TDevMode& mode) override;
    std::int32_t ApplyMode(const TDevMode& mode, std::uint32_t flags) override;
    TScreenCaps CurrentCaps() override;
    std::uint32_t ScreenWidth() override { return CurrentCaps().width; }
    std::string SaveLayout() override;
    bool RestoreLayout(const std::string& layout) override;

private:
    std::optional<TSelected> Select(const TMutterState& state) const;

    // The guardian has no application of its own; Qt's bus needs one.
    std::unique_ptr<QCoreApplication> application_;
    QString screenName_;
};

// The named monitor where a logical monitor shows it, else the primary's.
std::optional<TSelected> TMutterDisplay::Select(const TMutterState& state) const
{
    // The primary is only remembered while the search goes on, since the named monitor may come
    // later in the list.
    std::optional<TSelected> primary;
    for (const TMutterLogical& logical : state.logical) {
        for (const TMutterShown& shown : logical.monitors) {
            const TMutterMonitor* monitor = state.Monitor(shown.connector);
            const TMutterMode* current = monitor ? monitor->Current() : nullptr;
            // A monitor missing from the state or without a current mode cannot be selected; if
            // that leaves none, the result is empty.
            if (!current)
                continue;
            if (shown.connector == screenName_)
                return TSelected{monitor, current};
            // Where the primary logical monitor shows several monitors, the first usable one
            // stands for it.
            if (!primary && logical.primary)
                primary = TSelected{monitor, current};
        }
    }
    return primary;
}

bool TMutterDisplay::QueryMode(int modeNumber, TDevMode& mode)
{
    const auto state = ReadMutterState();
    const auto selected = state ? Select(*state) : std::nullopt;
    if (!selected)
        return false;
    const TMutterMode* line = nullptr;
    if (modeNumber == ModeNumbers::Current)
        line = selected->current;
    else if (modeNumber == ModeNumbers::First && !selected->monitor->modes.empty())
        line = &selected->monitor->modes.front();
    // Any number besides First and Current ends here, with the caller's mode untouched.
    if (!line)
        return false;
    mode = {DevModeFields::SizeAndFrequency, line->width, line->height,
            static_cast<std::uint32_t>(std::lround(line->refresh))};
    return true;
}

// Mutter keeps its own store of lasting settings, which a temporary change
// leaves alone, so both kinds of change are temporary here.
std::int32_t TMutterDisplay::ApplyMode(const TDevMode& mode, std::uint32_t /*flags*/)
{
    const auto state = ReadMutterState();
    const auto selected = state ? Select(*state) : std::nullopt;
    if (!selected)
        return ChangeResults::Failed;
    const std::vector<TModeLine> lines = ModeLines(*selected->monitor);
    // The distance from the start of the modes is the current mode's index, and so also its place
    // in lines and its id.
    const auto current = static_cast<std::size_t>(selected->current - selected->monitor->modes.data());
    const auto target = PickMode(lines, lines[current], mode);
    if (!target)
        return ChangeResults::BadMode;
    // Asking for the mode already in use succeeds without sending Mutter a configuration.
    if (target->id == current)
        return ChangeResults::Successful;
    const auto logical =
        SwitchedLogical(*state, selected->monitor->connector, selected->monitor->modes[target->id]);
    if (!logical)
        return ChangeResults::Failed;
    // The serial names the state this configuration was built from, which lets Mutter refuse it if
    // the screens have changed since.
    return ApplyMutterConfig(state->serial, *logical) ? ChangeResults::Successful : ChangeResults::Failed;
}

TScreenCaps TMutterDisplay::CurrentCaps()
{
    const auto state = ReadMutterState();
    const auto selected = state ? Select(*state) : std::nullopt;
    if (!selected)
        return {};
    return {selected->current->width, selected->current->height,
            static_cast<std::uint32_t>(std::lround(selected->current->refresh))};
}

std::string TMutterDisplay::SaveLayout()
{
    const auto state = ReadMutterState();
    if (!state)
        return {};
    // Falls back to the empty text, by which SaveLayout says that the layout cannot be told.
    return MutterLayoutText(state->logical).value_or(std::string());
}

bool TMutterDisplay::RestoreLayout(const std::string& text)
{
    const auto saved = ParseMutterLayout(text);
    const auto state = ReadMutterState();
    if (!saved || !state)
        return false;
    const TMutterRestore restore = RestoredLogical(*state, *saved);
    // With no logical monitor left to show anything, nothing is sent to Mutter.
    if (restore.logical.empty())
        return false;
    // Applying comes first in the condition, so a layout that fits only in part is still put back
    // although the result is false.
    return ApplyMutterConfig(state->serial, restore.logical) && restore.whole;
}

} // namespace

std::unique_ptr<TDisplay> OpenMutterDisplay()
{
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps referring to argc and argv for as long as it lives, so they are
        // static rather than locals of this call.
        static int argc = 1;
        static char name[] = "kelvo-timer-guardian";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // The order matters: the bus must be there before it is asked for the service, and the trial
    // read comes last to show that the state can really be had. On failure the application created
    // above is destroyed on return.
    if (!bus || !bus->isServiceRegistered(MutterService).value() || !ReadMutterState())
        return nullptr;
    // The display takes over the application, so the two live equally long; the pointer is null
    // when the program already had its own.
    return std::make_unique<TMutterDisplay>(std::move(application));
}

/*
 * Talks to the GNOME compositor over the session bus to read and apply its monitor configuration,
 * and turns the list of logical monitors into one line of text and back. A state is read by first
 * checking the reply's signature, then walking its nested arrays in exactly that order, the
 * monitors before the logical monitors that look up their modes in them. Applying sends a list
 * back through the stream operators, which must be registered with Qt first. The writer and the
 * parser of the text share the same separators and the same rule for names.
 */
#include "display/MutterConfig.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

const QString Service = QStringLiteral("org.gnome.Mutter.DisplayConfig");
const QString Path = QStringLiteral("/org/gnome/Mutter/DisplayConfig");
const QString Interface = QStringLiteral("org.gnome.Mutter.DisplayConfig");
// A change asked for with this method is neither stored nor held up for the
// person to confirm; method 2 ("persistent") is what asks "keep these
// settings?" and goes back by itself unless answered.
constexpr std::uint32_t TemporaryMethod = 1;
// The calls block the calling thread, so this is the longest it can be held up by a compositor
// that does not answer.
constexpr int CallTimeoutMs = 10000;

constexpr char LogicalSeparator = ';';
constexpr char FieldSeparator = ',';

// (ssss): connector, vendor, product, serial; only the connector names it here.
QString ReadMonitorSpec(const QDBusArgument& argument)
{
    // The argument is const, yet every read moves its position on. The order of reads, here and
    // across the helpers, therefore has to be the order of the signature.
    QString connector;
    QString vendor;
    QString product;
    QString serial;
    argument.beginStructure();
    argument >> connector >> vendor >> product >> serial;
    argument.endStructure();
    return connector;
}

// (siiddada{sv})
TMutterMode ReadMode(const QDBusArgument& argument)
{
    TMutterMode mode;
    std::int32_t width = 0;
    std::int32_t height = 0;
    QVariantMap properties;
    argument.beginStructure();
    argument >> mode.id >> width >> height >> mode.refresh >> mode.preferredScale >> mode.scales >> properties;
    argument.endStructure();
    // A negative size becomes 0; cast directly, -1 would turn into 4294967295.
    mode.width = static_cast<std::uint32_t>(std::max(width, 0));
    mode.height = static_cast<std::uint32_t>(std::max(height, 0));
    // A mode without this property gives an invalid variant, which reads as false.
    mode.current = properties.value(QStringLiteral("is-current")).toBool();
    return mode;
}

// a((ssss)a(siiddada{sv})a{sv})
std::vector<TMutterMonitor> ReadMonitors(const QDBusArgument& argument)
{
    std::vector<TMutterMonitor> monitors;
    argument.beginArray();
    while (!argument.atEnd()) {
        TMutterMonitor monitor;
        QVariantMap properties;
        argument.beginStructure();
        monitor.connector = ReadMonitorSpec(argument);
        argument.beginArray();
        // atEnd speaks of the innermost open array, here the modes; once endArray has closed it,
        // the outer loop's test is about the monitors again.
        while (!argument.atEnd())
            monitor.modes.push_back(ReadMode(argument));
        argument.endArray();
        argument >> properties;
        argument.endStructure();
        monitors.push_back(std::move(monitor));
    }
    argument.endArray();
    return monitors;
}

// a(iiduba(ssss)a{sv}); each monitor is given the mode it shows now.
std::vector<TMutterLogical> ReadLogical(const QDBusArgument& argument, const std::vector<TMutterMonitor>& monitors)
{
    std::vector<TMutterLogical> logical;
    argument.beginArray();
    while (!argument.atEnd()) {
        TMutterLogical place;
        QVariantMap properties;
        argument.beginStructure();
        argument >> place.x >> place.y >> place.scale >> place.transform >> place.primary;
        argument.beginArray();
        while (!argument.atEnd()) {
            const QString connector = ReadMonitorSpec(argument);
            const auto monitor = std::find_if(monitors.begin(), monitors.end(),
                                              [&](const TMutterMonitor& m) { return m.connector == connector; });
            // A connector that is unknown or shows no mode gets an empty mode id. MutterLayoutText
            // refuses such an entry, so it cannot end up in a saved layout.
            const TMutterMode* current = monitor == monitors.end() ? nullptr : monitor->Current();
            place.monitors.push_back({connector, current ? current->id : QString()});
        }
        argument.endArray();
        argument >> properties;
        argument.endStructure();
        logical.push_back(std::move(place));
    }
    argument.endArray();
    return logical;
}

// Qt can send a custom type only once it is registered, so this must run before ApplyMutterConfig
// wraps its list in a variant. The static makes it happen once, however often it is called. The
// lists are types of their own and need registering beside their elements.
void RegisterTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<TMutterShown>();
        qDBusRegisterMetaType<QList<TMutterShown>>();
        qDBusRegisterMetaType<TMutterLogical>();
        qDBusRegisterMetaType<QList<TMutterLogical>>();
        return true;
    }();
    (void)registered;
}

// Checked when writing and again when parsing. A connector named "A,B" would come back as two
// fields and shift everything after it.
bool Writable(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char(LogicalSeparator)) &&
           !name.contains(QLatin1Char(FieldSeparator)) && !name.contains(QLatin1Char(' '));
}

// Every piece between separators, empty ones too: "a;" is two pieces, the
// second empty, and so no layout.
std::vector<std::string> Split(const std::string& text, char separator)
{
    // Starting with one piece means that empty text gives a single empty piece, not none;
    // ParseMutterLayout then refuses it for having too few words.
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

} // namespace

// (ssa{sv}): connector, mode id, properties.
QDBusArgument& operator<<(QDBusArgument& argument, const TMutterShown& shown)
{
    argument.beginStructure();
    // The properties are empty but must still be sent, as the signature has a place for them.
    argument << shown.connector << shown.modeId << QVariantMap();
    argument.endStructure();
    return argument;
}

// Registering the type takes both directions, and this one mirrors the operator above.
// GetCurrentState's logical monitors have another shape, with four strings for each monitor, and
// are read by ReadLogical instead.
const QDBusArgument& operator>>(const QDBusArgument& argument, TMutterShown& shown)
{
    QVariantMap properties;
    argument.beginStructure();
    argument >> shown.connector >> shown.modeId >> properties;
    argument.endStructure();
    return argument;
}

// (iiduba(ssa{sv}))
QDBusArgument& operator<<(QDBusArgument& argument, const TMutterLogical& logical)
{
    argument.beginStructure();
    argument << logical.x << logical.y << logical.scale << logical.transform << logical.primary
             << logical.monitors;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TMutterLogical& logical)
{
    argument.beginStructure();
    argument >> logical.x >> logical.y >> logical.scale >> logical.transform >> logical.primary >>
        logical.monitors;
    argument.endStructure();
    return argument;
}

// The pointer leads into modes and holds only as long as that vector is neither changed nor
// destroyed; the same goes for the lookups below. Null means none was found.
const TMutterMode* TMutterMonitor::Current() const
{
    const auto found =
        std::find_if(modes.begin(), modes.end(), [](const TMutterMode& mode) { return mode.current; });
    return found == modes.end() ? nullptr : &*found;
}

const TMutterMode* TMutterMonitor::Mode(const QString& id) const
{
    const auto found =
        std::find_if(modes.begin(), modes.end(), [&id](const TMutterMode& mode) { return mode.id == id; });
    return found == modes.end() ? nullptr : &*found;
}

const TMutterMonitor* TMutterState::Monitor(const QString& connector) const
{
    const auto found = std::find_if(monitors.begin(), monitors.end(),
                                    [&](const TMutterMonitor& monitor) { return monitor.connector == connector; });
    return found == monitors.end() ? nullptr : &*found;
}

// "X,Y,SCALE,TRANSFORM,PRIMARY,CONNECTOR,MODE[,CONNECTOR,MODE…];…"
std::optional<std::string> MutterLayoutText(const std::vector<TMutterLogical>& logical)
{
    std::ostringstream text;
    // In a locale with a decimal comma a scale of 1.25 would be written "1,25" and read back as
    // two fields.
    text.imbue(std::locale::classic());
    // Seventeen significant digits bring any double back unchanged, so the scale that is restored
    // equals the one that was read.
    text << std::setprecision(17);
    for (const TMutterLogical& place : logical) {
        if (&place != &logical.front())
            text << LogicalSeparator;
        text << place.x << FieldSeparator << place.y << FieldSeparator << place.scale << FieldSeparator
             << place.transform << FieldSeparator << (place.primary ? 1 : 0);
        for (const TMutterShown& shown : place.monitors) {
            if (!Writable(shown.connector) || !Writable(shown.modeId))
                return std::nullopt;
            text << FieldSeparator << shown.connector.toStdString() << FieldSeparator
                 << shown.modeId.toStdString();
        }
    }
    if (logical.empty())
        return std::nullopt;
    return text.str();
}

std::optional<std::vector<TMutterLogical>> ParseMutterLayout(const std::string& text)
{
    std::vector<TMutterLogical> logical;
    for (const std::string& part : Split(text, LogicalSeparator)) {
        const std::vector<std::string> words = Split(part, FieldSeparator);
        constexpr std::size_t PlaceFields = 5;
        // Five words for the place, then pairs of connector and mode: 7 words are one monitor, 9
        // are two showing the same picture, 8 leave a connector without a mode. The even rest also
        // keeps words[i + 1] below within the vector.
        if (words.size() < PlaceFields + 2 || (words.size() - PlaceFields) % 2 != 0)
            return std::nullopt;
        std::istringstream numbers(words[0] + ' ' + words[1] + ' ' + words[2] + ' ' + words[3] + ' ' + words[4]);
        numbers.imbue(std::locale::classic());
        TMutterLogical place;
        int primary = 0;
        // All five numbers must be there and nothing may follow them. An empty word leaves too
        // few, while "1x" for the last or "1 2" in one word leaves characters before the end. So
        // "0,0,1.25,0,1,DP-1,M" gives a primary place at 0,0 with scale 1.25, showing DP-1 in mode
        // M.
        if (!(numbers >> place.x >> place.y >> place.scale >> place.transform >> primary) || !numbers.eof() ||
            place.scale <= 0 || (primary != 0 && primary != 1))
            return std::nullopt;
        place.primary = primary == 1;
        for (std::size_t i = PlaceFields; i < words.size(); i += 2) {
            const TMutterShown shown{QString::fromStdString(words[i]), QString::fromStdString(words[i + 1])};
            if (!Writable(shown.connector) || !Writable(shown.modeId))
                return std::nullopt;
            place.monitors.push_back(shown);
        }
        logical.push_back(std::move(place));
    }
    return logical;
}

std::optional<TMutterState> ReadMutterState()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("GetCurrentState"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, CallTimeoutMs);
    const QList<QVariant> values = reply.arguments();
    // An error or a timeout is not a ReplyMessage. The signature is compared as a whole because
    // the readers below take its types for granted; once it matches, the four values are sure to
    // be there.
    if (reply.type() != QDBusMessage::ReplyMessage ||
        reply.signature() != QStringLiteral("ua((ssss)a(siiddada{sv})a{sv})"
                                            "a(iiduba(ssss)a{sv})a{sv}"))
        return std::nullopt;
    TMutterState state;
    state.serial = values.at(0).toUInt();
    state.monitors = ReadMonitors(values.at(1).value<QDBusArgument>());
    state.logical = ReadLogical(values.at(2).value<QDBusArgument>(), state.monitors);
    // A nested map arrives still packed as a QDBusArgument, so it needs qdbus_cast and not a plain
    // conversion.
    const QVariantMap properties = qdbus_cast<QVariantMap>(values.at(3));
    // A state that does not name its layout mode counts as 1.
    state.layoutMode = properties.value(QStringLiteral("layout-mode"), 1u).toUInt();
    return state;
}

// The serial has to come from the state the list was built on: Mutter refuses an outdated one, so
// after a change the state must be read again before the next request.
bool ApplyMutterConfig(std::uint32_t serial, const std::vector<TMutterLogical>& logical)
{
    RegisterTypes();
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("ApplyMonitorsConfig"));
    const QList<TMutterLogical> monitors(logical.begin(), logical.end());
    call << serial << TemporaryMethod << QVariant::fromValue(monitors) << QVariantMap();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, CallTimeoutMs);
    // False covers a refusal as well as a timeout, and after a timeout the change may still have
    // taken effect.
    return reply.type() == QDBusMessage::ReplyMessage;
}

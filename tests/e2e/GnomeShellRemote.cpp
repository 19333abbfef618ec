// What a person does to a headless GNOME Shell, over its session bus:
//   kelvo_gnome_shell_remote screenshot FILE     the whole screen as a PNG
//   kelvo_gnome_shell_remote keys KEYSYM...      each key pressed and let go
// Keysyms are X11 numbers (0xffc1 is F4). The shell lets only its own tools
// take screenshots: we ask under the name of GNOME's screenshot tool.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QThread>
#include <cstdio>

namespace {

// Between a press and its release, as a finger takes.
constexpr int PressMilliseconds = 60;
// The session's keyboard joins the seat at its first key, and a client that
// binds it only then gets that key as already held (wl_keyboard's enter),
// which no client takes for a press: a Shift goes first, then the client has
// a moment to bind the keyboard (as wtype -s 300 gives it).
constexpr uint WakeKeysym = 0xffe1;
constexpr int KeyboardSettleMilliseconds = 300;

int Fail(const QString& what)
{
    std::fprintf(stderr, "kelvo_gnome_shell_remote: %s\n", qPrintable(what));
    return 1;
}

int Screenshot(QDBusConnection& bus, const QString& file)
{
    if (bus.interface()->registerService(QStringLiteral("org.gnome.Screenshot")) !=
        QDBusConnectionInterface::ServiceRegistered)
        return Fail(QStringLiteral("cannot own org.gnome.Screenshot"));
    QDBusInterface shell(QStringLiteral("org.gnome.Shell.Screenshot"),
                         QStringLiteral("/org/gnome/Shell/Screenshot"),
                         QStringLiteral("org.gnome.Shell.Screenshot"), bus);
    const QDBusMessage answer = shell.call(QStringLiteral("Screenshot"), false, false, file);
    if (answer.type() == QDBusMessage::ErrorMessage)
        return Fail(answer.errorMessage());
    return answer.arguments().value(0).toBool() ? 0 : Fail(QStringLiteral("the shell took no screenshot"));
}

// A remote-desktop session lives as long as this connection: press, then stop.
template <typename Presses>
int InRemoteSession(QDBusConnection& bus, Presses presses)
{
    const QString service = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
    QDBusInterface desktop(service, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), service, bus);
    const QDBusReply<QDBusObjectPath> path = desktop.call(QStringLiteral("CreateSession"));
    if (!path.isValid())
        return Fail(path.error().message());
    QDBusInterface session(service, path.value().path(), service + QStringLiteral(".Session"), bus);
    if (const QDBusMessage started = session.call(QStringLiteral("Start"));
        started.type() == QDBusMessage::ErrorMessage)
        return Fail(started.errorMessage());
    const bool pressed = presses(session);
    session.call(QStringLiteral("Stop"));
    return pressed ? 0 : Fail(QStringLiteral("the shell refused a key"));
}

bool Succeeded(const QDBusMessage& answer)
{
    return answer.type() != QDBusMessage::ErrorMessage;
}

bool Press(QDBusInterface& session, uint keysym)
{
    if (!Succeeded(session.call(QStringLiteral("NotifyKeyboardKeysym"), keysym, true)))
        return false;
    QThread::msleep(PressMilliseconds);
    return Succeeded(session.call(QStringLiteral("NotifyKeyboardKeysym"), keysym, false));
}

int Keys(QDBusConnection& bus, const QStringList& keysyms)
{
    return InRemoteSession(bus, [&](QDBusInterface& session) {
        if (!Press(session, WakeKeysym))
            return false;
        QThread::msleep(KeyboardSettleMilliseconds);
        for (const QString& name : keysyms)
            if (!Press(session, name.toUInt(nullptr, 0)))
                return false;
        return true;
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Fail(QStringLiteral("no session bus"));
    const QString command = arguments.value(0);
    if (command == QLatin1String("screenshot") && arguments.size() == 2)
        return Screenshot(bus, arguments[1]);
    if (command == QLatin1String("keys") && arguments.size() > 1)
        return Keys(bus, arguments.mid(1));
    return Fail(QStringLiteral("usage: screenshot FILE | keys KEYSYM..."));
}

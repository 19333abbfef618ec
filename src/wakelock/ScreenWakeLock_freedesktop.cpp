#include "wakelock/Backends.h"
#include "wakelock/DBusInhibit.h"
#include "wakelock/WakeLockTexts.h"

std::unique_ptr<TScreenWakeLock> CreateFreedesktopScreenWakeLock()
{
    const QString name = QStringLiteral("org.freedesktop.ScreenSaver");
    return CreateDBusInhibitLock({
        name,
        name,
        // Where desktops put the object: the first answers on most, the second on some.
        {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")},
        QStringLiteral("Inhibit"),
        {QString::fromUtf8(WakeLockTexts::Application), QString::fromUtf8(WakeLockTexts::Reason)},
        QStringLiteral("UnInhibit"),
    });
}

#include "wakelock/Backends.h"
#include "wakelock/DBusInhibit.h"
#include "wakelock/WakeLockTexts.h"

namespace {

// No X window to name: the inhibition is the application's.
constexpr uint NoToplevel = 0;
// GNOME's flag for "do not mark the session idle", which keeps the screen on.
constexpr uint InhibitIdle = 8;

} // namespace

std::unique_ptr<TScreenWakeLock> CreateGnomeScreenWakeLock()
{
    const QString name = QStringLiteral("org.gnome.SessionManager");
    return CreateDBusInhibitLock({
        name,
        name,
        {QStringLiteral("/org/gnome/SessionManager")},
        QStringLiteral("Inhibit"),
        {QString::fromUtf8(WakeLockTexts::Application), NoToplevel, QString::fromUtf8(WakeLockTexts::Reason),
         InhibitIdle},
        QStringLiteral("Uninhibit"),
    });
}

/*
 * Asks the session bus's screen-saver service to inhibit blanking and keeps the cookie it answers
 * with. A lock is created only when the service is registered. Hold then tries the object paths in
 * order, and Release hands the cookie back on the path that answered.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <optional>

#include "wakelock/Backends.h"
#include "wakelock/WakeLockTexts.h"

namespace {

const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");
// Where desktops put the object: the first answers on most, the second on some.
const char* const ObjectPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
// A service that hangs must not hold up the start of a count for long.
constexpr int CallTimeoutMilliseconds = 1000;

class TDBusScreenWakeLock : public TScreenWakeLock {
public:
    explicit TDBusScreenWakeLock(const QDBusConnection& bus) : bus_(bus) {}
    ~TDBusScreenWakeLock() override { Release(); }

    void Hold() override
    {
        // A second Inhibit would overwrite the cookie, and the first could no longer be released.
        if (cookie_)
            return;
        for (const char* path : ObjectPaths) {
            QDBusInterface saver(Service, QString::fromLatin1(path), Interface, bus_);
            saver.setTimeout(CallTimeoutMilliseconds);
            const QDBusReply<uint> reply =
                saver.call(QStringLiteral("Inhibit"), QString::fromUtf8(WakeLockTexts::Application),
                           QString::fromUtf8(WakeLockTexts::Reason));
            // If no path answers, cookie_ stays empty: Release does nothing and a later Hold tries
            // again.
            if (reply.isValid()) {
                cookie_ = reply.value();
                path_ = QString::fromLatin1(path);
                return;
            }
        }
    }
    void Release() override
    {
        if (!cookie_)
            return;
        QDBusInterface saver(Service, path_, Interface, bus_);
        saver.setTimeout(CallTimeoutMilliseconds);
        saver.call(QStringLiteral("UnInhibit"), *cookie_);
        cookie_.reset();
    }

private:
    QDBusConnection bus_;
    QString path_;
    // Empty means not held; an optional, so that a cookie of 0 still counts as held.
    std::optional<uint> cookie_;
};

} // namespace

std::unique_ptr<TScreenWakeLock> CreateDBusScreenWakeLock()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is checked first because interface() is null on a bus that is not connected.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(Service))
        return nullptr;
    return std::make_unique<TDBusScreenWakeLock>(bus);
}

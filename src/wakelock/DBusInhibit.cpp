/*
 * Holds a desktop inhibition as a cookie: Hold tries the object paths until one answers with a
 * cookie, and Release hands it back on that same path. The cookie is the only record of holding,
 * so a second Hold does nothing, while one that got no cookie can be tried again.
 */
#include "wakelock/DBusInhibit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <optional>
#include <utility>

namespace {

// A service that hangs must not hold up the start of a count for long.
constexpr int CallTimeoutMilliseconds = 1000;

class TDBusInhibitLock : public TScreenWakeLock {
public:
    TDBusInhibitLock(const QDBusConnection& bus, TInhibitService service) : bus_(bus), service_(std::move(service))
    {
    }
    ~TDBusInhibitLock() override { Release(); }

    void Hold(QWindow* /*shown*/) override
    {
        if (cookie_)
            return;
        // The calls block, so two paths that both hang cost about 2 × 1000 ms.
        for (const QString& path : service_.objectPaths) {
            const QDBusReply<uint> reply = Call(path, service_.inhibitMethod, service_.inhibitArguments);
            // An error, a timeout or a reply that is no unsigned number is invalid and leads to
            // the next path.
            if (reply.isValid()) {
                // A cookie of 0 still counts as held, since the optional is tested and not the
                // number.
                cookie_ = reply.value();
                path_ = path;
                return;
            }
        }
    }
    void Release() override
    {
        if (!cookie_)
            return;
        // The answer is not looked at: the cookie is dropped even when the service has gone.
        Call(path_, service_.releaseMethod, {*cookie_});
        cookie_.reset();
    }

private:
    QDBusMessage Call(const QString& path, const QString& method, const QVariantList& arguments) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service_.service, path, service_.interface, method);
        call.setArguments(arguments);
        return bus_.call(call, QDBus::Block, CallTimeoutMilliseconds);
    }

    QDBusConnection bus_;
    TInhibitService service_;
    QString path_;
    std::optional<uint> cookie_;
};

} // namespace

std::unique_ptr<TScreenWakeLock> CreateDBusInhibitLock(const TInhibitService& service)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is tested first because interface() can be null without one. A service the
    // bus could start but has not started yet counts as absent.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(service.service))
        return nullptr;
    return std::make_unique<TDBusInhibitLock>(bus, service);
}

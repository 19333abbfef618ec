/*
 * Keeps the screen on through the compositor's idle-inhibit protocol. The factory borrows Qt's
 * display connection, looks for the inhibit manager in one registry roundtrip on a separate queue,
 * and passes display, queue and manager to the lock. Hold makes an inhibitor for the window's
 * surface and Release destroys it. The lock owns the queue, the manager and the inhibitor, but the
 * display stays Qt's.
 */
#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

// Made from wayland-protocols' XML by wayland-scanner at build time.
#include <idle-inhibit-unstable-v1-client-protocol.h>

#include "wakelock/Backends.h"

namespace {

// The compositor keeps the screen on while an inhibitor's surface is
// visible. Our objects live on an event queue of their own, so that Qt's
// event thread never dispatches their events.
class TWaylandScreenWakeLock : public TScreenWakeLock {
public:
    TWaylandScreenWakeLock(wl_display* display, wl_event_queue* queue, zwp_idle_inhibit_manager_v1* manager)
        : display_(display), queue_(queue), manager_(manager)
    {
    }
    ~TWaylandScreenWakeLock() override
    {
        // The order matters: inhibitor and manager are attached to the queue, so both go before
        // it. The flush sends the destroy requests, which otherwise wait in the client's buffer.
        Release();
        zwp_idle_inhibit_manager_v1_destroy(manager_);
        wl_display_flush(display_);
        wl_event_queue_destroy(queue_);
    }
    TWaylandScreenWakeLock(const TWaylandScreenWakeLock&) = delete;
    TWaylandScreenWakeLock& operator=(const TWaylandScreenWakeLock&) = delete;

    void Hold(QWindow* shown) override
    {
        // While an inhibitor exists, another window passed in is ignored: the first surface stays
        // the inhibited one until Release.
        if (inhibitor_ || !shown)
            return;
        auto* surface = static_cast<wl_surface*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", shown));
        // A window without a native surface yet holds nothing, and a later Hold may try again.
        if (!surface)
            return;
        inhibitor_ = zwp_idle_inhibit_manager_v1_create_inhibitor(manager_, surface);
        wl_display_flush(display_);
    }
    void Release() override
    {
        if (!inhibitor_)
            return;
        zwp_idle_inhibitor_v1_destroy(inhibitor_);
        inhibitor_ = nullptr;
        wl_display_flush(display_);
    }

private:
    wl_display* display_;
    wl_event_queue* queue_;
    zwp_idle_inhibit_manager_v1* manager_;
    zwp_idle_inhibitor_v1* inhibitor_ = nullptr;
};

// Runs once for each global the compositor announces. `found` is the factory's local manager
// pointer, which stays null when no name matches.
void BindInhibitManager(void* found, wl_registry* registry, uint32_t name, const char* interface,
                        uint32_t /*version*/)
{
    if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
        *static_cast<zwp_idle_inhibit_manager_v1**>(found) = static_cast<zwp_idle_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}

// libwayland aborts on an event whose listener entry is null, so this one is filled although
// removals do not matter here.
void IgnoreRemovedGlobal(void* /*found*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener FindInhibitManager = {BindInhibitManager, IgnoreRemovedGlobal};

} // namespace

std::unique_ptr<TScreenWakeLock> CreateWaylandScreenWakeLock()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    auto* display = static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
    if (!display)
        return nullptr;
    wl_event_queue* queue = wl_display_create_queue(display);
    // The registry's events go to our queue from the moment it exists.
    auto* ourDisplay = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    // New objects inherit the queue of the proxy they are made from: the registry from this
    // wrapper, the manager from the registry, the inhibitor from the manager.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ourDisplay), queue);
    wl_registry* registry = wl_display_get_registry(ourDisplay);
    wl_proxy_wrapper_destroy(ourDisplay);
    zwp_idle_inhibit_manager_v1* manager = nullptr;
    wl_registry_add_listener(registry, &FindInhibitManager, &manager);
    // Blocks until the compositor has answered. The globals are announced before that answer, so a
    // manager still null afterwards means the protocol is not offered.
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    if (!manager) {
        // The registry is already destroyed here, so no proxy is left on the queue.
        wl_event_queue_destroy(queue);
        return nullptr;
    }
    return std::make_unique<TWaylandScreenWakeLock>(display, queue, manager);
}

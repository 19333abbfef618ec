/*
 * Lets plain functions run on Qt events without a subclass for each widget. Each call makes one
 * event filter that holds a test and a handler, runs the handler when the test passes and lets the
 * event go on either way.
 */
#include "ui/window/EventHooks.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

// One watcher per widget and purpose, so no filter has to sort events by
// the widget they were meant for.
class TEventHook final : public QObject {
public:
    using TTest = std::function<bool(QEvent*)>;

    // The owner is the parent and deletes the hook, so the bare new below leaks nothing.
    TEventHook(QObject* owner, QObject* watched, TTest test, std::function<void()> handler)
        : QObject(owner), test_(std::move(test)), handler_(std::move(handler))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (test_(event))
            handler_();
        return false;
    }

private:
    TTest test_;
    std::function<void()> handler_;
};

bool IsOfType(QEvent* event, QEvent::Type type)
{
    return event->type() == type;
}

} // namespace

void OnEvent(QWidget* widget, QEvent::Type type, std::function<void()> handler)
{
    new TEventHook(
        widget, widget, [type](QEvent* event) { return IsOfType(event, type); }, std::move(handler));
}

// A filter on the application object also sees events on their way to other objects in the main
// thread, so the handler can run several times for one change.
void OnApplicationEvent(QObject* owner, QEvent::Type type, std::function<void()> handler)
{
    new TEventHook(
        owner, QCoreApplication::instance(), [type](QEvent* event) { return IsOfType(event, type); },
        std::move(handler));
}

void OnLeftClick(QWidget* widget, std::function<void()> handler)
{
    const auto isLeftClick = [widget](QEvent* event) {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it since; such a release is no click.
        return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
    };
    new TEventHook(widget, widget, isLeftClick, std::move(handler));
}

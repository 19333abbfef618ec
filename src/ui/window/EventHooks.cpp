#include "ui/window/EventHooks.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

// One watcher per widget and purpose, so no filter has to sort events by
// the widget they were meant for.
class TEventHook final : public QObject {
public:
    using TTest = std::function<bool(QEvent*)>;

    TEventHook(QWidget* widget, TTest test, std::function<void()> handler)
        : QObject(widget), test_(std::move(test)), handler_(std::move(handler))
    {
        widget->installEventFilter(this);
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

} // namespace

void OnEvent(QWidget* widget, QEvent::Type type, std::function<void()> handler)
{
    new TEventHook(
        widget, [type](QEvent* event) { return event->type() == type; }, std::move(handler));
}

void OnLeftClick(QWidget* widget, std::function<void()> handler)
{
    const auto isLeftClick = [widget](QEvent* event) {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
    };
    new TEventHook(widget, isLeftClick, std::move(handler));
}

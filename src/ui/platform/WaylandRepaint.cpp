/*
 * On a Wayland platform, filters the events of the window's native handle and follows each expose
 * with an update of the window and all widgets below it. The filter is a child of the window and
 * is destroyed with it.
 */
#include "ui/platform/WaylandRepaint.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class TRepaintOnExpose : public QObject {
public:
    explicit TRepaintOnExpose(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once Qt has answered the exposure with what it thinks is enough.
        if (event->type() == QEvent::Expose)
            QTimer::singleShot(0, window_, [window = window_] {
                window->update();
                for (QWidget* child : window->findChildren<QWidget*>())
                    child->update();
            });
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

} // namespace

void RepaintFullyWhenExposedOnWayland(QWidget* window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    window->windowHandle()->installEventFilter(new TRepaintOnExpose(window));
}

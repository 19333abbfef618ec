#pragma once

#include <QEvent>
#include <functional>

class QObject;
class QWidget;

// Runs `handler` when `widget` receives an event of `type`, before the
// widget's own handling (an event filter sees it first); the widget still
// gets the event as before.
void OnEvent(QWidget* widget, QEvent::Type type, std::function<void()> handler);

// Runs `handler` when the left button is released over `widget`, as a click.
void OnLeftClick(QWidget* widget, std::function<void()> handler);

// Runs `handler` when the application object receives an event of `type`,
// for as long as `owner` lives.
void OnApplicationEvent(QObject* owner, QEvent::Type type, std::function<void()> handler);

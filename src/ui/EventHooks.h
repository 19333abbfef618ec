#pragma once

#include <QEvent>
#include <functional>

class QWidget;

// Runs `handler` when `widget` receives an event of `type`, after the
// widget's own handling is left untouched: the event goes on as before.
void OnEvent(QWidget* widget, QEvent::Type type, std::function<void()> handler);

// Runs `handler` when the left button is released over `widget`, as a click.
void OnLeftClick(QWidget* widget, std::function<void()> handler);

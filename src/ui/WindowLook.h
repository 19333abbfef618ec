#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Colours and sizes the window's design shares between its parts.
namespace WindowLook {
inline const QColor Yellow(255, 255, 0);
// The grey rim of the digits is this much larger than the digits.
inline constexpr int OutlineExtraPoints = 5;

inline void SetTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}
}

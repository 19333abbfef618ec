#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Colours and sizes the window's design shares between its parts.
namespace WindowLook {
inline const QColor Yellow(255, 255, 0);
// The digits past the end, in overtime.
inline const QColor OvertimeRed(255, 0, 0);
// The grey rim of the digits is this much larger than the digits.
inline constexpr int OutlineExtraPoints = 5;

inline void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

inline void SetTextColor(QWidget* widget, const QColor& color)
{
    SetColor(widget, QPalette::WindowText, color);
}

// The platform's own colours with every role marked as set, so that the
// black of the window around the widget does not flow into it.
inline void SetPlatformPalette(QWidget* widget, const QPalette& platform)
{
    QPalette own;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorGroup = static_cast<QPalette::ColorGroup>(group);
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            own.setBrush(colorGroup, colorRole, platform.brush(colorGroup, colorRole));
        }
    widget->setPalette(own);
}

// The widget paints its whole area in the colour before its contents.
inline void SetBackgroundColor(QWidget* widget, const QColor& color)
{
    SetColor(widget, QPalette::Window, color);
    widget->setAutoFillBackground(true);
}
}

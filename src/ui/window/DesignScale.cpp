/*
 * Turns designed pixels into drawn ones, rounded to the nearest whole pixel.
 */
#include "ui/window/DesignScale.h"

#include <cmath>

int ScaledLength(int designed, double scale)
{
    return static_cast<int>(std::lround(designed * scale));
}

QRect ScaledRect(QRect designed, double scale)
{
    const int left = ScaledLength(designed.x(), scale);
    const int top = ScaledLength(designed.y(), scale);
    // At 1.5, x 1 and width 1 become edges 2 and 3, so a neighbour designed at 2 still starts at
    // 3.
    return QRect(left, top, ScaledLength(designed.x() + designed.width(), scale) - left,
                 ScaledLength(designed.y() + designed.height(), scale) - top);
}

QSize ScaledSize(QSize designed, double scale)
{
    return QSize(ScaledLength(designed.width(), scale), ScaledLength(designed.height(), scale));
}

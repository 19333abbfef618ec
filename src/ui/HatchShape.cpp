/*
 * Paints the exposed part of the widget with a black diagonal pattern brush.
 */
#include "ui/HatchShape.h"

#include <QPaintEvent>
#include <QPainter>

THatchShape::THatchShape(QWidget* parent) : QWidget(parent) {}

void THatchShape::SetScale(double scale)
{
    scale_ = scale;
    update();
}

void THatchShape::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    QBrush hatch(Qt::black, Qt::FDiagPattern);
    hatch.setTransform(QTransform::fromScale(scale_, scale_));
    painter.setBrush(hatch);
    // Pattern brushes start from the widget's origin, so partial repaints join up.
    painter.drawRect(event->rect());
}

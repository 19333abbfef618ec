#include "ui/window/HatchShape.h"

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
    // Patterns keep to device pixels; drawn larger, they take the scale,
    // and no more than that on a screen of several device pixels per pixel.
    if (scale_ != 1) {
        painter.setRenderHint(QPainter::NonCosmeticBrushPatterns);
        const qreal devicePixels = scale_ / devicePixelRatioF();
        hatch.setTransform(QTransform::fromScale(devicePixels, devicePixels));
    }
    painter.setBrush(hatch);
    painter.drawRect(event->rect());
}

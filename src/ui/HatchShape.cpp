/*
 * Fills just the area being repainted; without a pen, a partial repaint leaves no outline at its
 * edges.
 */
#include "ui/HatchShape.h"

#include <QPaintEvent>
#include <QPainter>

THatchShape::THatchShape(QWidget* parent) : QWidget(parent) {}

void THatchShape::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::black, Qt::FDiagPattern));
    painter.drawRect(event->rect());
}

// The big digits: their rim, the hatching over them, and their size.
#include <QLabel>

#include "ui/HatchShape.h"
#include "ui/Unit1.h"
#include "ui/WindowLook.h"

namespace {

void SetPointSize(QLabel* label, double points)
{
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
}

}

void TForm1::pnl1Resize()
{
    // The rim, the digits and the hatching lie on top of each other.
    for (QWidget* layer : {static_cast<QWidget*>(lbl5), static_cast<QWidget*>(lbl1), static_cast<QWidget*>(shp1)})
        layer->setGeometry(pnl1->rect());
    lbl8->setGeometry(0, 0, pnl1->width(), lbl8->sizeHint().height());
}

void TForm1::ScrollBar1Change(int position)
{
    // The slider counts designed points; the digits are drawn at the window's scale.
    SetPointSize(lbl1, position * designScale_);
    SetPointSize(lbl5, (position + WindowLook::OutlineExtraPoints) * designScale_);
}

// The big digits: their rim, the hatching over them, and their size.
#include <QFontMetricsF>
#include <QLabel>

#include "ui/window/HatchShape.h"
#include "ui/window/OptionsPanel.h"
#include "ui/window/Unit1.h"
#include "ui/window/WindowLook.h"

namespace {

void SetPointSize(QLabel* label, double points)
{
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
}

// The text with every digit as the font's widest: one fit holds for every
// text of that shape, so a count is fitted again only when its shape
// changes ("+9" to "+10"), not at every tick.
QString WidestOfShape(const QString& text, const QFontMetricsF& metrics)
{
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    QString shape = text;
    for (QChar& c : shape)
        if (c.isDigit())
            c = widest;
    return shape;
}

QString ShapeOf(QString text)
{
    for (QChar& c : text)
        if (c.isDigit())
            c = QLatin1Char('0');
    return text;
}

}

void TForm1::pnl1Resize()
{
    // The rim, the digits and the hatching lie on top of each other.
    for (QWidget* layer : {static_cast<QWidget*>(lbl5), static_cast<QWidget*>(lbl1), static_cast<QWidget*>(shp1)})
        layer->setGeometry(pnl1->rect());
    // The start and end line first, right under the title; the mark below it.
    const int lineHeight = lbl10->isHidden() ? 0 : lbl10->sizeHint().height();
    lbl10->setGeometry(0, 0, pnl1->width(), lineHeight);
    lbl8->setGeometry(0, lineHeight, pnl1->width(), lbl8->sizeHint().height());
    if (pnl2 && DigitsMayBeLonger())
        ScrollBar1Change(pnl2->DigitPoints());
}

bool TForm1::DigitsMayBeLonger() const
{
    return countOptions_.overtime || countOptions_.digits != TDigitsFormat::Seconds;
}

void TForm1::FitDigitsOfNewShape()
{
    if (DigitsMayBeLonger() && ShapeOf(lbl5->text()) != fittedShape_)
        ScrollBar1Change(pnl2->DigitPoints());
}

void TForm1::ScrollBar1Change(int position)
{
    // The slider counts designed points; the digits are drawn at the window's scale.
    double scale = designScale_;
    SetPointSize(lbl5, (position + WindowLook::OutlineExtraPoints) * scale);
    // "+1:00:00" at the slider's size may be wider than the panel: drawn
    // smaller rather than cut off. The designed digits keep their size.
    const QFontMetricsF metrics(lbl5->font());
    const double width = metrics.horizontalAdvance(WidestOfShape(lbl5->text(), metrics));
    fittedShape_ = ShapeOf(lbl5->text());
    if (DigitsMayBeLonger() && width > pnl1->width()) {
        scale *= pnl1->width() / width;
        SetPointSize(lbl5, (position + WindowLook::OutlineExtraPoints) * scale);
    }
    SetPointSize(lbl1, position * scale);
}

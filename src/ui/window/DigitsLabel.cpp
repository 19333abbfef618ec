/*
 * Draws the text itself, centred across, with its baseline one typographic ascent below the top
 * edge. The ascent is worked out at the first paint and kept in ascent_; a font change sets it
 * back to -1, which means not known.
 */
#include "ui/window/DigitsLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>

namespace {

// sTypoAscender in the OpenType "OS/2" table.
constexpr int TypoAscenderOffset = 68;

qreal TypographicAscent(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    // Without a usable table, or with no units to divide by, Qt's own ascent serves instead.
    if (!raw.isValid() || os2.size() < TypoAscenderOffset + 2 || raw.unitsPerEm() <= 0)
        return QFontMetricsF(font).ascent();
    const auto units = qFromBigEndian<qint16>(os2.constData() + TypoAscenderOffset);
    // From font units to pixels: 880 units of 1000 at 100 pixels give 88.
    return units * raw.pixelSize() / raw.unitsPerEm();
}

}

TDigitsLabel::TDigitsLabel(QWidget* parent) : QLabel(parent) {}

qreal TDigitsLabel::Ascent()
{
    if (ascent_ < 0)
        ascent_ = TypographicAscent(font());
    return ascent_;
}

void TDigitsLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        ascent_ = -1;
    QLabel::changeEvent(event);
}

void TDigitsLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const qreal width = QFontMetricsF(font()).horizontalAdvance(text());
    painter.drawText(QPointF((this->width() - width) / 2, Ascent()), text());
}

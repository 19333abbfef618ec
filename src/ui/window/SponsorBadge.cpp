/*
 * Paints the badge in its designed 121 x 41 coordinates and lets the painter's scale enlarge them,
 * so shapes and letters are drawn afresh at each size rather than stretched from a finished
 * picture.
 */
#include "ui/window/SponsorBadge.h"

#include <QPainter>
#include <QRadialGradient>

#include "texts/AppTexts.h"
#include "ui/window/DesignFonts.h"
#include "ui/window/DesignScale.h"

namespace {
constexpr int Width = 121;
constexpr int Height = 41;
constexpr qreal CoinRadius = 7.5;
const QColor FrameRed(205, 30, 30);
const QColor FillRed(150, 15, 15);
const QColor Gold(255, 200, 40);
const QColor DarkGold(170, 110, 0);

void DrawCoin(QPainter& painter, QPointF centre)
{
    // The light sits 2 up and 2 left of the middle. The far rim is then about 7.5 + 2.8 = 10.3
    // away, just inside the radius of 10.5, and comes out nearly DarkGold.
    QRadialGradient shine(centre - QPointF(2, 2), CoinRadius * 1.4);
    shine.setColorAt(0, QColor(255, 245, 170));
    shine.setColorAt(0.6, Gold);
    shine.setColorAt(1, DarkGold);
    painter.setPen(QPen(DarkGold, 1));
    painter.setBrush(shine);
    painter.drawEllipse(centre, CoinRadius, CoinRadius);
    painter.setPen(QPen(DarkGold, 1.2));
    painter.drawText(QRectF(centre.x() - CoinRadius, centre.y() - CoinRadius, 2 * CoinRadius, 2 * CoinRadius),
                     Qt::AlignCenter, QStringLiteral("¥"));
}
}

QPixmap SponsorBadgePixmap(double scale)
{
    QPixmap badge(ScaledSize(QSize(Width, Height), scale));
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);

    painter.setPen(QPen(FrameRed, 2));
    painter.setBrush(FillRed);
    // The pen is 2 wide and centred on the outline: an inset of 1 keeps the frame whole.
    painter.drawRoundedRect(QRectF(1, 1, Width - 2, Height - 2), 8, 8);

    // DrawCoin writes its sign in the painter's current font.
    painter.setFont(DesignFontPixels(DesignFamilies::YaHei, 10, true));
    DrawCoin(painter, QPointF(13, Height / 2.0));
    DrawCoin(painter, QPointF(Width - 13, Height / 2.0));

    painter.setFont(DesignFontPixels(DesignFamilies::YaHei, 15, true));
    painter.setPen(QColor(255, 235, 150));
    // From 22 to 99: between the coins, which end at 20.5 and begin again at 100.5.
    painter.drawText(QRectF(22, 0, Width - 44, Height), Qt::AlignCenter, QString::fromUtf8(AppTexts::BadgeWord));
    return badge;
}

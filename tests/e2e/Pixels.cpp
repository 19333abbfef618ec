/*
 * Scans the pixels of an image inside a rectangle, by colour or by the caller's own test, and
 * saves images as PNG files; both scans first clip the rectangle to the image, so it may reach
 * outside.
 */
#include "Pixels.h"

#include <QString>
#include <cstdlib>

TColourArea ColourArea(const QImage& image, QRect within, QRgb colour, int tolerance)
{
    // Inclusive on both sides: with tolerance 8, a green of 128 accepts 120 to 136.
    const auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    TColourArea area;
    within &= image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (const QRgb pixel = image.pixel(x, y); near(qRed(pixel), qRed(colour)) &&
                                                      near(qGreen(pixel), qGreen(colour)) &&
                                                      near(qBlue(pixel), qBlue(colour))) {
                ++area.pixels;
                // Uniting with a null rectangle gives the other one, so bounds starts at the first
                // match and stays null without any.
                area.bounds |= QRect(x, y, 1, 1);
            }
    return area;
}

double Share(const QImage& image, QRect within, const std::function<bool(QRgb)>& test)
{
    within &= image.rect();
    // Without this the division below would be 0 / 0.
    if (within.isEmpty())
        return 0;
    int hits = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            hits += test(image.pixel(x, y)) ? 1 : 0;
    return static_cast<double>(hits) / (within.width() * within.height());
}

void Keep(const QImage& image, const std::string& name)
{
    image.save(QString::fromLatin1(KELVO_SCREENSHOT_DIR "/%1.png").arg(QString::fromStdString(name)));
}

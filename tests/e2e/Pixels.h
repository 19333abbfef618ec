#pragma once

#include <QImage>
#include <QRect>
#include <functional>
#include <string>

// Reading a screenshot the way a person's eye would.

struct TColourArea {
    int pixels = 0;
    QRect bounds;
};

// Every pixel of this colour inside the rectangle: exactly, or with each of
// red, green and blue at most `tolerance` away.
TColourArea ColourArea(const QImage& image, QRect within, QRgb colour, int tolerance = 0);

// The share (0 to 1) of the rectangle's pixels that satisfy the test.
double Share(const QImage& image, QRect within, const std::function<bool(QRgb)>& test);

inline bool Light(QRgb pixel)
{
    return qGray(pixel) > 200;
}

inline bool Dark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

// Keeps a screenshot for a person to look at (build folder, and the gallery
// that scripts/make-gallery.sh copies to docs/).
void Keep(const QImage& image, const std::string& name);

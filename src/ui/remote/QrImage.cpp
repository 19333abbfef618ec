#include "ui/remote/QrImage.h"

#include <qrencode.h>

namespace {
// Modules of white around the code, so that a camera finds its edge.
constexpr int QuietZone = 4;
}

QImage QrImage(const QString& text, int scale)
{
    const QByteArray bytes = text.toUtf8();
    QRcode* code = QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    const int side = (code->width + 2 * QuietZone) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            // The lowest bit of each module says whether it is dark.
            if (code->data[y * code->width + x] & 1)
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        image.setPixel((x + QuietZone) * scale + dx, (y + QuietZone) * scale + dy, qRgb(0, 0, 0));
    QRcode_free(code);
    return image;
}

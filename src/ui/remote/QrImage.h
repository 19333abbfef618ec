#pragma once

#include <QImage>
#include <QString>

// The text as a QR code, black on white with the quiet zone the standard
// asks for, each module scale pixels wide; null when it does not fit one.
QImage QrImage(const QString& text, int scale);

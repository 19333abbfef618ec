#include "ui/window/DesignFonts.h"

#include <QStringList>
#include <cstring>

namespace {

// 黑体 digits are half an em wide; only a monospaced CJK face keeps "0379"
// inside the digit panel at the designed size.
const char* StandIn(const char* family)
{
    if (std::strcmp(family, DesignFamilies::YaHei) == 0)
        return "Noto Sans CJK SC";
    return "Noto Sans Mono CJK SC";
}

QFont DesignFont(const char* family, bool bold)
{
    QFont font;
    font.setFamilies(QStringList{QString::fromUtf8(family), QString::fromUtf8(StandIn(family))});
    font.setBold(bold);
    return font;
}

}

QFont DesignFontPixels(const char* family, int pixelSize, bool bold)
{
    QFont font = DesignFont(family, bold);
    font.setPixelSize(pixelSize);
    return font;
}

QFont DesignFontPoints(const char* family, int pointSize, bool bold)
{
    QFont font = DesignFont(family, bold);
    font.setPointSize(pointSize);
    return font;
}

#pragma once

#include <QFont>

// The Windows typefaces of the design, each followed by a stand-in from
// Noto CJK where the Windows font is not installed.
namespace DesignFamilies {
inline constexpr const char* Hei = "黑体";
inline constexpr const char* Song = "宋体";
inline constexpr const char* YaHei = "微软雅黑";
}

QFont DesignFontPixels(const char* family, int pixelSize, bool bold);
QFont DesignFontPoints(const char* family, int pointSize, bool bold);

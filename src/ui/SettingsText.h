#pragma once

#include <QString>
#include <string>

// config.ini holds text in the system's narrow encoding.
inline QString FromSettingsText(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string ToSettingsText(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

#pragma once

#include <QColor>

#include <cstdint>

namespace tarnex::ui {

// Colours are kept as 0x00BBGGRR, as the settings record has them.
inline QColor ToQColor(uint32_t c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }
inline uint32_t ToColorref(const QColor& c)
{
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

} // namespace tarnex::ui

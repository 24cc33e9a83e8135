#pragma once
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/Object.h"

#include <cstdint>

// Colour values are 0x00BBGGRR: red in the lowest byte.
constexpr uint32_t RGB(uint8_t r, uint8_t g, uint8_t b)
{
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

// One named colour of a colour item: one kind of mark or line.
class CColorOptions : public CObject {
public:
    CColorOptions() = default;
    CColorOptions(CString name, uint32_t color) : Name(std::move(name)), Color(color) {}
    CString Name;
    uint32_t Color = 0;
};

// One kind of drawing: its foreground and background and its named sub-items in display order.
// The item owns its sub-items.
class CColorData : public CObject {
public:
    CString Name;
    uint32_t Foreground = 0;
    uint32_t Background = 0;
    CTypedPtrList<CColorOptions> SubItems;
};

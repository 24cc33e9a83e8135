#pragma once

#include "platform/draw/DrawSurface.h"

#include <array>
#include <cstdint>

class CLaserReg;

namespace tarnex::partedit {

// Which pen drew a stroke: one of the 24 mode pens, or a pen of its own.
enum class PenRole : int {
    Mode0 = 0,
    Mode1,
    Mode2,
    Mode3,
    Mode23 = 23,
    Preprocessed = 100,
    Ignore,
    RapidHeadDownDashed,
    RapidHeadUpDashed,
    RapidHeadUpSolid,
    RapidHeadDownSolid,
    Offset,
};
inline constexpr PenRole ModePen(int k) { return PenRole(k); }

// The pens and colours of one edit mode, built once when the mode changes. Colours come from the
// settings' colour items.
struct CModePens {
    int ForMode = 0;
    std::array<draw::CPen, 24> Pens{};
    draw::CPen Preprocessed;
    draw::CPen Ignore;
    // Text being dragged and the selection window, drawn over the picture.
    draw::CPen Drag;
    // The rapid pens of modes 2 and 3.
    draw::CPen RapidHeadDownDashed, RapidHeadUpDashed, RapidHeadUpSolid, RapidHeadDownSolid;
    uint32_t TextColour = 0;
    uint32_t BackColour = 0xFFFFFF;

    const draw::CPen& Of(PenRole role) const;
};

// The pens of a mode. Mode 28 keeps the text and background colours of the mode before it.
CModePens BuildModePens(int mode, const CLaserReg& colours, uint32_t previousText, uint32_t previousBack);

} // namespace tarnex::partedit

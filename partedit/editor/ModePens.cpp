/*
 * Turns an edit mode and the colour settings into the set of pens the part is drawn with, and
 * finds the pen for a stroke's role. BuildModePens picks the mode's colour item through ModeItem,
 * lays down pen 0 and the text and background colours from it, lets the mode's own case add or
 * replace pens, and ends with the pens every mode shares. Nothing is kept between calls, so a
 * changed colour setting shows only in a set built afterwards.
 */
#include "partedit/editor/ModePens.h"

#include "config/LaserReg.h"
#include "partedit/editor/EditModes.h"

namespace tarnex::partedit {

using draw::CPen;
using draw::PenStyle;
using draw::Rgb;

namespace {

constexpr int kForeground = 1;
constexpr int kBackground = 2;

// The item whose foreground, background and text colours a mode uses.
const char16_t* ModeItem(int mode)
{
    // Related modes share one item: looping uses that of the corner radius, while standoff and
    // dynamic gas use that of optional gas. A mode without a case, such as kModeFeedrate, falls
    // back to the general item.
    switch (mode) {
    case kModeProcess:
        return u"Part - Process";
    case kModeLeadIn:
        return u"Part - Leadin";
    case kModeSequence:
        return u"Part - Sequence";
    case kModeCornerRadius:
    case kModeCornerLoop:
        return u"Part - Corner Radius";
    case kModeExactStop:
        return u"Part - Exact Stop";
    case kModeArcTolerance:
        return u"Part - Arc Tolerance";
    case kModeOptionalGas:
    case kModeOptionalStandoff:
    case kModeDynamicGas:
        return u"Part - Optional Gas";
    case kModeServoHold:
        return u"Part - Servo Hold";
    case kModeRampedStart:
        return u"Part - Ramped Start/Stop";
    case kModeCornerRamp:
        return u"Part - Corner Ramping";
    case kModeStartOfCut:
        return u"Part - Pierce";
    case kModeText:
        return u"Part - Text Etch";
    case kModeDwell:
        return u"Part - Corner Blend";
    case kModeVision:
        return u"Hole Align Dialog";
    default:
        return u"Part - General";
    }
}

} // namespace

const CPen& CModePens::Of(PenRole role) const
{
    switch (role) {
    case PenRole::Preprocessed:
        return Preprocessed;
    case PenRole::Ignore:
        return Ignore;
    case PenRole::RapidHeadDownDashed:
        return RapidHeadDownDashed;
    case PenRole::RapidHeadUpDashed:
        return RapidHeadUpDashed;
    case PenRole::RapidHeadUpSolid:
        return RapidHeadUpSolid;
    case PenRole::RapidHeadDownSolid:
        return RapidHeadDownSolid;
    default: {
        // The remaining roles are indexes into the mode pens, so Mode23 gives pen 23. Offset
        // counts on from Preprocessed = 100 to 106, which is outside the 24 pens and therefore
        // gives pen 0, as a negative role would.
        const int k = int(role);
        return Pens[size_t(k >= 0 && k < int(Pens.size()) ? k : 0)];
    }
    }
}

CModePens BuildModePens(int mode, const CLaserReg& colours, uint32_t previousText, uint32_t previousBack)
{
    CModePens p;
    p.ForMode = mode;
    const CString item(ModeItem(mode));
    auto sub = [&colours](const char16_t* itemName, const char16_t* subItem) {
        return colours.GetColor(CString(itemName), CString(subItem), 0);
    };
    const uint32_t fg = colours.GetColor(item, CString(), kForeground);
    const uint32_t bg = colours.GetColor(item, CString(), kBackground);
    // Pen 0 is set before the switch so that a mode without a case still has a usable pen; apart
    // from the process mode, the cases below add from pen 1 up.
    p.Pens[0] = CPen{PenStyle::Solid, 1, fg};
    p.TextColour = fg;
    p.BackColour = bg;

    switch (mode) {
    case kModeProcess:
        // Each process type gets a solid pen and, twelve places on, a dotted one in the same
        // colour: type 3 (k = 2) fills pens 2 and 14. Together they fill all 24 pens.
        for (int k = 0; k < 12; ++k) {
            const uint32_t c = colours.GetColor(item, CString::Formatted(u"Process Type %i", k + 1), 0);
            p.Pens[size_t(k)] = CPen{PenStyle::Solid, 1, c};
            p.Pens[size_t(k + 12)] = CPen{PenStyle::Dot, 1, c};
        }
        // The loop has replaced pen 0, so the text follows its new colour instead of the item's
        // foreground.
        p.TextColour = sub(u"Part - Process", u"Process Type 1");
        break;
    case kModeLeadIn:
        p.Pens[1] = CPen{PenStyle::Dash, 1, sub(u"Part - Sequence", u"Sequence Rapid")};
        break;
    case kModeSequence:
        p.Pens[1] = CPen{PenStyle::Dash, 1, sub(u"Part - Sequence", u"Sequence Rapid")};
        p.Pens[2] = CPen{PenStyle::Solid, 1, sub(u"Part - Sequence", u"Exterior Cut")};
        p.TextColour = sub(u"Part - Sequence", u"Sequence Text");
        break;
    case kModeCornerRadius:
    case kModeCornerLoop:
        p.Pens[1] = CPen{PenStyle::Solid, 1, sub(u"Part - Corner Radius", u"Corner Radius Marker")};
        break;
    case kModeArcTolerance:
        p.Pens[1] = CPen{PenStyle::Solid, 1, sub(u"Part - Arc Tolerance", u"Arc Tolerance Default Marker")};
        p.Pens[2] = CPen{PenStyle::Solid, 1, sub(u"Part - Arc Tolerance", u"Arc Tolerance Custom Marker")};
        break;
    case kModePrecutEdge:
        p.Pens[1] = CPen{PenStyle::Solid, 1, sub(u"Part - Corner Radius", u"Corner Radius Marker")};
        break;
    case kModeText:
        p.Pens[1] = CPen{PenStyle::Solid, 1, sub(u"Part - Text Etch", u"Etched Text")};
        break;
    case kModeAntidive:
    case kModeFeedrate:
        // A fixed red that the colour settings do not change.
        p.Pens[1] = CPen{PenStyle::Solid, 1, Rgb(255, 0, 0)};
        break;
    case kModeVision:
        p.Pens[1] = CPen{PenStyle::Solid, 1, sub(u"Hole Align Dialog", u"Preprocessed Features")};
        p.Pens[2] = CPen{PenStyle::Solid, 2, Rgb(255, 0, 0)};
        p.Pens[3] = CPen{PenStyle::Solid, 2, Rgb(128, 0, 128)};
        // Replaces the item's colours set above; pen 0 still has the item's foreground.
        p.TextColour = previousText;
        p.BackColour = previousBack;
        break;
    default:
        break;
    }

    // From here on nothing depends on the mode, so these roles can be asked of any set.
    p.Preprocessed = CPen{PenStyle::Dot, 1, sub(u"Part - Sequence", u"Preprocessed Cut")};
    p.Ignore = CPen{PenStyle::Solid, 1, Rgb(255, 128, 255)};
    p.Drag = CPen{PenStyle::Solid, 1, sub(u"Part - Text Etch", u"Drag Color")};
    const uint32_t down = sub(u"NC File Plot", u"NC Plot Rapid (Head down)");
    const uint32_t up = sub(u"NC File Plot", u"NC Plot Rapid (Head up)");
    // Head down and head up differ by colour; dashed rapids are one wide and solid ones two.
    p.RapidHeadDownDashed = CPen{PenStyle::Dash, 1, down};
    p.RapidHeadUpDashed = CPen{PenStyle::Dash, 1, up};
    p.RapidHeadUpSolid = CPen{PenStyle::Solid, 2, up};
    p.RapidHeadDownSolid = CPen{PenStyle::Solid, 2, down};
    return p;
}

} // namespace tarnex::partedit

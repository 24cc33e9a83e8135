#pragma once

#include "part/TextEtchData.h"

class CLaserReg;
class CPart;
class CPartFeature;

namespace tarnex::part {
struct CPartServices;
}

namespace tarnex::partedit {

// Turns a feature about the middle of its extents by `degrees` counter-clockwise. With
// `keepCentre` the middle of the new extents is moved back onto the old one, as a drag keeps it.
void TurnAboutCentre(const tarnex::part::CPartServices& services, CPartFeature& feature, int degrees, bool keepCentre);

// The text under the mouse in the Text mode while it is dragged: moved with the mouse, or turned
// with Alt, downward movement counter-clockwise, a degree a pixel, or with Shift to the next
// multiple of 30 degrees in the drag's direction.
class CTextDrag {
public:
    CTextDrag(const tarnex::part::CPartServices& services, CPartFeature& text) : services_(services), text_(text) {}

    // Moves the text by dx, dy inches, its etch centre with it.
    void Move(double dx, double dy);
    // Turns the text for a vertical drag of `pixels` (down positive); false when it stays.
    bool Turn(int pixels, bool snap);
    bool Moved() const { return moved_; }
    CPartFeature& Text() const { return text_; }

    // The angle after a turning drag of `pixels` from `angle` (degrees, not yet taken to 0..359).
    static int TurnedAngle(int angle, int pixels, bool snap);

private:
    const tarnex::part::CPartServices& services_;
    CPartFeature& text_;
    bool moved_ = false;
};

// What the Edit Text dialog gave for a text.
struct CTextEditAnswer {
    bool Deleted = false;
    CTextEtchData Etch;
    int Process = 0;
};

// The dialog's answer applied to the text of the part: deleted (also a plain text emptied); a
// counter text keeps its strokes and takes only the process and the angle; a plain text is made
// again from the answer, which becomes the settings' text defaults.
void ApplyTextEdit(CPart& part, CPartFeature& text, const CTextEtchData& before, const CTextEditAnswer& answer,
                   CLaserReg& settings);

} // namespace tarnex::partedit

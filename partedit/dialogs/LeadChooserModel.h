#pragma once

#include "partedit/leads/LeadIn.h"
#include "platform/CString.h"
#include "platform/Transform2D.h"

class CLaserReg;

namespace tarnex::partedit {

// The custom lead chooser without its window: the lead the file list points at, the fit of its
// drawing into the preview with 20 pixels kept clear on every side, its size and notes, and the
// lead folder the chooser starts in and remembers.
class CLeadChooserModel {
public:
    enum : int { kTemplateId = 205, kPreview = 3194, kNotes = 1658, kSize = 3196 };
    static constexpr int kMargin = 20;
    static constexpr const char16_t* kTitle = u"Select a Custom Lead In File";
    static constexpr const char16_t* kLeadInFilter = u"Custom Lead In Files (*.ldn) |*.ldn||";
    static constexpr const char16_t* kLeadOutFilter = u"Lead out Files (*.ldt) |*.ldt||";

    explicit CLeadChooserModel(bool inchDisplay) : inch_(inchDisplay) {}

    // Reads the file and builds the lead's path; false (an empty preview) for anything that is
    // not a readable lead file.
    bool Load(const CString& path);
    bool Valid() const { return valid_; }
    const CLeadIn& Lead() const { return lead_; }

    // The size of the lead's path in the display unit, its notes; both empty without a lead.
    CString SizeText() const;
    CString Notes() const;

    // Model inches to logical pixels counted from 20 pixels right of the left edge and 20 above
    // the bottom: the box's lower-left corner lands there. A side of no size does not decide the
    // scale; a lead of no size at all is drawn at one pixel per thousandth.
    CTransform2D Transform(int clientWidth, int clientHeight) const;
    // A lead of no size is a point: the preview marks it with a dot.
    bool IsPoint() const;

    // The folder the chooser opens in: the settings' lead folder, separators made '/'.
    static CString StartFolder(const CLaserReg& settings);
    // After OK: the folder of the chosen file, with its closing '/'.
    static void Remember(CLaserReg& settings, const CString& chosen);

private:
    double Width() const;
    double Height() const;

    bool inch_;
    bool valid_ = false;
    CLeadIn lead_;
};

} // namespace tarnex::partedit

#pragma once

class CNestLayout;
class CPart;
class CPartInstance;

namespace tarnex::nc {

// Where the writing is: the layout, part and placed copy being written, the layout's shift, and
// whether the lines go into a part subprogram's body or a common-line group.
struct CNcWritingPlace {
    CNestLayout* Layout = nullptr;
    const CPart* Part = nullptr;
    const CPartInstance* Instance = nullptr;
    // The shift of the layout being written: common-line pieces, in sheet coordinates, follow it.
    double ShiftX = 0, ShiftY = 0;
    // A part subprogram's body is being written (not an inline part).
    bool InPartBody = false;
    bool InCommonLineGroup = false;
};

} // namespace tarnex::nc

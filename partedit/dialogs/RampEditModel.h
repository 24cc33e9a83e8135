#pragma once

#include "part/RampSEData.h"
#include "platform/CString.h"
#include "platform/FormRow.h"

#include <vector>

namespace tarnex::partedit {

// "Edit Ramped Start/End" without its window: a copy of the ramp in the display unit, the
// caption and the choices of its kind, which segment rows show, where the auxiliary cut sits,
// the rows and the way back into inches.
class CRampEditModel {
public:
    enum Kind : int { kRampedStart = 0, kRampedEnd = 1, kPlain = 2, kIntoCorner = 3, kOutOfCorner = 4 };
    enum : int {
        kDialogId = 152,
        kSegments = 1636,
        kLength = 1016,
        kLengthUnits = 1520,
        kPercentage = 1110,
        kValue = 1111,
        kAuxCut = 1054,
        kAuxDash = 1785,
        kRemove = 1633,
    };
    static constexpr int kFeedIds[5] = {1637, 1012, 1638, 1014, 1015};
    static constexpr int kRowLabelIds[5] = {1720, 1721, 1722, 1668, 1669};
    static constexpr int kFeedUnitIds[5] = {1640, 1641, 1642, 1644, 1646};

    // Lengths, and feeds in value mode, are shown times 25.4 in millimetre display (the feeds
    // rounded); the auxiliary cut belongs to machine type 3 alone.
    CRampEditModel(const CRampSEData& ramp, int kind, bool inchDisplay, int machineType);

    CRampSEData Ramp;
    // The list's index: the number of segments less one.
    int SegmentIndex = 2;

    int DialogKind() const { return kind_; }
    CString Caption() const;
    // Corner ramps have at most three segments.
    int MaxSegments() const { return kind_ == kIntoCorner || kind_ == kOutOfCorner ? 3 : 5; }
    std::vector<CString> SegmentChoices() const;
    int Segments() const { return SegmentIndex + 1; }
    CString LengthUnit() const;
    CString FeedUnit() const;

    // Segment row k (1 to 5) shows when there are at least k segments.
    bool RowShown(int row) const { return row >= 1 && row <= Segments(); }
    bool AuxShown() const { return type3_; }
    // The row the auxiliary cut sits in: the first for a ramped start, a ramp out of a corner or
    // one segment, else the last.
    int AuxRow() const;
    // A feed box shows with its row, unless the auxiliary cut takes its place.
    bool FeedShown(int row) const;

    // The length and the five feeds; hidden feeds are neither shown nor checked.
    std::vector<CFormRow> Rows();
    // OK: the copy in inches, for the caller's record.
    CRampSEData Result() const;

private:
    int kind_;
    bool metric_;
    bool type3_;
    int32_t* Feed(int row);
};

} // namespace tarnex::partedit

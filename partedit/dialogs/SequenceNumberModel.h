#pragma once

#include "platform/CString.h"
#include "platform/FormRow.h"

#include <vector>

namespace tarnex::partedit {

// "Change Cutting Sequence" without its window: the number of a path or placed part in its cut
// order within its range, with the cut direction and the cutter compensation of an open path or
// the side of a closed one.
class CSeqNumModel {
public:
    enum Kind : int {
        // A placed part or cutoff on a sheet.
        kPlain = 1719,
        // An open path: direction and compensation.
        kCompensation = 1866,
        // A closed path: direction and side.
        kSide = 1709,
    };
    enum : int {
        kNumber = 1490,
        kNumberLabel = 1806,
        kMinimum = 1839,
        kMaximum = 1840,
        kCW = 1111,
        kCCW = 1110,
        kCompNone = 1919,
        kCompLeft = 1920,
        kCompRight = 1114,
        kInterior = 1112,
        kExterior = 1113,
    };

    // `second` is the compensation (kCompensation), the exterior flag (kSide) or the cutoff flag
    // (kPlain). A locked number (the outline, cut last) is neither edited nor checked.
    CSeqNumModel(Kind kind, int number, int minimum, int maximum, int direction = 1, int second = 0,
                 bool locked = false);

    int Number;
    // 0 CW, 1 CCW.
    int Direction;
    // 0 none, 1 left (G41), 2 right (G42); or 0 interior, 1 exterior.
    int Second;

    Kind DialogKind() const { return kind_; }
    CString Caption() const { return CString(u"Change Cutting Sequence"); }
    CString NumberLabel() const;
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    bool NumberEditable() const { return !locked_; }
    std::vector<CFormRow> Rows();

private:
    Kind kind_;
    int minimum_, maximum_;
    bool locked_;
    bool cutoff_;
};

// "Change Cutting Sequence" of a part cut at both positions of a repositioned sheet: its number in
// each position, each within its own range.
class CChangeTwoSeqModel {
public:
    enum : int {
        kDialogId = 172,
        kFirst = 1490,
        kSecond = 1491,
        kFirstMinimum = 1839,
        kFirstMaximum = 1840,
        kSecondMinimum = 1841,
        kSecondMaximum = 1842,
    };
    CChangeTwoSeqModel(int first, int firstMin, int firstMax, int second, int secondMin, int secondMax)
        : First(first), Second(second), range_{firstMin, firstMax, secondMin, secondMax}
    {}
    int First, Second;
    int Limit(int i) const { return range_[i]; }
    std::vector<CFormRow> FirstRows();
    std::vector<CFormRow> SecondRows();

private:
    int range_[4];
};

// "Skip Features": how many features the new order skips, 1 to 6.
class CSkipFeatureModel {
public:
    enum : int { kDialogId = 496, kCount = 1843 };
    static constexpr int kMostSkipped = 6;
    int Index = 0;
    int Count() const { return Index + 1; }
    static CString Explanation();
    std::vector<CFormRow> Rows();
};

} // namespace tarnex::partedit

#pragma once

#include "platform/CString.h"
#include "platform/FormRow.h"

#include <vector>

namespace tarnex::partedit {

// "Arc Tolerance": a tolerance in inches, shown in the display unit, at least the machine's
// smallest and at most 9.999 in; "Default" ends with 3 and checks nothing.
class CTolEditModel {
public:
    enum : int { kDialogId = 155, kTolerance = 1517, kUnits = 1518, kDefault = 3 };
    static constexpr double kHighest = 9.999;
    CTolEditModel(double tolerance, double minimum, bool inchDisplay);
    float Tolerance;
    bool Metric() const { return metric_; }
    CString UnitText() const { return CString(metric_ ? u"mm." : u"in."); }
    std::vector<CFormRow> Rows();

private:
    double minimum_;
    bool metric_;
};

// "Feature Offset": the offset of a path in inches, shown in the display unit, -0.999 to 0.999 in;
// "Delete" ends with its id.
class COffsetDimModel {
public:
    enum : int { kDialogId = 445, kOffset = 1010, kUnits = 1879, kDelete = 1809 };
    COffsetDimModel(double offset, bool inchDisplay) : Offset(float(offset)), metric_(!inchDisplay) {}
    float Offset;
    bool Metric() const { return metric_; }
    CString UnitText() const { return CString(metric_ ? u"mm." : u"in."); }
    std::vector<CFormRow> Rows();

private:
    bool metric_;
};

// "Edit Dwell Value": seconds, 0 to 9.999; "Remove" sets no dwell and ends like OK.
class CEditDwellModel {
public:
    enum : int { kDialogId = 1874, kSeconds = 1947, kRemove = 1633 };
    explicit CEditDwellModel(double seconds) : Seconds(float(seconds)) {}
    float Seconds;
    std::vector<CFormRow> Rows();
};

} // namespace tarnex::partedit

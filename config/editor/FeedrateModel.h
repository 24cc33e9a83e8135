#pragma once

#include "platform/CString.h"
#include "platform/FormRow.h"

#include <vector>

class CLaserReg;

namespace tarnex::config {

// "Custom Feedrate" without its window: a feed as a speed in the display unit or as a
// percentage of the path's cutting feed. Feeds in and out are whole numbers: positive inches per
// minute, negative minus a percentage; 0 and -100 mean none is set yet and offer the last one
// entered.
class CFeedrateModel {
public:
    enum : int { kDialogId = 466, kNumber = 1010, kPercent = 1110, kSpeed = 1111, kDelete = 1809 };
    CFeedrateModel(int feed, bool inchDisplay, const CLaserReg& settings);

    int Number = 0;
    // 0 percentage, 1 speed.
    int Unit = 0;
    bool Metric() const { return factor_ != 1.0; }
    CString SpeedCaption() const { return CString(Metric() ? u"mm/min." : u"IPM"); }
    std::vector<CFormRow> Rows();
    int GetValue() const;

private:
    double factor_;
};

} // namespace tarnex::config

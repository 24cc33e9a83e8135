#pragma once

#include "config/DefaultLead.h"
#include "platform/CString.h"
#include "platform/FormRow.h"

#include <vector>

class CConfigData;

namespace tarnex::partedit {

// "Add/Modify Part Tab" without its window: a tab's length, its lead-in and lead-out, or the
// micro weld that replaces it, in the display unit; the rules that show and enable the groups;
// the rows; and the values back in inches. The last custom lead names confirmed are kept for the
// run and stand in for an empty name.
class CTabEditModel {
public:
    enum : int {
        kDialogId = 1716,
        kTabType = 1652,
        kTabLength = 1517,
        kTabLengthUnits = 1518,
        kInherit = 1054,
        kCustomIn = 1531,
        kInLength = 1494,
        kInLengthUnits = 1497,
        kInAngle = 1495,
        kInFeed = 1496,
        kFeedValue = 1511,
        kFeedPercent = 1512,
        kExactStop = 1530,
        kInName = 1662,
        kInBrowse = 1667,
        kCustomOut = 1532,
        kOutLength = 1498,
        kOutLengthUnits = 1500,
        kOutAngle = 1499,
        kOutName = 1668,
        kOutBrowse = 1669,
        kStopDistance = 1011,
        kStopUnits = 1502,
        kOffset = 1012,
        kOffsetUnits = 1503,
        kWeldProcess = 1827,
        kDelete = 1809,
        kLeadInGroup = 1825,
        kLeadOutGroup = 1826,
        kWeldGroup = 1828,
    };

    struct CArgs {
        float TabLength = 0; // inches
        bool NewTab = true;
        CDefaultLead Lead;
        int InheritLead = 0;
        bool InheritAllowed = true;
        int TabType = 0;        // 0 normal, 1 micro weld
        float WeldOffset = 0;   // inches
        float WeldDistance = 0; // inches
        CString WeldProcess;
        bool TabTypeEnabled = true;
    };

    CTabEditModel(const CArgs& args, const CConfigData& config, bool inchDisplay);

    // Shown values.
    int TabType = 0;
    float TabLength = 0;
    int Inherit = 0;
    CDefaultLead Lead;
    float StopDistance = 0, Offset = 0;
    int WeldIndex = -1;

    bool Metric() const { return metric_; }
    bool IsNewTab() const { return newTab_; }
    const std::vector<CString>& WeldProcesses() const { return weldProcesses_; }
    CString UnitText() const { return CString(metric_ ? u"mm." : u"in."); }
    CString FeedValueCaption() const { return CString(metric_ ? u"mm./min." : u"ipm"); }

    // Rules.
    bool MicroWeldsAllowed() const { return microWeld_; }
    bool IsNormal() const { return TabType == 0; }
    bool TabTypeEnabled() const { return tabTypeEnabled_ && microWeld_; }
    bool InheritEnabled() const { return inheritAllowed_; }
    bool LeadsEnabled() const { return Inherit == 0; }

    // Every row; the ones a tab type does not exchange are left out by ExchangedRows.
    std::vector<CFormRow> Rows();
    // The tab type always; the tab and its leads for a normal tab, the weld for a micro weld.
    std::vector<CFormRow> ExchangedRows();

    // After a saving exchange: the custom names confirmed are remembered.
    void Confirm();
    // The values back in inches.
    float TabLengthInches() const { return float(TabLength / factor()); }
    float StopDistanceInches() const { return float(StopDistance / factor()); }
    float OffsetInches() const { return float(Offset / factor()); }
    CString WeldProcessName() const;
    // The lead in inches: lengths divided, a feed in value mode divided and rounded.
    void GetTabData(CDefaultLead& lead) const;

    // The names remembered for the run; a test starts them over.
    static void ForgetLastNames();

private:
    double factor() const { return metric_ ? 25.4 : 1.0; }

    bool metric_;
    bool newTab_;
    bool inheritAllowed_;
    bool tabTypeEnabled_;
    bool microWeld_;
    std::vector<CString> weldProcesses_;
};

} // namespace tarnex::partedit

#pragma once

#include "process/editor/ProcPrmPage.h"

#include <utility>
#include <vector>

namespace tarnex::process {

class CProcPrmSheetModel;

// The focus page of the families other than 5 and 6: pierce and cut focus at the near and the far
// field, the pierce focus ramp and the dynamic assist gas pressures.
class CFocusPage {
public:
    CPageUnits Units;
    float PierceNear = 0, PierceFar = 0, Ramp = 0, CutNear = 0, CutFar = 0;
    uint32_t Pressure1Near = 0, Pressure1Far = 0, Pressure2Near = 0, Pressure2Far = 0;
    // 0 "Use for cut pressure", 1 "Programmed with M68".
    int DagMode = 0;
    int Lens = 0;
    CString Nozzle;
    // What the graph shows: 0 pierce focus, 1 cut focus, 2 assist gas pressure.
    int GraphView = 0;

    // Copies the record in. A 10 in. lens where the machine takes none becomes 7.5 in.; the
    // answer then says so (else it is empty) and the document is to be marked modified.
    CString Load(const CProcPrmData& record);
    void Store(CProcPrmData& record) const;
    void SetMetric(bool metric);
    CPageCheck Check(const CProcPrmSheetModel& sheet, bool saving) const;
    // The limits of the ramp that keep both ramp ends within the focus limits, in display units.
    std::pair<double, double> RampLimits(const CProcPrmData& record) const;

    // The graph views offered as the page becomes current, with the view each row shows; the
    // graph starts on the first of them.
    std::vector<std::pair<CString, int>> GraphViews(const CProcPrmSheetModel& sheet);
    // No graph without the focus table and without dynamic assist gas.
    static bool HasGraph(const CProcPrmSheetModel& sheet);
};

// The focus page of families 5 and 6: one pierce focus ramp and one cut focus.
class CFocusSinglePage {
public:
    CPageUnits Units;
    float RampFrom = 0, RampTo = 0, CutFocus = 0;
    int Lens = 0;
    CString Nozzle;

    CString Load(const CProcPrmData& record);
    void Store(CProcPrmData& record) const;
    void SetMetric(bool metric);
    CPageCheck Check(const CProcPrmSheetModel& sheet, bool saving) const;
};

// The rows of the nozzle-tip list for the current name: the program's nozzle list (at most 51
// names, each cut to 32 characters), then "Don't care"; a name matching none is added last. The
// row to select is the one naming the current name (without regard to case), the first for
// "None specified", -1 for none.
struct CNozzleChoices {
    std::vector<CString> Names;
    int Selected = -1;
};
CNozzleChoices NozzleChoices(const std::vector<CString>& nozzles, const CString& current);

// The lenses offered, with the index the record keeps: 5 and 7.5 in., the 10 in. lens on the
// machines that take it, and "Don't care".
std::vector<std::pair<CString, int>> LensChoices(const CProcPrmData& record, bool metric);

// The lens rule of both pages: index 2 (10 in.) is kept only on machines that take that lens and
// records not of the RV-10 style.
int LoadedLens(const CProcPrmData& record);
CString LensChangeMessage(int stored, int loaded);

} // namespace tarnex::process

#pragma once

#include "nc/writer/NcProgramPlan.h"
#include "nc/writer/NcRunIdentity.h"
#include "nc/writer/NcSheetFacts.h"
#include "nc/writer/NcSorterMaterial.h"
#include "nc/writer/NcWriterServices.h"
#include "nest/NcProgramResult.h"
#include "platform/CString.h"

#include <cstddef>
#include <vector>

class CInstanceList;
class CNestLayout;
class CPart;

namespace tarnex::nc {

// The run-time comment a program carries: the measured time of a sheet in the program's words.
CString FormatRunTime(double seconds);
// Replaces the run-time placeholder of a written program by the measured time: false when the
// file or the placeholder is missing. The file is rewritten atomically.
bool WriteRunTimeComment(double seconds, const CString& programPath);

// What a run gives back, gathered while its program is written and after it: each sheet's
// result, the files of the plan, the warnings shown, the run times read back from the written
// programs, and the parts' run times, counters and drawings.
class CNcRunResult {
public:
    struct CRecords {
        tarnex::nest::CNcProgramResult& Result;
        const CNcSheetFacts& Facts;
        const CNcProgramPlan& Plan;
        const CNcRunIdentity& Run;
        CNcSorterMaterial& Sorter;
    };
    CNcRunResult(const CNcWriterServices& services, const CRecords& records);

    // A warning shown to the user, which the result keeps.
    void Message(const CString& text);
    // What the run gives back for the sheet of the sheet table's entry `index`.
    tarnex::nest::CNcSheetResult& SheetResult(size_t index) { return result_.Sheets[index]; }
    tarnex::nest::CNcSheetResult& SheetResultOf(const CNestLayout& layout);
    // The sheet's run time as the nest holds it once the result is stored.
    double StoredRunTime(size_t index) const;
    // The part subprogram a list of a sheet of the sheet table is cut by, for the report.
    void RecordListSubprogram(const CInstanceList& list, int number);
    // The files of the plan, with the sheets each of them cuts, as the result names them.
    void TakePlanFiles();
    void ReadBackRunTimes();
    // The parts whose counters advanced, and the part sorter's drawings of the parts.
    void FinishNest();

private:
    void AddProgramFiles(const std::vector<CString>& files);
    // The loaded part a program names: by its file, its file name without folder, its file with
    // brackets for parentheses, or a part of a loaded group.
    CPart* FindPartByName(const CString& name) const;
    void TakePartRunTimes();

    const CNcWriterServices& services_;
    tarnex::nest::CNcProgramResult& result_;
    const CNcSheetFacts& facts_;
    const CNcProgramPlan& plan_;
    const CNcRunIdentity& run_;
    CNcSorterMaterial& sorter_;
};

} // namespace tarnex::nc

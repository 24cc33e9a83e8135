#include "nc/writer/NcStoreResult.h"

#include "nest/Nest.h"
#include "part/Part.h"

namespace tarnex::nc {

void StoreNcProgramResult(CNest& nest, const tarnex::nest::CNcProgramResult& result, INcReports* reports)
{
    // Saved as they were written, before the run's times are stored in them.
    tarnex::nest::StoreNcPartTexts(nest, result);
    nest.NCName = result.ProgramPath;
    int position = 0;
    for (CNestLayout* layout : nest.LayoutList) {
        const tarnex::nest::CNcSheetResult* sheet = result.Sheet(++position);
        if (!sheet)
            continue;
        // A sheet now in the main program no longer names the files of an earlier run.
        layout->ProgramPaths = sheet->ProgramPaths;
        layout->RepositionedDuringOutput = sheet->Repositioned ? 1 : 0;
        for (const tarnex::nest::CNcListSubprogram& sub : sheet->Subprograms)
            if (CInstanceList* list = layout->InstanceLists.GetAt(layout->InstanceLists.FindIndex(sub.List)))
                list->RunInt3 = sub.Number;
        if (sheet->Timed) {
            layout->RapidDistance = sheet->RapidDistance;
            layout->CutDistance = sheet->CutDistance;
            layout->RunTime = sheet->RunTime;
        }
    }
    // The layouts are numbered 1 to N as the program cuts them: the report's "Sheet 1" is the
    // program's first sheet.
    int number = 0;
    for (const tarnex::nest::CNcSheetResult& sheet : result.Sheets)
        if (CNestLayout* layout = nest.LayoutList.GetAt(nest.LayoutList.FindIndex(sheet.Position - 1)))
            layout->Num = ++number;
    if (result.ReadBack)
        nest.NCProgramList = result.ProgramFiles;
    for (const tarnex::nest::CNcPartRunTime& time : result.PartTimes)
        if (CPart* part = nest.FindPart(time.Part))
            part->RunTime = time.RunTime;
    if (result.Valid)
        nest.CNCValid = 1;
    if (result.Report && reports)
        reports->WriteReports(nest, result);
}

} // namespace tarnex::nc

#include "nc/writer/NcPlotRunTimes.h"

#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/PlotDoc.h"

namespace tarnex::nc {

int CNcPlotRunTimeReader::ReadProgram(const CString& path, std::vector<CNcSheetTimes>& sheets,
                                      std::vector<CString>& files)
{
    sheets.clear();
    files.clear();
    parts_.clear();
    CNcProgramList programs;
    if (const int status = programs.LoadMain(path); status != kOk)
        return status;
    CPlotDoc doc;
    const int status = doc.Build(programs);
    // The sheet the plot opens after the last sheet change holds no moves.
    size_t count = doc.sheets.size();
    if (count > 1 && !doc.sheets.back()->hasMoves)
        --count;
    for (size_t k = 0; k < count; ++k) {
        const CSheetData& sheet = *doc.sheets[k];
        sheets.push_back({sheet.rapidDistance, sheet.contourDistance, sheet.totalTime});
        for (const CString& library : sheet.libraries) {
            bool known = false;
            for (const CString& have : files)
                known = known || have.CompareNoCase(library) == 0;
            if (!known)
                files.push_back(library);
        }
    }
    // The plot keeps what follows "PART:" up to the comment's end, and the writer's comments end
    // with a blank before their parenthesis.
    for (const auto& part : doc.parts)
        parts_.push_back({CString(part->name).Trim(), part->timePerPart});
    return status;
}

CNcPlotRunTimeReader& NcPlotRunTimeReader()
{
    static CNcPlotRunTimeReader reader;
    return reader;
}

} // namespace tarnex::nc

/*
 * Plots a written NC program once and keeps its part times, sheet times and library names for the
 * reports; layout drawing is handed on to the nest model. ReadProgram has to run before the
 * getters, since it clears and refills the three lists they read. After a run that fails the lists
 * are empty, so RunTimePerPart gives 0 for each part.
 */
#include "nestui/reports/ReportServices.h"

#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "nc/interpreter/plot/PlotParser.h"
#include "nc/writer/NcText.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "part/Part.h"
#include "part/PartImage.h"
#include "platform/Path.h"

#include <algorithm>
#include <exception>

namespace tarnex::reports {

std::unique_ptr<CPartImage> CLayoutPictures::LayoutPicture(const CNest& nest, const CNestLayout& layout, int size,
                                                           int mode) const
{
    return layout.DrawPicture(nest, size, mode == 2 ? 2 : 1);
}

int CPlotPartRunTimes::ReadProgram(const CString& programPath)
{
    // Cleared before the load, so that a failed run cannot leave the previous program's times
    // behind.
    times_.clear();
    sheets_.clear();
    libraries_.clear();
    CNcProgramList programs;
    int status = programs.LoadMain(programPath);
    if (status != nc::kOk)
        return status;
    nc::CPlotParser parser;
    parser.SetConfig(&config_);
    nc::CPlotDoc doc;
    try {
        status = parser.RunProgram(programs, doc, true, {}, true);
    } catch (const std::exception&) {
        // A standard exception from the plot becomes a status, like the other failures here.
        status = nc::kFloatingPoint;
    }
    if (status != nc::kEndOfProgram)
        return status;
    // The plot keeps what follows "PART:" up to the comment's end, and the writer's comments end
    // with a blank before their parenthesis.
    for (const auto& p : doc.parts)
        times_.emplace_back(nc::FileStemOf(CString(p->name).Trim()), p->timePerPart);
    // The sheet the plot opens after the last sheet change holds no moves.
    for (const auto& sheet : doc.sheets)
        if (sheet->hasMoves || sheets_.empty())
            sheets_.push_back({sheet->rapidDistance, sheet->contourDistance, sheet->totalTime});
    for (const auto& sheet : doc.sheets)
        for (const CString& library : sheet->libraries) {
            const CString name = FileNamePart(library);
            // Sheets can name one library with different folders or letter case; the first
            // spelling met is kept.
            if (std::none_of(libraries_.begin(), libraries_.end(),
                             [&](const CString& n) { return n.EqualsNoCase(name); }))
                libraries_.push_back(name);
        }
    return status;
}

double CPlotPartRunTimes::RunTimePerPart(const CPart& part) const
{
    const CString stem = nc::FileStemOf(part.FileName);
    // Stems are compared, as ReadProgram stored them, so folder and extension play no part.
    for (const auto& [name, seconds] : times_)
        if (name.EqualsNoCase(stem))
            return seconds;
    return 0.0;
}

} // namespace tarnex::reports

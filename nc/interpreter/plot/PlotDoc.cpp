/*
 * Runs NC programs through the global interpreter and keeps what a plot needs: sheets, times,
 * extents and the place where a run stopped. Plot draws the program, trims an empty last sheet and
 * records any stop; Load and LoadFiguresLater then reset the interpreter's switches and take the
 * extents. When the drawing ignored cutter compensation, a second run supplies the figures, either
 * at once or later through TakePendingFigures. The interpreter is shared, so its state must be
 * read before another run starts.
 */
#include "nc/interpreter/plot/PlotDoc.h"

#include "config/ConfigData.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "nc/interpreter/plot/PlotParser.h"
#include "platform/Path.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace tarnex::nc {

void CMoveBlk::Set(int k, float ax, float ay, float bx, float by)
{
    kind = k;
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
}

// The straight distance between the end points, whatever the kind of move.
float CMoveBlk::Length() const { return std::hypot(x1 - x2, y1 - y2); }

// The record's 16-bit fields hold larger values at their largest instead of wrapping round.
static int16_t Held(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

void CMoveBlkEx::SetTiming(float length, float time, int ta0, int ts0, int ta1, int ts1, int programmed, int actual)
{
    moveLength = length;
    moveTime = time;
    startTa = Held(ta0);
    startTs = Held(ts0);
    endTa = Held(ta1);
    endTs = Held(ts1);
    programmedFeed = Held(programmed);
    actualFeed = Held(actual);
}

void CSheetData::Extend(double x, double y)
{
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

// Adds the average of each of the two groups, skipping one that has no count: totals of 30 and 8
// over counts of 3 and 2 give 10 + 4 = 14. The result is never below zero.
void CPartData::RecomputeTimePerPart()
{
    double t = 0;
    for (size_t k = 0; k < 2; ++k)
        if (counts[k] > 0)
            t += totals[k] / counts[k];
    timePerPart = std::max(0.0, t);
}

CPlotDoc::CPlotDoc() = default;

CPlotDoc::~CPlotDoc() = default;

void CPlotDoc::DeleteContents()
{
    sheets.clear();
    parts.clear();
    currentSheet = 0;
    cutShort = false;
    stop = {};
    missingLibraries.clear();
    // Figures still owed belong to the sheets just cleared, so their programs go with them.
    pendingPrograms_.reset();
}

CString CPlotDoc::MissingLibrariesText() const
{
    if (missingLibraries.empty())
        return {};
    CString names;
    // Only file names are listed, joined by commas; the count of libraries picks the singular or
    // plural sentence.
    for (const CString& library : missingLibraries)
        names += (names.IsEmpty() ? CString() : CString(u", ")) + tarnex::FileNamePart(library);
    return CString::Formatted(missingLibraries.size() == 1
                                  ? u"The process library %s could not be read: its moves are shown with the "
                                    u"process in force before it, and the times leave its process out."
                                  : u"The process libraries %s could not be read: their moves are shown with the "
                                    u"process in force before them, and the times leave their processes out.",
                              names);
}

// Must follow the run directly, since message, line and position are read from the interpreter.
// With `ran` false the run never began, so the source and line text, which would be left from an
// earlier run, are not asked for.
void CPlotDoc::NoteStop(int status, CNcProgramList& programs, bool ran)
{
    stop = {};
    // 223: the user stopped the plot.
    if (status == kEndOfProgram || status == 223)
        return;
    CPlotParser& interpreter = GlobalInterpreter();
    stop.status = status;
    stop.message = interpreter.GetStatusText(status);
    CNcProgramText* program = nullptr;
    int line = 0;
    // An error met while reading ahead has its own source; only without one is the current block
    // looked up.
    if (ran && programs.GetCount() > 0 && !interpreter.AheadErrorSource(program, line))
        interpreter.GetBlockSource(interpreter.GetBlockCounter(), program, line, nullptr, nullptr);
    // A source the interpreter kept from a former run names none of these programs.
    bool ours = false;
    for (int i = 0; program && i < programs.GetCount(); ++i)
        ours = ours || programs.GetAt(i) == program;
    if (!ours)
        program = nullptr;
    if (program) {
        stop.path = program->GetPath();
        stop.line = line + program->GetFirstLine();
    } else {
        // With no program of this list to name, the first file stands in and the line keeps its
        // default.
        stop.path = programs.GetFileName(0);
    }
    if (const char* text = ran ? interpreter.Line() : nullptr)
        stop.text = text;
    // Where the program had got to, on the last sheet that has moves: the moves still waiting to
    // be planned are not plotted, but the program read them.
    for (size_t i = sheets.size(); i-- > 0;) {
        // Sheets without moves are passed over, except the first, which is taken even when empty
        // so that a stop before any move still gets a place.
        if (sheets[i]->moves.empty() && i > 0)
            continue;
        stop.sheet = static_cast<int>(i) + 1;
        stop.x = interpreter.GetMachineX(false, false);
        stop.y = interpreter.GetMachineY(false, false);
        // The view shows the mark with the moves.
        if (!sheets[i]->moves.empty())
            sheets[i]->Extend(stop.x, stop.y);
        break;
    }
}

CString CPlotDoc::StopPlace() const
{
    if (stop.status == 0 || stop.path.IsEmpty())
        return {};
    // The line as the file has it, without its line end and the blanks before it.
    std::string line = stop.text;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return CString::Formatted(u"Line %i of %s: ", stop.line + 1, tarnex::FileNamePart(stop.path)) +
           CString(tarnex::DecodeWindows1252(line));
}

CString CPlotDoc::StopText() const
{
    if (stop.status == 0)
        return {};
    const CString place = StopPlace();
    return place.IsEmpty() ? stop.message : stop.message + u" " + place;
}

// Sheet numbers start at 1, and 0 means none. The document keeps ownership of the sheet, so the
// pointer is good only while that sheet stays in the list.
CSheetData* CPlotDoc::GetCurrentSheet()
{
    if (currentSheet < 1 || currentSheet > static_cast<int>(sheets.size()))
        return nullptr;
    return sheets[static_cast<size_t>(currentSheet - 1)].get();
}

int CPlotDoc::Build(CNcProgramList& programs, const std::function<void()>& progress)
{
    CPlotParser& interpreter = GlobalInterpreter();
    try {
        motionDetails = interpreter.Config().EnhancedMoveDiagnostics != 0;
        return interpreter.RunProgram(programs, *this, true, progress, true);
    } catch (const std::exception&) {
        // An exception, including the one for a missing configuration, becomes a status, so
        // callers have only the return value to check.
        return kFloatingPoint;
    }
}

// Runs the program again into a scratch document and copies only distances, times and pierce
// counts, leaving the drawn moves as they are. If the run throws or does not reach the end of the
// program, the sheets keep their present figures.
void CPlotDoc::TakeFiguresAsProgrammed(CNcProgramList& programs)
{
    CPlotDoc figures;
    int status = kFloatingPoint;
    try {
        status = GlobalInterpreter().RunProgram(programs, figures, true, {}, true);
    } catch (const std::exception&) {
        return;
    }
    if (status != kEndOfProgram)
        return;
    // Plot drops an empty last sheet too; without the same trim here the counts could differ and
    // the figures would be thrown away.
    if (!figures.sheets.empty() && !figures.sheets.back()->hasMoves)
        figures.sheets.pop_back();
    // The same program, so the same sheets; anything else keeps the drawing's own figures.
    if (figures.sheets.size() != sheets.size())
        return;
    for (size_t k = 0; k < sheets.size(); ++k) {
        CSheetData& drawn = *sheets[k];
        const CSheetData& timed = *figures.sheets[k];
        drawn.rapidDistance = timed.rapidDistance;
        drawn.contourDistance = timed.contourDistance;
        drawn.totalTime = timed.totalTime;
        drawn.times = timed.times;
        drawn.pierces = timed.pierces;
        drawn.rapidPierces = timed.rapidPierces;
    }
}

// Sets KeepGoing and the library switch on the shared interpreter and leaves them set; the caller
// must clear both once it has finished running.
int CPlotDoc::Plot(CNcProgramList& programs, const std::function<bool(int blocks)>& keepGoing, bool& figuresOwed)
{
    pendingPrograms_.reset();
    programPath = programs.GetFileName(0);
    title = CString("Plot of ") + programs.GetName(0);
    int status = kFloatingPoint;
    bool ran = false;
    CPlotParser& interpreter = GlobalInterpreter();
    interpreter.KeepGoing = keepGoing;
    interpreter.SetGoOnWithoutLibraries(true);
    try {
        const CConfigData& config = interpreter.Config();
        motionDetails = config.EnhancedMoveDiagnostics != 0;
        // Set only after the configuration was read, so NoteStop can tell a run that began from
        // one that could not.
        ran = true;
        status = interpreter.RunProgram(programs, *this, false, {}, config.PlotIgnoresCutterComp == 0);
    } catch (const std::exception&) {
        status = kFloatingPoint;
    }
    if (!sheets.empty() && sheets.back()->moves.empty())
        sheets.pop_back();
    // Comes before any second run, which would replace the interpreter state it reads, and before
    // TakeExtents, because it may widen a sheet to take in the stop mark.
    NoteStop(status, programs, ran);
    // A plot drawn without the cutter compensation the program asks for shows the figures of the
    // program as programmed, as its run times, the reports and the command line have them.
    figuresOwed = status == kEndOfProgram && !cutShort && interpreter.IgnoredCompensation();
    return status;
}

// Selects the first sheet and takes the document's extents from it alone. Without sheets the
// former limits stay, and width, height and size are worked out from those.
void CPlotDoc::TakeExtents()
{
    currentSheet = sheets.empty() ? 0 : 1;
    if (const CSheetData* s = GetCurrentSheet()) {
        minX = s->minX;
        maxX = s->maxX;
        minY = s->minY;
        maxY = s->maxY;
    }
    width = std::abs(maxX - minX);
    height = std::abs(maxY - minY);
    size = std::max(width, height);
}

int CPlotDoc::Load(CNcProgramList& programs, const std::function<bool(int blocks)>& keepGoing)
{
    bool figuresOwed = false;
    const int status = Plot(programs, keepGoing, figuresOwed);
    // Runs before the switches are cleared, so the second run works under the same library setting
    // as the drawing.
    if (figuresOwed)
        TakeFiguresAsProgrammed(programs);
    CPlotParser& interpreter = GlobalInterpreter();
    interpreter.SetGoOnWithoutLibraries(false);
    interpreter.KeepGoing = {};
    TakeExtents();
    return status;
}

// Takes over the programs because a second run may need them after this returns; if no figures are
// owed they are released here.
int CPlotDoc::LoadFiguresLater(std::unique_ptr<CNcProgramList> programs,
                               const std::function<bool(int blocks)>& keepGoing)
{
    bool figuresOwed = false;
    const int status = Plot(*programs, keepGoing, figuresOwed);
    CPlotParser& interpreter = GlobalInterpreter();
    interpreter.SetGoOnWithoutLibraries(false);
    interpreter.KeepGoing = {};
    TakeExtents();
    if (figuresOwed)
        pendingPrograms_ = std::move(programs);
    return status;
}

void CPlotDoc::TakePendingFigures()
{
    if (!pendingPrograms_)
        return;
    // Moving the pointer out leaves it null, so the owed figures are tried once and a further call
    // does nothing, even if this run fails.
    const std::unique_ptr<CNcProgramList> programs = std::move(pendingPrograms_);
    // As Load runs it: a library that cannot be read does not stop the run.
    CPlotParser& interpreter = GlobalInterpreter();
    interpreter.SetGoOnWithoutLibraries(true);
    TakeFiguresAsProgrammed(*programs);
    interpreter.SetGoOnWithoutLibraries(false);
}

} // namespace tarnex::nc

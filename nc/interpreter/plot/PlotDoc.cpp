#include "nc/interpreter/plot/PlotDoc.h"

#include "config/ConfigData.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "nc/interpreter/plot/PlotParser.h"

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

void CPartData::RecomputeTimePerPart()
{
    double t = 0;
    for (size_t k = 0; k < 2; ++k)
        if (counts[k] > 0)
            t += totals[k] / counts[k];
    timePerPart = std::max(0.0, t);
}

CPlotDoc::CPlotDoc() = default;

void CPlotDoc::DeleteContents()
{
    sheets.clear();
    parts.clear();
    currentSheet = 0;
    cutShort = false;
}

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
        return kFloatingPoint;
    }
}

int CPlotDoc::Load(CNcProgramList& programs, const std::function<bool(int blocks)>& keepGoing)
{
    programPath = programs.GetFileName(0);
    title = CString("Plot of ") + programs.GetName(0);
    int status = kFloatingPoint;
    CPlotParser& interpreter = GlobalInterpreter();
    interpreter.KeepGoing = keepGoing;
    try {
        const CConfigData& config = interpreter.Config();
        motionDetails = config.EnhancedMoveDiagnostics != 0;
        status = interpreter.RunProgram(programs, *this, false, {}, config.PlotIgnoresCutterComp == 0);
    } catch (const std::exception&) {
        status = kFloatingPoint;
    }
    interpreter.KeepGoing = {};
    if (!sheets.empty() && sheets.back()->moves.empty())
        sheets.pop_back();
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
    return status;
}

} // namespace tarnex::nc

#pragma once

#include "platform/CString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CNcProgramList;

// An interpreted NC program as a plot: one sheet per pallet change with its moves, extents,
// distances, pierces and run time by category, and the parts named in its comments.
namespace tarnex::nc {

// Marks a move plotted relative to the G55 offset of a repositioned sheet.
inline constexpr int kMoveRepositioned = 0x10000;
// A plot stops at this many moves; the document then says it was cut short.
inline constexpr int kMaxPlottedMoves = 500000;

// One plotted move: its end and, for an arc, its centre ((0, 0) for a straight move), in inches.
class CMoveBlk {
public:
    virtual ~CMoveBlk() = default;
    void Set(int kind, float x1, float y1, float x2, float y2);
    float Length() const;
    int Kind() const { return kind & 0xffff; }

    int kind = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A move with its motion timing, for plots with motion details.
class CMoveBlkEx : public CMoveBlk {
public:
    void SetTiming(float length, float time, int startTa, int startTs, int endTa, int endTs, int programmedFeed,
                   int actualFeed);

    float moveLength = 0, moveTime = 0;
    int16_t startTa = 0, startTs = 0, endTa = 0, endTs = 0;
    int16_t programmedFeed = 0, actualFeed = 0;
    // Bit 0: the move starts from rest; bit 1: it stops at its end.
    uint16_t flags = 0;
};

// The rows of the run-time details.
enum class RunTimeCategory {
    Normal,
    Rapid,
    Dwell,
    Pierce,
    Standoff,
    Focus,
    BeamSize,
    ZAxis,
    Unused,
    AssistGas,
    Shutter,
    Other,
    SmartRapid,
    Count
};
inline constexpr int kRunTimeCategories = static_cast<int>(RunTimeCategory::Count);

class CSheetData {
public:
    float startX = 0, startY = 0;
    std::vector<std::unique_ptr<CMoveBlk>> moves;
    double rapidDistance = 0, contourDistance = 0, totalTime = 0;
    double minX = 1, maxX = 1, minY = 1, maxY = 1;
    // The sheet's length (X) and width (Y) in inches, as the program's sheet comment names them;
    // 0 when it names none (a remnant, a program written without the comment).
    double sheetLength = 0, sheetWidth = 0;
    bool hasMoves = false;
    int pierces = 0, rapidPierces = 0;
    std::array<std::string, 10> setupTexts;
    std::vector<CString> libraries;
    std::array<double, kRunTimeCategories> times{};

    double Time(RunTimeCategory c) const { return times[static_cast<size_t>(c)]; }
    void AddTime(RunTimeCategory c, double seconds) { times[static_cast<size_t>(c)] += seconds; }
    void Extend(double x, double y);
};

class CPartData {
public:
    std::string name;
    double startTime = 0;
    double timePerPart = 0;
    std::array<double, 2> totals{};
    std::array<int, 2> counts{};
    int currentKind = 0;

    void RecomputeTimePerPart();
};

// Where a plot stopped before the program's end: its status (0 when it ran to its end) with its
// text, the program file and the line (from 0) of the last block read with that line's text, and
// the sheet (from 1) and point the moves had reached.
struct CPlotStop {
    int status = 0;
    CString message;
    CString path;
    int line = 0;
    std::string text;
    int sheet = 0;
    double x = 0, y = 0;
};

class CPlotDoc {
public:
    CPlotDoc();
    ~CPlotDoc();

    // Both runs go through the global interpreter, on its configuration (which also says whether
    // the moves keep their motion details).
    // Times every sheet of the programs: the run without move blocks, `progress` (when given)
    // called once for every new sheet. The run's status; 7026 at a normal end.
    int Build(CNcProgramList& programs, const std::function<void()>& progress = {});
    // The plot of the programs with its move blocks; an empty last sheet is dropped. `keepGoing`,
    // when given, is asked now and then with the blocks run; false stops the run with 223. A
    // library the program selects that cannot be read does not stop it (missingLibraries).
    int Load(CNcProgramList& programs, const std::function<bool(int blocks)>& keepGoing = {});
    // As Load, for a window that shows the moves before their figures: the second run that a plot
    // drawn without the compensation takes its figures from (TakeFiguresAsProgrammed) is left for
    // TakePendingFigures, and the programs are kept for it.
    int LoadFiguresLater(std::unique_ptr<CNcProgramList> programs,
                         const std::function<bool(int blocks)>& keepGoing = {});
    // The figures of the sheets wait for TakePendingFigures.
    bool FiguresPending() const { return pendingPrograms_ != nullptr; }
    // Makes the figures those Load gives, when they wait for the second run.
    void TakePendingFigures();
    // A plot drawn without the program's cutter compensation (the configuration's "Ignore cutter
    // compensation when plotting") still shows each sheet's distances, times and pierces as
    // the program runs, with its compensation, as the writer's run times, the reports and the
    // command line have them.
    void TakeFiguresAsProgrammed(CNcProgramList& programs);

    CSheetData* GetCurrentSheet();
    void DeleteContents();
    // After a run that ended with `status`: where it stopped, from the global interpreter, when
    // that was not the program's end (nor the user's stop, 223).
    // `ran`: the interpreter began this run; before that its sources are a former run's.
    void NoteStop(int status, CNcProgramList& programs, bool ran);
    // "Line 3 of job.cnc: G77": the line the plot stopped at, empty when it ran to the end.
    CString StopPlace() const;
    // The status text and the place: "Invalid G code G77. Line 3 of job.cnc: G77".
    CString StopText() const;

    double minX = 1, maxX = 1, minY = 1, maxY = 1;
    double width = 0, height = 0, size = 0;
    std::vector<std::unique_ptr<CSheetData>> sheets;
    std::vector<std::unique_ptr<CPartData>> parts;
    CString programPath;
    CString title;
    int currentSheet = 0;
    bool motionDetails = false;
    // The plot stopped at its move limit: its moves and run times are incomplete.
    bool cutShort = false;
    CPlotStop stop;
    // The process libraries the program selects that could not be read, when the plot went on
    // without them (a plot to look at the program): their process times are left out.
    std::vector<CString> missingLibraries;
    // "The process library MS-3 could not be read: ...", empty when none was missing.
    CString MissingLibrariesText() const;

private:
    // The plot's run; whether the figures need the second run.
    int Plot(CNcProgramList& programs, const std::function<bool(int blocks)>& keepGoing, bool& figuresOwed);
    void TakeExtents();

    std::unique_ptr<CNcProgramList> pendingPrograms_;
};

} // namespace tarnex::nc

#pragma once

#include "nc/writer/NcDialectWriter.h"
#include "nc/writer/NcEtchPasses.h"
#include "nc/writer/NcFixture.h"
#include "nc/writer/NcHeadState.h"
#include "nc/writer/NcLeadInFeed.h"
#include "nc/writer/NcLineEmitter.h"
#include "nc/writer/NcMacroProgramWriter.h"
#include "nc/writer/NcPierceFirst.h"
#include "nc/writer/NcOutputBuffers.h"
#include "nc/writer/NcOutputModes.h"
#include "nc/writer/NcPathWriter.h"
#include "nc/writer/NcPreparedProgram.h"
#include "nc/writer/NcStatus.h"
#include "nc/writer/NcProgramPlan.h"
#include "nc/writer/NcRunResult.h"
#include "nc/writer/NcRunIdentity.h"
#include "nc/writer/NcSheetFacts.h"
#include "nc/writer/NcSheetLocator.h"
#include "nc/writer/NcSheetWriter.h"
#include "nc/writer/NcSorterMaterial.h"
#include "nc/writer/NcWriterContext.h"
#include "nc/writer/NcWords.h"
#include "nc/writer/NcWriterServices.h"
#include "nc/writer/NcWritingPlace.h"
#include "nest/NcProgramResult.h"
#include "nest/NcProgramWriter.h"
#include "platform/CString.h"

#include <memory>
#include <string>
#include <vector>

class CConfigData;
class CCutProcess;
class CLaserReg;
class CNest;
class CNestLayout;
class CPart;
namespace tarnex::nest {
struct CNestServices;
}

// The NC program of one run for the machine of the configuration: lines are built word by word
// and kept in memory until the whole program is there, then written in one atomic save, so a run
// that stops leaves no program behind and an older one of that name as it was.
//
// Where the methods are defined:
//   CncWriter.cpp      the object, the run's state, the family writers' context, the program entry: its
//                      preparation (loads, checks and asks everything; NcPreparedProgram.h holds what it
//                      settles), then its writing, which asks nothing
//   CncFixture.cpp     the fixture's program, of the nest NcFixtureNest.h builds
// The macro families' whole program is written by NcMacroProgramWriter.h: in one file, the header,
// the sheets inline or as sheet subprograms and the end; one file per sheet, the subprograms each
// file holds and the task list, in NcPerSheetPrograms.cpp. NcFileCommit.h saves a run's files
// together.
// Every line is built of the words of NcWords.h (codes, moves, feeds, head and beam commands,
// subprogram calls, labels) over the line emitter (NcLineEmitter.h). The run's state is held in
// records by concern (NcRunIdentity.h, NcSheetFacts.h, NcOutputBuffers.h, NcOutputModes.h,
// NcHeadState.h, NcWritingPlace.h and the smaller ones beside them). One sheet (its codes, parts
// inline or as part subprograms, grid cells, common-line groups, head raises, the skeleton
// cutoffs) is written by NcSheetWriter.h over those records, the words and the pieces of a sheet,
// each a class of its own: one path (NcPathWriter.h; process, pierce, compensation, leads,
// elements, ramps, micro-welds, pierce-first sections, PVC vent holes, smart rapids, and in
// NcSlugCuts.cpp the cuts across a hole's slug), a sheet cut in two positions
// (NcRepositionWriter.h), finding the sheet (NcSheetLocator.h) and the sheet's etched
// identification (NcSheetEtchIdWriter.h). What the run gives back is gathered by NcRunResult.h
// (the sheets' results, the run times read back, the parts' times, counters and drawings).
// NcSorterSummary.h tells the part sorter what a program cuts.
// What the control families differ in is their writers' (NcDialectWriter.h): NcDialectWriter.cpp
// chooses one and holds the shared answers, NcOlderWriter.cpp, NcType3Writer.cpp,
// NcFullFeatureWriter.cpp and NcType14Writer.cpp the macro families'. The generic post
// (NcGenericWriter.cpp) and V.E. (NcVeWriter.cpp) write their whole programs themselves, through
// the narrow context this writer gives them (NcWriterContext.h), with the plain path moves of
// NcPlainPath.cpp. The macro families add their codes through the line words of NcMacroLines.h;
// NcFamily.h names the family of a machine type and what the plan takes of it. The files of
// nc/writer include one another one way: the plan, the families, the records and the status ids
// below the words, the words below the sheet's pieces, those below the sheet writer, that below
// the macro program's writer, and that below this writer (tools/check-layering.sh refuses a ring).
class CCncWriter final : public tarnex::nest::INcProgramWriter,
                         private tarnex::nc::INcWriterContext,
                         private tarnex::nc::INcLocateSteps,
                         private tarnex::nc::INcPathSteps {
public:
    // `services` carry the configuration (std::invalid_argument when they do not).
    explicit CCncWriter(const tarnex::nc::CNcWriterServices& services);
    ~CCncWriter() override;
    CCncWriter(const CCncWriter&) = delete;
    CCncWriter& operator=(const CCncWriter&) = delete;

    void Reset() override;
    int WriteNestProgram(const CString& nestPath, CNest& nest, int singlePart, const CString& outputPath,
                         tarnex::nest::CNcProgramResult& result) override;
    CString StatusMessage(int status) const override;
    // The program of a fixture nest in the macro dialect, whatever the machine type: kStatusSuccess, 276 or the
    // status of the step that failed. The temporary nest lives for the run only, and so does what
    // `result` says of it beside its files.
    int WriteFixtureProgram(const CString& nestPath, const tarnex::nc::CNcFixture& fixture,
                            const tarnex::nest::CNestServices& services, const CString& outputPath,
                            tarnex::nest::CNcProgramResult& result);
    // The one-layout nest of the fixture's cells on a sheet of the table's travel: kStatusSuccess or the
    // status of a part that cannot be loaded.
    int BuildFixtureNest(const tarnex::nc::CNcFixture& fixture, const tarnex::nest::CNestServices& services,
                         std::unique_ptr<CNest>& nest) const;
    // Everything a run settles before its first line, with every question asked (missing
    // libraries, part numbers, short lead-ins, arc tolerance, probe holes): kStatusSuccess with the
    // record in `prepared`, or the status that stopped it. Nothing is written; the nest's parts are
    // loaded (a single part turned as chosen) and its process slots filled.
    int PrepareNestProgram(const CString& nestPath, CNest& nest, int singlePart, const CString& outputPath,
                           tarnex::nc::CNcPreparedProgram& prepared);
    // The same for the chosen layouts, whatever their own use flags say; the above writes the
    // layouts whose flags are set.
    int PrepareNestProgram(const CString& nestPath, CNest& nest, int singlePart, const CString& outputPath,
                           const tarnex::nest::CLayoutChoice& layouts, tarnex::nc::CNcPreparedProgram& prepared);
    // Writes the program of a prepared record and asks nothing: kStatusSuccess with what was written
    // in `result`, or the status that stopped it. The nest is the record's, prepared by this writer's
    // configuration.
    int WriteNestProgram(const tarnex::nc::CNcPreparedProgram& prepared, tarnex::nest::CNcProgramResult& result);
    // What the family writers take of the run (a test writes a family's piece through it).
    tarnex::nc::INcWriterContext& FamilyContext() { return *this; }
    // The plan of the last run, made before its first line was written.
    const tarnex::nc::CNcProgramPlan& Plan() const { return plan_; }
    // Extra comments written into the program header.
    void SetExtraComments(const CString& text) { run_.ExtraComments = text; }

    // --- the line and its words ---
    // Starts a run's state and an empty main-program buffer as the current output.
    void InitState();
    void BeginTextOutput();
    // The bytes written to the current output so far.
    const std::string& CurrentText() const { return emitter_.Text(); }
    // The words every line is built from (a test writes words through them).
    tarnex::nc::CNcWords& Words() { return words_; }
    static CString FormatRunTime(double seconds) { return tarnex::nc::FormatRunTime(seconds); }
    static bool WriteRunTimeComment(double seconds, const CString& programPath)
    {
        return tarnex::nc::WriteRunTimeComment(seconds, programPath);
    }

    // --- program parts (for tests and the dialects) ---
    int CheckLayouts(int& leadInShort, double& smallestTolerance);
    void BuildSheetTable();
    const std::vector<CncSheetEntry>& SheetTable() const { return facts_.Sheets; }
    void FindCommonSheetSize();
    // The part sorter's material code, thickness (inches) and density from the nest's material.
    void SetSorterMaterial(const CString& material);
    const CString& SorterMaterial() const { return sorter_.Code; }
    double SorterThickness() const { return sorter_.Thickness; }

private:
    // --- the family writers' context ---
    const CConfigData& Config() const override;
    CLaserReg& Settings() const override;
    CNest& Nest() const override { return *run_.Nest; }
    const std::vector<CncSheetEntry>& Sheets() const override { return facts_.Sheets; }
    bool SinglePart() const override { return run_.SinglePart != 0; }
    const CString& ProgramName() const override { return run_.BaseName; }
    tarnex::nc::CNcDateTime Now() const override;
    const CCutProcess* PathProcess(int index) const override { return ProcessOf(index); }
    tarnex::nc::CNcLineEmitter& Emitter() override { return emitter_; }
    void BeginFile() override;
    const std::string& FileText() const override { return out_.FileText; }
    void SetAbsolute(bool absolute) override { head_.Absolute = absolute; }
    void UseFullInchMoves(int decimals) override;
    void Move(int g, double x, double y) override { words_.WriteMove(g, x, y); }
    void Arc(int kind, double x, double y, double cx, double cy) override { words_.WriteArc(kind, x, y, cx, cy); }
    int FeedUnits(double feed) const override { return words_.FeedUnits(feed); }
    void WriteCustomCode(int position) override { words_.WriteCustomCode(position); }
    void StepProgress(int step) override;
    int NotWritten(const char16_t* what) override;
    void SetSheetFiles(size_t sheet, std::vector<CString> paths) override;
    int SaveFiles(const std::vector<std::pair<CString, std::string>>& files) override;
    // The macro program, in one file or one file per sheet: kStatusSuccess or the status that
    // stopped it.
    int WriteMacroProgram() override { return program_.WriteMacroProgram(); }
    int WritePerSheetPrograms() override { return program_.WritePerSheetPrograms(); }

    void Message(const CString& text) { results_.Message(text); }
    CCutProcess* ProcessOf(int index) const override;
    CPart* FindPart(const CString& name) const override;

    // The process of every slot the nest uses, loaded into its slots: 276 when one cannot be.
    int LoadProcessSlots();
    // The checks of the layouts and the questions they lead to, then the sheet table and the probe
    // holes: kStatusSuccess or the status that stopped the run.
    int CheckNest();
    // A run's state from a prepared record.
    void TakePrepared(const tarnex::nc::CNcPreparedProgram& prepared);
    int WritePrepared();
    // The sheets of the sheet table as the plan sees them.
    std::vector<tarnex::nc::CNcPlanSheet> PlanSheets();
    void ApplyPlanOptions(const tarnex::nc::CNcProgramPlan& plan);
    // Whether Stop was pressed under the progress window since the run began; a silent run never stops.
    bool StoppedByUser() const;
    int FetchCommonLineGroups(CNest& nest);
    int CheckSkeletonProcesses();
    // The first loaded library whose values the configured control refuses: its range status.
    int CheckLibraryRanges();
    // The layout's process, which the path writer selects (the locator asks it through this).
    int SelectLayoutProcess(const CNestLayout& layout) override { return path_.SelectLayoutProcess(layout); }

    tarnex::nc::CNcWriterServices services_;
    tarnex::nc::CNcProgramPlan plan_;
    // The writer of the run's control family, chosen by the plan's rule.
    std::unique_ptr<tarnex::nc::INcDialectWriter> dialect_;
    // What the run gives back; one sheet for each entry of the sheet table.
    tarnex::nest::CNcProgramResult result_;
    // The line being built and the buffer it goes to.
    tarnex::nc::CNcLineEmitter emitter_;

    tarnex::nc::CNcRunIdentity run_;
    tarnex::nc::CNcSheetFacts facts_;
    tarnex::nc::CNcOutputBuffers out_;
    tarnex::nc::CNcOutputModes modes_;
    tarnex::nc::CNcHeadState head_;
    tarnex::nc::CNcWritingPlace place_;
    tarnex::nc::CNcLeadInFeed leadInFeed_;
    tarnex::nc::CNcPierceFirst pierceFirst_;
    // PVC etching and the etch-first passes.
    tarnex::nc::CNcEtchPasses passes_;
    tarnex::nc::CNcSheetLocating locating_;
    tarnex::nc::CNcSorterMaterial sorter_;
    // Over the records above, so declared after them.
    tarnex::nc::CNcWords words_;
    tarnex::nc::CNcSheetLocator locator_;
    tarnex::nc::CNcPathWriter path_;
    tarnex::nc::CNcRunResult results_;
    tarnex::nc::CNcSheetWriter sheet_;
    tarnex::nc::CNcMacroProgramWriter program_;
};

#pragma once

#include "nc/writer/NcEtchPasses.h"
#include "nc/writer/NcHeadState.h"
#include "nc/writer/NcLeadInFeed.h"
#include "nc/writer/NcOutputBuffers.h"
#include "nc/writer/NcOutputModes.h"
#include "nc/writer/NcProgramPlan.h"
#include "nc/writer/NcRunIdentity.h"
#include "nc/writer/NcSheetFacts.h"
#include "nc/writer/NcWriterContext.h"

#include <memory>
#include <string>

namespace tarnex::nc {

class CNcLineEmitter;
class CNcPathWriter;
class CNcRunResult;
class CNcSheetLocator;
class CNcSheetWriter;
class CNcWords;
class INcDialectWriter;

// The whole program of a macro control family, in one file or one file per sheet as the plan
// says: the header, each sheet inline or as a sheet subprogram, the end, the order in which the
// buffers make each file, and the task list that names the files for the material handling. It
// writes through the run's context (configuration, settings, clock, progress, saving the files),
// the words and the sheet writer, and changes the run's records as it goes.
class CNcMacroProgramWriter {
public:
    struct CRecords {
        CNcRunIdentity& Run;
        const CNcSheetFacts& Facts;
        const CNcOutputModes& Modes;
        const CNcEtchPasses& Passes;
        const CNcLeadInFeed& LeadInFeed;
        CNcHeadState& Head;
        CNcOutputBuffers& Out;
        CNcLineEmitter& Emitter;
        const CNcProgramPlan& Plan;
        // The run's control family, chosen anew for each run.
        const std::unique_ptr<INcDialectWriter>& Dialect;
    };
    struct CPieces {
        CNcWords& Words;
        CNcSheetWriter& Sheet;
        CNcPathWriter& Path;
        CNcSheetLocator& Locator;
        CNcRunResult& Results;
    };
    CNcMacroProgramWriter(INcWriterContext& context, const CRecords& records, const CPieces& pieces);

    // The program in one file, left in the context's file text: kStatusSuccess or the status that
    // stopped it.
    int WriteMacroProgram();
    // One file per file of the plan, saved together, then the task list: kStatusSuccess or the
    // status that stopped it.
    int WritePerSheetPrograms();

private:
    // A program file's text begun afresh: the percent line where the plan asks for it, then the
    // main program's own text, which the header opens.
    int BeginProgramFile();
    int WriteProgramHeader();
    int WriteSheet(const CncSheetEntry& entry, int firstSheet);
    int WriteProgramEnd();
    // The main program with the arc feed definitions inserted where its header left room.
    std::string MainProgramText() const;
    // Appends the subprograms the plan puts into file `file` to the current output: 744 when a
    // subprogram made while writing the file is not in the plan, as nothing else would hold it.
    int AppendPlannedSubprograms(int file);
    double Units(double inches) const { return modes_.Inch ? inches : inches * 25.4; }

    INcWriterContext& context_;
    CNcRunIdentity& run_;
    const CNcSheetFacts& facts_;
    const CNcOutputModes& modes_;
    const CNcEtchPasses& passes_;
    const CNcLeadInFeed& leadInFeed_;
    CNcHeadState& head_;
    CNcOutputBuffers& out_;
    CNcLineEmitter& emitter_;
    const CNcProgramPlan& plan_;
    const std::unique_ptr<INcDialectWriter>& dialect_;
    CNcWords& words_;
    CNcSheetWriter& sheet_;
    CNcPathWriter& path_;
    CNcSheetLocator& locator_;
    CNcRunResult& results_;
};

} // namespace tarnex::nc

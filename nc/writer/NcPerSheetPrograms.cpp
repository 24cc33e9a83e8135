// One program file per sheet, and the task list that names them for the material handling.
#include "nc/writer/NcMacroProgramWriter.h"

#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "nc/writer/NcLineEmitter.h"
#include "nc/writer/NcRunResult.h"
#include "nc/writer/NcSheetWriter.h"
#include "nc/writer/NcStatus.h"
#include "nc/writer/NcText.h"
#include "nc/writer/NcWords.h"
#include "nest/Nest.h"
#include "platform/FileIO.h"
#include "platform/StatusCodes.h"

#include <set>

using tarnex::kStatusSuccess;
namespace tarnex::nc {

int CNcMacroProgramWriter::AppendPlannedSubprograms(int file)
{
    using Kind = CNcPlanSubprogram::Kind;
    // Planned entries can be equal, so a buffer is used at most once per file. Two common-line
    // groups in two passes give four equal entries, which take four different buffers in the order
    // of out_.Parts.
    std::set<const CTempFile*> appended;
    for (const CNcPlanSubprogram& want : plan_.Files[size_t(file)].Subprograms) {
        for (const auto& b : out_.Parts) {
            if (appended.count(b.get()) || !b->Key2.EqualsNoCase(want.Order) || !b->Key3.EqualsNoCase(want.ID))
                continue;
            bool match = false;
            // A part subprogram may come from an earlier file, so its whole name decides; the
            // other kinds must belong to this file. A counter part is compared by prefix: a
            // planned "Plate" accepts a buffer named "Plate (3)".
            if (want.Type == Kind::Part)
                match = !b->CommonLine && b->Name.EqualsNoCase(want.Name);
            else if (want.Type == Kind::CommonLine)
                match = b->CommonLine && b->File == file;
            else
                match =
                    !b->CommonLine && b->File == file && b->Name.Left(want.Name.GetLength()).EqualsNoCase(want.Name);
            if (match) {
                out_.FileText += b->Contents;
                appended.insert(b.get());
                break;
            }
        }
    }
    // A subprogram this file calls but does not hold would stop the machine on the call.
    for (const auto& b : out_.Parts)
        if (b->File == file && !appended.count(b.get())) {
            run_.MessageStatus = kNcInternalError;
            run_.MessageText = CString::Formatted(u"The subprogram %s is called but not planned for %s.", b->Name,
                                                  FileNameOf(plan_.Files[size_t(file)].Path));
            return kNcInternalError;
        }
    return kStatusSuccess;
}

int CNcMacroProgramWriter::WritePerSheetPrograms()
{
    const bool taskList = !plan_.TaskList.IsEmpty();
    CXmlDoc tasks(u"TaskList");
    std::vector<std::pair<CString, std::string>> files;
    for (size_t f = 0; f < plan_.Files.size(); ++f) {
        const CNcPlanFile& file = plan_.Files[f];
        out_.PlanFile = static_cast<int>(f);
        const CString& path = file.Path;
        // Each file is a program of its own, so the process left by the previous file must not
        // count as already set.
        head_.CurrentProcess = -1;
        if (const int s = BeginProgramFile(); s != kStatusSuccess)
            return s;
        for (const CNcPlanCopy& copy : file.Copies) {
            const CncSheetEntry& entry = facts_.Sheets[copy.Sheet];
            CNestLayout& layout = *entry.Layout;
            results_.SheetResult(copy.Sheet).ProgramPaths.push_back(path);
            if (taskList) {
                tasks.AddChildElem(u"Task");
                tasks.IntoElem();
                tasks.AddChildElem(u"Type", u"ProcessCNC");
                tasks.AddChildElem(u"CNCFile", FileNameOf(path));
                tasks.AddChildElem(u"Description", run_.BaseName);
                tasks.AddChildElem(u"From", u"Auto");
                tasks.AddChildElem(u"Laser", u"Auto");
                tasks.AddChildElem(u"To", u"Auto");
                tasks.AddChildElemInt(u"Repeat", copy.Repeat);
                tasks.OutOfElem();
            }
            out_.NextLabel = 1;
            out_.JumpWritten = false;
            // The first copy of a stepped sheet has shift 0, so the step is tested too: with StepX
            // 50 and three copies the shifts are 0, 50 and 100, and all three count as shifted.
            const bool shifted = copy.ShiftX != 0 || copy.ShiftY != 0 || plan_.Sheets[copy.Sheet].StepX != 0 ||
                                 plan_.Sheets[copy.Sheet].StepY != 0;
            if (const int s = sheet_.WriteLayout(layout, copy.Repeat, copy.FirstSheet, entry.Position, shifted,
                                                 copy.ShiftX, copy.ShiftY);
                s != kStatusSuccess)
                return s;
        }
        WriteProgramEnd();
        words_.FlushLine();
        emitter_.SetOutput(&out_.FileText);
        // Resetting Main here keeps the later test from appending the main program again after the
        // subprograms.
        if (plan_.MainFirst) {
            out_.FileText += MainProgramText();
            out_.Main.reset();
        }
        // The subprograms this file calls; part subprograms stay for the following files.
        if (const int s = AppendPlannedSubprograms(static_cast<int>(f)); s != kStatusSuccess)
            return s;
        if (out_.Main) {
            out_.FileText += MainProgramText();
            out_.Main.reset();
        }
        if (plan_.PercentLines)
            words_.AppendText(u"%", true);
        files.emplace_back(path, out_.FileText);
        context_.StepProgress(static_cast<int>(f) + 1);
    }
    out_.PlanFile = -1;
    out_.Parts.clear();
    // Tested before saving, so a run that reused a subprogram number saves no programs.
    if (out_.NumberReused)
        return kNcSubprogramNumberReused;
    if (const int s = context_.SaveFiles(files); s != kStatusSuccess)
        return s;
    // The task list follows the programs it names, and a failure to save it only adds a message:
    // the run still succeeds.
    if (taskList) {
        if (tasks.SaveFile(plan_.TaskList) != CXmlDoc::saveOk)
            results_.Message(CString(u"The task list could not be saved: ") + plan_.TaskList);
    }
    return kStatusSuccess;
}

} // namespace tarnex::nc

/*
 * Turns the part of an editor window into an NC program: it saves the part, asks for a program
 * path, builds a nest holding only that part, has the writer produce the program and opens the
 * result. Run does this in a fixed order and returns at the first step that fails, with that
 * step's status or kStopped. The callbacks are optional and skipped when unset, but without the
 * nest services or the writer Run stops.
 */
#include "partedit/editor/CreateNcCommand.h"

#include "nest/NcProgramResult.h"
#include "nest/NcProgramWriter.h"
#include "nest/Nest.h"
#include "nest/SinglePartNest.h"
#include "part/Part.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"

namespace tarnex::partedit {

namespace {
// The writer has shown its file error itself.
constexpr int kNcFileNotCreated = 141;
} // namespace

CString CCreateNcCommand::ProposedProgramPath(const CString& partPath, const CString& ncFolder)
{
    CString name = FileNamePart(partPath);
    // Only the last extension goes, and a dot in first place is kept as part of the name:
    // bracket.v2.prt gives BRACKET.V2.cnc. The new extension is added after MakeUpper and so stays
    // lower case.
    if (const int dot = name.ReverseFind(u'.'); dot > 0)
        name = name.Left(dot);
    name.MakeUpper();
    name += CString(u".cnc");
    const CString folder = ncFolder.IsEmpty() || !FolderExists(ncFolder) ? FolderPart(partPath) : ncFolder;
    return folder.IsEmpty() ? name : JoinPath(folder, name);
}

void CCreateNcCommand::ShowStatus(int status)
{
    if (!services_.Interaction)
        return;
    // The writer's own text comes first, then the string table; a status with no text in either
    // shows nothing.
    CString text = services_.Writer ? services_.Writer->StatusMessage(status) : CString();
    if (text.IsEmpty())
        text = CString(StringTableText(status));
    if (!text.IsEmpty())
        services_.Interaction->ShowMessage(text, MessageKind::warning);
}

bool CCreateNcCommand::ShowProgram(const CString& path)
{
    INcProgramDocuments* documents = services_.Documents;
    if (!documents)
        return true;
    // An open window of the old program would show what is no longer on disk; its own edits
    // are not thrown away without asking.
    switch (documents->StateOf(path)) {
    case INcProgramDocuments::State::closed:
        break;
    case INcProgramDocuments::State::modified:
        if (services_.Interaction &&
            !services_.Interaction->AskYesNo(
                CString::Formatted(u"%s is open with changes that are not saved. Close it without saving and "
                                   u"open the new program?",
                                   path),
                false))
            return false;
        [[fallthrough]];
    case INcProgramDocuments::State::unmodified:
        // When the old document stays open, the new program is not opened.
        if (!documents->Close(path))
            return false;
        break;
    }
    documents->Open(path);
    return true;
}

int CCreateNcCommand::Run(const CPart& part, const CString& partPath, const CString& proposedProgram)
{
    // The program is written from the file, so the file must hold what the window shows.
    if (services_.PullPane && !services_.PullPane())
        return kStopped;
    if (services_.SavePart) {
        const int saved = services_.SavePart();
        if (saved != kStatusSuccess) {
            ShowStatus(saved);
            return saved;
        }
    }
    const CString program =
        services_.ChooseProgramPath ? services_.ChooseProgramPath(proposedProgram) : proposedProgram;
    // Cancelling here comes after the save, so the part's file may already have been written.
    if (program.IsEmpty())
        return kStopped;

    if (!services_.Nest || !services_.Nest->Config || !services_.Writer)
        return kStopped;
    CNest nest(*services_.Nest);
    // The steps below run only while status is still success, so the single test after them shows
    // the first failure.
    int status = nest::BuildSinglePartNest(nest, part, partPath, *services_.Nest->Config);
    if (status == kStatusSuccess && services_.ApplyChoices && nest.NestParms)
        services_.ApplyChoices(*nest.NestParms);
    if (status == kStatusSuccess) {
        // A successful build must have put a sheet in the list, since GetHead is called without
        // testing for an empty list.
        CSheetEntry& sheet = *nest.SheetList.GetHead();
        status = nest.LoadSheet(sheet);
    }
    if (status == kStatusSuccess)
        status = nest.LoadAllParts();
    if (status != kStatusSuccess) {
        ShowStatus(status);
        return status;
    }
    // The part check shows its own message.
    for (const CPart* loaded : nest.LoadedParts)
        if (!nest.CheckPartForNesting(*loaded))
            return kStopped;

    services_.Writer->Reset();
    // The one-part nest is the command's own: of the result it takes the program written.
    nest::CNcProgramResult result;
    status = services_.Writer->WriteNestProgram(partPath, nest, 1, program, result);
    if (status == kStatusSuccess) {
        nest::StoreNcPartTexts(nest, result);
        // The answer of ShowProgram is not used: the program is already written, so Run succeeds
        // even if the user keeps the old window open.
        ShowProgram(result.ProgramPath);
        if (nest.NestParms && nest.NestParms->VisionSystem && services_.ReloadPart)
            services_.ReloadPart();
    } else if (status != kNcFileNotCreated) {
        ShowStatus(status);
    }
    return status;
}

} // namespace tarnex::partedit

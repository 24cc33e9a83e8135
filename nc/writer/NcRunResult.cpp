// What a run gives back: the sheets' results, the run times read back from the written programs
// and written into them, and the parts' run times, counters and drawings.
#include "nc/writer/NcRunResult.h"

#include "config/ConfigData.h"
#include "nc/writer/NcStatus.h"
#include "nc/writer/NcSorterSummary.h"
#include "nc/writer/NcText.h"
#include "nc/writer/NcTextIds.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using tarnex::kStatusSuccess;

namespace tarnex::nc {

// The text for 0 seconds is also the placeholder that WriteRunTimeComment searches for, so a new
// format must match what the program's writer puts there.
CString FormatRunTime(double seconds)
{
    const int minutes = static_cast<int>(seconds / 60);
    const int rest = static_cast<int>(seconds - 60.0 * minutes + 0.5);
    return CString::Formatted(CString(tarnex::StringTableText(tarnex::nc::kTextRunTime)), minutes, rest);
}

// Replaces the first line that consists of nothing but the placeholder. The result is false when
// the file cannot be read, holds no such line or cannot be saved. Once a real time is in place the
// line no longer matches, so a second call normally finds nothing to replace.
bool WriteRunTimeComment(double seconds, const CString& programPath)
{
    std::string bytes;
    if (tarnex::ReadFileBytes(programPath.ToUtf8(), bytes) != tarnex::ReadResult::ok)
        return false;
    const std::u16string wanted = (CString(u"( ") + FormatRunTime(0) + CString(u" )")).Str();
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        const size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        // A carriage return is kept out of both the comparison and the replacement, so the file
        // keeps its line endings.
        size_t stop = end;
        if (stop > at && bytes[stop - 1] == '\r')
            --stop;
        // Older controls write their comments in capitals: the placeholder is found either way.
        if (CString(tarnex::DecodeWindows1252(std::string_view(bytes).substr(at, stop - at))).EqualsNoCase(wanted)) {
            const std::string replacement =
                tarnex::EncodeWindows1252((CString(u"( ") + FormatRunTime(seconds) + CString(u" )")).Str());
            // The new text may differ in length, which makes `next` stale; the search therefore
            // ends here.
            bytes.replace(at, stop - at, replacement);
            return tarnex::AtomicSaveFile(programPath.ToUtf8(), bytes);
        }
        at = next;
    }
    return false;
}

CNcRunResult::CNcRunResult(const CNcWriterServices& services, const CRecords& records)
    : services_(services), result_(records.Result), facts_(records.Facts), plan_(records.Plan), run_(records.Run),
      sorter_(records.Sorter)
{}

// The message is kept in the result even when there is no one to show it to.
void CNcRunResult::Message(const CString& text)
{
    result_.Messages.push_back(text);
    if (services_.Interaction)
        services_.Interaction->ShowMessage(text, tarnex::MessageKind::warning);
}

// Sheet facts and sheet results are matched by index, and a layout is recognised by its address.
// The returned reference holds only until result_.Sheets grows again.
tarnex::nest::CNcSheetResult& CNcRunResult::SheetResultOf(const CNestLayout& layout)
{
    for (size_t i = 0; i < facts_.Sheets.size() && i < result_.Sheets.size(); ++i)
        if (facts_.Sheets[i].Layout == &layout)
            return result_.Sheets[i];
    // A layout written outside the sheet table (a part of the run tested alone) still has its sheet.
    result_.Sheets.push_back({});
    return result_.Sheets.back();
}

// Gives the time just read back, or the layout's earlier one when the sheet has not been timed.
// The index must be valid in both sheet tables.
double CNcRunResult::StoredRunTime(size_t index) const
{
    const tarnex::nest::CNcSheetResult& sheet = result_.Sheets[index];
    return sheet.Timed ? sheet.RunTime : double(facts_.Sheets[index].Layout->RunTime);
}

// Stores the list's zero-based place in its layout, so the third list is recorded as 2. Lists are
// compared by address, and one that belongs to no written sheet is ignored.
void CNcRunResult::RecordListSubprogram(const CInstanceList& list, int number)
{
    for (size_t i = 0; i < facts_.Sheets.size() && i < result_.Sheets.size(); ++i) {
        int index = 0;
        for (const CInstanceList* l : facts_.Sheets[i].Layout->InstanceLists) {
            if (l == &list) {
                result_.Sheets[i].Subprograms.push_back({index, number});
                return;
            }
            ++index;
        }
    }
}

// Starts from an empty list, so a repeated call does not double the files. A file whose copies are
// of the sheets at positions 2, 2 and 3 is recorded with 2 and 3 only.
void CNcRunResult::TakePlanFiles()
{
    result_.Files.clear();
    for (const CNcPlanFile& file : plan_.Files) {
        tarnex::nest::CNcProgramFile written{file.Path, {}};
        for (const CNcPlanCopy& copy : file.Copies) {
            const int position = plan_.Sheets[copy.Sheet].Position;
            if (std::find(written.Sheets.begin(), written.Sheets.end(), position) == written.Sheets.end())
                written.Sheets.push_back(position);
        }
        result_.Files.push_back(std::move(written));
    }
}

// Duplicates are checked against the whole result and not just this batch, because the read-back
// passes the same files again for further sheets.
void CNcRunResult::AddProgramFiles(const std::vector<CString>& files)
{
    for (const CString& file : files) {
        const CString name = FileNameOf(file);
        bool known = false;
        for (const CString& have : result_.ProgramFiles)
            known = known || have.EqualsNoCase(name);
        if (!known)
            result_.ProgramFiles.push_back(name);
    }
}

// Tries the strictest match first and returns null when none fits. Parentheses enclose NC
// comments, so a part "Plate(2).prt" may come back as "Plate[2].prt", which the bracketed
// comparison finds. The name without extension comes last because several parts can share it; the
// first one loaded then wins.
CPart* CNcRunResult::FindPartByName(const CString& name) const
{
    if (CPart* part = run_.Nest->FindPartEx(name, false))
        return part;
    for (CPart* part : run_.Nest->LoadedParts) {
        CString bracketed = part->FileName;
        bracketed.Replace(u'(', u'[');
        bracketed.Replace(u')', u']');
        if (FileNameOf(part->FileName).EqualsNoCase(name) || bracketed.EqualsNoCase(name))
            return part;
    }
    if (CPart* part = run_.Nest->FindPartEx(name, true))
        return part;
    // The program's own comments name a part by its file name without extension.
    for (CPart* part : run_.Nest->LoadedParts)
        if (FileStemOf(part->FileName).EqualsNoCase(name))
            return part;
    return nullptr;
}

// Times are stored under the part's own file name, not the spelling read from the program; a name
// that matches no part is dropped. The caller has already made sure that there is a reader.
void CNcRunResult::TakePartRunTimes()
{
    for (const CNcPartTime& time : services_.RunTimes->PartTimes())
        if (const CPart* part = FindPartByName(time.Name))
            result_.PartTimes.push_back({part->FileName, time.RunTime});
}

void CNcRunResult::ReadBackRunTimes()
{
    // Without a reader the result keeps ReadBack unset, and the sheets keep the run times they
    // had.
    if (!services_.RunTimes)
        return;
    const CConfigData& c = *services_.Config;
    if (c.SorterInterface)
        sorter_ = SorterMaterialOf(c, run_.Nest->Material);
    // Set before anything is read, so it stays set when a program then fails to read.
    result_.ReadBack = true;
    result_.ProgramFiles.clear();
    auto failed = [&](int status) { Message(CString::Formatted(TableText(kTextRunTimesFailed), TableText(status))); };
    std::vector<CNcSheetTimes> sheets;
    std::vector<CString> files;
    // A program of its own that reads back as two sheets holds the two positions of a repositioned
    // sheet: the layout takes both.
    auto take = [&](tarnex::nest::CNcSheetResult& sheet, size_t at) {
        sheet.Timed = true;
        sheet.RapidDistance = sheets[at].RapidDistance;
        sheet.CutDistance = sheets[at].CutDistance;
        sheet.RunTime = sheets[at].RunTime;
        if (run_.PerSheet && sheet.Repositioned && at + 1 < sheets.size()) {
            sheet.RapidDistance += sheets[at + 1].RapidDistance;
            sheet.CutDistance += sheets[at + 1].CutDistance;
            sheet.RunTime += sheets[at + 1].RunTime;
        }
    };
    if (run_.PerSheet) {
        for (size_t i = 0; i < facts_.Sheets.size(); ++i) {
            tarnex::nest::CNcSheetResult& sheet = SheetResult(i);
            for (const CString& path : sheet.ProgramPaths) {
                // Both lists are emptied for each program, so that results of the one before
                // cannot be taken for this one.
                sheets.clear();
                files.clear();
                const int status = services_.RunTimes->ReadProgram(path, sheets, files);
                // kNcEndOfProgram is the reader's normal ending. Any other status ends the whole
                // read-back, while sheets already timed keep their results.
                if (status != kNcEndOfProgram) {
                    failed(status);
                    return;
                }
                if (!sheets.empty())
                    take(sheet, 0);
                AddProgramFiles(files);
                // Comes after `take`, so the file gets the time just read from it.
                WriteRunTimeComment(StoredRunTime(i), path);
                TakePartRunTimes();
            }
        }
        return;
    }
    const int status = services_.RunTimes->ReadProgram(run_.OutputPath, sheets, files);
    // Unlike the one-file-per-sheet case, a failure here is only reported: the sheets read up to
    // that point are still used.
    if (status != kNcEndOfProgram)
        failed(status);
    // Counts the sheets as cut, with at least one per layout: copies of 3, 0 and 2 make 3 + 1 + 2
    // = 6. A single plot sheet of 600 seconds would then be shared out as 100 seconds each.
    size_t written = 0;
    for (const CncSheetEntry& entry : facts_.Sheets)
        written += static_cast<size_t>(std::max(1, static_cast<int>(entry.Layout->Copies)));
    if (sheets.size() == 1 && written > 1) {
        // A program that changes no sheet the plot sees (the generic post's) is one plot sheet of
        // all the nest's sheets: each takes an even share, so that the nest's total is the plot's.
        const CNcSheetTimes whole = sheets.front();
        const double share = 1.0 / double(written);
        sheets.assign(written, {whole.RapidDistance * share, whole.CutDistance * share, whole.RunTime * share});
    }
    // `index` steps over all copies of a layout, whose first copy stands for the rest: with copies
    // of 3 and 2 the layouts take entries 0 and 3. When the entries run out, the remaining layouts
    // stay untimed.
    size_t index = 0;
    for (size_t i = 0; i < facts_.Sheets.size(); ++i) {
        if (index >= sheets.size())
            break;
        take(SheetResult(i), index);
        AddProgramFiles(files);
        // The plot reads both positions of a repositioned sheet into one sheet's result.
        index += static_cast<size_t>(std::max(1, static_cast<int>(facts_.Sheets[i].Layout->Copies)));
    }
    TakePartRunTimes();
}

void CNcRunResult::FinishNest()
{
    const CConfigData& c = *services_.Config;
    // The counters advanced while the program was written; the caller's store saves the parts.
    for (const CPart* part : run_.Nest->LoadedParts)
        if (part->HasCounterText())
            result_.CounterParts.push_back(part->FileName);
    if (c.SorterInterface && services_.Dxf)
        for (const CPart* part : run_.Nest->LoadedParts) {
            // The empty test must come first, since the last character is looked up by length. A
            // folder "out" becomes "out/", one that already ends in a slash or backslash is left
            // alone, and an empty one gives a bare file name.
            CString folder = c.SorterFolders[1];
            if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/' && folder[folder.GetLength() - 1] != u'\\')
                folder += u'/';
            services_.Dxf->WriteDrawing(folder + FileStemOf(part->FileName) + CString(u".dxf"), *part);
        }
}

} // namespace tarnex::nc

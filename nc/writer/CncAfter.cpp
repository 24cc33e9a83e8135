// After the program: the run times read back from the written programs, the part sorter's
// material, and the parts' order texts, counters and drawings.
#include "nc/writer/CncWriter.h"

#include "config/ConfigData.h"
#include "nc/writer/NcSorterSummary.h"
#include "nc/writer/NcText.h"
#include "nc/writer/NcTextIds.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/StatusCodes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using tarnex::kStatusSuccess;
using namespace tarnex::nc;

void CCncWriter::SetSorterMaterial(const CString& material) { sorter_ = SorterMaterialOf(Config(), material); }

tarnex::nest::CNcSheetResult& CCncWriter::SheetResultOf(const CNestLayout& layout)
{
    for (size_t i = 0; i < facts_.Sheets.size() && i < result_.Sheets.size(); ++i)
        if (facts_.Sheets[i].Layout == &layout)
            return result_.Sheets[i];
    // A layout written outside the sheet table (a part of the run tested alone) still has its sheet.
    result_.Sheets.push_back({});
    return result_.Sheets.back();
}

double CCncWriter::StoredRunTime(size_t index) const
{
    const tarnex::nest::CNcSheetResult& sheet = result_.Sheets[index];
    return sheet.Timed ? sheet.RunTime : double(facts_.Sheets[index].Layout->RunTime);
}

void CCncWriter::RecordListSubprogram(const CInstanceList& list, int number)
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

void CCncWriter::TakePlanFiles()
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

void CCncWriter::AddProgramFiles(const std::vector<CString>& files)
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

CPart* CCncWriter::FindPartByName(const CString& name) const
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

void CCncWriter::TakePartRunTimes()
{
    for (const CNcPartTime& time : services_.RunTimes->PartTimes())
        if (const CPart* part = FindPartByName(time.Name))
            result_.PartTimes.push_back({part->FileName, time.RunTime});
}

void CCncWriter::ReadBackRunTimes()
{
    if (!services_.RunTimes)
        return;
    const CConfigData& c = Config();
    if (c.SorterInterface)
        SetSorterMaterial(run_.Nest->Material);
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
                sheets.clear();
                files.clear();
                const int status = services_.RunTimes->ReadProgram(path, sheets, files);
                if (status != kNcEndOfProgram) {
                    failed(status);
                    return;
                }
                if (!sheets.empty())
                    take(sheet, 0);
                AddProgramFiles(files);
                WriteRunTimeComment(StoredRunTime(i), path);
                TakePartRunTimes();
            }
        }
        return;
    }
    const int status = services_.RunTimes->ReadProgram(run_.OutputPath, sheets, files);
    if (status != kNcEndOfProgram)
        failed(status);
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

void CCncWriter::FinishNest()
{
    const CConfigData& c = Config();
    // The counters advanced while the program was written; the caller's store saves the parts.
    for (const CPart* part : run_.Nest->LoadedParts)
        if (part->HasCounterText())
            result_.CounterParts.push_back(part->FileName);
    if (c.SorterInterface && services_.Dxf)
        for (const CPart* part : run_.Nest->LoadedParts) {
            CString folder = c.SorterFolders[1];
            if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/' && folder[folder.GetLength() - 1] != u'\\')
                folder += u'/';
            services_.Dxf->WriteDrawing(folder + FileStemOf(part->FileName) + CString(u".dxf"), *part);
        }
}

/*
 * Holds one nest job together with the services it works with, and turns the window's commands
 * into changes of the nest. Loading builds a second nest and swaps it in on success, while saving
 * first lets the window hand over its pending values. Adding a part runs through loading, the
 * material check and the append, in that order, and the first material adopted also brings in its
 * cutoff rule. Changes are announced to the windows through Change with one of the document's
 * change kinds.
 */
#include "nestui/NestDocument.h"

#include "config/ConfigData.h"
#include "config/DefaultSheetCutoffs.h"
#include "config/LaserReg.h"
#include "nest/Group.h"
#include "nestui/NestDefaults.h"
#include "part/Part.h"
#include "part/PartConstants.h"
#include "part/PartFeature.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"

#include <memory>
#include <string>

namespace tarnex::nestui {

CString StatusText(int status) { return CString(std::string(StringTableText(status))); }

CString WithPartExtension(const CString& path, bool group)
{
    // Only the file name counts: a folder "a.b" does not give the file an extension.
    if (FileNamePart(NormalizeSeparators(path)).Find(u'.') >= 0)
        return path;
    return path + CString(group ? u".grp" : u".prt");
}

CNestDocument::CNestDocument(const nest::CNestServices& services, bool grid)
    : CDocumentBase(grid ? kGridNestTemplateId : kNestTemplateId), services_(services), nest_(services_)
{}

void CNestDocument::SetProcessLoader(std::unique_ptr<nest::IProcessSlotLoader> loader)
{
    // The document owns the loader and the services record holds a plain pointer to it, so both
    // are replaced together; otherwise the record would point at the loader just destroyed.
    processes_ = std::move(loader);
    services_.Processes = processes_.get();
}

void CNestDocument::InitNew(const CString& title)
{
    if (services_.Settings)
        NestParmsFromSettings(*services_.Settings, nest_);
    if (IsGridNest())
        nest_.GridNest = 1;
    SetTitle(title);
}

int CNestDocument::Load(const CString& path)
{
    // The file is read into a separate nest on the same services, so a failed read cannot leave
    // half a job in the document.
    CNest fresh(services_);
    const int status = fresh.Load(path).status;
    if (status != kStatusSuccess)
        return status;
    nest_.Swap(fresh);
    Loaded(path);
    return kStatusSuccess;
}

int CNestDocument::Save(const CString& path)
{
    if (BeforeSave && !BeforeSave())
        return kStatusPageRefused;
    const int status = nest_.Save(path);
    if (status != kStatusSuccess)
        return status;
    Saved(path);
    return kStatusSuccess;
}

CString CNestDocument::Name() const
{
    if (Path().IsEmpty())
        return Title();
    const CString file = FileNamePart(NormalizeSeparators(Path()));
    const int dot = file.ReverseFind(u'.');
    // Only the last extension goes: "b.c.nst" gives "b.c". A name whose only dot comes first, such
    // as ".nst", is kept whole instead of becoming empty.
    return dot > 0 ? file.Left(dot) : file;
}

CString CNestDocument::SaveAsFilter() const
{
    return StatusText(IsGridNest() ? kGridNestFilesFilterText : kNestFilesFilterText);
}

CString CNestDocument::Extension() const { return IsGridNest() ? CString(u".grd") : CString(u".nst"); }

CString CNestDocument::SaveAsFolder() const
{
    return services_.Settings ? services_.Settings->NestFilePath : CString();
}

void CNestDocument::StoreSaveAsFolder(const CString& folder)
{
    // The folders of the settings end in their separator.
    if (services_.Settings && services_.Config && !folder.IsEmpty())
        services_.Settings->SetNestFilePath(folder.Right(1) == CString(u"/") ? folder : folder + CString(u"/"),
                                            *services_.Config);
}

void CNestDocument::ShowStatus(int status, const CString& path) const
{
    if (services_.Interaction)
        services_.Interaction->ShowMessage(StatusText(status) + CString(u" [") + path + CString(u"]"),
                                           MessageKind::error);
}

const CPart* CNestDocument::EntryPart(const CPartEntry& entry) const
{
    if (!entry.IsGroup)
        return nest_.FindPart(entry.Name);
    const CGroup* group = nest_.FindGroup(entry);
    return group && !group->Parts.IsEmpty() ? group->Parts.GetHead() : nullptr;
}

int CNestDocument::GetEntryProcessType(const CPartEntry& entry) const
{
    const CPart* part = EntryPart(entry);
    // The remainder keeps the result a valid process slot; an entry without a loaded part or
    // without an outline gives 0.
    return part && part->Outline ? part->Outline->Type % tarnex::part::kProcessSlotCount : 0;
}

bool CNestDocument::CheckPartMaterial(const CPartEntry& entry) { return CheckMaterialOf(EntryPart(entry), entry.Name); }

bool CNestDocument::CheckMaterialOf(const CPart* part, const CString& name)
{
    if (!part)
        return false;
    if (!nest_.Material.IsEmpty()) {
        // The comparison ignores case, so "Steel" and "STEEL" match without a question.
        if (part->Material.EqualsNoCase(nest_.Material))
            return true;
        const CString question = CString::Formatted(
            StatusText(kAskOtherMaterial), FileNamePart(NormalizeSeparators(name)), part->Material, nest_.Material);
        // With nobody to ask, a different material is accepted. The nest keeps its own material
        // either way.
        return !services_.Interaction || services_.Interaction->AskYesNo(question, true);
    }
    nest_.Material = part->Material;
    if (services_.Config) {
        // The rule is looked up by the nest's material, so this must follow the assignment above.
        CDefaultSheetCutoffList rules(services_.Config->ConfigFolder);
        ApplyDefaultCutoffRule(nest_, rules);
    }
    Change(kChangeMaterial, -1, true);
    return true;
}

CPartEntry* CNestDocument::AddPartFile(const CString& path, bool group)
{
    auto entry = std::make_unique<CPartEntry>();
    entry->Name = WithPartExtension(path, group);
    entry->IsGroup = group ? 1 : 0;
    // The number is used up even when the entry is refused later, so an ID is not given out twice.
    entry->ID = CString::Formatted(u"%i", nest_.IDNum++);
    // Loaded when absent; a part the nest holds already stays as it is.
    const int status = group ? nest_.LoadGroupOfEntry(*entry, false) : nest_.LoadPart(entry->Name, false);
    if (status != kStatusSuccess) {
        ShowStatus(status, entry->Name);
        return nullptr;
    }
    // The first part sets the process of the skeleton cuts. This comes before the material check,
    // because that check may apply a cutoff rule, whose own process must then win.
    if (nest_.PartList.IsEmpty() && nest_.NestParms)
        nest_.NestParms->SkeletonProc = GetEntryProcessType(*entry);
    if (!CheckPartMaterial(*entry))
        return nullptr;
    // Taken before the move, which leaves the local pointer empty; the list owns the entry from
    // then on.
    CPartEntry* added = entry.get();
    nest_.PartList.AddTail(std::move(entry));
    Change(kChangePartAdded, nest_.PartList.GetCount() - 1, true);
    return added;
}

void CNestDocument::MarkNestChanged(int flag)
{
    // The used processes are collected before the windows are told, so that they read the new set.
    nest_.CollectUsedProcesses();
    if (flag == 1)
        nest_.NestValid = 0;
    Change(flag == 1 ? kChangeResult : kChangeNest, -1, true);
}

void CNestDocument::SaveParametersAsDefaults()
{
    if (services_.Settings)
        NestParmsToSettings(nest_, *services_.Settings);
    // Cutoff rules are filed by material, so a nest without one stores just the general defaults.
    if (services_.Config && !nest_.Material.IsEmpty()) {
        CDefaultSheetCutoffList rules(services_.Config->ConfigFolder);
        StoreCutoffRule(nest_, rules);
    }
}

void CNestDocument::SetRunning(bool running)
{
    running_ = running;
    Change(kChangeRunState, -1, false);
}

std::vector<CString> CNestDocument::MailFiles() const
{
    std::vector<CString> files = CDocumentBase::MailFiles();
    nest_.CollectReferencedFiles(files);
    return files;
}

} // namespace tarnex::nestui

/*
 * Reads, writes and measures a part group. Load hands the bytes of a group file to ReadArchive for
 * the fields and entries, and then has LoadAllParts bring in the part each entry names; Save
 * writes the same fields in the same order through ArchiveBytes. Entries and Parts are tied by
 * name only: FindPart compares FileName with an entry's Name, without case, so the two must keep
 * the same text. Extents need the parts loaded first.
 */
#include "nest/Group.h"

#include "config/LaserReg.h"
#include "nest/FileLocate.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "nest/NestStatus.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/Transform2D.h"

#include <algorithm>

IMPLEMENT_SERIAL(CGroupEntry, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CGroup, CObject, 1)

using namespace tarnex::nest;

void AddUniqueNoCase(std::vector<CString>& list, const CString& text)
{
    for (const CString& s : list)
        if (s.EqualsNoCase(text))
            return;
    list.push_back(text);
}

void AddPartFiles(const CPart& part, std::vector<CString>& files)
{
    AddUniqueNoCase(files, part.FileName);
    std::vector<CString> leads;
    part.CollectCustomLeadNames(leads);
    for (const CString& l : leads)
        AddUniqueNoCase(files, l);
}

void CGroupEntry::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Name << Quantity << X << Y << Angle << Mirror;
        return;
    }
    uint32_t schema = ar.GetObjectSchema();
    if (schema == 0xFFFFFFFFu)
        schema = GetRuntimeClass()->StoredSchema();
    ar >> Name >> Quantity >> X >> Y >> Angle;
    // Schema 1 entries end at Angle, and Mirror then keeps its default of 0. EngineName and
    // RunFlag are not stored at all.
    if (schema >= 2)
        ar >> Mirror;
}

CGroup::CGroup() = default;
CGroup::~CGroup() = default;

void CGroup::Clear()
{
    Entries.RemoveAll();
    Parts.RemoveAll();
}

int CGroup::ReadArchive(const std::string& bytes, int64_t* stoppedAt, CString* why)
{
    Clear();
    CArchive ar(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // Normal returns go through here, so that the stop position is reported and a refused group is
    // left without entries. The catch block does the same by hand, because the exception carries
    // its own offset.
    auto stop = [&](int status) {
        if (stoppedAt)
            *stoppedAt = static_cast<int64_t>(ar.Position());
        if (status != tarnex::kStatusSuccess)
            Clear();
        return status;
    };
    try {
        int32_t version = 0;
        ar >> version;
        // Random bytes give any number here; a group file holds a version this program wrote.
        if (version < 0 || version > kFileVersion)
            return stop(kGroupFileNotValid);
        if (version < 2)
            return stop(tarnex::kStatusSuccess);
        ar >> Name >> Structured >> RotationAngle;
        ReadObjectList(ar, Entries);
        if (version > 2)
            ar >> Grain;
        if (version > 3)
            ar >> SpanSheets >> PartsOutside;
        // In versions before 5 a structured group counts as spanning sheets, whatever a version 4
        // file has just given for SpanSheets.
        if (version < 5 && Structured)
            SpanSheets = 1;
    } catch (const CArchiveException& e) {
        if (stoppedAt)
            *stoppedAt = static_cast<int64_t>(e.m_offset);
        if (why)
            *why = CString(e.what());
        Clear();
        return kGroupFileReadError;
    }
    // The group ends the file: more bytes after it are not a group file of ours.
    return stop(ar.AtEnd() ? tarnex::kStatusSuccess : kGroupFileNotValid);
}

tarnex::CFileResult CGroup::Load(const CString& path, const CNestServices& services)
{
    tarnex::CFileResult result;
    Clear();
    std::string bytes;
    if (tarnex::ReadFileBytes(tarnex::ToNative(path), bytes) != tarnex::ReadResult::ok) {
        result.status = kGroupFileCannotOpen;
        return result;
    }
    result.status = ReadArchive(bytes, &result.offset, &result.detail);
    // The version is the first four bytes, lowest first: 05 00 00 00 gives 5. It is taken even
    // when reading failed, so that the result can tell it.
    if (bytes.size() >= 4)
        result.version =
            int(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8 | uint8_t(bytes[2]) << 16 | uint8_t(bytes[3]) << 24);
    if (!result)
        return result;
    Name = path;
    if (result.version >= 2)
        result.status = LoadAllParts(path, services);
    return result;
}

std::vector<uint8_t> CGroup::ArchiveBytes() const
{
    CArchive ar;
    // The order must match ReadArchive field by field. A new field belongs at the end, with a
    // higher kFileVersion and a version test on reading, or older files stop loading.
    ar << kFileVersion << Name << Structured << RotationAngle << int32_t(Entries.GetCount());
    for (const CGroupEntry* e : Entries)
        ar.WriteObject(e);
    ar << Grain << SpanSheets << PartsOutside;
    return ar.Buffer();
}

int CGroup::Save(const CString& path)
{
    const CString previous = Name;
    // Name is part of the saved bytes, so it must change before they are built, and it goes back
    // when the write fails.
    Name = path;
    const std::vector<uint8_t> bytes = ArchiveBytes();
    if (!tarnex::AtomicSaveFile(tarnex::ToNative(path),
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        Name = previous;
        return kGroupFileWriteError;
    }
    return tarnex::kStatusSuccess;
}

CPart* CGroup::FindPart(const CString& name) const
{
    for (CPart* p : Parts)
        if (p->FileName.EqualsNoCase(name))
            return p;
    return nullptr;
}

CGroupEntry* CGroup::FindEntryByEngineName(const CString& name) const
{
    for (CGroupEntry* e : Entries)
        if (e->EngineName.EqualsNoCase(name))
            return e;
    return nullptr;
}

int CGroup::LoadPart(const CString& path, bool reload, const CNestServices& services)
{
    CPart* part = FindPart(path);
    if (!part || reload) {
        auto fresh = std::make_unique<CPart>(PartServicesOf(services));
        const int status = fresh->Load(FindNamedFile(path)).status;
        if (status != tarnex::kStatusSuccess)
            return status;
        // Kept under the name asked for, not the path FindNamedFile gave; otherwise FindPart would
        // miss it and the next entry with this name would load it again.
        fresh->FileName = path;
        if (part) {
            for (POSITION pos = Parts.GetHeadPosition(); pos;) {
                const POSITION at = pos;
                if (Parts.GetNext(pos) == part) {
                    Parts.SetAt(at, std::move(fresh));
                    break;
                }
            }
            // `part` still points at the replaced object and `fresh` has been moved from, so the
            // new one is looked up.
            part = FindPart(path);
        } else {
            part = fresh.get();
            Parts.AddTail(std::move(fresh));
        }
    }
    if (!part->Outline || part->Outline->IsExcluded())
        return kGroupPartWithoutOutline;
    if (part->HasAuxFeatures())
        return kGroupPartPreprocessed;
    return tarnex::kStatusSuccess;
}

bool CGroup::LocatePart(CGroupEntry& entry, bool ask, const CString& groupPath, const CNestServices& services)
{
    if (ask && services.Interaction) {
        const CString question =
            CString::Formatted(CString(std::string(tarnex::StringTableText(kAskSearchPartFile))), entry.Name);
        if (!services.Interaction->AskYesNo(question, true))
            return false;
    }
    // The group's own folder is tried before the configured part folder; the file dialog comes
    // only when both fail. A folder chosen there becomes the part folder, so further missing
    // members can be found without another choice.
    const CString partFolder = services.Settings ? services.Settings->PartFilePath : CString();
    CString found = FindInFolders(entry.Name, {tarnex::FolderPart(groupPath), partFolder});
    if (found.IsEmpty() && services.Interaction) {
        found = services.Interaction->ChooseFile(tarnex::FileNamePart(tarnex::NormalizeSeparators(entry.Name)),
                                                 partFolder, u"*.prt");
        if (!found.IsEmpty() && services.Settings)
            services.Settings->PartFilePath = tarnex::FolderPart(found);
    }
    if (found.IsEmpty())
        return false;
    entry.Name = found;
    return true;
}

int CGroup::LoadAllParts(const CString& groupPath, const CNestServices& services)
{
    bool asked = false;
    for (CGroupEntry* e : Entries) {
        int status = LoadPart(e->Name, false, services);
        if (status == kPartFileCannotOpen) {
            // Asks only for the first missing member. The first one that fails for good ends the
            // loading, unlike CNest::LoadAllParts, which goes on with the rest.
            const bool ask = !asked;
            asked = true;
            if (!LocatePart(*e, ask, groupPath, services))
                return kPartFileCannotOpen;
            status = LoadPart(e->Name, false, services);
        }
        if (status != tarnex::kStatusSuccess)
            return status;
    }
    return tarnex::kStatusSuccess;
}

int CGroup::GetPartCount() const
{
    // Quantities 2 and 3 in two entries make 5 parts in a plain group but 2 in a structured one,
    // where each entry is one placed part.
    if (Structured)
        return Entries.GetCount();
    int n = 0;
    for (const CGroupEntry* e : Entries)
        n += e->Quantity;
    return n;
}

void CGroup::GetExtents(float& minX, float& minY, float& maxX, float& maxY, const CNestServices& services) const
{
    minX = minY = maxX = maxY = 0;
    if (!Structured || Entries.IsEmpty())
        return;
    bool first = true;
    for (const CGroupEntry* e : Entries) {
        const CPart* part = FindPart(e->Name);
        if (!part || !part->Outline)
            return;
        // Works on a copy, because the outline in Parts is shared by every entry naming that part
        // and must stay unplaced.
        std::unique_ptr<CPartFeature> placed = part->Outline->Clone();
        CTransform2D t;
        t.Set(1.0, e->X, e->Y, e->Angle, e->Mirror);
        placed->Transform(PartServicesOf(services), t);
        placed->UpdateExtents(PartServicesOf(services), false, false);
        const CFloatBox& b = placed->Extents;
        // The first box is copied rather than merged with the zeros set above: a lone member
        // spanning X 5 to 8 would otherwise give 0 to 8.
        if (first) {
            minX = b.MinX, minY = b.MinY, maxX = b.MaxX, maxY = b.MaxY;
            first = false;
        } else {
            minX = std::min(minX, b.MinX), minY = std::min(minY, b.MinY);
            maxX = std::max(maxX, b.MaxX), maxY = std::max(maxY, b.MaxY);
        }
    }
}

void CGroup::CollectReferencedFiles(std::vector<CString>& files) const
{
    for (const CPart* p : Parts)
        AddPartFiles(*p, files);
}

#pragma once

#include "common/Grain.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/FileResult.h"
#include "platform/Object.h"

#include <cstdint>
#include <string>
#include <vector>

class CPart;
namespace tarnex::draw {
class CDrawSurface;
}
namespace tarnex::nest {
struct CNestServices;
}

// One member of a part group. A member of a structured group is placed like an instance: offset
// (X, Y), rotation Angle, Mirror.
class CGroupEntry : public CObject {
    DECLARE_SERIAL(CGroupEntry)
public:
    CString Name;
    CString EngineName;
    int32_t Quantity = 1;
    int32_t RunFlag = 0;
    float X = 0, Y = 0;
    float Angle = 0;
    int32_t Mirror = 0;

    void Serialize(CArchive& ar) override;
};

// A named set of parts that a nest takes as one entry; stored as a group file (".grp").
class CGroup : public CObject {
    DECLARE_SERIAL(CGroup)
public:
    static constexpr int32_t kFileVersion = 5;
    static constexpr int kMaxEntries = 100;

    CString Name; // the group file
    CString Order, ID;
    int32_t Structured = 0;
    int32_t RotationAngle = 90;
    int32_t Grain = tarnex::kGrainNone;
    int32_t SpanSheets = 0;
    int32_t PartsOutside = 1;
    CTypedPtrList<CGroupEntry> Entries;
    CTypedPtrList<CPart> Parts;

    CGroup();
    ~CGroup() override;
    CGroup(const CGroup&) = delete;
    CGroup& operator=(const CGroup&) = delete;

    // kStatusSuccess, 228 (cannot open), 229 (read error) or the first failing member's status.
    tarnex::CFileResult Load(const CString& path, const tarnex::nest::CNestServices& services);
    // Reads the group fields from the bytes of a group file: kStatusSuccess, 229 (damaged) or 233
    // (not a group file: a version this program never wrote, or bytes after the group), the group
    // then empty. `stoppedAt` gets where reading stopped, `why` what the archive found there.
    int ReadArchive(const std::string& bytes, int64_t* stoppedAt = nullptr, CString* why = nullptr);
    // Saved atomically as version 5: kStatusSuccess, or 752 with the old file kept.
    int Save(const CString& path);
    std::vector<uint8_t> ArchiveBytes() const;

    int LoadPart(const CString& path, bool reload, const tarnex::nest::CNestServices& services);
    // Each member once; a missing one is looked for once, and its status returned when it still
    // does not load.
    int LoadAllParts(const CString& groupPath, const tarnex::nest::CNestServices& services);
    bool LocatePart(CGroupEntry& entry, bool ask, const CString& groupPath,
                    const tarnex::nest::CNestServices& services);

    CPart* FindPart(const CString& name) const;
    // A structured group's members drawn at their places moved by (x, y), at the scale;
    // members whose part is not loaded are left out, and a plain group draws nothing.
    void Draw(tarnex::draw::CDrawSurface& dc, double scale, double x, double y, uint32_t colour1,
              uint32_t colour2) const;
    CGroupEntry* FindEntryByEngineName(const CString& name) const;
    int GetPartCount() const;
    void GetExtents(float& minX, float& minY, float& maxX, float& maxY,
                    const tarnex::nest::CNestServices& services) const;
    void CollectReferencedFiles(std::vector<CString>& files) const;
    void Clear();
};

// Appends `text` unless an equal text (without case) is there.
void AddUniqueNoCase(std::vector<CString>& list, const CString& text);
// The part's file, then the custom lead files it refers to, each once.
void AddPartFiles(const CPart& part, std::vector<CString>& files);

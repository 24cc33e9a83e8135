#pragma once
#include "part/PartFeature.h"
#include "part/ops/PartOpsServices.h"
#include "platform/CString.h"
#include "platform/FileResult.h"

#include <cstdint>
#include <span>
#include <vector>

class CLaserReg;
class CTransform2D;

namespace tarnex::draw {
class CDrawSurface;
}

// One segment of a custom lead: a line or an arc, how it joins its neighbour, and the marks of
// the element built from it. Angles are whole degrees, lengths inches.
class CLeadInSegment {
public:
    int32_t kind = 1;    // 1 line, 2 clockwise arc, 3 counter-clockwise arc (0 is a line)
    int32_t sweep = 90;  // included angle of an arc
    int32_t angle = 90;  // junction angle with the neighbouring element
    int32_t feed = -100; // negative: percent of the cut feed; positive: inches per minute
    int32_t process = 0; // 0 the path's own process, n > 0 process index n - 1
    float dwell = 0;
    float length = 0.05f; // line length or arc radius
    int32_t M45 = 0;
    int32_t M67 = 0;

    // Copies the geometry and feed; the marks stay with the original.
    void Copy(const CLeadInSegment& other);
    bool operator==(const CLeadInSegment&) const = default;
};

// One custom lead-in or lead-out as stored in its ".ldn" or ".ldt" file, with the path of
// elements built from its segments (in the lead's own frame: the contour runs through the origin
// along +X, the material on the -Y side).
class CLeadIn {
public:
    static constexpr int kStatusCannotOpen = tarnex::part::kLeadFileCannotOpen;
    static constexpr int kStatusReadError = tarnex::part::kLeadFileReadError;
    static constexpr int kStatusWriteError = 335;
    static constexpr int32_t kFileVersion = 2;

    // A lead-in of one new segment, its path built.
    CLeadIn();

    CString notes;
    std::vector<CLeadInSegment> segments;
    float leadOutStartDistance = 0;
    int32_t leadInFlag = 1;
    CPartFeature path;

    void Reset();
    void DeleteSegments() { segments.clear(); }
    int FindM45Segment() const;
    int FindM67Segment() const;

    // kStatusSuccess, 333 when the file cannot be opened, 334 when it is damaged (the lead is then empty).
    // The path is not rebuilt.
    int LoadFile(const CString& path);
    // The same load, telling where reading stopped and why when the file is damaged.
    tarnex::CFileResult LoadFileResult(const CString& path);
    // kStatusSuccess, or 335 when the file could not be written; the old file then stays.
    int SaveFile(const CString& path) const;
    // The file's bytes, and the reader of them (throws CArchiveException on damage).
    std::vector<uint8_t> FileBytes() const;
    void ReadBytes(std::span<const uint8_t> bytes);

    void BuildPath();
    void BuildLeadInPath();
    void BuildLeadOutPath();

    // The sketch of the lead as built, with the material below the contour and the elements of
    // segment `currentSegment` in their own colour, in the settings' custom lead colours. The
    // caller's pen and brush are kept.
    void Draw(tarnex::draw::CDrawSurface& dc, int currentSegment, const CTransform2D& t,
              const CLaserReg& settings) const;
};

// A lead loaded for a path of a part: built, moved so that its first point is the origin,
// mirrored for the path's direction, with the distance and direction to where it meets the
// contour.
class CLeadStruct {
public:
    CLeadIn lead;
    CString fileName;
    double reach = 0;
    double approachAngle = 0;

    // kStatusSuccess, or the lead file's status unchanged (the structure is then left as it was).
    int LoadFromFile(const CString& path, int outline, int ccw);
};

// The custom lead files of the settings' "Lead In Path" folder, as the part model asks for them.
// A name from a part file is often a full path of another machine: only its file name counts,
// looked up in the folder without regard to case.
class CLeadFolderFiles : public tarnex::part::ICustomLeadFiles {
public:
    explicit CLeadFolderFiles(const CLaserReg& settings) : settings_(settings) {}
    int Load(const CString& name, CTypedPtrList<CVector>& segments, float& startDistance) override;
    // The file the name stands for, or "" when the folder has none.
    CString Resolve(const CString& name) const;

private:
    const CLaserReg& settings_;
};

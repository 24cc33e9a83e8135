/*
 * Turns the segments of a custom lead into a path of vectors and reads and writes them as a binary
 * file. A lead-in is built backwards from the contour point at the origin, a lead-out forwards
 * from its start on the contour. Loading fills only the segments and their settings, so BuildPath
 * must follow before the path is used. CLeadStruct does this and moves the path's start to the
 * origin, and CLeadFolderFiles finds a lead by name in the lead folder and hands out copies of its
 * vectors.
 */
#include "partedit/leads/LeadIn.h"

#include "config/LaserReg.h"
#include "part/PartServices.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/RoundedPi.h"
#include "platform/StatusCodes.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using tarnex::kDegreesPerRadian;
// Opens a segment record that carries its own version. A record without it begins directly with
// the kind, so this value must never become a kind.
constexpr int32_t kSegmentMarker = 99;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassReference = 0x8001;
constexpr uint16_t kSegmentSchema = 1;
constexpr char kSegmentClass[] = "CLeadInSegment";
// Leaves out the terminating zero: the file holds the 14 characters only.
constexpr size_t kSegmentClassLength = sizeof(kSegmentClass) - 1;

struct Point {
    double x, y;
};

Point Dir(double degrees) { return {std::cos(degrees / kDegreesPerRadian), std::sin(degrees / kDegreesPerRadian)}; }
Point Along(Point p, double length, double degrees)
{
    const Point d = Dir(degrees);
    return {p.x + length * d.x, p.y + length * d.y};
}

bool IsCcw(int32_t kind) { return kind == kCounterClockwiseArc; }
bool IsArc(int32_t kind) { return kind == kClockwiseArc || kind == kCounterClockwiseArc; }

// The element of a segment, without its geometry.
std::unique_ptr<CVector> ElementOf(const CLeadInSegment& s, int index)
{
    auto v = std::make_unique<CVector>();
    v->G = IsArc(s.kind) ? static_cast<uint8_t>(s.kind) : kLineElement;
    v->TA = static_cast<uint16_t>(index);
    // Segments count processes from 1, with 0 for no change: process 3 becomes Process 2 with the
    // change flag set.
    if (s.process > 0) {
        v->Process = static_cast<uint8_t>(s.process - 1);
        v->Opts |= VectorFlag::ProcessChange;
    }
    v->Dwell = s.dwell;
    v->F = static_cast<int16_t>(s.feed);
    if (s.M45)
        v->Opts |= VectorFlag::M45;
    if (s.M67)
        v->Opts |= VectorFlag::M67;
    return v;
}

} // namespace

// A duplicated segment drops M45 and M67, because the editor lets only one segment of a lead have
// each.
void CLeadInSegment::Copy(const CLeadInSegment& other)
{
    *this = other;
    M45 = M67 = 0;
}

CLeadIn::CLeadIn()
{
    segments.emplace_back();
    BuildPath();
}

// Leaves no segment at all, unlike the constructor, and does not touch the path. The values set
// here also stand for what a version 1 file does not hold.
void CLeadIn::Reset()
{
    segments.clear();
    notes.Empty();
    leadOutStartDistance = 0;
    leadInFlag = 1;
}

// The index of the first segment with M45, or -1 when none has it.
int CLeadIn::FindM45Segment() const
{
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].M45)
            return static_cast<int>(i);
    return -1;
}

int CLeadIn::FindM67Segment() const
{
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].M67)
            return static_cast<int>(i);
    return -1;
}

void CLeadIn::BuildPath()
{
    path.VectorList.RemoveAll();
    if (leadInFlag)
        BuildLeadInPath();
    else
        BuildLeadOutPath();
}

// Walks from the last segment to the first. Here p is the point where the segment in hand must end
// and d the direction of travel there, in degrees; both are then moved to the segment's start for
// the one before it. The contour is met at the origin, travelling along +X.
void CLeadIn::BuildLeadInPath()
{
    Point p{0, 0};
    double d = 0;
    for (int i = static_cast<int>(segments.size()) - 1; i >= 0; --i) {
        const CLeadInSegment& s = segments[static_cast<size_t>(i)];
        auto v = ElementOf(s, i);
        v->X = static_cast<float>(p.x);
        v->Y = static_cast<float>(p.y);
        Point start;
        if (IsArc(s.kind)) {
            const bool ccw = IsCcw(s.kind);
            // The direction from the end point to the arc's centre. A counter-clockwise arc with
            // angle 0, sweep 90 and length 0.1 gives t = 90 and the centre (0, 0.1); then u =
            // -180, the start is (-0.1, 0.1) and d = -90, straight down. The length is the arc's
            // radius.
            const double t = d + ((ccw ? 90.0 : 270.0) - s.angle);
            const Point c = Along(p, s.length, t);
            const double u = ccw ? t - (s.sweep + 180.0) : t - (180.0 - s.sweep);
            start = Along(c, s.length, u);
            v->CX = static_cast<float>(c.x);
            v->CY = static_cast<float>(c.y);
            d = ccw ? u + 90 : u - 90;
        } else {
            // Points from the end back to the start. Angle 90 and length 0.05 give t = 90, the
            // start (0, 0.05) and a travel direction of 270, down to the contour.
            const double t = d + (180.0 - s.angle);
            start = Along(p, s.length, t);
            d = t + 180;
        }
        // Added at the head, since the segments come last to first but the path must run in
        // cutting order.
        path.VectorList.AddHead(std::move(v));
        p = start;
    }
    path.X = path.Lead.LeadInStartX = static_cast<float>(p.x);
    path.Y = path.Lead.LeadInStartY = static_cast<float>(p.y);
    path.Extents.SetPoint(path.X, path.Y);
    path.UpdateExtents(tarnex::part::NeutralPartServices(), false, false);
}

// Walks forwards: q is the point reached and d the direction of travel in degrees. A start
// distance of 0.2 begins at (-0.2, 0), before the origin; a line of angle 90 and length 0.1 then
// turns d to 90 and ends at (-0.2, 0.1).
void CLeadIn::BuildLeadOutPath()
{
    Point q{-double(leadOutStartDistance), 0};
    double d = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        const CLeadInSegment& s = segments[i];
        auto v = ElementOf(s, static_cast<int>(i));
        if (IsArc(s.kind)) {
            const bool ccw = IsCcw(s.kind);
            const double t = d - ((ccw ? 90.0 : 270.0) - s.angle);
            // Here t points from the centre to q, so the centre is found by going the length
            // backwards. For a counter-clockwise arc with angle 0 and sweep 90, t = -90 puts the
            // centre above q, and u = 0 ends the arc to the right of it.
            const Point c = Along(q, -double(s.length), t);
            const double u = ccw ? t + double(s.sweep) : t - double(s.sweep);
            q = Along(c, s.length, u);
            v->CX = static_cast<float>(c.x);
            v->CY = static_cast<float>(c.y);
            d = ccw ? u + 90 : u - 90;
        } else {
            d = d + (180.0 - s.angle);
            q = Along(q, s.length, d);
        }
        v->X = static_cast<float>(q.x);
        v->Y = static_cast<float>(q.y);
        path.VectorList.AddTail(std::move(v));
    }
    path.X = path.Lead.LeadInStartX = -leadOutStartDistance;
    path.Y = path.Lead.LeadInStartY = 0;
    path.Extents.SetPoint(path.X, path.Y);
    path.UpdateExtents(tarnex::part::NeutralPartServices(), false, false);
    path.Extents.Expand(0, 0);
}

// The file: version, notes, the segments as objects of class "CLeadInSegment" (a class record
// before the first, a class reference before the others), the lead-out start distance and the
// lead-in flag.
std::vector<uint8_t> CLeadIn::FileBytes() const
{
    CArchive ar;
    ar << kFileVersion;
    ar.WriteString(notes);
    ar << static_cast<int32_t>(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i == 0) {
            ar << kNewClassTag << kSegmentSchema << static_cast<uint16_t>(kSegmentClassLength);
            ar.Write(kSegmentClass, kSegmentClassLength);
        } else {
            ar << kClassReference;
        }
        const CLeadInSegment& s = segments[i];
        // Segment version 2 is the one that ends with M45 and M67. The order of the fields must
        // match ReadBytes.
        ar << kSegmentMarker << int32_t(2) << s.kind << s.sweep << s.angle << s.feed << s.process << s.dwell << s.length
           << s.M45 << s.M67;
    }
    ar << leadOutStartDistance << leadInFlag;
    return ar.Buffer();
}

// Appends to the segments, so Reset has to come first. A failure can leave some segments already
// added; LoadFileResult clears them when it catches the exception.
void CLeadIn::ReadBytes(std::span<const uint8_t> bytes)
{
    CArchive ar(bytes);
    const int32_t version = ar.ReadValue<int32_t>();
    // Random bytes give any version and count: a lead file holds a version this program wrote.
    if (version < 1 || version > kFileVersion)
        ar.Fail(CArchiveException::badSchema);
    notes = ar.ReadString();
    const int32_t count = ar.ReadValue<int32_t>();
    if (count < 0)
        ar.Fail(CArchiveException::badIndex);
    // The list grows only as records are read; nothing is reserved from the count, which may be
    // wrong.
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t tag = ar.ReadValue<uint16_t>();
        if (i == 0) {
            // The schema is read only after the tag has matched, as it follows only a class
            // record.
            if (tag != kNewClassTag || ar.ReadValue<uint16_t>() != kSegmentSchema)
                ar.Fail(CArchiveException::badClass);
            const uint16_t length = ar.ReadValue<uint16_t>();
            // The name buffer holds exactly the expected length, so the length must be checked
            // before the read.
            if (length != kSegmentClassLength || ar.Remaining() < length)
                ar.Fail(CArchiveException::badClass);
            char name[kSegmentClassLength];
            ar.Read(name, length);
            if (!std::equal(name, name + length, kSegmentClass))
                ar.Fail(CArchiveException::badClass);
        } else if (tag != kClassReference) {
            ar.Fail(CArchiveException::badClass);
        }
        CLeadInSegment s;
        const int32_t first = ar.ReadValue<int32_t>();
        int32_t segmentVersion = 1;
        // Older records have no marker: the number just read is already the kind, and M45 and M67
        // keep their defaults.
        if (first == kSegmentMarker) {
            segmentVersion = ar.ReadValue<int32_t>();
            s.kind = ar.ReadValue<int32_t>();
        } else {
            s.kind = first;
        }
        ar >> s.sweep >> s.angle >> s.feed >> s.process >> s.dwell >> s.length;
        if (first == kSegmentMarker && segmentVersion > 1)
            ar >> s.M45 >> s.M67;
        segments.push_back(s);
    }
    // A version 1 file ends with its segments and so remains a lead-in with start distance 0.
    if (version >= 2)
        ar >> leadOutStartDistance >> leadInFlag;
    // The lead ends the file: more bytes after it are not a lead file of ours.
    if (!ar.AtEnd())
        ar.Fail(CArchiveException::generic);
}

int CLeadIn::LoadFile(const CString& filePath) { return LoadFileResult(filePath).status; }

// Resets before opening the file, so after any failure the lead is empty, without even the default
// segment. Callers that must keep their lead load into another object.
tarnex::CFileResult CLeadIn::LoadFileResult(const CString& filePath)
{
    Reset();
    tarnex::CFileResult result;
    std::string bytes;
    const auto read = tarnex::ReadFileBytes(tarnex::ToNative(filePath), bytes, 16u << 20);
    if (read == tarnex::ReadResult::cannotOpen) {
        result.status = kStatusCannotOpen;
        return result;
    }
    try {
        // A file that opened but was not read properly takes the same way out as damaged contents,
        // reported at offset 0.
        if (read != tarnex::ReadResult::ok)
            throw CArchiveException(CArchiveException::generic, 0);
        ReadBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    } catch (const CArchiveException& e) {
        Reset();
        result.status = kStatusReadError;
        result.offset = static_cast<int64_t>(e.m_offset);
        result.detail = CString(e.what());
        return result;
    }
    result.status = tarnex::kStatusSuccess;
    return result;
}

int CLeadIn::SaveFile(const CString& filePath) const
{
    const std::vector<uint8_t> bytes = FileBytes();
    if (!tarnex::AtomicSaveFile(tarnex::ToNative(filePath),
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return kStatusWriteError;
    return tarnex::kStatusSuccess;
}

// Changes the members only after the file was read, so a failed load leaves them as they were. The
// path is shifted to begin at the origin, where BuildPath has its contour point for a lead-in, and
// is mirrored when outline and ccw are equal.
int CLeadStruct::LoadFromFile(const CString& filePath, int outline, int ccw)
{
    CLeadIn loaded;
    const int status = loaded.LoadFile(filePath);
    if (status != tarnex::kStatusSuccess)
        return status;
    loaded.BuildPath();
    CPartFeature& p = loaded.path;
    const float dx = -p.X, dy = -p.Y;
    for (CVector* v : p.VectorList) {
        v->X += dx;
        v->Y += dy;
        v->CX += dx;
        v->CY += dy;
    }
    p.Lead.LeadInStartX += dx;
    p.Lead.LeadInStartY += dy;
    p.X = p.Y = 0;
    if (outline == ccw)
        p.MirrorX(tarnex::part::NeutralPartServices());
    p.UpdateExtents(tarnex::part::NeutralPartServices(), false, false);
    reach = approachAngle = 0;
    if (const CVector* last = p.VectorList.GetTail()) {
        // The distance from the path's start to its end, and the direction in radians from the end
        // back to the start. Unmirrored, a lead-in line that started at (0, 0.05) now ends at (0,
        // -0.05): reach 0.05, angle a quarter turn. Both stay 0 for an empty path.
        reach = std::hypot(double(last->X), double(last->Y));
        approachAngle = std::atan2(-double(last->Y), -double(last->X));
    }
    fileName = filePath;
    lead.notes = loaded.notes;
    lead.segments = loaded.segments;
    lead.leadOutStartDistance = loaded.leadOutStartDistance;
    lead.leadInFlag = loaded.leadInFlag;
    // Each vector is copied into a new one, because the loaded lead and its path are gone when the
    // method returns.
    lead.path.VectorList.RemoveAll();
    for (const CVector* v : p.VectorList) {
        auto copy = std::make_unique<CVector>();
        copy->Copy(*v);
        lead.path.VectorList.AddTail(std::move(copy));
    }
    lead.path.X = p.X;
    lead.path.Y = p.Y;
    lead.path.Lead.LeadInStartX = p.Lead.LeadInStartX;
    lead.path.Lead.LeadInStartY = p.Lead.LeadInStartY;
    lead.path.Extents = p.Extents;
    return tarnex::kStatusSuccess;
}

CString CLeadFolderFiles::Resolve(const CString& name) const
{
    // Only the file name counts: a folder stored with it is dropped and the configured lead folder
    // used instead. An empty result makes Load answer that the file cannot be opened.
    const CString file = tarnex::FileNamePart(tarnex::NormalizeSeparators(name));
    if (!tarnex::IsPlainFileName(file) || settings_.LeadInPath.IsEmpty())
        return CString();
    return tarnex::ResolveInFolder(settings_.LeadInPath, file);
}

int CLeadFolderFiles::Load(const CString& name, CTypedPtrList<CVector>& segments, float& startDistance)
{
    const CString file = Resolve(name);
    if (file.IsEmpty())
        return CLeadIn::kStatusCannotOpen;
    CLeadStruct lead;
    // Not mirrored here: the part model mirrors for the path's direction.
    const int status = lead.LoadFromFile(file, 1, 0);
    if (status != tarnex::kStatusSuccess)
        return status;
    // The caller's list is emptied only after a successful load, so on failure it and the start
    // distance keep their contents.
    segments.RemoveAll();
    for (const CVector* v : lead.lead.path.VectorList) {
        auto copy = std::make_unique<CVector>();
        copy->Copy(*v);
        segments.AddTail(std::move(copy));
    }
    startDistance = lead.lead.leadOutStartDistance;
    return tarnex::kStatusSuccess;
}

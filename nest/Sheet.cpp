/*
 * Reads a sheet from either of two file forms, writes it back as XML, and builds or shifts its
 * geometry in memory. Load looks at the first bytes and either hands them to ReadArchive or walks
 * the XML itself; Save writes what XmlText returns. SetRectangle and SetFromPart start from Clear,
 * while AddRectVoid and MoveMaxCornerTo change what is already there. The extents are plain fields
 * beside the outline, so code that changes the outline must set them too.
 */
#include "nest/Sheet.h"

#include "nest/NestModel.h"
#include "nest/NestStatus.h"
#include "part/AppXmlDocument.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartXml.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"

#include <cmath>

IMPLEMENT_SERIAL(CSheet, CObject, 1)

using namespace tarnex::nest;

namespace {

constexpr size_t kSniffBytes = 10;

} // namespace

CSheet::CSheet() = default;
CSheet::~CSheet() = default;

// Drops the geometry and the void area; Name, Version, the extents and Clearance keep their values
// until a caller overwrites them.
void CSheet::Clear()
{
    Outline.reset();
    Voids.RemoveAll();
    VoidArea = 0;
}

tarnex::CFileResult CSheet::Load(const CString& path, const tarnex::part::CPartServices& services)
{
    tarnex::CFileResult result;
    Clear();
    std::string bytes;
    if (tarnex::ReadFileBytes(tarnex::ToNative(path), bytes) != tarnex::ReadResult::ok) {
        result.status = kSheetFileCannotOpen;
        return result;
    }
    // The search covers the first 10 bytes rather than an exact start, so a three-byte UTF-8 mark
    // before the five characters still fits. Content without the declaration is taken for the
    // archive form.
    if (std::string_view(bytes).substr(0, kSniffBytes).find("<?xml") == std::string_view::npos) {
        result.status = ReadArchive(bytes, services);
        result.version = Version;
        // ReadArchive has just filled Name from the file's own contents; on success the path
        // replaces it.
        if (result.status == tarnex::kStatusSuccess)
            Name = path;
        return result;
    }
    CAppXmlDocument doc;
    result = doc.LoadFileResult(path);
    Name = path;
    if (!result) {
        result.status = kSheetFileReadError;
        return result;
    }
    // Set to failure ahead of the walk, so the early returns below need to add only their detail.
    // Success is set once, at the very end.
    result.status = kSheetFileReadError;
    doc.ResetPos();
    doc.FindElem();
    if (!doc.FindChildElem(u"Sheet")) {
        result.detail = u"no Sheet element";
        return result;
    }
    doc.IntoElem();
    // Through the document's getter, so that a version no field holds is damage.
    doc.GetAttribInt(u"Version", Version);
    result.version = Version;
    doc.GetAttribFloat(u"MinX", MinX);
    doc.GetAttribFloat(u"MinY", MinY);
    doc.GetAttribFloat(u"MaxX", MaxX);
    doc.GetAttribFloat(u"MaxY", MaxY);
    doc.GetAttribFloat(u"Clearance", Clearance);
    tarnex::part::ReadXmlList(doc, u"Voids", Voids, services);
    // The search for Outline starts over from the first child, so its place relative to Voids does
    // not matter.
    doc.ResetChildPos();
    if (!doc.FindChildElem(u"Outline")) {
        result.detail = u"no Outline element";
        return result;
    }
    doc.IntoElem();
    // Kept in a local until the number check has passed, so a refused document leaves Outline
    // null. Voids may already hold entries by then.
    auto outline = std::make_unique<CPartFeature>();
    const bool read = outline->ReadXml(doc, services);
    doc.OutOfElem();
    if (!read) {
        result.detail = u"the outline has no Feature";
        return result;
    }
    if (doc.RefuseBadNumber(result, kSheetFileReadError))
        return result;
    Outline = std::move(outline);
    result.status = tarnex::kStatusSuccess;
    return result;
}

int CSheet::ReadArchive(const std::string& bytes, const tarnex::part::CPartServices&)
{
    // The archive reads straight from the caller's bytes through a span, so they must stay
    // unchanged while it is in use.
    CArchive ar(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    try {
        Version = 0;
        if (ar.ReadValue<uint32_t>() != kArchiveMarker)
            return kSheetFileIncompatible;
        int32_t version = 0;
        ar >> version;
        Version = version;
        if (Version <= 0)
            return kSheetFileIncompatible;
        // The order of these reads is the layout of the archive form; swapping two of them would
        // misread the values that follow.
        ar >> Name >> MinX >> MinY >> MaxX >> MaxY >> Clearance;
        Outline = ReadRequiredObject<CPartFeature>(ar);
        ReadObjectList(ar, Voids);
    } catch (const CArchiveException&) {
        // An exception can come halfway through the lists, so partly read geometry is dropped.
        // Numbers already read stay in their fields.
        Clear();
        return kSheetFileReadError;
    }
    return tarnex::kStatusSuccess;
}

std::string CSheet::XmlText() const
{
    using tarnex::part::kFileDecimals;
    CAppXmlDocument doc(u"Document");
    doc.ResetPos();
    doc.FindElem();
    doc.AddChildElem(u"Sheet");
    doc.IntoElem();
    doc.SetAttribInt(u"Version", kXmlVersion);
    doc.SetAttribDouble(u"MinX", MinX, kFileDecimals);
    doc.SetAttribDouble(u"MinY", MinY, kFileDecimals);
    doc.SetAttribDouble(u"MaxX", MaxX, kFileDecimals);
    doc.SetAttribDouble(u"MaxY", MaxY, kFileDecimals);
    doc.SetAttribDouble(u"Clearance", Clearance, kFileDecimals);
    tarnex::part::WriteXmlList(doc, u"Voids", Voids);
    // The element is written even when there is no outline, and is then left empty.
    doc.AddChildElem(u"Outline");
    if (Outline) {
        doc.IntoElem();
        Outline->WriteXml(doc);
        doc.OutOfElem();
    }
    doc.OutOfElem();
    return doc.EncodeForFile();
}

int CSheet::Save(const CString& path) const
{
    return tarnex::AtomicSaveFile(tarnex::ToNative(path), XmlText()) ? tarnex::kStatusSuccess : kSheetFileCannotOpen;
}

void CSheet::SetRectangle(float length, float width)
{
    Clear();
    Outline = std::make_unique<CPartFeature>();
    Outline->MakeRectangle(0, 0, length, width);
    // Taking the minimum and maximum with 0 keeps the extents ordered for negative sizes: a length
    // of -10 gives MinX -10 and MaxX 0.
    MinX = std::min(0.0f, length);
    MaxX = std::max(0.0f, length);
    MinY = std::min(0.0f, width);
    MaxY = std::max(0.0f, width);
}

void CSheet::AddRectVoid(float x1, float y1, float x2, float y2, int process,
                         const tarnex::part::CPartServices& services)
{
    // Absolute differences let the two corners come in any order. A void of 0.0005 by 5 is dropped
    // by the test below, before it can reach the list or VoidArea.
    const double w = std::fabs(double(x2) - x1), h = std::fabs(double(y2) - y1);
    if (w < 0.001 || h < 0.001)
        return;
    auto v = std::make_unique<CPartFeature>();
    v->MakeRectangle(x1, y1, x2, y2);
    v->SetProcess(services, process);
    Voids.AddTail(std::move(v));
    VoidArea += w * h;
}

int CSheet::SetFromPart(const CPart& part, const CString& path, const tarnex::part::CPartServices& services)
{
    Clear();
    if (part.Outline) {
        // The sheet owns clones, so updating their extents leaves the part untouched.
        Outline = part.Outline->Clone();
        Outline->UpdateExtents(services, false, false);
    }
    for (const CPartFeature* f : part.Features) {
        std::unique_ptr<CPartFeature> v = f->Clone();
        v->UpdateExtents(services, false, false);
        Voids.AddTail(std::move(v));
    }
    Name = path;
    MinX = part.MinX;
    MinY = part.MinY;
    MaxX = part.MaxX;
    MaxY = part.MaxY;
    return Save(path);
}

void CSheet::MoveMaxCornerTo(float x, float y, const tarnex::part::CPartServices& services)
{
    // The shift must be taken before MaxX and MaxY are overwritten. Moving a maximum corner from
    // (10, 5) to (12, 5) gives dx 2 and dy 0, so a MinX of 0 becomes 2, and the outline and voids
    // follow by the same amount.
    const float dx = x - MaxX, dy = y - MaxY;
    MaxX = x;
    MaxY = y;
    MinX += dx;
    MinY += dy;
    CTransform2D t;
    t.Set(1.0, dx, dy, 0.0, 0);
    if (Outline)
        Outline->Transform(services, t);
    for (CPartFeature* v : Voids)
        v->Transform(services, t);
}

void CSheet::GetExtents(float& minX, float& minY, float& maxX, float& maxY, float& width, float& height) const
{
    minX = MinX;
    minY = MinY;
    maxX = MaxX;
    maxY = MaxY;
    width = std::fabs(MaxX - MinX);
    height = std::fabs(MaxY - MinY);
}

#pragma once

#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/FileResult.h"
#include "platform/Object.h"

#include <cstdint>
#include <memory>

class CPart;
class CPartFeature;
class CTransform2D;
namespace tarnex::draw {
class CDrawSurface;
}
namespace tarnex::part {
struct CPartServices;
}

// The outline of one sheet of material: a rectangle for a standard sheet, or the outline and voids
// of a remnant, stored as a sheet file. Lengths in inches.
class CSheet : public CObject {
    DECLARE_SERIAL(CSheet)
public:
    // First integer of a sheet file's archive form.
    static constexpr uint32_t kArchiveMarker = 0x12231997u;
    static constexpr int32_t kXmlVersion = 1;

    CString Name;
    int32_t Version = 0; // 0 marks an archive that was not a sheet file
    float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    float Clearance = 0;
    double VoidArea = 0;
    std::unique_ptr<CPartFeature> Outline;
    CTypedPtrList<CPartFeature> Voids;

    CSheet();
    ~CSheet() override;
    CSheet(const CSheet&) = delete;
    CSheet& operator=(const CSheet&) = delete;

    // kStatusSuccess, 231 (cannot open), 232 (read error) or 267 (not a sheet file of this software). After
    // success and after an XML failure Name is the path.
    tarnex::CFileResult Load(const CString& path, const tarnex::part::CPartServices& services);
    // The XML form, saved atomically: kStatusSuccess or 231.
    int Save(const CString& path) const;
    // The document text Save writes.
    std::string XmlText() const;
    // Reads the archive form from bytes: kStatusSuccess, 232 or 267.
    int ReadArchive(const std::string& bytes, const tarnex::part::CPartServices& services);

    void Clear();
    void SetRectangle(float length, float width);
    // Ignored when narrower than 0.001 either way.
    void AddRectVoid(float x1, float y1, float x2, float y2, int process, const tarnex::part::CPartServices& services);
    // The part's outline and features as the sheet's outline and voids; saves the sheet at `path`.
    int SetFromPart(const CPart& part, const CString& path, const tarnex::part::CPartServices& services);
    void MoveMaxCornerTo(float x, float y, const tarnex::part::CPartServices& services);
    void GetExtents(float& minX, float& minY, float& maxX, float& maxY, float& width, float& height) const;
    // The outline filled light grey and the voids darker, with a one-pixel black pen.
    void Fill(tarnex::draw::CDrawSurface& dc, const CTransform2D& transform) const;
};

#pragma once

#include "cad/BlockList.h"
#include "cad/EntityCurve.h"
#include "cad/records/LayerItem.h"
#include "common/curves/Curve.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/FileResult.h"
#include "platform/Object.h"

#include <cstdint>
#include <string>

class CConfigData;
class CLaserReg;

namespace tarnex {
class IInteraction;
namespace draw {
class CDrawSurface;
}
} // namespace tarnex

struct CadConvertSettings;
struct CadConvertContext;

// One curve of a drawing: a line, an arc or a full circle, in drawing units.
class CEntityData : public CObject {
public:
    CLayerItem* Layer = nullptr; // not owned
    int Selected = 1;
    CEntityCurve Geometry;

    tarnex::curves::Curve* SetLine(double x1, double y1, double x2, double y2);
    tarnex::curves::Curve* SetCircle(double radius, double cx, double cy);
    // Clockwise when the flag is non-zero; coincident start and end make the full circle.
    tarnex::curves::Curve* SetArc(double sx, double sy, double cx, double cy, double ex, double ey, int clockwise);
    // Leaves both points untouched without geometry.
    void GetBox(tarnex::curves::Point2& min, tarnex::curves::Point2& max) const;
};

// One stroke of a text, as line segments.
class CPolyline : public CObject {
public:
    CTypedPtrList<CEntityData> Segments;
};

// A plain value record of one text.
class CTextData : public CObject {
public:
    static constexpr int kTextSize = 2048;
    char Text[kTextSize] = {};
    double X = 0, Y = 0, Z = 0;
    double Rotation = 0;
    double Height = 0;
    double MinX = 0, MinY = 0, MinZ = 0, MaxX = 0, MaxY = 0, MaxZ = 0;

    CTextData() = default;
    CTextData(const CTextData& other) : CObject() { *this = other; }
    CTextData& operator=(const CTextData& other);
    // Copies at most kTextSize - 1 bytes.
    void SetText(const std::string& text);
};

class CTextEntity : public CObject {
public:
    CLayerItem* Layer = nullptr; // not owned
    CString FontName;
    int Selected = 1;
    CTextData Data;
    CTypedPtrList<CPolyline> Strokes;
};

// What the readers take from the configuration and the settings.
struct CadReadOptions {
    bool IgnoreText = false;
    bool ConvertSplines = true;
    double FitAccuracy = 0.005;
    bool IncludePaperSpace = false;
    // False when the caller says the unit: a DXF header's unit is then neither taken nor applied.
    bool UseDeclaredUnit = true;
    bool UnitsFromExtents = false;
    double MaxTravelX = 0;
    // The most curves one drawing may give; the rest of a larger drawing is left out.
    long long MaxCurves = 2'000'000;
    // The most entities and insert cells one drawing may walk, kept or not.
    long long MaxVisits = 5'000'000;

    static CadReadOptions From(const CConfigData& config, const CLaserReg& settings);
};

// The result of a read: kStatusSuccess, or the status id of a failure with the reader's words in
// `detail` and, where the reader knows it, where the drawing stopped.
using CadReadResult = tarnex::CFileResult;

// Which rule gave a drawing its unit: the drawing's own declaration (a DXF header's $INSUNITS or
// $MEASUREMENT, an IGES file's units flag), the unfolder's header text, the drawing's extents
// against the machine's travel, the "CAD Units" setting the document started with, or the user's
// choice in the window.
enum class CadUnitRule { setting, declared, unfolder, extents, chosen };

// One imported drawing: its layers, curves and texts in drawing units, its extents and unit.
class CCadFile : public CObject {
public:
    CTypedPtrList<CLayerItem> Layers;
    CBlockList<CEntityData> Entities; // held in blocks: a drawing has many
    CTypedPtrList<CTextEntity> Texts;
    int Inch = 1;
    CadUnitRule UnitRule = CadUnitRule::setting;
    // A declared unit in words, and where it was declared ("metres", "$INSUNITS 6"); its lengths
    // were read into inches or millimetres.
    CString DeclaredUnit, DeclaredBy;
    double MinX = 1e10, MaxX = -1e10, MinY = 1e10, MaxY = -1e10;
    double Width = 0, Height = 0, Size = 0;
    double Thickness = 0;
    CString PartName;

    CCadFile();
    ~CCadFile() override;
    CCadFile(const CCadFile&) = delete;
    CCadFile& operator=(const CCadFile&) = delete;

    void ResetExtents();
    void ClearLists();
    void ComputeExtents();
    // The layer of that exact name, added with process 0 when the drawing has none yet.
    CLayerItem* FindOrAddLayer(const CString& name);
    // The unfolder's header texts: thickness, units and part name.
    void ParseUnfoldHeader();

    // A new selected entity on the layer, appended; its geometry is the caller's to set.
    CEntityData* AddEntity(CLayerItem* layer);

    // DXF drawings, and DWG drawings through the DWG reader (cad/DwgReader.h).
    CadReadResult ReadDxfDwg(const CString& path, const CadReadOptions& options);
    CadReadResult ReadDxfBytes(const std::string& bytes, const CadReadOptions& options);
    CadReadResult ReadIges(const CString& path);
    CadReadResult ReadIgesText(const std::string& text);

    // Every layer first takes the default process, then the first mapping row of its name
    // (compared without case); then the converter runs.
    void MapLayers(const CadConvertSettings& settings);
    int ConvertToPart(const CString& drawingPath, const CString& outputPath, const CadConvertSettings& settings,
                      const CadConvertContext& context);

    // Whether the drawing said its own unit; then "CAD Units" and the extents rule do not decide it.
    bool UnitDeclared() const { return UnitRule == CadUnitRule::declared || UnitRule == CadUnitRule::unfolder; }
    // The unit and the rule that chose it, as the windows show it.
    CString UnitRuleText() const;

    // The entities (not the texts) for previews, at (p + offset) * scale.
    void DrawEntities(tarnex::draw::CDrawSurface& dc, double scale, double xOffset, double yOffset) const;

private:
    // Extents and unit after a read: the header of the unfolder's files, then the extents rule.
    void FinishRead(const CString& path, const CadReadOptions& options);
};

namespace tarnex::cad {
// The status texts of the CAD readers.
// DWG bytes handed to the DXF reader: a DWG drawing is read from its file, through the DWG reader.
inline constexpr const char* kDwgStatus = "This is a DWG drawing, not DXF text: it is read from its file.";
// "DXF", "DWG", "IGES" or empty, by the file's first bytes, else by its extension.
std::string DrawingKind(const CString& path, std::string_view head);
} // namespace tarnex::cad

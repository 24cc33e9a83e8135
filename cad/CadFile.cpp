/*
 * Holds an imported drawing in memory: makes its curves, measures them, settles its unit, gives
 * its layers their processes and draws it for previews. Entities carry plain pointers to items
 * owned by the Layers list, which governs the order of clearing. After a read, FinishRead takes
 * the unit from header texts first, then measures the extents, and guesses the unit from the size
 * only when nothing declared it. Curves may be absent, so measuring and drawing skip entities
 * without geometry.
 */
#include "cad/CadFile.h"

#include "cad/CadConvertSettings.h"
#include "common/curves/CurveBuild.h"
#include "common/curves/CurveMeasure.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/Path.h"
#include "platform/Transform2D.h"
#include "platform/draw/ArcDraw.h"
#include "platform/draw/DrawSurface.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace tarnex::curves;

Curve* CEntityData::SetLine(double x1, double y1, double x2, double y2) { return Geometry.SetLine({x1, y1}, {x2, y2}); }

Curve* CEntityData::SetCircle(double radius, double cx, double cy)
{
    Geometry = CurveMakeCircle({cx, cy}, radius);
    return Geometry.get();
}

// The arguments run start, centre, end, while the curve maker takes the centre first. Its
// direction is -1 for clockwise and 1 for counterclockwise, which DrawEntities reads back.
Curve* CEntityData::SetArc(double sx, double sy, double cx, double cy, double ex, double ey, int clockwise)
{
    Geometry = CurveMakeArcCenter({cx, cy}, {sx, sy}, {ex, ey}, clockwise ? -1 : 1);
    return Geometry.get();
}

void CEntityData::GetBox(Point2& min, Point2& max) const
{
    if (!Geometry)
        return;
    min = {Geometry->box.xmin, Geometry->box.ymin};
    max = {Geometry->box.xmax, Geometry->box.ymax};
}

CTextData& CTextData::operator=(const CTextData& o)
{
    std::memcpy(Text, o.Text, sizeof Text);
    X = o.X, Y = o.Y, Z = o.Z;
    Rotation = o.Rotation;
    Height = o.Height;
    MinX = o.MinX, MinY = o.MinY, MinZ = o.MinZ, MaxX = o.MaxX, MaxY = o.MaxY, MaxZ = o.MaxZ;
    return *this;
}

void CTextData::SetText(const std::string& text)
{
    // A text of 3000 bytes keeps its first 2047, leaving the last place in the buffer for the
    // terminating zero.
    const size_t n = std::min(text.size(), size_t(kTextSize - 1));
    std::memcpy(Text, text.data(), n);
    Text[n] = 0;
}

CadReadOptions CadReadOptions::From(const CConfigData& config, const CLaserReg& settings)
{
    CadReadOptions o;
    o.IgnoreText = config.IgnoreCadText != 0;
    o.ConvertSplines = config.ConvertSplines != 0;
    // An accuracy outside 0.001 to 0.999, such as an unset 0, leaves the default of 0.005 in
    // force.
    if (config.ConversionAccuracy >= 0.001f && config.ConversionAccuracy <= 0.999f)
        o.FitAccuracy = config.ConversionAccuracy;
    // The setting says "ignore" and the option says "include", hence the reversed test.
    o.IncludePaperSpace = settings.CadIgnorePaperSpace == 0;
    o.UnitsFromExtents = config.UnitsFromDrawingExtents != 0;
    o.MaxTravelX = config.TravelMaxX;
    return o;
}

CCadFile::CCadFile() { ResetExtents(); }

CCadFile::~CCadFile() { ClearLists(); }

// Empties the lists as well as the measurements, so calling it after a read discards the drawing.
// The unit, its rule and the part name are left as they were.
void CCadFile::ResetExtents()
{
    MinX = MinY = 1e10;
    MaxX = MaxY = -1e10;
    Width = Height = Size = Thickness = 0;
    ClearLists();
}

void CCadFile::ClearLists()
{
    // Entities and texts point at layers: they go first so that no dangling pointer is ever seen.
    Entities.RemoveAll();
    Texts.RemoveAll();
    Layers.RemoveAll();
}

void CCadFile::ComputeExtents()
{
    // The bounds start inside out so that the first box replaces all four.
    MinX = MinY = 1e10;
    MaxX = MaxY = -1e10;
    auto widen = [this](const CEntityData& e) {
        if (!e.Geometry)
            return;
        const Box2& b = e.Geometry->box;
        // Four separate tests, because one box may set both ends: a first box from 2 to 5 in x
        // gives MinX 2 and MaxX 5.
        if (b.xmin < MinX)
            MinX = b.xmin;
        if (b.ymin < MinY)
            MinY = b.ymin;
        if (b.xmax > MaxX)
            MaxX = b.xmax;
        if (b.ymax > MaxY)
            MaxY = b.ymax;
    };
    for (const CEntityData* e : Entities)
        widen(*e);
    // Texts count by their strokes alone; one without strokes adds nothing to the extents.
    for (const CTextEntity* t : Texts)
        for (const CPolyline* stroke : t->Strokes)
            for (const CEntityData* s : stroke->Segments)
                widen(*s);
    Width = std::fabs(MaxX - MinX);
    Height = std::fabs(MaxY - MinY);
    Size = std::max(Width, Height);
}

CLayerItem* CCadFile::FindOrAddLayer(const CString& name)
{
    for (CLayerItem* layer : Layers)
        if (layer->Name == name)
            return layer;
    auto item = std::make_unique<CLayerItem>();
    item->Name = name;
    item->Flag = 1;
    item->Process = 0;
    // Taken before the move below, which leaves item empty.
    CLayerItem* made = item.get();
    Layers.AddTail(std::move(item));
    return made;
}

CEntityData* CCadFile::AddEntity(CLayerItem* layer)
{
    CEntityData* e = Entities.AddTail();
    e->Layer = layer;
    return e;
}

void CCadFile::ParseUnfoldHeader()
{
    for (CTextEntity* t : Texts) {
        const char* text = t->Data.Text;
        double value = 0;
        // Four characters and the terminator, matching %4s: "Units=inches" is read as "inch" and
        // accepted, while "Units=metres" gives "metr" and changes no unit.
        char word[5] = {};
        char name[121] = {};
        if (std::sscanf(text, "Thickness=%lf", &value) == 1) {
            Thickness = value;
        } else if (std::sscanf(text, "Units=%4s", word) == 1) {
            // Only this copy is lowered, so "Units=MM" is understood as millimetres and DeclaredBy
            // still quotes "MM".
            std::string w(word);
            for (char& c : w)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            if (w == "inch" || w == "mm") {
                Inch = w == "inch" ? 1 : 0;
                UnitRule = CadUnitRule::unfolder;
                DeclaredUnit = CString(w == "inch" ? u"inches" : u"millimetres");
                DeclaredBy = CString(u"Units=") + CString::FromUtf8(word);
            }
        } else if (std::sscanf(text, "Name=%120[^\t\n]", name) == 1) {
            PartName = CString::FromUtf8(name);
        } else {
            continue;
        }
        // Reached by every recognised header text, even one whose unit word was not accepted;
        // other texts keep their selection.
        t->Selected = 0;
    }
}

void CCadFile::FinishRead(const CString& path, const CadReadOptions& options)
{
    // Must come before the extents rule below, since a unit found in the header sets UnitRule and
    // so turns that rule off.
    if (path.ToUtf8().find("KV_UNFOLD.DXF") != std::string::npos)
        ParseUnfoldHeader();
    ComputeExtents();
    // The extents guess the unit only of a drawing that does not say it.
    if (options.UnitsFromExtents && !UnitDeclared()) {
        // With a travel of 120, a Size of 96 or exactly 120 means inches and 2400 means
        // millimetres.
        Inch = Size <= options.MaxTravelX ? 1 : 0;
        UnitRule = CadUnitRule::extents;
    }
}

CString CCadFile::UnitRuleText() const
{
    const CString unit(Inch ? u"inches" : u"millimetres");
    switch (UnitRule) {
    case CadUnitRule::declared:
    case CadUnitRule::unfolder: {
        CString text = CString(u"Declared by the drawing (") + DeclaredBy + CString(u"): ") + DeclaredUnit;
        // Lengths in a unit such as metres are converted on reading, so the text names both:
        // "metres, read in millimetres".
        if (DeclaredUnit != unit)
            text += CString(u", read in ") + unit;
        return text;
    }
    case CadUnitRule::extents:
        return CString(u"Not declared: ") + unit + CString(u" by the drawing's extents");
    case CadUnitRule::chosen:
        return CString(u"Chosen here: ") + unit;
    case CadUnitRule::setting:
        break;
    }
    return CString(u"Not declared: ") + unit + CString(u" by the CAD Units setting");
}

void CCadFile::MapLayers(const CadConvertSettings& settings)
{
    for (CLayerItem* layer : Layers) {
        // Set first, so that a layer without a mapping row does not keep the process of an earlier
        // mapping.
        layer->Process = settings.Props.ProcessIdx;
        for (const CLayerItem* row : settings.Props.Layers)
            if (row->Name.EqualsNoCase(layer->Name)) {
                layer->Process = row->Process;
                break;
            }
    }
}

void CCadFile::DrawEntities(tarnex::draw::CDrawSurface& dc, double scale, double xOffset, double yOffset) const
{
    CTransform2D placement;
    placement.Set(scale, xOffset, yOffset, 0, 0);
    // Selection and switched-off layers are not looked at here: each line or arc is drawn.
    for (const CEntityData* e : Entities) {
        const Curve* c = e->Geometry.get();
        if (!c)
            continue;
        Point2 s, en;
        CurveStartPoint(c, &s);
        CurveEndPoint(c, &en);
        if (c->kind == CURVE_LINE) {
            // Rounded as the arcs are: halves away from zero.
            auto map = [&](const Point2& p) {
                int32_t x = 0, y = 0;
                placement.ApplyRounded(p.x, p.y, x, y);
                return QPoint(x, y);
            };
            dc.MoveTo(map(s));
            dc.LineTo(map(en));
        } else if (c->kind == CURVE_ARC) {
            Point2 centre;
            int direction = 1;
            ArcCurveCenter(c, &centre);
            ArcCurveDirection(c, &direction);
            // Arcs go over in drawing units together with the placement, unlike lines, whose ends
            // are mapped here first.
            tarnex::draw::CArcDraw::DrawArc(dc, s.x, s.y, centre.x, centre.y, en.x, en.y, placement,
                                            direction == 1 ? 1 : 0, 0.0005);
        }
    }
}

namespace tarnex::cad {

std::string DrawingKind(const CString& path, std::string_view head)
{
    // The leading bytes outrank the extension, so a DWG file renamed to .dxf is still "DWG". An
    // empty or short head matches neither mark, and the extension decides.
    if (head.substr(0, 4) == "AC10")
        return "DWG";
    if (head.substr(0, 18) == "AutoCAD Binary DXF")
        return "DXF";
    std::string ext = path.ToUtf8();
    const size_t dot = ext.rfind('.');
    ext = dot == std::string::npos ? std::string() : ext.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "dxf")
        return "DXF";
    if (ext == "dwg")
        return "DWG";
    if (ext == "igs" || ext == "iges")
        return "IGES";
    return {};
}

} // namespace tarnex::cad

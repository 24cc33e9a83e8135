/*
 * Turns a part into DXF text and saves it under a .dxf name. WriteFile picks the scale, PartText
 * turns the moves of the features and the outline into scaled DxfItems and widens a box with them,
 * and DxfDrawingText writes header, tables, blocks and entities around them through Writer.
 * SaveDrawing then puts the text on disk or reports why it could not. PartText reads NestMode and
 * Scale, so both have to be set before it runs.
 */
#include "cad/export/ExportFile.h"

#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "platform/FileIO.h"
#include "platform/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>
#include <vector>

namespace {

using tarnex::cad::DxfItem;
using Item = DxfItem;

// Builds the text as pairs of lines, a group code and then its value. It stays in one string, so
// that text already written can still be patched.
class Writer {
public:
    void G(int code, const std::string& value)
    {
        out_ += std::to_string(code);
        out_ += '\n';
        out_ += value;
        out_ += '\n';
    }
    void G(int code, double v)
    {
        char buf[40];
        // Values within 5e-17 of zero, negative zero among them, are written as 0, so that no "-0"
        // appears.
        std::snprintf(buf, sizeof buf, "%.16g", std::fabs(v) < 5e-17 ? 0.0 : v);
        G(code, std::string(buf));
    }
    void I(int code, int v) { G(code, std::to_string(v)); }
    std::string Handle() { return H(next_++); }
    static std::string H(unsigned v)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", v);
        return buf;
    }
    std::string& Text() { return out_; }
    unsigned Next() const { return next_; }
    // Moves the counter past handles given out by hand. Call it before the first Handle(), or a
    // generated handle could repeat a fixed one.
    void Reserve(unsigned next) { next_ = next; }

private:
    std::string out_;
    unsigned next_ = 0x20;
};

double JulianDate(std::time_t t)
{
    // Days since 4713 BC, as the header's dates count them, of the local time.
    std::tm local{};
    localtime_r(&t, &local);
    const double seconds = double(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    const int y = local.tm_year + 1900, m = local.tm_mon + 1, d = local.tm_mday;
    // The year is counted from March, which puts the leap day at its end. For 1 January 2000, a =
    // 1, yy = 6799 and mm = 10, and jdn comes to 2451545.
    const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    const long jdn = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    return double(jdn) + seconds / 86400.0;
}

} // namespace

namespace tarnex::cad {

// The box starts inverted, at 1e300 and -1e300, so the first point sets all four sides.
void DxfBox::Widen(double x, double y)
{
    minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
}

void DxfBox::Widen(const DxfItem& it)
{
    if (it.kind == DxfItem::line) {
        Widen(it.x1, it.y1), Widen(it.x2, it.y2);
    } else if (it.kind == DxfItem::circle) {
        Widen(it.x1 - it.r, it.y1 - it.r), Widen(it.x1 + it.r, it.y1 + it.r);
    } else {
        // The ends, and each axis direction the arc passes through.
        const double a0 = it.a0 * std::numbers::pi / 180;
        // The arc runs counter-clockwise from a0 to a1, and a1 may be the smaller number. From 170
        // to -170 degrees the difference is -340, and one added turn makes the span 20.
        double span = (it.a1 - it.a0) * std::numbers::pi / 180;
        while (span <= 0)
            span += 2 * std::numbers::pi;
        Widen(it.x1 + it.r * std::cos(a0), it.y1 + it.r * std::sin(a0));
        Widen(it.x1 + it.r * std::cos(a0 + span), it.y1 + it.r * std::sin(a0 + span));
        // Quarter turns from -360 to 720 degrees cover an arc that starts between -180 and 180 and
        // turns at most once. From 170 to 190 degrees only 180 lies inside.
        for (int q = -4; q <= 8; ++q) {
            const double at = q * std::numbers::pi / 2;
            if (at > a0 && at < a0 + span)
                Widen(it.x1 + it.r * std::cos(at), it.y1 + it.r * std::sin(at));
        }
    }
}

DxfItem DxfLineItem(double fromX, double fromY, double toX, double toY, double scale, int layer)
{
    DxfItem it;
    it.layer = layer;
    it.x1 = fromX * scale, it.y1 = fromY * scale, it.x2 = toX * scale, it.y2 = toY * scale;
    return it;
}

DxfItem DxfArcItem(double fromX, double fromY, double toX, double toY, double cx, double cy, bool clockwise,
                   double scale, int layer)
{
    const double a = std::atan2(fromY - cy, fromX - cx), b = std::atan2(toY - cy, toX - cx);
    const double r = std::hypot(toX - cx, toY - cy);
    // The directed sweep decides: about a full turn a circle, a tiny arc its chord.
    double sweep = clockwise ? a - b : b - a;
    // Brings the sweep above 0 and up to one full turn. From (1, 0) to (0, 1) about the origin it
    // is 90 degrees counter-clockwise and 270 clockwise.
    while (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    while (sweep > 2 * std::numbers::pi)
        sweep -= 2 * std::numbers::pi;
    if (std::hypot(toX - fromX, toY - fromY) == 0)
        sweep = 2 * std::numbers::pi;
    // Both limits are lengths along the arc before scaling. The first test keeps a circle whose
    // whole circumference is within 0.001 out of the chord case. At radius 0.1 a sweep of up to
    // 0.01 radians becomes a chord.
    if ((2 * std::numbers::pi - sweep) * r > 0.001 && sweep * r <= 0.001)
        return DxfLineItem(fromX, fromY, toX, toY, scale, layer);
    DxfItem it;
    it.layer = layer;
    it.kind = (2 * std::numbers::pi - sweep) * r <= 0.001 ? DxfItem::circle : DxfItem::arc;
    if (it.kind == DxfItem::arc) {
        // DXF arcs run counter-clockwise, so a clockwise move swaps its ends: from 0 to 90 degrees
        // clockwise is stored as 90 to 0.
        it.a0 = (clockwise ? b : a) * 180 / std::numbers::pi;
        it.a1 = (clockwise ? a : b) * 180 / std::numbers::pi;
    }
    it.x1 = cx * scale, it.y1 = cy * scale, it.r = r * scale;
    return it;
}

std::string DxfDrawingText(const std::vector<DxfItem>& items, const std::vector<DxfLayer>& layers, const DxfBox& box,
                           bool inch)
{
    Writer w;
    // Handles of the fixed records.
    const std::string vportTable = "8", ltypeTable = "5", layerTable = "2", styleTable = "3", viewTable = "6",
                      ucsTable = "7", appidTable = "9", dimTable = "A", brTable = "1", rootDict = "C", groupDict = "D";
    const std::string modelBr = "1F", paperBr = "1B", modelBlock = "20", modelEnd = "21", paperBlock = "1C",
                      paperEnd = "1D";
    // Generated handles start at 40 hex, above the highest fixed one, 21. A new fixed handle must
    // stay below that.
    w.Reserve(0x40);
    const double now = JulianDate(std::time(nullptr));
    const double minX = box.minX, minY = box.minY, maxX = box.maxX, maxY = box.maxY;
    const double width = std::fabs(maxX - minX), height = std::fabs(maxY - minY);

    w.G(0, "SECTION"), w.G(2, "HEADER");
    w.G(9, "$ACADVER"), w.G(1, "AC1012");
    w.G(9, "$INSBASE"), w.G(10, 0.0), w.G(20, 0.0), w.G(30, 0.0);
    w.G(9, "$EXTMIN"), w.G(10, minX), w.G(20, minY), w.G(30, 0.0);
    w.G(9, "$EXTMAX"), w.G(10, maxX), w.G(20, maxY), w.G(30, 0.0);
    w.G(9, "$LIMMIN"), w.G(10, 0.0), w.G(20, 0.0);
    w.G(9, "$LIMMAX"), w.G(10, 12.0), w.G(20, 9.0);
    w.G(9, "$TDCREATE"), w.G(40, now);
    w.G(9, "$TDUPDATE"), w.G(40, now);
    // MEASUREMENT 0 with INSUNITS 1 means inches, 1 with 4 means millimetres. Both must agree with
    // the scale the items were made with.
    w.G(9, "$MEASUREMENT"), w.I(70, inch ? 0 : 1);
    w.G(9, "$INSUNITS"), w.I(70, inch ? 1 : 4);
    // The next free handle is known only once the entities are written, so a placeholder goes here
    // and its position is kept for the replacement at the end.
    const size_t handseedAt = w.Text().size();
    w.G(9, "$HANDSEED"), w.G(5, "FFFFFFFF");
    w.G(0, "ENDSEC");

    w.G(0, "SECTION"), w.G(2, "CLASSES"), w.G(0, "ENDSEC");

    w.G(0, "SECTION"), w.G(2, "TABLES");
    auto table = [&](const std::string& name, const std::string& handle, int count) {
        w.G(0, "TABLE"), w.G(2, name), w.G(5, handle), w.G(330, "0"), w.G(100, "AcDbSymbolTable"), w.I(70, count);
    };
    auto record = [&](const std::string& type, const std::string& owner, const char* sub) {
        w.G(0, type);
        w.G(5, w.Handle());
        w.G(330, owner);
        w.G(100, "AcDbSymbolTableRecord");
        w.G(100, sub);
    };
    table("VPORT", vportTable, 1);
    record("VPORT", vportTable, "AcDbViewportTableRecord");
    w.G(2, "*ACTIVE"), w.I(70, 0);
    w.G(10, 0.0), w.G(20, 0.0), w.G(11, 1.0), w.G(21, 1.0);
    w.G(12, minX + width / 2), w.G(22, minY + height / 2);
    w.G(13, 0.0), w.G(23, 0.0), w.G(14, 1.0), w.G(24, 1.0), w.G(15, 0.0), w.G(25, 0.0);
    w.G(16, 0.0), w.G(26, 0.0), w.G(36, 1.0), w.G(17, 0.0), w.G(27, 0.0), w.G(37, 0.0);
    // The view is a tenth taller than the drawing, and the lower limits keep a flat or empty
    // drawing from getting a zero height. A drawing 8 wide and 6 high gets 6.6 and an aspect of
    // 1.333.
    w.G(40, std::max(1.1 * height, 1e-3)), w.G(41, height > 0 ? std::max(width, 1e-3) / height : 1.0);
    w.G(42, 50.0), w.G(43, 0.0), w.G(44, 0.0), w.G(50, 0.0), w.G(51, 0.0);
    w.I(71, 0), w.I(72, 1000), w.I(73, 1), w.I(74, 3), w.I(75, 0), w.I(76, 0), w.I(77, 0), w.I(78, 0);
    w.G(0, "ENDTAB");

    table("LTYPE", ltypeTable, 3);
    for (const char* name : {"BYBLOCK", "BYLAYER", "CONTINUOUS"}) {
        record("LTYPE", ltypeTable, "AcDbLinetypeTableRecord");
        w.G(2, name), w.I(70, 0), w.G(3, std::string(name) == "CONTINUOUS" ? "Solid line" : ""), w.I(72, 65);
        w.I(73, 0), w.G(40, 0.0);
    }
    w.G(0, "ENDTAB");

    // One more than the given layers, for layer 0, which is written first. DxfItem::layer does not
    // count it: index 0 there is the first entry of `layers`.
    table("LAYER", layerTable, static_cast<int>(layers.size()) + 1);
    auto layer = [&](const char* name, int colour) {
        record("LAYER", layerTable, "AcDbLayerTableRecord");
        w.G(2, name), w.I(70, 0), w.I(62, colour), w.G(6, "CONTINUOUS");
    };
    layer("0", 7);
    for (const DxfLayer& l : layers)
        layer(l.name, l.colour);
    w.G(0, "ENDTAB");

    table("STYLE", styleTable, 1);
    record("STYLE", styleTable, "AcDbTextStyleTableRecord");
    w.G(2, "STANDARD"), w.I(70, 0), w.G(40, 0.0), w.G(41, 1.0), w.G(50, 0.0), w.I(71, 0), w.G(42, 2.5);
    w.G(3, "txt"), w.G(4, "");
    w.G(0, "ENDTAB");

    table("VIEW", viewTable, 0), w.G(0, "ENDTAB");
    table("UCS", ucsTable, 0), w.G(0, "ENDTAB");

    table("APPID", appidTable, 1);
    record("APPID", appidTable, "AcDbRegAppTableRecord");
    w.G(2, "ACAD"), w.I(70, 0);
    w.G(0, "ENDTAB");

    table("DIMSTYLE", dimTable, 1);
    // Written out by hand because a DIMSTYLE record carries its handle under group 105, where
    // record() would use 5.
    w.G(0, "DIMSTYLE"), w.G(105, w.Handle()), w.G(330, dimTable), w.G(100, "AcDbSymbolTableRecord");
    w.G(100, "AcDbDimStyleTableRecord"), w.G(2, "STANDARD"), w.I(70, 0);
    w.G(0, "ENDTAB");

    table("BLOCK_RECORD", brTable, 2);
    // The handles are fixed because the blocks, and the entities in model space, name these
    // records as their owner.
    for (const auto& [handle, name] : {std::pair{modelBr, "*Model_Space"}, {paperBr, "*Paper_Space"}}) {
        w.G(0, "BLOCK_RECORD"), w.G(5, handle), w.G(330, brTable), w.G(100, "AcDbSymbolTableRecord");
        w.G(100, "AcDbBlockTableRecord"), w.G(2, name);
    }
    w.G(0, "ENDTAB");
    w.G(0, "ENDSEC");

    w.G(0, "SECTION"), w.G(2, "BLOCKS");
    for (const auto& [br, begin, end, name, paper] : {std::tuple{modelBr, modelBlock, modelEnd, "*Model_Space", 0},
                                                      {paperBr, paperBlock, paperEnd, "*Paper_Space", 1}}) {
        w.G(0, "BLOCK"), w.G(5, begin), w.G(330, br), w.G(100, "AcDbEntity");
        if (paper)
            w.I(67, 1);
        w.G(8, "0"), w.G(100, "AcDbBlockBegin"), w.G(2, name), w.I(70, 0);
        w.G(10, 0.0), w.G(20, 0.0), w.G(30, 0.0), w.G(3, name), w.G(1, "");
        w.G(0, "ENDBLK"), w.G(5, end), w.G(330, br), w.G(100, "AcDbEntity");
        if (paper)
            w.I(67, 1);
        w.G(8, "0"), w.G(100, "AcDbBlockEnd");
    }
    w.G(0, "ENDSEC");

    w.G(0, "SECTION"), w.G(2, "ENTITIES");
    for (const Item& it : items) {
        w.G(0, it.kind == Item::line ? "LINE" : it.kind == Item::circle ? "CIRCLE" : "ARC");
        // The index must lie within `layers`; the drawing itself refers to the layer by name.
        w.G(5, w.Handle()), w.G(330, modelBr), w.G(100, "AcDbEntity"),
            w.G(8, layers[static_cast<size_t>(it.layer)].name);
        if (it.kind == Item::line) {
            w.G(100, "AcDbLine");
            w.G(10, it.x1), w.G(20, it.y1), w.G(30, 0.0), w.G(11, it.x2), w.G(21, it.y2), w.G(31, 0.0);
            continue;
        }
        w.G(100, "AcDbCircle"), w.G(10, it.x1), w.G(20, it.y1), w.G(30, 0.0), w.G(40, it.r);
        if (it.kind == Item::arc)
            w.G(100, "AcDbArc"), w.G(50, it.a0), w.G(51, it.a1);
    }
    w.G(0, "ENDSEC");

    w.G(0, "SECTION"), w.G(2, "OBJECTS");
    w.G(0, "DICTIONARY"), w.G(5, rootDict), w.G(330, "0"), w.G(100, "AcDbDictionary"), w.G(3, "ACAD_GROUP");
    w.G(350, groupDict);
    w.G(0, "DICTIONARY"), w.G(5, groupDict), w.G(102, "{ACAD_REACTORS"), w.G(330, rootDict), w.G(102, "}");
    w.G(330, rootDict), w.G(100, "AcDbDictionary");
    w.G(0, "ENDSEC");
    w.G(0, "EOF");

    std::string text = w.Text();
    const std::string seed = "5\n" + Writer::H(w.Next()) + "\n";
    // The search starts at the kept position, so earlier text cannot match. The 11 characters are
    // the code 5, the eight F's and two line ends. The seed is one above the last generated
    // handle.
    text.replace(text.find("5\nFFFFFFFF\n", handseedAt), 11, seed);
    return text;
}

} // namespace tarnex::cad

bool CExportFile::IsDxfName(const CString& path)
{
    return path.GetLength() > 4 && path.Right(4).EqualsNoCase(CString(u".dxf"));
}

std::string CExportFile::PartText(const CPart& part) const
{
    static const tarnex::cad::DxfLayer kLayers[] = {{"OUTLINE", 5}, {"FEATURES", 3}, {"LEADENTS", 1}};
    std::vector<Item> items;
    tarnex::cad::DxfBox box;
    auto vector = [&](const CVector& v, double cx, double cy, int layer) {
        if (v.G == kClockwiseArc || v.G == kCounterClockwiseArc)
            items.push_back(tarnex::cad::DxfArcItem(cx, cy, v.X, v.Y, v.CX, v.CY, v.G == kClockwiseArc, Scale, layer));
        else
            items.push_back(tarnex::cad::DxfLineItem(cx, cy, v.X, v.Y, Scale, layer));
        box.Widen(items.back());
    };
    auto feature = [&](const CPartFeature& f) {
        double cx = f.Lead.LeadInStartX, cy = f.Lead.LeadInStartY;
        // The lead-in is walked even in nest mode, where it is not drawn, because the contour
        // starts where its last vector ends.
        for (const CVector* v : f.Lead.LeadIn) {
            if (!NestMode)
                vector(*v, cx, cy, 2);
            cx = v->X, cy = v->Y;
        }
        if (f.Lead.LeadIn.IsEmpty())
            cx = f.X, cy = f.Y;
        // In nest mode everything goes to layer 0, the only one handed to DxfDrawingText then.
        const int layer = (f.Outline || NestMode) ? 0 : 1;
        for (const CVector* v : f.VectorList) {
            vector(*v, cx, cy, layer);
            cx = v->X, cy = v->Y;
        }
    };
    for (const CPartFeature* f : part.Features) {
        if (NestMode && f->IsEtchProcess(part.Services()))
            continue;
        feature(*f);
    }
    if (part.Outline && !(part.Outline->Opt & FeatureFlag::Excluded))
        feature(*part.Outline);
    // With nothing drawn the box still holds its 1e300 limits, which must not reach the header.
    if (items.empty())
        box = {0, 0, 0, 0};
    return tarnex::cad::DxfDrawingText(items, {kLayers, kLayers + (NestMode ? 1 : 3)}, box, Scale == 1.0);
}

int CExportFile::WriteFile(const CString& path, const CPart& part, int inch, std::string* error)
{
    Scale = inch ? 1.0 : 25.4;
    // A refused name skips PartText, since SaveDrawing turns it down before it looks at the text.
    if (!IsDxfName(path))
        return SaveDrawing(path, {}, error);
    return SaveDrawing(path, PartText(part), error);
}

int CExportFile::SaveDrawing(const CString& path, const std::string& text, std::string* error) const
{
    if (!IsDxfName(path)) {
        if (error)
            *error = tarnex::cad::kDwgExportStatus;
        return 0;
    }
    std::string why;
    if (!tarnex::AtomicSaveFile(tarnex::ToNative(path), text, &why)) {
        if (error)
            *error = "Exception [" + why + "] writing file.";
        return 0;
    }
    return 1;
}

int CExportFile::WriteDrawing(const CString& path, const CPart& part, std::string* error)
{
    // PartText reads this inside WriteFile, so it is set first; the 0 selects millimetres.
    NestMode = true;
    return WriteFile(path, part, 0, error);
}

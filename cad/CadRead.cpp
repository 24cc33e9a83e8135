/*
 * Fills a drawing from DXF data, turning DWG files into DXF text first so that one reader serves
 * both. ReadDxfDwg loads and converts the file, then ReadDxfBytes hands callbacks to ReadDxf,
 * which add curves, texts and the declared unit to the drawing. The lists are not emptied before a
 * read, so new items join what is there and a caller wanting only the new file clears them first,
 * as ReadPreview does.
 */
#include "cad/CadFile.h"
#include "cad/DwgReader.h"
#include "cad/DxfReader.h"
#include "cad/TextStrokes.h"

#include "platform/FileIO.h"
#include "platform/Path.h"
#include <unordered_map>

using namespace tarnex;

namespace {

CadReadResult Fail(const std::string& text)
{
    CadReadResult r;
    r.status = tarnex::cad::kStatusNotDxf;
    r.detail = CString::FromUtf8(text);
    return r;
}

} // namespace

CadReadResult CCadFile::ReadDxfDwg(const CString& path, const CadReadOptions& options)
{
    ResetExtents();
    std::string bytes;
    if (ReadFileBytes(ToNative(path), bytes) != ReadResult::ok)
        return Fail("File is not a valid DXF file.");
    if (tarnex::cad::DrawingKind(path, std::string_view(bytes).substr(0, 32)) == "DWG") {
        // Read by LibreDWG into a DXF text, which is then read as any DXF file is.
        std::string message;
        if (!tarnex::cad::DwgToDxf(tarnex::cad::FindDwgReader(), ToNative(path), bytes, message))
            return Fail(message);
    }
    CadReadResult r = ReadDxfBytes(bytes, options);
    // Belongs to the route by path: a direct call of ReadDxfBytes does not run FinishRead.
    if (r)
        FinishRead(path, options);
    return r;
}

CadReadResult CCadFile::ReadDxfBytes(const std::string& bytes, const CadReadOptions& options)
{
    ResetExtents();
    // Stays unless onUnit is called; Inch is not reset here, so the caller's unit holds for a
    // drawing that declares none.
    UnitRule = CadUnitRule::setting;
    DeclaredUnit.Empty();
    DeclaredBy.Empty();
    if (bytes.compare(0, 4, "AC10") == 0)
        return Fail(tarnex::cad::kDwgStatus);
    tarnex::cad::DxfReadSettings s;
    s.convertSplines = options.ConvertSplines;
    s.fitAccuracy = options.FitAccuracy;
    s.includePaperSpace = options.IncludePaperSpace;
    s.useDeclaredUnit = options.UseDeclaredUnit;
    s.maxCurves = options.MaxCurves;
    s.maxVisits = options.MaxVisits;
    // A drawing has few layers and many curves: each name is converted and looked up once.
    // Curves come in runs of one layer (a polyline's pieces), so the last one is asked first.
    std::unordered_map<std::string, CLayerItem*> layers;
    std::string lastName;
    CLayerItem* last = nullptr;
    s.onCurve = [this, &layers, &lastName, &last](tarnex::cad::DxfCurve&& c) {
        // Before the first curve lastName is empty and would match an empty layer name, so the
        // null test is what forces the first lookup.
        if (!last || c.layer != lastName) {
            CLayerItem*& layer = layers[c.layer];
            if (!layer)
                layer = FindOrAddLayer(CString::FromUtf8(c.layer));
            last = layer;
            lastName = c.layer;
        }
        CEntityData* e = AddEntity(last);
        if (c.curve)
            e->Geometry = std::move(c.curve);
        else if (c.held)
            e->Geometry.CopyFrom(*c.held);
        else
            e->Geometry.SetLine(c.from, c.to);
    };
    tarnex::cad::CTextStroker stroker(options.FitAccuracy);
    if (!options.IgnoreText)
        s.onText = [this, &stroker](const CTextData& data, const std::string& layer, const std::string& font) {
            auto t = std::make_unique<CTextEntity>();
            t->Data = data;
            t->Layer = FindOrAddLayer(CString::FromUtf8(layer));
            t->FontName = CString::FromUtf8(font);
            // Stroked while `t` still owns the text, since the move into the list leaves it null.
            stroker.Stroke(*t);
            Texts.AddTail(std::move(t));
        };
    s.onUnit = [this](const tarnex::cad::DeclaredUnit& unit) {
        Inch = unit.inch ? 1 : 0;
        UnitRule = CadUnitRule::declared;
        DeclaredUnit = CString::FromUtf8(unit.name);
        DeclaredBy = CString::FromUtf8(unit.how);
    };
    CadReadResult r = tarnex::cad::ReadDxf(bytes, s);
    // The callbacks may have added items before the failure, so the lists are emptied, along with
    // anything they held before the read.
    if (!r)
        ClearLists();
    return r;
}

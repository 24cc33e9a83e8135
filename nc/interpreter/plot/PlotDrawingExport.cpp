/*
 * Turns the moves of a plotted sheet into DXF lines and arcs on a cutting and a noncutting layer,
 * scaled to inches or millimetres, and hands the text to the base class to save.
 */
#include "nc/interpreter/plot/PlotDrawingExport.h"

#include "nc/interpreter/plot/PlotDoc.h"

#include <vector>

namespace {

constexpr int kCutting = 0, kNonCutting = 1;

} // namespace

std::string CPlotExportFile::PlotText(const tarnex::nc::CSheetData& sheet) const
{
    static const std::vector<tarnex::cad::DxfLayer> kLayers = {{"CUTTING", 1}, {"NONCUTTING", 3}};
    std::vector<tarnex::cad::DxfItem> items;
    items.reserve(sheet.moves.size());
    double x = sheet.startX, y = sheet.startY;
    for (const auto& move : sheet.moves) {
        const int kind = move->Kind();
        // Kinds 1 to 11 are beam-off when odd; kind 12, a rapid with the head up, is even and so
        // needs its own test.
        const bool beamOff = kind == 12 || (kind <= 11 && kind % 2 == 1);
        const int layer = beamOff ? kNonCutting : kCutting;
        if ((kind >= 1 && kind <= 3) || kind == 12)
            items.push_back(tarnex::cad::DxfLineItem(x, y, move->x1, move->y1, Scale, layer));
        else if (kind >= 4 && kind <= 11)
            items.push_back(tarnex::cad::DxfArcItem(x, y, move->x1, move->y1, move->x2, move->y2,
                                                    kind >= 6 && kind <= 9, Scale, layer));
        x = move->x1, y = move->y1;
    }
    tarnex::cad::DxfBox box;
    box.Widen(sheet.minX * Scale, sheet.minY * Scale);
    box.Widen(sheet.maxX * Scale, sheet.maxY * Scale);
    return tarnex::cad::DxfDrawingText(items, kLayers, box);
}

int CPlotExportFile::WritePlotDrawing(const CString& path, const tarnex::nc::CSheetData& sheet, int inch,
                                      std::string* error)
{
    // PlotText reads Scale, so it is set first: 2 inches come out as 50.8 millimetres.
    Scale = inch ? 1.0 : 25.4;
    if (!IsDxfName(path))
        return SaveDrawing(path, {}, error);
    return SaveDrawing(path, PlotText(sheet), error);
}

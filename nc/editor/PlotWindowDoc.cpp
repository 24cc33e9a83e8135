/*
 * Owns a plot and presents it as a graph document whose box covers the current sheet; TakeExtents
 * runs once on construction and again whenever the box must follow another sheet.
 */
#include "nc/editor/PlotWindowDoc.h"

#include <algorithm>
#include <cmath>

namespace tarnex::nc {

CPlotWindowDoc::CPlotWindowDoc(std::unique_ptr<CPlotDoc> plot)
    : tarnex::CGraphDoc(kPlotTemplateId), plot_(std::move(plot))
{
    SetTitle(plot_->title);
    TakeExtents();
}

void CPlotWindowDoc::TakeExtents()
{
    MinX = plot_->minX, MaxX = plot_->maxX, MinY = plot_->minY, MaxY = plot_->maxY;
    // The whole sheet shows, with the moves that run off it.
    if (const CSheetData* sheet = plot_->GetCurrentSheet(); sheet && sheet->sheetLength > 0) {
        MinX = std::min(MinX, 0.0), MinY = std::min(MinY, 0.0);
        MaxX = std::max(MaxX, sheet->sheetLength), MaxY = std::max(MaxY, sheet->sheetWidth);
    }
    // The floor keeps either side of the box above zero.
    Width = std::max(std::abs(MaxX - MinX), 1e-3);
    Height = std::max(std::abs(MaxY - MinY), 1e-3);
}

} // namespace tarnex::nc

#pragma once

#include "nc/interpreter/plot/PlotDoc.h"
#include "platform/GraphDoc.h"

#include <memory>

namespace tarnex::nc {

// The plot window's kind: a plot has no file.
inline constexpr int kPlotTemplateId = 7104;

// The document of a plot window: the interpreted program, shown sheet by sheet; it is never
// saved.
class CPlotWindowDoc : public tarnex::CGraphDoc {
public:
    explicit CPlotWindowDoc(std::unique_ptr<CPlotDoc> plot);
    CPlotDoc& Plot() { return *plot_; }
    const CPlotDoc& Plot() const { return *plot_; }
    bool CanSave() const override { return false; }
    // The drawing's box from the plot's current sheet.
    void TakeExtents();

private:
    std::unique_ptr<CPlotDoc> plot_;
};

} // namespace tarnex::nc

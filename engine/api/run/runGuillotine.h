#pragma once

// The run's guillotine cuts while an order pass nests with them: the working list of the sheet
// being nested (its border lines and every accepted cut), the layout's cuts for the inquiries, and
// the placement's check. The check works in the sheet map's frame, where the run's reference
// corner and direction are already turned to the first corner along Y, on the parts' cell boxes,
// which hold the parts' distances; the layout's cuts are given in the sheet's own frame.

#include <memory>
#include <vector>

#include "engine/api/run/guillotineCheck.h"
#include "engine/placement/place/placeWorker.h"

namespace zorafit {

struct nestParameters;

class runGuillotine final : public placeGuillotine {
public:
    explicit runGuillotine(const nestParameters& params);

    // A sheet starts: both lists are emptied, the working list gets the border lines of the
    // prepared sheet map and the map is trimmed so that guillotine cuts can free its area.
    // usableX and usableY are the sheet position of the map's first cell corner.
    void sheetStart(angularCmap& sheetRecord, double usableX, double usableY, int mirrored, double nestingAngle);
    // The sheet is done: its accepted cuts, in the sheet's frame, become the layout's cuts.
    void sheetEnd();

    int evaluate(const cellMap& sheet, const cellMap& part, int row, int column, int& rows, int& columns) override;
    void blockCut(cellMap& sheet, int row) override;
    bool clearOfEdges(const cellMap& partRow, int row, int column) const override;
    std::unique_ptr<placeGuillotine> clone() const override { return std::make_unique<runGuillotine>(*this); }

    const guillotineCutList& layoutCuts() const { return accepted_; }
    const guillotineCutList& workingCuts() const { return working_; }

private:
    struct cellBox {
        double x0, y0, x1, y1;
    };
    bool crossesLayout(const cellBox& b) const;

    guillotineSetup setup_;
    double cell_ = 1.0;
    guillotineCutList working_;
    guillotineCutList accepted_;
    guillotineEvaluation last_;
    std::vector<cellBox> placed_; // the accepted boxes of the sheet
    // The sheet map as prepared, before the trim and the first copy: its blocked cells are the
    // edges, notches and defects. Shared with a trial's copy, which never changes it.
    std::shared_ptr<const cellMap> edges_;
    double mapLength_ = 0.0;
    double usableX_ = 0.0;
    double usableY_ = 0.0;
    int mirrored_ = 0;
    double nestingAngle_ = 0.0;
};

} // namespace zorafit

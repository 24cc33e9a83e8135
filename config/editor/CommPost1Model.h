#pragma once

#include "config/editor/ConfigEditorModel.h"
#include "platform/FormRow.h"

#include <vector>

// "Common Posting Options - 1" without its window: coordinate systems, pallet exchange codes,
// Z moves, program structure, sheet order and head return.
namespace tarnex::config {

class CCommPost1Model : public IConfigPageModel {
public:
    enum Id : int {
        kIdBetweenParts = 3037, // 3037, 3038, 3039
        kIdWithinParts = 3040,  // 3040, 3072, 3073
        kIdPostUnits = 3223,
        kIdAccuracy = 3225,
        kIdM47Distance = 3078,
        kIdPartSubprograms = 3082,
        kIdGridMacro = 3083,
        kIdSheetSubprograms = 3081,
        kIdOneFilePerSheet = 3088,
        kIdReturnHead = 3214,
        kIdReturnX = 3092,
        kIdReturnY = 3090,
    };

    explicit CCommPost1Model(CConfigEditorModel& editor);

    void LoadFromConfig(const CConfigData& config) override;
    void StoreToConfig(CConfigData& config) override;

    // The rows; the return position's limits follow the machine page's travel (RefreshLimits).
    const std::vector<CFormRow>& Rows() const { return rows_; }
    void RefreshLimits();

    // After a coordinate button: work coordinates (G92) between parts cannot share G92 with the
    // subprograms, which then use G52.
    void OnCoordsChanged();
    // Whether the NC macros can position the head (probe and edge-detection macros).
    bool MacroPositioningAvailable() const;
    // Page 1's rules have run: without macro positioning, what needs it goes off on the other pages.
    void ApplyMacroRule();
    // The accuracy buttons' texts for the posted units.
    std::vector<CString> AccuracyLabels() const;

    int BetweenPartsCoords = 0, PartSubprogramCoords = 0;
    int M50AtProgramStart = 0, M50AtProgramEnd = 0, M50AtSheetStart = 0, M50AtSheetEnd = 0;
    int PostUnits = 0; // 0 inch (G20), 1 metric (G21)
    int PostAccuracy = 0;
    int InteriorZMode = 0, ExteriorZMode = 0;
    int M47ForLongMoves = 0;
    float M47MoveDistance = 0;
    int IgnoreHeadRaisePenalty = 0, PartSubprograms = 0, GridMacro = 0, PartSubsAtMin = 0;
    int SheetSubprograms = 0, OneFilePerSheet = 0, CustomSheetOrder = 0;
    int SheetOrderDecreasing = 0, SheetOrderCriterion = 0;
    int ReturnHeadAfterSheet = 0;
    float ReturnHeadX = 0, ReturnHeadY = 0;

private:
    CConfigEditorModel& editor_;
    std::vector<CFormRow> rows_;
};

} // namespace tarnex::config

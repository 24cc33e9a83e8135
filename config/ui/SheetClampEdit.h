#pragma once

#include "nestui/SheetBoundariesModel.h"
#include "platform/ui/DialogBase.h"

class CLaserReg;
class CSheetEntry;
class QGroupBox;

namespace tarnex::ui {

class CClampGrid;

// "Sheet Boundaries" of one sheet of a nest: its distances from the sheet edges (one clearance
// for a remnant) and its own clamp zones, on a copy that reaches the sheet and the settings' edge
// defaults on OK only.
class CSheetClampEdit : public CDialogBase {
public:
    enum : int { kGrid = 3234, kEdgeGroup = 1524, kClampGroup = 1525 };

    CSheetClampEdit(CSheetEntry& entry, CLaserReg* settings, bool inches, QWidget* parent = nullptr);

    tarnex::nestui::CSheetBoundariesModel& Model() { return model_; }
    CClampGrid& Grid() const { return *grid_; }

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;

private:
    CSheetEntry& entry_;
    CLaserReg* settings_;
    tarnex::nestui::CSheetBoundariesModel model_;
    CClampGrid* grid_ = nullptr;
};

} // namespace tarnex::ui

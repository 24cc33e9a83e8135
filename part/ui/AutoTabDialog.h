#pragma once

#include "platform/ui/DialogBase.h"

namespace tarnex::ui {

// "Auto Tab": where the automatic tabs go, asked before the tabs are laid out. Distances are in
// inches before and after; the dialog shows them in the display units.
class CAutoTab : public CDialogBase {
public:
    enum : int {
        kPathTypes = 1835,
        kByDistance = 1110,
        kOppositePair = 1111,
        kDirection = 1838,
        kNominal = 1010,
        kMinimum = 1011,
        kNominalUnits = 1836,
        kMinimumUnits = 1837,
    };

    CAutoTab(int pathTypes, int locateMode, int direction, float nominal, float minimum, bool inch,
             QWidget* parent = nullptr);

    int PathTypes = 0;  // 0 external, 1 internal, 2 all
    int LocateMode = 0; // 0 by distance, 1 a pair on opposite sides at the centre
    int Direction = 0;  // 0 X, 1 Y, 2 X and Y
    float Nominal = 0;  // inches
    float Minimum = 0;  // inches

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;

private:
    bool metric_;
};

} // namespace tarnex::ui

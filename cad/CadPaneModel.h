#pragma once

#include "cad/CadFile.h"

#include <optional>
#include <vector>

namespace tarnex::cad {

// The pane along the top of a drawing window without its widgets: the layer lines with their
// checks, the drawing's units, the endpoint and text switches, the window mode, the select-all
// state and the thickness read-out.
class CCadPaneModel {
public:
    explicit CCadPaneModel(CCadFile& drawing) : drawing_(drawing) {}

    int ShowEndpoints = 0;
    int ShowText = 0;
    int WindowMode = 1; // 0 window select, 1 window deselect
    int SelectAllState = 1;

    // Loading from the drawing: "Display text" is on when the drawing has texts.
    void Load() { ShowText = HasText() ? 1 : 0; }
    bool HasText() const { return !drawing_.Texts.IsEmpty(); }
    // "Display text" can be switched only when there is text.
    bool DisplayTextEnabled() const { return HasText(); }

    // One line per layer in drawing order, "<no name>" for a layer without one.
    std::vector<CString> LayerLines() const;
    std::vector<bool> LayerChecks() const;
    // A line's check switches its layer.
    void SetLayerOn(int line, bool on);

    // The unit radios: 0 metric, 1 English.
    int Units() const { return drawing_.Inch ? 1 : 0; }
    // A unit the user picks is the user's, whatever the drawing declared.
    void SetUnits(int units)
    {
        if ((units ? 1 : 0) == drawing_.Inch)
            return;
        drawing_.Inch = units ? 1 : 0;
        drawing_.UnitRule = CadUnitRule::chosen;
    }
    // Under the radios: which rule gave the unit.
    CString UnitRuleText() const { return drawing_.UnitRuleText(); }

    // "Thickness:" and its value, shown only for a drawing whose header gave one: "%.3f in." in
    // inch display, "%.2f mm" in metric.
    std::optional<CString> ThicknessText(bool inchDisplay) const;
    // The conversion gets texts when the drawing has them and they are shown.
    bool ConversionHasText() const { return HasText() && ShowText; }

private:
    CCadFile& drawing_;
};

} // namespace tarnex::cad

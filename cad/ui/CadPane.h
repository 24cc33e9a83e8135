#pragma once

#include "cad/CadPaneModel.h"
#include "platform/ui/DialogBase.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;

namespace tarnex::cad::ui {

// The pane along the top of a drawing window: "Convert", the drawing's layers with their checks,
// its units, the endpoint and text switches, "Select All", the window mode and the thickness the
// unfolder wrote into the drawing.
class CCadDialog : public QWidget, public tarnex::ui::CExchangeHost {
public:
    enum : int {
        kDialogId = 162,
        kConvert = 1716,
        kLayers = 1371,
        kEnglish = 1509,
        kMetric = 1510,
        kShowEndpoints = 1054,
        kShowText = 1055,
        kSelectAll = 1531,
        kWindowSelect = 2054,
        kWindowDeselect = 2053,
        kThicknessLabel = 1922,
        kThickness = 1923,
    };

    CCadDialog(CCadPaneModel& model, bool inchDisplay, QWidget* parent = nullptr);

    // Loading fills the layer list from the drawing; saving switches the layers by their checks.
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;
    // The thickness in the display unit, or hidden.
    void RefreshThickness();
    void SetInchDisplay(bool inch);

    QListWidget* Layers() const { return layers_; }
    CCadPaneModel& Model() { return model_; }

    // What the frame does for the pane: repaint the view, run the conversion, select all.
    std::function<void()> Repaint;
    std::function<void()> Convert;
    std::function<void()> SelectAll;

private:
    CCadPaneModel& model_;
    bool inchDisplay_;
    QListWidget* layers_ = nullptr;
    QLabel* thicknessLabel_ = nullptr;
    QLabel* thickness_ = nullptr;
    QLabel* unitRule_ = nullptr; // which rule gave the drawing its unit
    bool filling_ = false;
};

} // namespace tarnex::cad::ui

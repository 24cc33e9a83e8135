#pragma once

#include "nest/PartListEditModel.h"
#include "platform/ui/PreviewPane.h"

#include <functional>
#include <vector>

class CLaserReg;
class QCheckBox;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace tarnex::ui {
class CExchangeHost;
}

namespace tarnex::nestui::ui {

// The preview beside a part page's grid: the pane, "Preview  Part" (kept in the settings' "Part
// Preview Flag") and under them the part's size, its extra text and its notes, under the page's
// ids.
class CPagePreview {
public:
    enum : int { kPreviewOn = 1352, kSize = 1786, kExtra = 1789, kFirstNote = 3198 };

    // `switched` runs after the box was ticked or cleared.
    CPagePreview(tarnex::ui::CExchangeHost& host, QWidget* parent, CLaserReg* settings, std::function<void()> switched);

    QVBoxLayout* Layout() const { return side_; }
    tarnex::ui::CPreviewPane& Pane() const { return *pane_; }

    // While the box is on and `box` gives the drawing's box: the drawing and its texts in the
    // "Part Preview" colours; otherwise an empty pane and no texts.
    using BoxFn = std::function<bool(double& minX, double& minY, double& maxX, double& maxY)>;
    void Show(const BoxFn& box, tarnex::ui::CPreviewPane::DrawFn draw,
              const std::function<tarnex::nest::CPreviewTexts()>& texts);

private:
    CLaserReg* settings_;
    QVBoxLayout* side_ = nullptr;
    tarnex::ui::CPreviewPane* pane_ = nullptr;
    QCheckBox* on_ = nullptr;
    std::vector<QLabel*> texts_;
};

} // namespace tarnex::nestui::ui

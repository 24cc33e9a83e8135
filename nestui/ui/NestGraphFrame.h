#pragma once

#include "nestui/NestGraphModel.h"
#include "platform/ui/GraphView.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace tarnex::ui {
class CSortingListCtrl;
}

namespace tarnex::nestui::ui {

class CNestFrame;
class CNestGraphDoc;
class CNestGraphView;

// The layout window of a nest window ("Plot of <nest>"): the layout pane above the view with the
// layout's sheet, utilization, number, copies and count, its parts in their colours, the
// processes used, Next and Previous, Redo Cutoffs and "Display process colors".
class CNestGraphFrame : public tarnex::ui::CGraphFrm {
public:
    enum : int {
        kSheet = 1439,
        kUtilization = 1441,
        kNumber = 1443,
        kCount = 1445,
        kCopies = 1447,
        kProcesses = 1450,
        kParts = 1380,
        kNext = 1448,
        kPrevious = 1449,
        kSequencing = 1357,
        kRedoCutoffs = 1358,
        kProcessColours = 1054,
    };

    CNestGraphFrame(CNestGraphDoc& doc, CNestFrame& owner, tarnex::ui::IDocumentHost& host);
    ~CNestGraphFrame() override;

    CNestGraphView& View() const { return *view_; }
    CNestGraphModel& Model() { return model_; }
    QWidget* Pane() const { return pane_; }
    QWidget* PaneControl(int id) const;
    tarnex::ui::CSortingListCtrl& Parts() const { return *parts_; }

    // Shows the layout at the model's index: extents, fit, pane.
    void ShowLayout();
    void RefreshLayoutPane();
    void ShowProcesses();
    void OnNext();
    void OnPrevious();
    void OnRedoCutoffs();
    QSize DefaultSize() const override { return {900, 700}; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateExtents();

    CNestGraphDoc& doc_;
    CNestFrame& owner_;
    CNestGraphModel model_;
    CNestGraphView* view_ = nullptr;
    QWidget* pane_ = nullptr;
    tarnex::ui::CSortingListCtrl* parts_ = nullptr;
};

} // namespace tarnex::nestui::ui

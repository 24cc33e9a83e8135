#pragma once

#include "nestui/LayoutEditor.h"
#include "nestui/NestGraphModel.h"
#include "nestui/SequenceAnimation.h"
#include "nestui/SequenceClicks.h"
#include "platform/ui/GraphView.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace tarnex::ui {
class CSortingListCtrl;
}

namespace tarnex::nestui {
class CNestGraphDoc;
}

namespace tarnex::nestui::ui {

class CNestFrame;
class CNestGraphView;

// The layout editor's dialogs that belong to other windows: "Edit Part(s)" opens each part file
// in its part window through the host; "Create Structured Group" hands the members to the group
// editor's opener, once the program has one.
class CGraphWindowDialogs : public ILayoutDialogs {
public:
    using GroupOpener = std::function<void(tarnex::ui::IDocumentHost& host, const std::vector<CGroupMember>& members)>;
    explicit CGraphWindowDialogs(tarnex::ui::IDocumentHost& host) : host_(host) {}
    void EditParts(const std::vector<CString>& files) override;
    void CreateStructuredGroup(const std::vector<CGroupMember>& members) override;
    // The group editor's opener of every layout window.
    static GroupOpener& StructuredGroupOpener();

private:
    tarnex::ui::IDocumentHost& host_;
};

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
        // The cut-sequence pane.
        kSequencePane = 1392,
        kPartList = 1488,
        kAutoSeq = 1490,
        kResequence = 1491,
        kStart = 1485,
        kPause = 1487,
        kByFeature = 1489,
        kByPart = 1512,
        kRapidMoves = 1883,
        kSpeed = 1484,
        kPrompt = 1821,
    };
    // The frame's modes: the layout list, sequencing, animating, click resequencing.
    enum : int { kModeLayouts = 0, kModeSequencing = 1, kModeAnimating = 2, kModeResequencing = 3 };

    CNestGraphFrame(CNestGraphDoc& doc, CNestFrame& owner, tarnex::ui::IDocumentHost& host);
    ~CNestGraphFrame() override;

    CNestGraphView& View() const { return *view_; }
    CNestGraphModel& Model() { return model_; }
    QWidget* Pane() const { return pane_; }
    QWidget* PaneControl(int id) const;
    QWidget* SequencePane() const { return sequencePane_; }
    QWidget* SequenceControl(int id) const;
    int Mode() const { return mode_; }
    const CSequenceAnimation& Animation() const { return *animation_; }
    CSequenceClicks& Clicks() { return *clicks_; }
    // Other sequence-number dialogs in place of "Change Cutting Sequence" (the tests' own).
    void SetSequenceDialogs(ISequenceDialogs& dialogs) { clicks_->SetDialogs(dialogs); }
    tarnex::ui::CSortingListCtrl& Parts() const { return *parts_; }

    // Shows the layout at the model's index: extents, fit, pane.
    void ShowLayout();
    void RefreshLayoutPane();
    void ShowProcesses();
    void OnNext();
    void OnPrevious();
    void OnRedoCutoffs();
    // The cut-sequence pane's commands.
    void OnSequencing();
    void OnPartList();
    void OnAutoSeq();
    void OnResequence();
    void OnStart();
    void OnPause();
    void StopAnimation();
    // The nest's cut-sequence options changed: outside the layout list a running animation stops
    // and the sequence is drawn again.
    void RedrawSequence();
    // A click of the view in the sequencing modes, in inches.
    void OnSequenceClick(double x, double y, bool shift);
    // The layout pane shows the new machine's values.
    void OnConfigurationChanged() override { RefreshLayoutPane(); }
    QSize DefaultSize() const override { return {900, 700}; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateExtents();
    void BuildSequencePane();
    void SetMode(int mode);
    void UpdateSequenceTexts();
    void OnTick();
    CSequenceOptions SequenceOptions() const;

    CNestGraphDoc& doc_;
    CNestFrame& owner_;
    CNestGraphModel model_;
    CNestGraphView* view_ = nullptr;
    QWidget* pane_ = nullptr;
    tarnex::ui::CSortingListCtrl* parts_ = nullptr;
    QWidget* sequencePane_ = nullptr;
    QTimer* timer_ = nullptr;
    std::unique_ptr<ISequenceTimer> timerHook_;
    std::unique_ptr<CSequenceAnimation> animation_;
    ISequenceDialogs noDialogs_;
    std::unique_ptr<ISequenceDialogs> sequenceDialogs_;
    std::unique_ptr<CSequenceClicks> clicks_;
    std::unique_ptr<CGraphWindowDialogs> windowDialogs_;
    int mode_ = kModeLayouts;
    int speed_ = 5;
};

} // namespace tarnex::nestui::ui

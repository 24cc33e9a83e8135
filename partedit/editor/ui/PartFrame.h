#pragma once

#include "partedit/editor/AnimationStepper.h"
#include "partedit/editor/EditModes.h"
#include "part/FloatBox.h"
#include "partedit/editor/SetupPane.h"
#include "platform/ui/GraphView.h"

#include <QTimer>

#include <map>
#include <memory>
#include <vector>

class CConfigData;
class CLaserReg;
class CPartFeature;
class QMenu;
class QToolBar;
class QToolButton;

namespace tarnex::partedit {

class CPaneWidget;
class CPartDocument;
class CPartView;
class IPartEditCommands;
class IEditorView;
class IPartEditDialogs;
class CPartEditController;

// The part window: the edit-mode toolbar with its "More" menu, the strip that shows the current
// mode's setup pane, the part view under it and the status line. It switches modes, keeps the
// panes' values in the display unit, runs the cut-path animation and prints the part.
class CPartFrame : public ui::CGraphFrm, private IEditModeHost, private IAnimationTimer {
public:
    CPartFrame(CPartDocument& document, ui::IDocumentHost& host, const CConfigData& config, CLaserReg& settings,
               QWidget* parent = nullptr);
    ~CPartFrame() override;

    // Once the window is shown: the view fits the part, the panes are filled, the view takes
    // mode 0.
    void InitialUpdate();

    CPartDocument& PartDocument() const { return document_; }
    CPartView& View() const { return *view_; }
    QToolBar& ToolBar() const { return *toolbar_; }
    int Mode() const { return modes_.Mode(); }
    bool SelectEditMode(int mode) { return modes_.SelectEditMode(mode); }
    bool PullCurrentPane() { return modes_.PullCurrentPane(); }
    // The model of the pane of an id (for mode 3 the sequence and the animate pane).
    CSetupPane* Pane(int paneId) const;
    CPaneWidget* PaneWidget(int paneId) const;
    // The pane of a mode, for the click editing to read its choices.
    CSetupPane* PaneOfMode(int mode) const;
    // The pane showing now.
    CPaneWidget* CurrentPane() const;

    // The editor of clicks, windows and whole-part buttons; none leaves them doing nothing. The
    // window starts with its own, over its dialogs.
    void SetEditCommands(IPartEditCommands* commands);
    CPartEditController& Editor() const { return *controller_; }
    // Whether a pane button's command is carried out now (here or by the editor).
    bool CommandAvailable(int id) const;
    // A pane button or editor command.
    void RunPaneCommand(int id);

    // The "More" menu of the configuration; the caller owns it.
    QMenu* CreateMoreMenu();

    // The animation.
    const CAnimationStepper& Animation() const { return stepper_; }
    bool IsAnimating() const override { return stepper_.Running(); }
    // One timer tick, as the timer gives it.
    void AnimationTick();
    QTimer& AnimationTimer() { return timer_; }

    // Live lead edits of the editor's lead dialog on a feature: the feature's area is repainted
    // before and after, with the rapids into and out of it.
    void RedrawFeatureWithRapids(const CPartFeature& feature);
    void ApplyLeadInPreview(CPartFeature& feature, double length, int angle, int exact, int16_t feed);
    void ApplyCustomLeadInPreview(CPartFeature& feature, const CString& name);
    void ApplyLeadOutPreview(CPartFeature& feature, double length, int angle);
    void ApplyCustomLeadOutPreview(CPartFeature& feature, const CString& name);
    void MoveLeadCounterClockwise(CPartFeature& feature, double distance);
    void MoveLeadClockwise(CPartFeature& feature, double distance);

    // The part was edited through the window: it is marked modified.
    void MarkModified();

    std::optional<ui::PrintKind> PrintKind() const override { return ui::PrintKind::part; }
    bool CanPrint() const override { return true; }
    bool PrintTo(QPrinter& printer) override;
    void SetInchUnits(bool inch) override;
    QSize DefaultSize() const override { return {1100, 760}; }
    // The setup notes a print shows.
    std::vector<CString> PrintedNotes() const;

    // The commands that hand the part to the rest of the program.
    enum : int { kIdExportCadFile = 32844 };
    void OnCreateNc();
    void OnExportCadFile();
    void OnReconvert();
    void OnEmailFile();
    void OnCustomizeSetup();
    bool CanCreateNc() const;
    // Whether the part's drawing can be converted again, else why not.
    bool CanReconvert(CString* reason) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // IEditModeHost
    bool PullPane(int paneId) override;
    void PushPane(int paneId) override;
    void ShowPane(int paneId, bool shown) override;
    void EndAnimation() override;
    void SetViewMode(int mode) override;
    void SetUnitLabels(bool inch) override;
    // IAnimationTimer
    void StartTimer(int intervalMs) override;
    void KillTimer() override;

    void BuildToolBar();
    void BuildPanes();
    void AddModeCommands();
    void OnPaneButton(int id);
    void OnPaneChanged(int id, int status);
    void Animate();
    void PlayAnimation();
    void StopAnimation();
    void PrintWithDialog(bool preview);
    void MoveLead(CPartFeature& feature, double distance, bool counterClockwise);
    void AfterLeadChange(CPartFeature& feature, const CFloatBox& before);
    void AddOutsideCommands();
    void RefreshReconvertState();

    CPartDocument& document_;
    const CConfigData& config_;
    CLaserReg& settings_;
    CPartView* view_;
    QToolBar* toolbar_ = nullptr;
    QToolButton* moreButton_ = nullptr;
    QWidget* strip_ = nullptr;
    CEditModes modes_;
    CPaneContext context_;
    std::vector<std::unique_ptr<CSetupPane>> panes_;
    std::map<int, CPaneWidget*> widgets_;
    IPartEditCommands* edit_;
    std::unique_ptr<IPartEditCommands> noEdit_;
    std::unique_ptr<IEditorView> editView_;
    std::unique_ptr<IPartEditDialogs> dialogs_;
    std::unique_ptr<CPartEditController> controller_;
    CAnimationStepper stepper_;
    QTimer timer_;
    bool initialised_ = false;
};

} // namespace tarnex::partedit

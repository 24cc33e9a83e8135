#pragma once

#include "partedit/editor/PartEditCommands.h"
#include "partedit/editor/PartEditHost.h"
#include "partedit/editor/SetupPane.h"

#include <vector>

class CConfigData;
class CLaserReg;
class CPart;
class CPartFeature;
class CVector;

namespace tarnex {
class IInteraction;
}

namespace tarnex::partedit {

class CSequencePane;

// The part editor's clicks, selection windows and whole-part commands: what each edit mode does
// to the part, with the pane's values, through the dialogs and questions it is handed. Every edit
// that changes the part repaints what changed and marks the document modified; a cancelled
// dialog, a refused pane value or a miss leaves both alone.
class CPartEditController : public IPartEditCommands {
public:
    CPartEditController(CPart& part, const CConfigData& config, CLaserReg& settings, IEditorView& view,
                        IPartEditDialogs& dialogs, IInteraction& interaction);

    void Click(double x, double y, Qt::KeyboardModifiers modifiers) override;
    void Window(const CFloatBox& box) override;
    bool IsAvailable(int id) const override;
    void Command(int id) override;

    // The path the lead dialog edits or last edited; null before the first.
    CPartFeature* CurrentFeature() const { return current_; }
    // The hit tolerance of a click: ten logical units of the view, in inches.
    double HitTolerance() const;

private:
    // Hit offset handling of the part's searches.
    enum Offsets : int { kBoth = 0, kOwnPaths = 1, kOffsetPaths = 2 };
    struct Hit {
        CPartFeature* Feature = nullptr;
        CVector* Element = nullptr;
        float X = 0, Y = 0;
    };
    Hit HitAt(double x, double y, int offsets, bool includeIgnored = false) const;
    // The pane of the mode after its values were taken, or null when one was refused.
    template <class P = CSetupPane> P* PulledPane(int mode) const
    {
        auto* pane = dynamic_cast<P*>(view_.Pane(mode));
        return pane && view_.PullPane() ? pane : nullptr;
    }
    bool IsValidPath(const CPartFeature& f) const;
    bool IsEtch(const CPartFeature& f) const;
    bool IsIgnored(const CPartFeature* f) const;
    // The end of an edit that changed the part.
    void Done(const CPartFeature& f);
    void DoneAll();
    // The same after an edit that can change the outline's size.
    void DoneWithNewSize();

    // General modes.
    void ClickProcess(double x, double y);
    void ClickLeads(double x, double y, bool shift);
    bool EditFeatureLeads(CPartFeature& f);
    void ClickSequence(double x, double y, bool shift);
    bool EditSequenceNumber(CPartFeature& f, bool shift);
    void ClickPrecutEdge(double x, double y);
    void ClickLocation(double x, double y);
    void ClickVision(double x, double y, bool shift);
    // Marker modes.
    void ClickCornerRadius(double x, double y);
    void ClickExactStop(double x, double y);
    void ClickCornerLoop(double x, double y);
    void ClickArcTolerance(double x, double y);
    void ClickOptionalGas(double x, double y);
    void ClickServoHold(double x, double y);
    void ClickRamps(double x, double y);
    void ClickCornerRamps(double x, double y);
    void ClickStartOfCut(double x, double y);
    void ClickStandoff(double x, double y);
    void ClickDynamicGas(double x, double y);
    void ClickPathFlag(double x, double y, int offsets, uint32_t flag);
    void ClickCentrePierce(double x, double y);
    void ClickOffset(double x, double y);
    void ClickFeedrate(double x, double y);
    void ClickDwell(double x, double y);
    // An element flag at an intersection, exclusive per path, or the path flag when the element
    // ends where the path starts.
    void ToggleIntersectionCode(CPartFeature& f, CVector& element, uint16_t elementBit, uint32_t pathBit);
    // The two ramp dialogs of corner ramping over the templates; true when the elements changed.
    bool EditCornerRamps(const std::vector<CVector*>& elements);
    double ExactStopAngle() const;
    int CornerRampAngle() const;

    // Windows.
    void WindowProcess(const CFloatBox& box);
    void WindowLeads(const CFloatBox& box);
    void WindowRamps(const CFloatBox& box);
    void WindowCornerRamps(const CFloatBox& box);
    void WindowCentrePierce(const CFloatBox& box);
    void WindowOffsets(const CFloatBox& box);
    void WindowFeedrates(const CFloatBox& box);
    void WindowServoHold(const CFloatBox& box);
    void WindowArcTolerance(const CFloatBox& box);
    // Leads on several paths, each named custom lead failing once for all (reported once).
    void ApplyLeads(const std::vector<CPartFeature*>& paths, const CLeadEditValues& values);
    // Leads that would pierce the part are shortened or their paths started where they fit, and
    // the user is told which paths changed.
    void FitLeads();

    // Whole-part commands.
    void SetAllPaths();
    void ToggleInteriorExterior();
    void FeatureAvoid();
    void ToggleResequence();
    void SkipFeatures();
    void RampsToAll();
    void RampsRemoveAll();
    void CornerRampsToAll();
    void EditAllLeadIns();
    void AutoLocate();
    // The lead re-placement of Auto Locate and Skip Features, under progress: its status.
    int PlaceLeadsAgain();
    // A stopped run's part replaced by the copy taken before it, all repainted.
    void PutBack(CPart& before);
    void DeleteAllTabs();
    void AutoTabs();
    void Rotate(bool counterClockwise);
    void Mirror();
    void AddText();
    void DeleteAllText();
    void DefaultAllArcs();

    CSequencePane* SequencePane() const;
    CString Text(int id) const;
    void Message(const CString& text);

    CPart& part_;
    const CConfigData& config_;
    CLaserReg& settings_;
    IEditorView& view_;
    IPartEditDialogs& dialogs_;
    IInteraction& interaction_;
    Qt::KeyboardModifiers modifiers_;
    CPartFeature* current_ = nullptr;
    // The last feature offset entered, for the run.
    double lastOffset_ = 0;
    // The last text settings of the run.
    CTextEtchData lastText_;
    bool running_ = false;
};

} // namespace tarnex::partedit

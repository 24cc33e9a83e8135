#pragma once

#include "platform/CString.h"

#include <span>
#include <vector>

class CConfigData;

namespace tarnex::partedit {

// The edit modes of the part window, by number. Each mode but 17 and 18 has a command; the mode
// decides what the view draws, which setup pane shows and what a click does.
enum EditMode : int {
    kModeGeneral = 0,
    kModeProcess = 1,
    kModeLeadIn = 2,
    kModeSequence = 3,
    kModeCornerRadius = 4,
    kModeExactStop = 5,
    kModeCornerLoop = 6,
    kModeArcTolerance = 7,
    kModeOptionalGas = 8,
    kModeServoHold = 9,
    kModeRampedStart = 10,
    kModeCornerRamp = 11,
    kModeStartOfCut = 12,
    kModeSetupNotes = 13,
    kModePrecutEdge = 14,
    kModeLocation = 15,
    kModeText = 16,
    kModeUnused = 17,
    kModeSmartRapid = 18,
    kModeOptionalStandoff = 19,
    kModeDynamicGas = 20,
    kModeAntidive = 21,
    kModeCenterPierce = 22,
    kModeOffset = 23,
    kModeOptionalStop = 24,
    kModeFeedrate = 25,
    kModeEndOfCut = 26,
    kModeDwell = 27,
    kModeVision = 28,
};
inline constexpr int kEditModeCount = 29;

// Command ids of the mode commands and of the toolbar's other buttons.
enum : int {
    kIdModeGeneral = 32897,
    kIdModeProcess = 32898,
    kIdModeSequence = 32899,
    kIdModeLeadIn = 32900,
    kIdModeText = 32901,
    kIdModeCornerRadius = 32902,
    kIdModeCornerLoop = 32903,
    kIdModeOptionalGas = 32904,
    kIdModeOptionalStandoff = 32905,
    kIdModeExactStop = 32906,
    kIdModeDwell = 32907,
    kIdModeRampedStart = 32908,
    kIdModeCornerRamp = 32909,
    kIdModeFeedrate = 32910,
    kIdModeOffset = 32911,
    kIdMore = 32912,
    kIdModeCenterPierce = 32922,
    kIdModeEndOfCut = 32923,
    kIdModeLocation = 32924,
    kIdModeOptionalStop = 32925,
    kIdModePrecutEdge = 32926,
    kIdModeSetupNotes = 32927,
    kIdModeStartOfCut = 32928,
    kIdModeAntidive = 32929,
    kIdModeServoHold = 32930,
    // Toolbar places of the machines that have no such modes; nothing handles it.
    kIdToolbarPlaceholder = 32931,
    // Menu entries that nothing handles.
    kIdArcToleranceOlder = 32933,
    kIdCornerBlend = 32938,
    kIdModeArcTolerance = 32937,
    kIdModeVision = 32939,
    kIdModeDynamicGas = 32940,
};

// Pane ids of the setup panes; mode 3 has a second pane while it animates.
enum : int {
    kPaneNone = 0,
    kPaneAnimate = 59419,
    kPaneSequence = 59399,
};

// One row of the mode table.
struct CEditModeInfo {
    int Mode;
    // 0 for the modes no command selects.
    int Command;
    // Tooltip and button text, split by a line feed where the two differ.
    const char16_t* CommandText;
    int Dialog;
    const char16_t* PaneTitle;
    int PaneId;
};

// The table, indexed by mode (0 to 28). Mode 17 has neither command nor pane.
std::span<const CEditModeInfo> EditModeTable();
const CEditModeInfo& EditModeInfo(int mode);
// The mode a command selects, or -1.
int EditModeOfCommand(int command);
// The 27 commands that select a mode, in mode order.
std::vector<int> EditModeCommands();
// The button text of a command text: what follows the line feed, or the whole text.
CString CommandButtonText(const char16_t* commandText);
CString CommandTipText(const char16_t* commandText);

// The edit-mode toolbar: 519 on machine types 11 and 15, else 518; its buttons by command id.
int EditModeToolbarResource(int machineType);
std::vector<int> EditModeToolbar(int machineType);

// One entry of the "More" menu.
struct CMoreMenuItem {
    int Command;
    const char16_t* Text;
    // False for the entries nothing handles: they show disabled.
    bool Handled;
};
struct CMoreMenu {
    int Resource = 0;
    std::vector<CMoreMenuItem> Items;
};
// The "More" menu of the configuration's control family.
CMoreMenu MoreMenu(const CConfigData& config);

// The panes whose length fields are redisplayed when the display unit changes.
bool ModeShowsLengths(int mode);

// What the mode switching asks of the window: the panes' exchanges, showing a pane, the
// animation and the view.
class IEditModeHost {
public:
    virtual ~IEditModeHost() = default;
    // The saving exchange of a pane; false when a value failed its check (the message was shown).
    virtual bool PullPane(int paneId) = 0;
    // The loading exchange of a pane.
    virtual void PushPane(int paneId) = 0;
    virtual void ShowPane(int paneId, bool shown) = 0;
    virtual bool IsAnimating() const = 0;
    // Ends a running animation: the running flag goes and the timer stops.
    virtual void EndAnimation() = 0;
    // The view takes the mode: pens, recomputed head states, repaint.
    virtual void SetViewMode(int mode) = 0;
    // The unit labels of the panes that show lengths.
    virtual void SetUnitLabels(bool inch) = 0;
};

// The part window's current edit mode and display unit, and the switching between modes.
class CEditModes {
public:
    CEditModes(IEditModeHost& host, bool inch) : host_(host), inch_(inch) {}

    int Mode() const { return mode_; }
    bool InchUnits() const { return inch_; }
    // The pane showing for the current mode: the animate pane while mode 3 animates, none for mode 17.
    int ModePane() const;

    // Pulls the current pane (a failed check keeps the mode and gives false), then shows the new
    // mode's pane and fills it, and lets the view take the mode. Selecting the current mode again
    // pulls but fills nothing.
    bool SelectEditMode(int mode);
    // The same through a mode command; false for a command that selects no mode.
    bool SelectByCommand(int command);
    bool PullCurrentPane();
    void PushCurrentPane();
    // Modes whose pane shows lengths are pulled before and filled after the change, so their
    // values show in the new unit; the unit labels follow.
    void SetInchUnits(bool inch);

private:
    IEditModeHost& host_;
    int mode_ = kModeGeneral;
    bool inch_;
};

} // namespace tarnex::partedit

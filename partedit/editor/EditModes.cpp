/*
 * Describes the edit modes in one table, picks the toolbar and More menu that suit a machine or
 * its control, and switches between modes. A command is looked up in the table and its mode number
 * goes to SelectEditMode. The switch first takes the values of the pane that is showing, then
 * changes the mode, swaps the panes and fills the new one. The mode decides the pane, except that
 * the sequence mode has a second one while an animation runs.
 */
#include "partedit/editor/EditModes.h"

#include "config/ConfigData.h"
#include "config/MachineType.h"

#include <array>
#include <string_view>

namespace tarnex::partedit {

namespace {

// EditModeInfo indexes this table by mode number, so the row of mode n must be at position n, and
// the kModeUnused row has to stay to keep the later ones in place. A command text holds the tip, a
// line break and the button text, or one text for both. A command of 0 marks a mode that no
// command can choose.
const std::array<CEditModeInfo, kEditModeCount> kModes = {{
    {kModeGeneral, kIdModeGeneral, u"General Settings\nGeneral", 140, u"General", 59397},
    {kModeProcess, kIdModeProcess, u"Change cutting processes\nProcess", 143, u"Cutting Process", 59403},
    {kModeLeadIn, kIdModeLeadIn, u"Lead in/Lead out and tabs\nLead In", 156, u"Lead Ins", 59417},
    {kModeSequence, kIdModeSequence, u"Change cutting sequence\nSequence", 142, u"Cut Sequencing", kPaneSequence},
    {kModeCornerRadius, kIdModeCornerRadius, u"Corner radius\nCorner Radius", 144, u"Corner Radius", 59400},
    {kModeExactStop, kIdModeExactStop, u"Exact stops\nExact Stop", 141, u"Exact Stop", 59398},
    {kModeCornerLoop, kIdModeCornerLoop, u"Corner looping\nCorner Loop", 1721, u"Corner Looping", 59420},
    {kModeArcTolerance, kIdModeArcTolerance, u"Arc Tolerance", 102, u"Arc Tolerance", 59404},
    {kModeOptionalGas, kIdModeOptionalGas, u"Optional gas (M67)\nOptional Gas", 145, u"Optional Gas (M67)", 59405},
    {kModeServoHold, kIdModeServoHold, u"Z Axis Servo Hold", 146, u"Z Axis Servo Hold", 59409},
    {kModeRampedStart, kIdModeRampedStart, u"Ramped start/stop\nRamped Start", 147, u"Ramped Start/End", 59410},
    {kModeCornerRamp, kIdModeCornerRamp, u"Cornering ramping\nCorner Ramp", 161, u"Corner Ramping", 59418},
    {kModeStartOfCut, kIdModeStartOfCut, u"Start of Cut", 154, u"Start of Cut", 59412},
    {kModeSetupNotes, kIdModeSetupNotes, u"Setup Notes", 1704, u"Setup Notes", 59415},
    {kModePrecutEdge, kIdModePrecutEdge, u"Precut Edge", 1705, u"Precut Edge", 59401},
    {kModeLocation, kIdModeLocation, u"Location/Rotation", 1706, u"Location / Rotation", 59402},
    {kModeText, kIdModeText, u"Add/edit text\nText", 1711, u"Text Etching", 59416},
    {kModeUnused, 0, u"", 0, u"", kPaneNone},
    {kModeSmartRapid, 0, u"", 1700, u"Smart Rapids", 59414},
    {kModeOptionalStandoff, kIdModeOptionalStandoff, u"Optional Standoff (M45)\nOptional Standoff", 1702,
     u"Optional Standoff (M45)", 59406},
    {kModeDynamicGas, kIdModeDynamicGas, u"Dynamic Assist Gas", 1703, u"Dynamic Assist Gas", 59407},
    {kModeAntidive, kIdModeAntidive, u"Z Axis Antidive", 1712, u"Z Axis Antidive", 59408},
    {kModeCenterPierce, kIdModeCenterPierce, u"Center Pierce", 1863, u"Center Pierce", 59421},
    {kModeOffset, kIdModeOffset, u"Offset features\nOffset", 1864, u"Offset Geometry", 59422},
    {kModeOptionalStop, kIdModeOptionalStop, u"Optional Stop", 1865, u"Optional Stop (M01)", 59424},
    {kModeFeedrate, kIdModeFeedrate, u"Special feedrates\nFeedrate", 1867, u"Feedrate", 59423},
    {kModeEndOfCut, kIdModeEndOfCut, u"End of Cut", 1868, u"End of Cut", 59413},
    {kModeDwell, kIdModeDwell, u"Dwells\nDwells", 1873, u"Dwell", 59426},
    {kModeVision, kIdModeVision, u"Vision System", 1872, u"Vision System", 59425},
}};

// Items shared by the menus below. The last value is true where the command has a row in kModes,
// and false for the two items that have none, kIdCornerBlend and kIdArcToleranceOlder.
const CMoreMenuItem kCenterPierce{kIdModeCenterPierce, u"Center Pierce", true};
const CMoreMenuItem kEndOfCut{kIdModeEndOfCut, u"End of Cut", true};
const CMoreMenuItem kLocation{kIdModeLocation, u"Location/Rotation", true};
const CMoreMenuItem kOptionalStop{kIdModeOptionalStop, u"Optional Stop", true};
const CMoreMenuItem kPrecutEdge{kIdModePrecutEdge, u"Precut Edge", true};
const CMoreMenuItem kSetupNotes{kIdModeSetupNotes, u"Setup Notes", true};
const CMoreMenuItem kStartOfCut{kIdModeStartOfCut, u"Start of Cut", true};
const CMoreMenuItem kAntidive{kIdModeAntidive, u"Z Axis Antidive", true};
const CMoreMenuItem kServoHold{kIdModeServoHold, u"Z Axis Servo Hold", true};

CMoreMenu ShortMenu()
{
    return {520,
            {kCenterPierce, kEndOfCut, kLocation, kOptionalStop, kPrecutEdge, kSetupNotes, kStartOfCut, kAntidive,
             kServoHold}};
}

} // namespace

std::span<const CEditModeInfo> EditModeTable() { return kModes; }

const CEditModeInfo& EditModeInfo(int mode)
{
    // A mode out of range gets the unused row, whose pane is kPaneNone, so callers need no range
    // test of their own.
    return kModes[size_t(mode >= 0 && mode < kEditModeCount ? mode : kModeUnused)];
}

int EditModeOfCommand(int command)
{
    // Without this test a 0 would match the kModeUnused row and be taken for a mode.
    if (command == 0)
        return -1;
    for (const CEditModeInfo& m : kModes)
        if (m.Command == command)
            return m.Mode;
    return -1;
}

std::vector<int> EditModeCommands()
{
    std::vector<int> commands;
    for (const CEditModeInfo& m : kModes)
        if (m.Command)
            commands.push_back(m.Command);
    return commands;
}

CString CommandButtonText(const char16_t* commandText)
{
    const std::u16string_view text(commandText);
    const size_t split = text.find(u'\n');
    // The part after the break is the button text, Exact Stop for the exact stop mode; a text
    // without a break, such as Setup Notes, is used whole.
    return CString(std::u16string(split == std::u16string_view::npos ? text : text.substr(split + 1)));
}

CString CommandTipText(const char16_t* commandText)
{
    const std::u16string_view text(commandText);
    return CString(std::u16string(text.substr(0, text.find(u'\n'))));
}

int EditModeToolbarResource(int machineType)
{
    return IsMachine(machineType, MachineKind::GenericPost) || IsMachine(machineType, MachineKind::KVFiber) ? 519 : 518;
}

std::vector<int> EditModeToolbar(int machineType)
{
    if (EditModeToolbarResource(machineType) == 519) {
        std::vector<int> buttons = {kIdModeGeneral, kIdModeProcess,      kIdModeSequence,  kIdModeLeadIn,
                                    kIdModeText,    kIdModeCornerRadius, kIdModeCornerLoop};
        // Seven placeholders stand where the full bar has Optional Gas to Feedrate. Both bars thus
        // have 16 entries, 7 + 7 + 2 here, and Offset and More keep their positions.
        buttons.insert(buttons.end(), 7, kIdToolbarPlaceholder);
        buttons.push_back(kIdModeOffset);
        buttons.push_back(kIdMore);
        return buttons;
    }
    return {kIdModeGeneral,
            kIdModeProcess,
            kIdModeSequence,
            kIdModeLeadIn,
            kIdModeText,
            kIdModeCornerRadius,
            kIdModeCornerLoop,
            kIdModeOptionalGas,
            kIdModeOptionalStandoff,
            kIdModeExactStop,
            kIdModeDwell,
            kIdModeRampedStart,
            kIdModeCornerRamp,
            kIdModeFeedrate,
            kIdModeOffset,
            kIdMore};
}

CMoreMenu MoreMenu(const CConfigData& config)
{
    // The tests run from top to bottom and the first match wins, so a control that satisfies two
    // of them gets the earlier menu. What matches none gets the short menu at the end.
    if (config.IsRV70Control() || config.IsPpmacControl())
        return ShortMenu();
    if (config.IsFullFeatureControl())
        return {7109,
                {{kIdModeArcTolerance, u"Arc Tolerance", true},
                 kCenterPierce,
                 {kIdCornerBlend, u"Corner Blend", false},
                 kEndOfCut,
                 kLocation,
                 kOptionalStop,
                 kPrecutEdge,
                 kSetupNotes,
                 kStartOfCut,
                 {kIdModeVision, u"Vision System", true},
                 kAntidive,
                 kServoHold}};
    if (config.IsModelType11Or15())
        return {7107, {kCenterPierce, kLocation, kSetupNotes}};
    if (IsMachine(config.MachineType, MachineKind::RV10_160i))
        return {7108,
                {{kIdArcToleranceOlder, u"Arc Tolerance", false},
                 kCenterPierce,
                 {kIdModeDynamicGas, u"Dynamic Assist Gas", true},
                 kEndOfCut,
                 kLocation,
                 kOptionalStop,
                 kPrecutEdge,
                 kSetupNotes,
                 kStartOfCut,
                 kAntidive,
                 kServoHold}};
    return ShortMenu();
}

bool ModeShowsLengths(int mode)
{
    return mode == kModeCornerRadius || mode == kModeCornerLoop || mode == kModeArcTolerance || mode == kModePrecutEdge;
}

int CEditModes::ModePane() const
{
    // The answer can change while mode_ stays the same, because it depends on whether the host is
    // animating.
    if (mode_ == kModeSequence)
        return host_.IsAnimating() ? kPaneAnimate : kPaneSequence;
    return EditModeInfo(mode_).PaneId;
}

bool CEditModes::PullCurrentPane()
{
    const int pane = ModePane();
    // A mode without a pane has nothing to refuse, so it counts as pulled.
    return pane == kPaneNone || host_.PullPane(pane);
}

void CEditModes::PushCurrentPane()
{
    const int pane = ModePane();
    if (pane != kPaneNone)
        host_.PushPane(pane);
}

bool CEditModes::SelectEditMode(int mode)
{
    if (mode < 0 || mode >= kEditModeCount)
        return false;
    // A refused value keeps the user in the old mode with its pane still open. The pull also
    // happens when the current mode is chosen again, before the early return.
    if (!PullCurrentPane())
        return false;
    if (mode == mode_)
        return true;
    // Read before EndAnimation: once the host no longer animates, ModePane would give
    // kPaneSequence for the old mode, and the animation pane would not be hidden.
    const int oldPane = ModePane();
    if (mode_ == kModeSequence && host_.IsAnimating())
        host_.EndAnimation();
    mode_ = mode;
    const int newPane = ModePane();
    // Equal panes are left as they are; showing and then hiding the same one would leave it
    // hidden.
    if (newPane != oldPane) {
        if (newPane != kPaneNone)
            host_.ShowPane(newPane, true);
        if (oldPane != kPaneNone)
            host_.ShowPane(oldPane, false);
    }
    PushCurrentPane();
    host_.SetViewMode(mode);
    return true;
}

bool CEditModes::SelectByCommand(int command)
{
    const int mode = EditModeOfCommand(command);
    return mode >= 0 && SelectEditMode(mode);
}

void CEditModes::SetInchUnits(bool inch)
{
    // For the four length modes the pull runs while inch_ still holds the old unit, and the push
    // once it holds the new one; the other order would take old figures as new units. Other modes
    // only have the unit labels changed.
    const bool lengths = ModeShowsLengths(mode_);
    if (lengths)
        PullCurrentPane();
    inch_ = inch;
    if (lengths)
        PushCurrentPane();
    host_.SetUnitLabels(inch);
}

} // namespace tarnex::partedit

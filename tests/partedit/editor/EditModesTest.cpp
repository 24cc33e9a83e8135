/*
 * Checks the editor's mode table, the toolbars and More menus of each machine type, the switching
 * between modes, the selection prompts and the view menus. The table-like functions are run over
 * lists of cases, with expected resources, commands and texts written out in full. The switching
 * tests drive CEditModes through Host, which writes each request into one list of strings.
 * Comparing that whole list checks the order of the steps as well as the steps themselves, so the
 * tests clear it after their preparation and before the step they examine.
 */
#include "partedit/editor/EditModes.h"

#include "config/ConfigData.h"
#include "partedit/editor/SelectionMethods.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace tarnex::partedit;

namespace {

// Records what the mode switching asks; a pane can be told to fail its check.
class Host : public IEditModeHost {
public:
    std::vector<std::string> calls;
    // Id of the pane whose pull is refused. Zero refuses none, because the panes in these tests
    // have ids such as 59400.
    int failingPane = 0;
    // Set directly by a test to act as a running animation. CEditModes asks for it through
    // IsAnimating.
    bool animating = false;

    bool PullPane(int pane) override
    {
        // Recorded before the answer is given, so a refused pull also appears in the list.
        calls.push_back("pull " + std::to_string(pane));
        return pane != failingPane;
    }
    void PushPane(int pane) override { calls.push_back("push " + std::to_string(pane)); }
    void ShowPane(int pane, bool shown) override
    {
        calls.push_back((shown ? "show " : "hide ") + std::to_string(pane));
    }
    bool IsAnimating() const override { return animating; }
    void EndAnimation() override
    {
        // The flag has to drop here, because the sequence mode shows the animate pane for as long
        // as IsAnimating answers true.
        animating = false;
        calls.push_back("end animation");
    }
    void SetViewMode(int mode) override { calls.push_back("view " + std::to_string(mode)); }
    void SetUnitLabels(bool inch) override { calls.push_back(inch ? "labels in." : "labels mm."); }
};

// Only the machine type is set, so differences between the menus in these tests come from the type
// alone.
CMoreMenu MenuOf(int machineType)
{
    CConfigData config;
    config.MachineType = machineType;
    return MoreMenu(config);
}

// Keeps the order of the menu, so comparing the result checks the position of the entries as well
// as which ones are present.
std::vector<int> Commands(const CMoreMenu& menu)
{
    std::vector<int> ids;
    for (const CMoreMenuItem& item : menu.Items)
        ids.push_back(item.Command);
    return ids;
}

} // namespace

TEST(EditModeTable, TwentySevenCommandsSelectTheModesAndEveryPaneIdIsItsOwn)
{
    const std::vector<int> commands = EditModeCommands();
    EXPECT_EQ(commands.size(), 27u);
    // A set drops duplicates. Equal sizes therefore prove that no command is listed twice.
    EXPECT_EQ(std::set<int>(commands.begin(), commands.end()).size(), 27u);
    std::set<int> panes;
    for (const CEditModeInfo& m : EditModeTable()) {
        // Entries with pane id 0 have no pane and are passed over, otherwise several of them would
        // look like a clash. The second member of the insert result is false when the id was
        // already there.
        if (m.PaneId) {
            EXPECT_TRUE(panes.insert(m.PaneId).second) << "mode " << m.Mode;
        }
        // Command 0 means that no command selects the mode. For the others the lookup from command
        // to mode must lead back to the same entry.
        if (m.Command) {
            EXPECT_EQ(EditModeOfCommand(m.Command), m.Mode);
        }
    }
    EXPECT_EQ(EditModeInfo(kModeUnused).Command, 0);
    EXPECT_EQ(EditModeInfo(kModeSmartRapid).Command, 0) << "no command shows the smart-rapid pane";
    EXPECT_EQ(EditModeInfo(kModeSmartRapid).PaneId, 59414);
    // These two ids are toolbar buttons without a mode of their own, and -1 is the answer for
    // them. Mode 0 could not serve, since it is the general mode.
    EXPECT_EQ(EditModeOfCommand(kIdMore), -1);
    EXPECT_EQ(EditModeOfCommand(kIdToolbarPlaceholder), -1);
    // One command text yields two strings: a short one for the button and a longer one for the
    // tip, as the two results for the optional gas mode show.
    EXPECT_EQ(CommandButtonText(EditModeInfo(kModeOptionalGas).CommandText), CString(u"Optional Gas"));
    EXPECT_EQ(CommandTipText(EditModeInfo(kModeOptionalGas).CommandText), CString(u"Optional gas (M67)"));
    EXPECT_EQ(CommandButtonText(EditModeInfo(kModeVision).CommandText), CString(u"Vision System"));
}

TEST(EditModeToolbar, TheGenericPostAndTheFiberMachineGetTheShortToolbar)
{
    struct Case {
        int machineType;
        int resource;
        int placeholders;
    };
    // Machine type, toolbar resource, number of placeholders. Types 11 and 15 get resource 519,
    // where 7 of the 16 places are placeholders and 9 hold real buttons.
    const Case cases[] = {{0, 518, 0},  {3, 518, 0},  {5, 518, 0}, {11, 519, 7},
                          {14, 518, 0}, {15, 519, 7}, {17, 518, 0}};
    for (const Case& c : cases) {
        const std::vector<int> buttons = EditModeToolbar(c.machineType);
        EXPECT_EQ(EditModeToolbarResource(c.machineType), c.resource) << "type " << c.machineType;
        // Both toolbars have 16 places. Placeholders fill the gaps of the short one, so the
        // buttons it keeps do not move.
        EXPECT_EQ(buttons.size(), 16u);
        EXPECT_EQ(std::count(buttons.begin(), buttons.end(), kIdToolbarPlaceholder), c.placeholders);
        EXPECT_EQ(buttons.front(), kIdModeGeneral);
        EXPECT_EQ(buttons.back(), kIdMore);
        // Index 14 is the place just before the More button at index 15, and it is the offset mode
        // in both toolbars.
        EXPECT_EQ(buttons[14], kIdModeOffset);
    }
    const std::vector<int> full = EditModeToolbar(5);
    EXPECT_EQ(full[2], kIdModeSequence);
    EXPECT_EQ(full[3], kIdModeLeadIn);
    EXPECT_EQ(full[10], kIdModeDwell);
}

TEST(MoreMenu, TheControlFamilyChoosesTheMenuAndTwoEntriesStayDisabled)
{
    struct Case {
        int machineType;
        int resource;
        std::vector<int> commands;
    };
    // The nine entries that the longer menus also contain. The order matters, as the lists are
    // compared element by element.
    const std::vector<int> shortMenu = {kIdModeCenterPierce, kIdModeEndOfCut,   kIdModeLocation,
                                        kIdModeOptionalStop, kIdModePrecutEdge, kIdModeSetupNotes,
                                        kIdModeStartOfCut,   kIdModeAntidive,   kIdModeServoHold};
    // The short menu with three additions, 9 + 3 = 12 entries: arc tolerance, corner blend and
    // vision.
    const std::vector<int> fullFeature = {kIdModeArcTolerance, kIdModeCenterPierce, kIdCornerBlend,
                                          kIdModeEndOfCut,     kIdModeLocation,     kIdModeOptionalStop,
                                          kIdModePrecutEdge,   kIdModeSetupNotes,   kIdModeStartOfCut,
                                          kIdModeVision,       kIdModeAntidive,     kIdModeServoHold};
    // The short menu with two additions, 9 + 2 = 11 entries. Its arc tolerance entry has a command
    // id different from the one in the full-feature menu.
    const std::vector<int> older = {kIdArcToleranceOlder, kIdModeCenterPierce, kIdModeDynamicGas, kIdModeEndOfCut,
                                    kIdModeLocation,      kIdModeOptionalStop, kIdModePrecutEdge, kIdModeSetupNotes,
                                    kIdModeStartOfCut,    kIdModeAntidive,     kIdModeServoHold};
    const Case cases[] = {
        {0, 7109, fullFeature},
        {5, 7109, fullFeature},
        {12, 7109, fullFeature},
        {14, 520, shortMenu}, // the RV70 control before the full-feature test
        {16, 520, shortMenu}, // PPMAC
        {17, 520, shortMenu},
        {11, 7107, {kIdModeCenterPierce, kIdModeLocation, kIdModeSetupNotes}},
        {15, 7107, {kIdModeCenterPierce, kIdModeLocation, kIdModeSetupNotes}},
        {3, 7108, older},
        {1, 520, shortMenu},
        {2, 520, shortMenu},
        {4, 520, shortMenu},
    };
    for (const Case& c : cases) {
        const CMoreMenu menu = MenuOf(c.machineType);
        EXPECT_EQ(menu.Resource, c.resource) << "type " << c.machineType;
        EXPECT_EQ(Commands(menu), c.commands) << "type " << c.machineType;
        // The corner blend and the older arc tolerance entry are listed but not handled. Type 5
        // has the first of them, type 3 the second, and types 11 and 15 neither.
        for (const CMoreMenuItem& item : menu.Items)
            EXPECT_EQ(item.Handled, item.Command != kIdCornerBlend && item.Command != kIdArcToleranceOlder);
    }
}

TEST(SelectEditMode, PullsTheOldPaneShowsAndFillsTheNewOneThenTellsTheView)
{
    Host host;
    CEditModes modes(host, true);
    EXPECT_TRUE(modes.SelectByCommand(kIdModeCornerRadius));
    EXPECT_EQ(modes.Mode(), kModeCornerRadius);
    // A new CEditModes starts in the general mode, so its pane 59397 is pulled first. The new pane
    // is shown before the old one is hidden, filled after that, and the view hears of the mode
    // last.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"pull 59397", "show 59400", "hide 59397", "push 59400", "view 4"}));

    // The same mode again: pulled, nothing filled, the view keeps its pens.
    host.calls.clear();
    EXPECT_TRUE(modes.SelectEditMode(kModeCornerRadius));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"pull 59400"}));

    // A value that fails its check keeps the mode.
    host.calls.clear();
    host.failingPane = 59400;
    // The refused pull ends the switch at once: no pane is shown, hidden or filled, and the view
    // is not told.
    EXPECT_FALSE(modes.SelectByCommand(kIdModeSequence));
    EXPECT_EQ(modes.Mode(), kModeCornerRadius);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"pull 59400"}));
    EXPECT_FALSE(modes.SelectByCommand(kIdMore));
}

TEST(SelectEditMode, LeavingTheSequenceModeWhileAnimatingEndsTheAnimationAndComingBackShowsTheSequencePane)
{
    Host host;
    CEditModes modes(host, true);
    modes.SelectEditMode(kModeSequence);
    host.animating = true;
    // The same mode has two panes. Which one counts is decided by the host's animation flag at the
    // time of asking, without another SelectEditMode.
    EXPECT_EQ(modes.ModePane(), kPaneAnimate);
    host.calls.clear();
    modes.SelectEditMode(kModeGeneral);
    // Pane 59419 is pulled and hidden although the animation ends between these steps. The switch
    // must therefore remember the old pane before EndAnimation, because asking again afterwards
    // would give the sequence pane.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"pull 59419", "end animation", "show 59397", "hide 59419",
                                                    "push 59397", "view 0"}));
    host.calls.clear();
    modes.SelectEditMode(kModeSequence);
    EXPECT_EQ(modes.ModePane(), kPaneSequence);
    // Entry 0 is the pull of the general pane, so the shown pane is at index 1. The animation has
    // ended, which makes it 59399 and not 59419.
    EXPECT_EQ(host.calls[1], "show 59399");
}

TEST(SelectEditMode, ADisplayUnitChangeRedisplaysOnlyThePanesThatShowLengths)
{
    struct Case {
        int mode;
        bool redisplayed;
    };
    const Case cases[] = {{kModeCornerRadius, true}, {kModeCornerLoop, true},  {kModeArcTolerance, true},
                          {kModePrecutEdge, true},   {kModeGeneral, false},    {kModeExactStop, false},
                          {kModeVision, false},      {kModeOptionalGas, false}};
    for (const Case& c : cases) {
        Host host;
        CEditModes modes(host, true);
        modes.SelectEditMode(c.mode);
        // Drops the calls made by selecting the mode, leaving only what the unit change causes.
        host.calls.clear();
        modes.SetInchUnits(false);
        EXPECT_FALSE(modes.InchUnits());
        const std::string pane = std::to_string(EditModeInfo(c.mode).PaneId);
        // The pull comes before the push, since refilling first would overwrite a value still
        // standing in the fields. The unit labels change last, and they change even when the pane
        // is left alone.
        const std::vector<std::string> expected =
            c.redisplayed ? std::vector<std::string>{"pull " + pane, "push " + pane, "labels mm."}
                          : std::vector<std::string>{"labels mm."};
        EXPECT_EQ(host.calls, expected) << "mode " << c.mode;
    }
}

TEST(SelectionPrompt, EachChoiceHasItsInstruction)
{
    // The code matters to the servo hold prompts, where 0 names M36 and 1 names M38. The other
    // cases pass 0.
    struct Case {
        int mode, method, code;
        const char16_t* text;
    };
    // A method number has no fixed meaning across modes: 0 is a path for the process mode but an
    // intersection for the corner radius. Line breaks belong to the expected texts, and the
    // general mode has an empty prompt.
    const Case cases[] = {
        {kModeProcess, 0, 0, u"Select a path or window to change the process type."},
        {kModeProcess, 1, 0, u"Select a segment or window to change the process type."},
        {kModeCornerRadius, 0, 0, u"Select an intersection or window to toggle a corner radius."},
        {kModeCornerRadius, 1, 0, u"Select a path or window to toggle corner radii."},
        {kModeExactStop, 0, 0, u"Select an intersection or\nwindow to toggle an exact stop."},
        {kModeExactStop, 1, 0, u"Select a path or window\n to toggle exact stops."},
        {kModeCornerLoop, 1, 0, u"Select a path to toggle corner loops."},
        {kModeArcTolerance, 0, 0, u"Select an arc or window to change the tolerance."},
        {kModeOptionalGas, 1, 0, u"Select an intersection\nto toggle a M67."},
        {kModeServoHold, 0, 1, u"Select a path to\ntoggle a M38."},
        {kModeServoHold, 1, 0, u"Select a path to\ntoggle a M36."},
        {kModeServoHold, 2, 1, u"Select an intersection\nto toggle a M38."},
        {kModeRampedStart, 2, 0, u"Select a path or window to add/edit a ramped start and end."},
        {kModeCornerRamp, 0, 0, u"Select an intersection or window to add/edit corner ramping."},
        {kModeFeedrate, 1, 0, u"Select a segment or window to change the feedrate."},
        {kModeGeneral, 0, 0, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectionPrompt(c.mode, c.method, c.code), CString(c.text)) << "mode " << c.mode;
}

TEST(ViewMenus, TheModeChoosesTheMenuAndTheSelectCommandsSetTheChoice)
{
    EXPECT_EQ(ViewMenuOfMode(kModeGeneral), ViewMenuKind::Base);
    EXPECT_EQ(ViewMenuOfMode(kModeVision), ViewMenuKind::Base);
    EXPECT_EQ(ViewMenuOfMode(kModeLeadIn), ViewMenuKind::ForceHead);
    EXPECT_EQ(ViewMenuOfMode(kModeSequence), ViewMenuKind::ForceHead);
    for (int mode : {1, 4, 5, 6, 7, 8, 9, 11, 13, 22, 23, 27})
        EXPECT_EQ(ViewMenuOfMode(mode), ViewMenuKind::Select) << "mode " << mode;

    // The second argument is the current selection method. Method 1 of the process mode is the
    // segment, so the second entry carries the check mark.
    const CSelectMenu process = SelectMenuOf(kModeProcess, 1);
    EXPECT_EQ(process.SecondCommand, kIdSelectSegment);
    EXPECT_EQ(process.SecondText, CString(u"Select Segment"));
    EXPECT_TRUE(process.SecondChecked);
    // Here the second entry stands for method 0, so the check mark cannot be read off the method
    // number alone.
    const CSelectMenu tolerance = SelectMenuOf(kModeArcTolerance, 0);
    EXPECT_EQ(tolerance.SecondText, CString(u"Select Arc"));
    EXPECT_TRUE(tolerance.SecondChecked);
    // Servo hold has three methods, and only 2 means an intersection. Methods 0 and 1 both pick
    // paths and leave the second entry unchecked.
    EXPECT_TRUE(SelectMenuOf(kModeServoHold, 2).SecondChecked);
    EXPECT_FALSE(SelectMenuOf(kModeServoHold, 1).SecondChecked);
    EXPECT_FALSE(SelectMenuOf(kModeDwell, 0).SecondChecked);

    struct Case {
        int mode, command, method;
    };
    // The reverse of the check marks: a select command becomes the mode's own method number.
    // Select Path gives 0 for the process mode but 1 for the corner radius. A command that does
    // not fit the mode gives -1.
    const Case cases[] = {
        {kModeProcess, kIdSelectPath, 0},
        {kModeProcess, kIdSelectSegment, 1},
        {kModeCornerRadius, kIdSelectPath, 1},
        {kModeCornerRadius, kIdSelectIntersection, 0},
        {kModeArcTolerance, kIdSelectArc, 0},
        {kModeArcTolerance, kIdSelectPath, 1},
        {kModeOptionalGas, kIdSelectIntersection, 1},
        {kModeServoHold, kIdSelectIntersection, 2},
        {kModeServoHold, kIdSelectPath, 0},
        {kModeDwell, kIdSelectPath, -1},
        {kModeProcess, kIdSelectArc, -1},
        {kModeCenterPierce, kIdSelectIntersection, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MethodOfSelectCommand(c.mode, c.command), c.method) << "mode " << c.mode << " command " << c.command;
}

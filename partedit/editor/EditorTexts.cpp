/*
 * Turns the name of a text into the wording the part window shows. A constant table pairs each
 * EditorText value with a UTF-16 literal, and EditorString walks that table and builds a CString
 * from the row it finds. Some texts are ready to show, while others are printf patterns or open
 * fragments that the caller completes. Nothing here changes at run time, so calls may come in any
 * order.
 */
#include "partedit/editor/EditorTexts.h"

#include <utility>

namespace tarnex::partedit {

namespace {

// One table row. The pointer refers to a string literal, which lives as long as the program, so
// nobody frees it and the rows can be compile-time constants.
struct Entry {
    EditorText id;
    const char16_t* text;
};

// Every EditorText name has one row here, in the order of the enum and not by number (722, 147,
// 720 and so on), so a binary search would need a sort first. SelectFeatureNumber expects one int;
// TipRadius and TipArcTolerance expect a precision and then a double. The two servo prompts end in
// "toggle a " and need a word appended, and AuxProcessSuffix starts with a space so that it can
// follow a process name directly.
constexpr Entry kTexts[] = {
    {EditorText::SelectFeatureNumber, u"Select feature #%i."},
    {EditorText::Finished, u"Finished"},
    {EditorText::SelectPathSequence, u"Select a path to change the cut sequence or direction."},
    {EditorText::Resequence, u"Resequence"},
    {EditorText::SelectPathProcess, u"Select a path or window to change the process type."},
    {EditorText::SelectSegmentProcess, u"Select a segment or window to change the process type."},
    {EditorText::SelectPathCornerRadius, u"Select a path or window to toggle corner radii."},
    {EditorText::SelectIntersectionCornerRadius, u"Select an intersection or window to toggle a corner radius."},
    {EditorText::SelectPathExactStop, u"Select a path or window\n to toggle exact stops."},
    {EditorText::SelectIntersectionExactStop, u"Select an intersection or\nwindow to toggle an exact stop."},
    {EditorText::SelectPathCornerLoop, u"Select a path to toggle corner loops."},
    {EditorText::SelectIntersectionCornerLoop, u"Select an intersection to toggle a corner loop."},
    {EditorText::SelectPathTolerance, u"Select a path or window to change the tolerance."},
    {EditorText::SelectArcTolerance, u"Select an arc or window to change the tolerance."},
    {EditorText::SelectPathM67, u"Select a path to toggle\na M67 after the lead-in."},
    {EditorText::SelectIntersectionM67, u"Select an intersection\nto toggle a M67."},
    {EditorText::SelectPathServo, u"Select a path to\ntoggle a "},
    {EditorText::SelectIntersectionServo, u"Select an intersection\nto toggle a "},
    {EditorText::SelectPathCornerRamp, u"Select a path or window to add/edit corner ramping."},
    {EditorText::SelectIntersectionCornerRamp, u"Select an intersection or window to add/edit corner ramping."},
    {EditorText::SelectRampedStart, u"Select a path or window to add/edit a ramped start."},
    {EditorText::SelectRampedEnd, u"Select a path or window to add/edit a ramped end."},
    {EditorText::SelectRampedBoth, u"Select a path or window to add/edit a ramped start and end."},
    {EditorText::SelectFeatureFeedrate, u"Select a feature to specify a custom feedrate for the feature."},
    {EditorText::SelectSegmentFeedrate, u"Select a segment or window to change the feedrate."},
    {EditorText::MenuSelectSegment, u"Select Segment"},
    {EditorText::MenuSelectArc, u"Select Arc"},
    {EditorText::LeadInInstruction,
     u"Select a path or window to change the lead-in.\nHold the shift key down and click to change lead-in location."},
    {EditorText::TabInstruction, u"Select the location for a new tab or select an existing tab to modify it."},
    {EditorText::EditAllLeadIns, u"Edit All Lead Ins"},
    {EditorText::DeleteAllTabs, u"Delete All Tabs"},
    {EditorText::AutoLocate, u"Auto Locate"},
    {EditorText::AutoTab, u"Auto Tab"},
    {EditorText::LocateInstruction, u"Select an intersection to view/modify it's machine coordinates."},
    {EditorText::LocatePrecutInstruction, u"Location and rotation cannot be changed because precut edge is turned on."},
    {EditorText::AuxProcessSuffix, u" (Aux.)"},
    {EditorText::SetAllG84, u"Set all paths to G84"},
    {EditorText::SetAllG85, u"Set all paths to G85"},
    {EditorText::LegendG84, u"-- G84"},
    {EditorText::LegendG85, u"-- G85"},
    {EditorText::ToggleG84G85, u"Select a path to toggle between G84 and G85."},
    {EditorText::SetAllG84T1, u"Set all paths to G84 T1"},
    {EditorText::SetAllG84T3, u"Set all paths to G84 T3"},
    {EditorText::LegendG84T1, u"-- G84 T1"},
    {EditorText::LegendG84T3, u"-- G84 T3"},
    {EditorText::ToggleG84Modes, u"Select a path to toggle between G84 modes."},
    {EditorText::NoMacroExecutor, u"This option is not available without the Macro Executor option."},
    {EditorText::TipRadius, u"Radius = %.*f"},
    {EditorText::TipArcTolerance, u"Arc Tolerance = %.*f"},
    {EditorText::FeatureAvoidQuestion, u"Running feature avoidance will change the cutting sequence and the lead in "
                                       u"location on all features.  Do you want to continue?"},
    {EditorText::AutoLocateQuestion,
     u"This will move the lead in location for all features.  Do you want to continue?"},
    {EditorText::ToggleIntExtQuestion, u"This will change all interior cuts to exterior and all exterior cuts to "
                                       u"interior.  Do you want to continue?"},
    {EditorText::DeleteTextQuestion, u"This will delete all text from the part, are you sure?"},
    {EditorText::DeleteTabsQuestion, u"This will delete all tabs from the part, are you sure?"},
    {EditorText::CustomLeadM67,
     u"Feature has a M67 defined using a custom lead in, it cannot be edited in this window."},
    {EditorText::CustomLeadM45,
     u"Feature has a M45 defined using a custom lead in, it cannot be edited in this window."},
    {EditorText::PartPropsNotSaved, u"The tab values could not be saved in the part properties file of the "
                                    u"configuration.  The tabs have been placed."},
};

} // namespace

// Compares the id with one row after another and returns a new string for the match. Patterns come
// back unformatted: SelectFeatureNumber yields "Select feature #%i.", and the sequence pane puts
// the number in with CString::Formatted.
CString EditorString(EditorText id)
{
    // The first match wins, so a second row with the same id would have no effect. The scan covers
    // a few dozen rows at most, which is cheap enough for prompts and captions.
    for (const Entry& e : kTexts)
        if (e.id == id)
            return CString(e.text);
    // Reached for a value without a row, such as a new enumerator whose wording was not added to
    // the table. The caller gets an empty string and no error, so the gap shows up as a blank
    // prompt or caption.
    return CString();
}

} // namespace tarnex::partedit

/*
 * Maps an edit mode and its selection method to what the user sees and can choose: the prompt, the
 * kind of right-click menu, and the menu's second item. The functions keep no state; the caller
 * passes in mode and method and stores the method that comes back. SelectMenuOf and
 * MethodOfSelectCommand must agree: the method that checks the second item is the one its command
 * returns, so a change to one mode's numbering has to be made in both.
 */
#include "partedit/editor/SelectionMethods.h"

#include "partedit/editor/EditModes.h"
#include "partedit/editor/EditorTexts.h"

namespace tarnex::partedit {

CString SelectionPrompt(int mode, int method, int servoCode)
{
    // Method 0 takes the first text and every other value the second, so the order of the
    // arguments follows the mode's own numbering: optional gas lists the path first, the corner
    // modes the intersection.
    auto pick = [method](EditorText first, EditorText second) { return EditorString(method == 0 ? first : second); };
    switch (mode) {
    case kModeProcess:
        return pick(EditorText::SelectPathProcess, EditorText::SelectSegmentProcess);
    case kModeCornerRadius:
        return pick(EditorText::SelectIntersectionCornerRadius, EditorText::SelectPathCornerRadius);
    case kModeExactStop:
        return pick(EditorText::SelectIntersectionExactStop, EditorText::SelectPathExactStop);
    case kModeCornerLoop:
        return pick(EditorText::SelectIntersectionCornerLoop, EditorText::SelectPathCornerLoop);
    case kModeArcTolerance:
        return pick(EditorText::SelectArcTolerance, EditorText::SelectPathTolerance);
    case kModeOptionalGas:
        return pick(EditorText::SelectPathM67, EditorText::SelectIntersectionM67);
    case kModeServoHold: {
        // Methods 0 and 1 both pick a path and share a prompt; only 2 asks for an intersection.
        CString text = EditorString(method == 2 ? EditorText::SelectIntersectionServo : EditorText::SelectPathServo);
        text += CString(servoCode == 1 ? u"M38." : u"M36.");
        return text;
    }
    case kModeRampedStart:
        return EditorString(method == 0   ? EditorText::SelectRampedStart
                            : method == 1 ? EditorText::SelectRampedEnd
                                          : EditorText::SelectRampedBoth);
    case kModeCornerRamp:
        return pick(EditorText::SelectIntersectionCornerRamp, EditorText::SelectPathCornerRamp);
    case kModeFeedrate:
        return pick(EditorText::SelectFeatureFeedrate, EditorText::SelectSegmentFeedrate);
    default:
        return CString();
    }
}

ViewMenuKind ViewMenuOfMode(int mode)
{
    switch (mode) {
    case kModeGeneral:
    case kModeRampedStart:
    case kModeStartOfCut:
    case kModePrecutEdge:
    case kModeLocation:
    case kModeText:
    case kModeOptionalStandoff:
    case kModeDynamicGas:
    case kModeAntidive:
    case kModeOptionalStop:
    case kModeFeedrate:
    case kModeEndOfCut:
    case kModeVision:
        return ViewMenuKind::Base;
    case kModeLeadIn:
    case kModeSequence:
        return ViewMenuKind::ForceHead;
    // A mode not listed above gets the selection menu, so a new mode without a choice needs its
    // own case.
    default:
        return ViewMenuKind::Select;
    }
}

CSelectMenu SelectMenuOf(int mode, int method)
{
    CSelectMenu menu;
    // The intersection text and the struct's default command serve every mode that does not
    // replace them below. An unchecked second item means the path is the current choice.
    menu.SecondText = CString(u"Select Intersection");
    switch (mode) {
    case kModeProcess:
        menu.SecondCommand = kIdSelectSegment;
        menu.SecondText = EditorString(EditorText::MenuSelectSegment);
        menu.SecondChecked = method == 1;
        break;
    case kModeArcTolerance:
        menu.SecondCommand = kIdSelectArc;
        menu.SecondText = EditorString(EditorText::MenuSelectArc);
        menu.SecondChecked = method == 0;
        break;
    case kModeCornerRadius:
    case kModeExactStop:
    case kModeCornerLoop:
    case kModeCornerRamp:
        menu.SecondChecked = method == 0;
        break;
    case kModeOptionalGas:
        menu.SecondChecked = method == 1;
        break;
    case kModeServoHold:
        menu.SecondChecked = method == 2;
        break;
    default:
        break;
    }
    return menu;
}

// A command that does not fit the mode gives -1, so the caller must test for it before storing the
// result. Servo hold has two path methods, and Select Path returns 0 for it: from method 1 it
// switches to 0.
int MethodOfSelectCommand(int mode, int command)
{
    switch (command) {
    case kIdSelectPath:
        switch (mode) {
        case kModeProcess:
        case kModeOptionalGas:
        case kModeServoHold:
            return 0;
        case kModeCornerRadius:
        case kModeExactStop:
        case kModeCornerLoop:
        case kModeArcTolerance:
        case kModeCornerRamp:
            return 1;
        default:
            return -1;
        }
    case kIdSelectIntersection:
        switch (mode) {
        case kModeCornerRadius:
        case kModeExactStop:
        case kModeCornerLoop:
        case kModeCornerRamp:
            return 0;
        case kModeOptionalGas:
            return 1;
        case kModeServoHold:
            return 2;
        default:
            return -1;
        }
    case kIdSelectArc:
        return mode == kModeArcTolerance ? 0 : -1;
    case kIdSelectSegment:
        return mode == kModeProcess ? 1 : -1;
    default:
        return -1;
    }
}

} // namespace tarnex::partedit

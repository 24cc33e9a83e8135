#pragma once

#include "platform/CString.h"

namespace tarnex::partedit {

// Command ids of the view's right-click menus.
enum : int {
    kIdSelectPath = 32813,
    kIdSelectIntersection = 32814,
    kIdSelectArc = 32815,
    kIdSelectSegment = 32843,
    kIdForceHeadDown = 32888,
    kIdForceHeadUp = 32890,
};

// What a click picks in the modes that have a choice, as the panes keep it: each mode numbers
// its choices in the order its pane lists them (mode 1: 0 path, 1 segment; modes 4, 5, 6 and 11:
// 0 intersection, 1 path; mode 7: 0 arc, 1 path; mode 8: 0 after the lead-in of a path, 1 at an
// intersection; mode 9: 0 after the lead-in, 1 after the pierce, 2 at an intersection; mode 10:
// 0 start, 1 end, 2 both; mode 25: 0 path, 1 segment).

// The instruction of a mode for its choice; mode 9 adds "M36." or "M38." by the code (0 or 1).
// Empty for modes without a choice.
CString SelectionPrompt(int mode, int method, int servoCode = 0);

// The right-click menu of a mode: the view's base menu, the head menu of modes 2 and 3 over a
// feature, or the selection menu.
enum class ViewMenuKind { Base, ForceHead, Select };
ViewMenuKind ViewMenuOfMode(int mode);

// The selection menu: "Select Path" and a second radio item, which of them is checked.
struct CSelectMenu {
    int SecondCommand = kIdSelectIntersection;
    CString SecondText;
    bool SecondChecked = false;
};
CSelectMenu SelectMenuOf(int mode, int method);

// The choice a selection command sets in the mode, or -1 where the command does nothing.
int MethodOfSelectCommand(int mode, int command);

} // namespace tarnex::partedit

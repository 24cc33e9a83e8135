#pragma once

#include "platform/CString.h"

#include <vector>

// What the NC writer reads of a fixture document: the template's positions with what each holds,
// the cell size and how a part is aligned in its cell.
namespace tarnex::nc {

struct CNcFixtureMember {
    CString Part;
    double X = 0, Y = 0, Angle = 0;
    int Mirror = 0;
};

struct CNcFixturePosition {
    // A part file or a group's name; an empty name places nothing.
    CString Name;
    bool Group = false;
    CString Material;
    // The cell's corner on the table.
    double X = 0, Y = 0;
    // A group's members and their extent box, as the group gives them.
    std::vector<CNcFixtureMember> Members;
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

struct CNcFixture {
    std::vector<CNcFixturePosition> Positions;
    double CellWidth = 0, CellHeight = 0;
    // 0 centred in the cell, 1 at the offset, 2 at the offset from the nearer Y edge of the table.
    int AlignMode = 0;
    double Offset = 0;
    // How far the head rises between parts (inches): the fixture's blanks may stand higher than
    // a sheet.
    double RaiseDistance = 0;
};

} // namespace tarnex::nc

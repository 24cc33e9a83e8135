/*
 * Keeps the cut lines of the guillotine check in lists that own a heap copy of each line. A list
 * gets its room from guillotineCutListInit before the first append, because growth is by half of
 * the room it already has. The border and the candidate cuts are appended with a state;
 * guillotineAcceptCuts later copies the lines in state 1 to the layout's list, which
 * guillotineInqCut reads by number.
 */
#include "engine/api/run/guillotineCut.h"

#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"

namespace zorafit {

namespace {
constexpr double negativeLengthSlack = 1e-4; // shorter negative lengths are rounding, not direction
constexpr std::int32_t cutListRoom = 200;
} // namespace

// Zeroes the length and the end points only; orientation, flags, kind, state and initial keep
// their values, so both init functions set those themselves.
void guillotineCutLineClear(guillotineCutLine& line)
{
    line.length = 0.0;
    line.x0 = 0.0;
    line.y0 = 0.0;
    line.x1 = 0.0;
    line.y1 = 0.0;
}

void guillotineCutLineInit(guillotineCutLine& line, double x0, double y0, double x1, double y1, double length,
                           std::int32_t orientation, std::int32_t cutFlag, std::int32_t secondFlag)
{
    guillotineCutLineClear(line);
    line.x0 = x0;
    line.y0 = y0;
    line.x1 = x1;
    line.y1 = y1;
    // A length of -5 is stored as 5, while -0.00005 lies within the slack and is stored unchanged.
    line.length = length < -negativeLengthSlack ? -length : length;
    line.orientation = orientation;
    line.cutFlag = cutFlag;
    line.secondFlag = secondFlag;
    line.kind = 4;
    line.state = 0;
    line.initial[0] = x0;
    line.initial[1] = y0;
    line.initial[2] = x1;
    line.initial[3] = y1;
}

void guillotineSideRecordInit(guillotineCutLine& line)
{
    guillotineCutLineClear(line);
    line.orientation = 0;
    line.cutFlag = 0;
    line.secondFlag = 0;
    line.kind = 4;
    line.state = 0;
    for (double& v : line.initial) v = 0.0;
}

guillotineCutList::guillotineCutList(const guillotineCutList& other) { *this = other; }

guillotineCutList& guillotineCutList::operator=(const guillotineCutList& other)
{
    // Without this test a self-assignment would clear the lines before copying them.
    if (this == &other) return *this;
    capacity = other.capacity;
    count = other.count;
    lines.clear();
    lines.resize(other.lines.size());
    for (std::size_t i = 0; i < other.lines.size(); ++i)
        if (other.lines[i]) lines[i] = std::make_unique<guillotineCutLine>(*other.lines[i]);
    return *this;
}

void guillotineCutListInit(guillotineCutList& list)
{
    list.capacity = cutListRoom;
    list.count = 0;
    list.lines.clear();
    list.lines.resize(cutListRoom);
}

void guillotineCutAppend(guillotineCutList& list, const guillotineCutLine& line)
{
    if (list.count >= list.capacity) {
        // The odd unit is added back so that half is rounded up: 200 grows to 300, 450, 675 and
        // then 675 + 337 + 1 = 1013. Growth moves only the owning pointers, so a line got from
        // guillotineCutAt stays valid through later appends, but not through a reset.
        list.capacity += list.capacity / 2 + (list.capacity % 2 != 0 ? 1 : 0);
        list.lines.resize(static_cast<std::size_t>(list.capacity));
    }
    list.lines[static_cast<std::size_t>(list.count)] = std::make_unique<guillotineCutLine>(line);
    ++list.count;
}

void guillotineCutReset(guillotineCutList& list) { guillotineCutListInit(list); }

int guillotineCutCount(const guillotineCutList& list) { return list.count; }

const guillotineCutLine* guillotineCutAt(const guillotineCutList& list, int index)
{
    if (index < 0 || index >= list.count) return nullptr;
    return list.lines[static_cast<std::size_t>(index)].get();
}

void guillotineSetBorder(guillotineCutList& list, double x0, double y0, double x1, double y1, double halfKerf)
{
    // With a half kerf of 2.5 and a box from (0, 0) to (1000, 500), m is 5: the bottom line runs
    // from (-5, -5) to (1005, -5) with length 1010, and the side lines have length 510.
    const double m = 2.0 * halfKerf;
    const double across = x1 - x0 + 2.0 * m;
    const double along = y1 - y0 + 2.0 * m;
    guillotineCutLine line;
    guillotineCutLineInit(line, x0 - m, y0 - m, x1 + m, y0 - m, across, guillotineAlongX, 1, 0);
    guillotineCutAppend(list, line);
    guillotineCutLineInit(line, x0 - m, y1 + m, x1 + m, y1 + m, across, guillotineAlongX, 1, 0);
    guillotineCutAppend(list, line);
    guillotineCutLineInit(line, x0 - m, y1 + m, x0 - m, y0 - m, along, guillotineAlongY, 1, 0);
    guillotineCutAppend(list, line);
    guillotineCutLineInit(line, x1 + m, y1 + m, x1 + m, y0 - m, along, guillotineAlongY, 1, 0);
    guillotineCutAppend(list, line);
}

void guillotineAcceptCuts(const guillotineCutList& working, guillotineCutList& accepted)
{
    // Appends without clearing, so the cuts of several sheets add up in the accepted list. Border
    // lines start in state 0 and are left out while they stay so.
    for (int i = 0; i < working.count; ++i)
        if (const guillotineCutLine* line = guillotineCutAt(working, i); line && line->state == 1)
            guillotineCutAppend(accepted, *line);
}

int guillotineInqCut(const guillotineCutList* accepted, int n, double* x1, double* y1, double* x2, double* y2)
{
    // On failure the output values are left untouched; on success a null output pointer is
    // skipped.
    const guillotineCutLine* line = accepted ? guillotineCutAt(*accepted, n - 1) : nullptr;
    if (!line) {
        nestReportMessage(nestMsgGuillotineCutNumber, nestSeverity::error, nestOutput::shown, n);
        return 0;
    }
    if (x1) *x1 = line->x0;
    if (y1) *y1 = line->y0;
    if (x2) *x2 = line->x1;
    if (y2) *y2 = line->y1;
    return 1;
}

void guillotineCheckerInit(guillotineChecker& checker)
{
    for (guillotineCutLine& side : checker.sides) guillotineSideRecordInit(side);
    for (std::int64_t& v : checker.header) v = 0;
    for (std::int64_t& v : checker.block) v = 0;
    checker.firstOption = 1;
    checker.secondOption = 2;
}

} // namespace zorafit

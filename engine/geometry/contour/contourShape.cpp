/*
 * Copies a profile into a linked contour, joins neighbours that continue one another, and answers
 * shape questions with 1 or 0. The rectangle and full-circle tests merge first, so they change the
 * contour passed in; their counterparts that take a profile work on a copy and leave the profile
 * as it was. Merging compares neighbours in list order, so the entities must follow one another
 * around the contour. The level, upright and size tests do no merging.
 */
#include "engine/geometry/contour/contourShape.h"

#include <cmath>
#include <vector>

#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomPoint.h"

namespace zorafit {

std::unique_ptr<contourList> contourFromEntityList(const profileEntityList& list)
{
    if (list.count <= 0) return nullptr;
    auto contour = std::make_unique<contourList>();
    // A null element is skipped, so the contour can hold fewer entities than the list's count.
    for (int i = 0; i < list.count; ++i)
        if (const profileEntity* e = list.at(i)) contour->appendEntity(std::make_unique<profileEntity>(*e));
    return contour;
}

namespace {

bool sameCircle(const profileEntity& a, const profileEntity& b)
{
    // Exact radii, as the merge is meant for arcs split off one another.
    return a.radius() == b.radius() && contourPointsEqual(a.centre(), b.centre());
}

// 1 continues, 0 does not, -1 two entities that cannot be merged (circles or unknown kinds).
int continues(const profileEntity& a, const profileEntity& b)
{
    // Only b's end is tested against a's line; b's start is taken to lie at a's end, as it does in
    // a connected contour.
    if (a.kind == entityLine) return geomPointsCollinear(a.lineStart(), a.lineEnd(), b.lineEnd()) ? 1 : 0;
    if (a.kind == entityArc) return sameCircle(a, b) ? 1 : 0;
    return -1;
}

} // namespace

int contourMergeRuns(contourList& list)
{
    // Set only to enter the loop. Each pass joins one run and then starts again from the head; a
    // joining pass removes at least one node, so the passes come to an end.
    bool merged = true;
    while (merged) {
        merged = false;
        // A run is the nodes from its first to its last, each the next of the one before.
        contourNode* runFirst = nullptr;
        contourNode* runLast = nullptr;
        for (contourNode* n = list.head(); n && n->next(); n = n->next()) {
            const profileEntity& a = *n->entity();
            const profileEntity& b = *n->next()->entity();
            if (a.kind != b.kind) {
                // A mismatch after a match closes the run; before any match the search just moves
                // on.
                if (merged) break;
                continue;
            }
            int c = continues(a, b);
            if (c < 0) return 0;
            if (c == 0) {
                if (merged) break;
                continue;
            }
            if (!runFirst) runFirst = n;
            runLast = n->next();
            merged = true;
        }
        if (!runFirst) break;
        const profileEntity& first = *runFirst->entity();
        const profileEntity& last = *runLast->entity();
        profileEntity joined;
        if (first.kind == entityLine) {
            joined = contourLine(first.lineStart(), last.lineEnd());
        } else {
            // Sweeps add up with their signs from the first arc's start angle: 30 and 60 degrees
            // starting at 10 give one arc from 10 sweeping 90.
            double sweep = 0.0;
            for (contourNode* n = runFirst;; n = n->next()) {
                sweep += n->entity()->sweep();
                if (n == runLast) break;
            }
            joined = contourArc(first.centre(), first.radius(), first.startAngle(), sweep);
        }
        // The run's first node takes the joined record, the others go: no new node to make.
        *runFirst->entity() = joined;
        for (contourNode* n = runFirst->next();;) {
            // The next node and the end test are read before the removal, after which n can no
            // longer be followed.
            contourNode* following = n->next();
            const bool end = n == runLast;
            list.remove(n);
            if (end) break;
            n = following;
        }
    }
    // The run that wraps around the start: the last entity joined with the first.
    contourNode* head = list.head();
    contourNode* tail = list.tail();
    // The passes above never compare the tail with the head. A rectangle whose list starts in the
    // middle of a side still has five lines here, and this join makes them four.
    if (list.count() < 2 || head->entity()->kind != tail->entity()->kind) return 1;
    const profileEntity& first = *head->entity();
    const profileEntity& last = *tail->entity();
    profileEntity joined;
    if (first.kind == entityLine && geomPointsCollinear(first.lineStart(), first.lineEnd(), last.lineStart()))
        joined = contourLine(last.lineStart(), first.lineEnd());
    else if (first.kind == entityArc && sameCircle(first, last))
        joined = contourArc(last.centre(), last.radius(), last.startAngle(), first.sweep() + last.sweep());
    else return 1;
    // The last node takes the joined record in place, where a copy would have been appended.
    *tail->entity() = joined;
    // The joined record sits at the tail, so the contour now begins at its former second entity.
    list.remove(head);
    return 1;
}

int contourIsRectangle(contourList& list)
{
    // The result can be ignored: circles that stop the merge stay in the list and fail the count
    // or the kind test below.
    contourMergeRuns(list);
    if (list.count() != 4) return 0;
    const profileEntity* e[4];
    double len[4];
    list.rewind();
    for (int i = 0; i < 4; ++i) {
        e[i] = list.next();
        if (!e[i] || e[i]->kind != entityLine) {
            list.rewind();
            return 0;
        }
        len[i] = geomDistance(e[i]->lineStart(), e[i]->lineEnd());
    }
    list.rewind();
    if (std::fabs(len[0] - len[2]) > 1e-6 || std::fabs(len[1] - len[3]) > 1e-6) return 0;
    // The diagonals run from corner 0 to 2 and from 3 to 1, and tell a rectangle from a slanted
    // parallelogram: corners (0,0), (4,0), (5,3), (1,3) have equal opposite sides, but diagonals
    // of about 5.83 and 4.24.
    double d1 = geomDistance(e[0]->lineStart(), e[1]->lineEnd());
    double d2 = geomDistance(e[2]->lineEnd(), e[0]->lineEnd());
    return std::fabs(d1 - d2) > 1e-6 ? 0 : 1;
}

int contourListCheck(const profileEntityList& list)
{
    auto contour = contourFromEntityList(list);
    return contour ? contourIsRectangle(*contour) : 0;
}

int contourIsFullCircle(contourList& list)
{
    contourMergeRuns(list);
    const contourNode* head = list.head();
    if (!head || head->entity()->kind != entityArc) return 0;
    Dpoint2 centre = head->entity()->centre();
    double sum = 0.0;
    for (const contourNode* n = head; n; n = n->next()) {
        const profileEntity& e = *n->entity();
        if (e.kind == entityLine) return 0;
        if (e.kind != entityArc) continue;
        if (!contourPointsEqual(e.centre(), centre)) return 0;
        sum += e.sweep();
    }
    // The double just below 1e-5.
    return std::fabs(sum - 360.0) < 9.999999999999999e-06 ? 1 : 0;
}

int contourEntityListIsCircle(const profileEntityList& list)
{
    if (list.count <= 0) return 0;
    if (list.count == 1) return list.at(0)->kind == entityCircle ? 1 : 0;
    // The count is at least 2 here, so the contour is not null.
    auto contour = contourFromEntityList(list);
    return contourIsFullCircle(*contour);
}

// Only the end points are compared, so an arc counts as level when its chord is, however far it
// bulges; a circle gives 0.
int contourEntityIsHorizontal(const profileEntity& e)
{
    if (e.kind != entityLine && e.kind != entityArc) return 0;
    return std::fabs(geomEntityStart(e).y - geomEntityEnd(e).y) <= 1e-6 ? 1 : 0;
}

int contourEntityIsVertical(const profileEntity& e)
{
    if (e.kind != entityLine && e.kind != entityArc) return 0;
    return std::fabs(geomEntityStart(e).x - geomEntityEnd(e).x) <= 1e-6 ? 1 : 0;
}

int contourFitsSizeAndArea(contourList& list, double minSize, double minArea)
{
    geomBox box;
    contourExtents(list, box);
    if (minSize > box.xmax - box.xmin || minSize > box.ymax - box.ymin) return 0;
    // The absolute value makes the test independent of the direction the contour runs in.
    return std::fabs(contourSignedArea(list)) >= minArea ? 1 : 0;
}

} // namespace zorafit

/*
 * Turns a part's drawing in place by the angle that a selected measure finds. The routine in the
 * run's pre-rotation slot picks the measure, and partPreRotate stores the angle on the part before
 * turning. The stored angle lets a drawing fetched later be turned the same way through
 * partTurnByPreRotation.
 */
#include "engine/profiles/prep/partPreRotation.h"

#include "engine/geometry/primitives/profileTransform.h"
#include "engine/profiles/prep/partMeasures.h"

namespace zorafit {

double partPreRotationAngle(const nestDrawing& drawing, runHookRoutine measure)
{
    switch (measure) {
    case runHookRoutine::preRotationMinRectangle:
        return partMinRectangleAngle(drawing, nullptr, nullptr);
    case runHookRoutine::preRotationRestingEdge:
        return partRestingEdgeAngle(drawing);
    case runHookRoutine::preRotationLongestEdge:
        return partLongestEdgeAngle(drawing);
    default:
        return 0.0;
    }
}

int partPreRotate(nestDrawing& drawing, partToBeNested& part, runHookRoutine measure)
{
    // Measured before any entity moves, since the angle describes the drawing as given: a side
    // found at 30 degrees is turned by -30 and ends along the x axis.
    double angle = partPreRotationAngle(drawing, measure);
    part.preRotationAngle = angle;
    partTurnByPreRotation(drawing, angle);
    return 1;
}

void partTurnByPreRotation(nestDrawing& drawing, double angle)
{
    const Dpoint2 origin{0.0, 0.0};
    for (int i = 0; i < drawing.count; ++i) {
        nestPartProfile* profile = drawing.at(i);
        if (!profile || !profile->entities) continue;
        profileEntityList& list = *profile->entities;
        for (int j = 0; j < list.count; ++j) {
            profileEntity* e = list.at(j);
            if (!e) continue;
            profileEntity turned;
            entityRotate(*e, origin, -angle, turned);
            *e = turned;
        }
    }
}

int runHookBeforePartMaps(nestDrawing& drawing, partToBeNested& part)
{
    runHookRoutine routine = runHooksCurrent().slots[runHookPreRotation];
    // Returns early so that the part's stored angle is not overwritten.
    if (routine == runHookRoutine::defaultRoutine) return 1;
    return partPreRotate(drawing, part, routine);
}

int runHookAfterPartMaps(const nestDrawing&) { return 1; }

} // namespace zorafit

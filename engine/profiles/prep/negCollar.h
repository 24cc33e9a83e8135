#pragma once

// The limit of a negative collar: a sheet outline moved outward lets parts reach over the edge,
// but never by more than the smallest offset any part of the run keeps, and not at all with
// common edge, common punch or parts that carry punch profiles.

#include "engine/base/nestParameters.h"
#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

class negCollar {
public:
    // The minimum offset starts at half the clearance plus the cutter diameter of the parameters.
    negCollar();

    // Every part drawing of the run lowers the minimum offset to its profiles' own offsets (an
    // unset -1 does not count) and tells whether a punch profile was seen.
    void setMinOffset(const nestDrawing& drawing);
    // The collar C as the sheet may use it: a collar of 0 or more unchanged; 0 with common edge,
    // common punch or punch profiles; at most the minimum offset outward.
    void computeSheetOffset(const nestParameters& parameters, double& collar) const;

    double minimumOffset = 0.0;
    double second = 0.0;
    int punchProfiles = 0;
};

// The order run's collar: made at the run's start from the current parameters, dropped at its end.
void negCollarBegin();
void negCollarEnd();
// The current run's collar, or null outside a run.
negCollar* negCollarCurrent();
// Feeds a part drawing to the current run's collar, when there is one.
void negCollarSetMinOffset(const nestDrawing& drawing);

} // namespace zorafit

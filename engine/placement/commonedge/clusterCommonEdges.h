#pragma once

// The common edges a cluster keeps between its own copies, put on the sheet with each placed copy
// of the cluster, so that the sheet's inquiries report them beside the edges the fine fit made.

#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

// Every record of the part's cluster on the sheet: its moving line turned by angle (degrees) about
// the origin and moved to (x, y), its fixed line turned by secondAngle and moved to (secondX,
// secondY), appended to the sheet's common edges as taken over from a cluster (source 2), each id
// firstId less 1 plus the record's element number (copies numbered from 1): the ids of the member
// copies the layout lists, the first copy's being firstId.
// A grid part's records (fit type 3) are left to its grid fit; a fit-type-2 part with the
// cluster-edge flag puts on only the records whose last value is 1. The number of records put on;
// 0 without a cluster or records.
int clusterPlaceCommonEdges(double x, double y, double angle, double secondX, double secondY, double secondAngle,
                            const partToBeNested& part, int firstId);

} // namespace zorafit

#pragma once

// The exact settle of exact-distance nesting: a part put at a raster position slides down, then
// left, then down again, each slide measured against the exact outlines of the sheet and of every
// part already placed, and its set moved with it.

#include <functional>

#include "engine/geometry/travel/segPartTravel.h"

namespace zorafit {

// The placed sets whose box meets the moving set's box grown by window towards the direction,
// in list order; skip is a list index left out (the set the shake moves), -1 for none. Every such
// set is a candidate: a part is never slid into a set it did not test.
void fitModule2CollectCandidates(const contourSet& moving, double window, const contourSetList& placed, int direction,
                                 contourSetList& candidates, int skip = -1);
// The smallest box-to-box travel towards the direction over the placed sets whose boxes do not
// overlap the moving set's (1000000 when none lies in the way).
double fitModule2NearestBoxGap(const contourSet& moving, const contourSetList& placed, int direction);
// The exact slide of the set towards direction 1 or 4 within the window, widened when the first
// contact lies beyond it and falling back to the nearest box gap when nothing lies within it. The
// caller reads the direction's value of range (-1000000: nothing met).
int fitModule2FineFit(const contourSet& moving, double window, int direction, travelRange& range,
                      const contourSetList& placed, const segTravelSettings& settings, int skip = -1);

// Settles the set in one pass down, left, down; dx and dy receive the displacement and settled the
// set at its settled position, ready to join the placed list.
int fitModule2Settle(const contourSet& atRaster, double window, const contourSetList& placed,
                     const segTravelSettings& settings, contourSet& settled, double& dx, double& dy, int skip = -1);

// The move right by shift (the slack of an x-mirrored frame's whole cells) when the set travels
// that far right clear of every placed set, the sheet's included; 0 when something stands nearer.
double fitModule2ShiftClear(const contourSet& moving, double shift, const contourSetList& placed,
                            const segTravelSettings& settings);
// Module 2's settle onto the caller's placement point: the same pass with each slide replaced by
// the move that remains to the point; move(axis, dx, dy) answers the move along the axis
// (manualPointVertical or manualPointHorizontal) after the displacement dx, dy so far.
int fitModule2SettleOntoPoint(const contourSet& atRaster, const std::function<double(int, double, double)>& move,
                              contourSet& settled, double& dx, double& dy);

// Module 4's exact slide (part-distance type 1): the common-punch aware pair travel, a set of
// tag 1 tested by class, its profile boxes grown by the sheet's span (sheetBox: the module's
// secondary sheet box) on the first slide; only the direction's pair of range is set here.
int fitModule4FineFit(const contourSet& moving, double window, int direction, travelRange& range,
                      const contourSetList& placed, const segTravelSettings& settings, const nestBox& sheetBox);
// Module 4's settle: the same pass as module 2's with its own slide.
int fitModule4Settle(const contourSet& atRaster, double window, const contourSetList& placed,
                     const segTravelSettings& settings, const nestBox& sheetBox, contourSet& settled, double& dx,
                     double& dy);

} // namespace zorafit

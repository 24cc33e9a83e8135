#pragma once

// A second way to the x gap of two outlines: every contact the kernels report between boundary
// profiles becomes a candidate, the candidates are sorted by gap, and the smallest gap at which
// the second outline's entity, slid past the contact, really enters the first outline is taken.

#include <cstdint>

#include "engine/geometry/pair/segPairRecords.h"

namespace zorafit {

struct segCandidate {
    double gap = 0.0;
    std::uint16_t firstProfile = 0;  // in the first outline
    std::uint16_t secondProfile = 0; // in the second outline
    std::uint16_t entity = 0;        // in that profile of the second outline
};
using segCandidateList = parray1<segCandidate>;

// Each scan makes its own list, most of them with a few dozen candidates: pages of 64, each slot
// built when its page is made, instead of 1,000.
inline constexpr int segCandidatePage = 64;
inline constexpr int segCandidateCapacity = 50000;
// Gaps returned when no candidate is confirmed.
inline constexpr int segSlideNone = 5;
inline constexpr int segSlideFound = 2;

// Appends one candidate per entity pair with an x contact; whether any kernel ran to a result.
int segScanGapCandidates(const segProfile& a, const segProfile& b, segCandidateList& list, int i, int j);
// Returns at once with the gap of the first pair whose nudge crosses; else appends candidates.
int segScanGapChecked(const segProfile& a, const segProfile& b, segCandidateList& list, double& gap);
int segPairCandidateScan(const segPair& pair, double& gap);
// The scan, and again with the outlines exchanged when the first confirms nothing.
int segSlideSearchBothWays(segPair& pair, double& value);
int segPairCandidateCollect(const segPair& pair, double& gap);
int segPairCandidateGap(const nestDrawing& first, const nestDrawing& second, double& gap);

// The entity shifted by gap + 0.1 towards -x enters or crosses the profile.
int segEntityShiftPenetrates(const segEntityList& list, const segEntity& e, double gap);
// a shifted by gap + 0.5 to either side along x crosses b.
int segEntityNudgeCrosses(const segEntity& a, const segEntity& b, double gap);
// 0 when the gaps differ by at most 1e-6, -1 when a's is smaller, 1 when larger.
int segCandidateCompare(const segCandidate& a, const segCandidate& b);
void segCandidateSwap(segCandidate& a, segCandidate& b);
// Orders the candidates as a selection sort by segCandidateCompare does, ties and all.
void segSortCandidates(segCandidateList& list);
// b's first and third values become the larger of a's and b's, the second and fourth the smaller.
void segBoxTakeMaxMin(const geomBox& a, geomBox& b);

} // namespace zorafit

#pragma once

// The orientations a part is prepared at: from its step angle, or from its own angle list, with
// quarter turns added where the step does not divide a right angle.

#include <vector>

namespace zorafit {

struct orientationItem {
    int done = 0;       // 0 still to build, 1 built
    double angle = 0.0; // degrees
};

// What the orientation rules read of a part.
struct cmapOrientationInput {
    double stepAngle = 90.0;
    std::vector<double> ownAngles; // the part's own angle list, when it has one
    int fitType = 2;
    int optionBit1 = 0;             // bit 1 of the part's option word
    double firstElementAngle = 0.0; // angle of cluster element 0's first placement
};

// Steps this small would need more than 360 stepped angles; they are refused.
inline constexpr double cmapSmallestStep = 360.0 / 360.1;

// The orientation list of a part's map file, in build order; duplicates stay, so the file holds
// exactly that many maps. quarterTurnFlag is set when the stepped angles got their quarter turns.
// False (and no items) for a step that is not a number or below the smallest step.
bool cmapOrientationList(const cmapOrientationInput& part, std::vector<orientationItem>& items, int& quarterTurnFlag);

// The orientation list of the map cache: the part's own angles without duplicates, or count
// stepped angles (count / 4 when quarterTurnFlag is 1), each with the quarter turns that the
// list does not hold already.
bool angleListBuild(const cmapOrientationInput& part, int count, int quarterTurnFlag, std::vector<double>& angles);
// Removes angles within 1e-4 of an earlier one.
void angleListDedupe(std::vector<double>& angles);
// The source angles followed, when on, by each one's quarter turns not already in the source.
std::vector<double> angleListAddQuarterTurns(const std::vector<double>& source, bool on);

// The angle wrapped into 0 .. 360.
double cmapWrapAngle360(double angle);

} // namespace zorafit

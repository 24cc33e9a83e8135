#pragma once

// The final-sheet comparison of multiple-corner nesting: the last sheet of a run is nested with
// the corner search and again without it, from the same quantities, and the better layout stays.

#include <memory>
#include <vector>

#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// Pass states as the run acts on them.
inline constexpr int cornerPassAgain = 1;   // nest this sheet entry again, plain
inline constexpr int cornerPassNext = 2;    // more sheets to nest
inline constexpr int cornerPassNothing = 4; // nothing more to nest

// What the run knows of the sheet when it compares (its own records).
struct cornerSheetFacts {
    int masterPlate = 0;
    int stopNesting = 0;
    int copiesPossible = 0; // further copies of this layout the quantities allow
    int copiesUsed = 0;     // copies of the sheet already nested
    int copiesAvailable = 0;
};

class multiCornerTrial {
public:
    // With a corner type on the sheet: the start quantities are saved and the entry remembered.
    void beginSheet(const sheetRecord& sheet, const std::vector<partToBeNested>& parts, int entryCount, int entryIndex);
    void saveStartParts(const std::vector<partToBeNested>& parts) { startParts_ = parts; }
    void saveTrialParts(const std::vector<partToBeNested>& parts) { trialParts_ = parts; }
    // The six quantity counters back from the saved start parts (by name) or trial parts (by index).
    void restoreStartCounters(std::vector<partToBeNested>& parts) const;
    void restoreTrialCounters(std::vector<partToBeNested>& parts) const;
    void saveTrialResult(const placeSheetResult& result);
    double storedDensity(double cellSize) const;
    // Reports every placed instance of the result with progress message 6004; 1.
    int reportResult(const placeParams& params, const placeSheetResult& result) const;
    // The stored layout copied into the result, each instance reported; 1.
    int restoreTrialResult(const placeParams& params, placeSheetResult& result) const;
    // The decision at the end of a sheet pass (see the pass states); reportFlag 1 when the run
    // reports this pass's result.
    void compareSheet(const placeParams& params, const sheetRecord& sheet, placeSheetResult& result,
                      std::vector<partToBeNested>& parts, const cornerSheetFacts& facts, int& passState,
                      int& reportFlag);
    int isPlainPass() const { return plainPass_ ? 1 : 0; }
    void setPlainPass(int flag) { plainPass_ = flag; }

private:
    int entryCount_ = 0;
    int entryIndex_ = 0;
    int plainPass_ = 0;
    std::vector<partToBeNested> startParts_;
    std::vector<partToBeNested> trialParts_;
    placeSheetResult stored_;
};

// The density of a result: nested area / (extent rows x extent columns x cell size squared); 0
// without an extent.
double placeResultDensity(const placeSheetResult& result, double cellSize);

} // namespace zorafit

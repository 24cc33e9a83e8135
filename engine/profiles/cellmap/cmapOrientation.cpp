/*
 * Turns a part's step angle or its own angles into the list of rotations to prepare. The two list
 * builders share the step rules but differ in result: one keeps duplicates and a fixed layout, the
 * other leaves out quarter turns its source already holds. In both, own angles win and the step is
 * then not even checked.
 */
#include "engine/profiles/cellmap/cmapOrientation.h"

#include <cmath>

namespace zorafit {

namespace {

constexpr double angleTolerance = 1e-4;

bool near(double a, double b) { return std::fabs(a - b) < angleTolerance; }

bool usableStep(double step) { return std::isfinite(step) && step >= cmapSmallestStep; }

// The stepped count: 4 at 90 for half and whole turns, 12 at 30 for 60, else ceil(360 / S - 0.1),
// four times that when the step does not divide 90.
void steppedCount(double s, double& step, int& count, int& quarter)
{
    quarter = 0;
    if (near(s, 360.0) || near(s, 180.0)) {
        step = 90.0;
        count = 4;
    } else if (near(s, 60.0)) {
        // Six angles at 60 with their quarter turns would only repeat the 12 multiples of 30.
        step = 30.0;
        count = 12;
    } else {
        step = s;
        // The 0.1 keeps a step just under a divisor from gaining an extra angle: 89.999 gives
        // 4.00004, which still counts as 4. Step 50 gives 7.2, so 8 angles, and 32 with quarter
        // turns.
        count = static_cast<int>(std::ceil(360.0 / s - 0.1));
        if (std::fabs(std::fmod(90.0, s)) > 0.5) {
            count *= 4;
            quarter = 1;
        }
    }
}

} // namespace

double cmapWrapAngle360(double angle)
{
    double wrapped = std::fmod(angle, 360.0);
    // fmod keeps the sign of its input, so -90 comes out as 270 only through this.
    if (wrapped < 0.0) wrapped += 360.0;
    return wrapped;
}

bool cmapOrientationList(const cmapOrientationInput& part, std::vector<orientationItem>& items, int& quarterTurnFlag)
{
    items.clear();
    quarterTurnFlag = 0;
    bool own = !part.ownAngles.empty();
    if (!own && !usableStep(part.stepAngle)) return false;
    double step = 90.0;
    int count = 0;
    if (!own) steppedCount(part.stepAngle, step, count, quarterTurnFlag);
    if (own) {
        // Fit type 3 uses a single angle, whatever the length of the list.
        int used = part.fitType == 3 ? 1 : static_cast<int>(part.ownAngles.size());
        items.resize(static_cast<std::size_t>(4 * used));
        for (int i = 0; i < used; ++i) {
            double a = part.ownAngles[static_cast<std::size_t>(i)];
            if (i == 0 && part.fitType == 3 && part.optionBit1) a = part.firstElementAngle;
            for (int q = 0; q < 4; ++q)
                items[static_cast<std::size_t>(q * used + i)].angle = a + 90.0 * q; // not wrapped
        }
    } else if (quarterTurnFlag) {
        items.resize(static_cast<std::size_t>(count));
        for (int k = 0; k < count / 4; ++k) {
            // Here each stepped angle is followed by its own turns: for step 50, k = 7 gives 350,
            // 80, 170, 260.
            items[static_cast<std::size_t>(4 * k)].angle = k * step;
            for (int q = 1; q < 4; ++q)
                items[static_cast<std::size_t>(4 * k + q)].angle = cmapWrapAngle360(k * step + 90.0 * q);
        }
    } else {
        items.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) items[static_cast<std::size_t>(i)].angle = i * step;
    }
    return true;
}

void angleListDedupe(std::vector<double>& angles)
{
    std::vector<double> kept;
    for (double a : angles) {
        bool seen = false;
        // Angles are compared as given, without wrapping, so 0 and 360 both stay.
        for (double k : kept) seen = seen || near(a, k);
        if (!seen) kept.push_back(a);
    }
    angles = kept;
}

std::vector<double> angleListAddQuarterTurns(const std::vector<double>& source, bool on)
{
    std::vector<double> target = source;
    if (!on) return target;
    auto turned = [](double a) {
        double w = cmapWrapAngle360(a);
        // An angle a hair below 360 counts as 0, or it would not match a listed 0.
        return near(w, 360.0) ? 0.0 : w;
    };
    auto listed = [&](double value, std::size_t self) {
        for (std::size_t k = 0; k < source.size(); ++k)
            if (k != self && near(turned(source[k]), value)) return true;
        return false;
    };
    for (std::size_t i = 0; i < source.size(); ++i) {
        double a = source[i];
        double quarter = turned(a + 90.0), half = turned(a + 180.0), threeQuarter = turned(a + 270.0);
        // From 0 and 90, the 0 adds nothing, while 90 adds 180 and 270 and skips 0, which is
        // listed.
        if (listed(quarter, i)) continue; // that angle brings its own quarter turns
        target.push_back(quarter);
        if (listed(half, i)) continue;
        target.push_back(half);
        if (!listed(threeQuarter, i)) target.push_back(threeQuarter);
    }
    return target;
}

bool angleListBuild(const cmapOrientationInput& part, int count, int quarterTurnFlag, std::vector<double>& angles)
{
    angles.clear();
    if (!part.ownAngles.empty()) {
        std::vector<double> own = part.ownAngles;
        angleListDedupe(own);
        angles = angleListAddQuarterTurns(own, true);
        return true;
    }
    if (!usableStep(part.stepAngle)) return false;
    double step = 90.0;
    int stepped = 0;
    int quarter = 0;
    // Only the step is used here; the caller's count and flag set the length and must belong to
    // the same step.
    steppedCount(part.stepAngle, step, stepped, quarter);
    int n = quarterTurnFlag == 1 ? count / 4 : count;
    std::vector<double> base;
    for (int i = 0; i < n && i < 360; ++i) base.push_back(i * step);
    angles = angleListAddQuarterTurns(base, quarterTurnFlag == 1);
    return true;
}

} // namespace zorafit

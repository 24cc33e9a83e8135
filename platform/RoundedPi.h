#pragma once

// The rounded figures of pi that stored files, tolerances and outputs were worked out with. Code
// that wants pi itself uses std::numbers::pi; these stay as they are because a part's leads, a
// file's angles and the tests' tolerances are compared against values computed with them, so
// their exact figures matter at the edges.
namespace tarnex {

// The part model's single-precision constants.
inline constexpr float kPiSingle = 3.14159f;
inline constexpr float kTwoPiSingle = 6.28318f;
inline constexpr float kHalfPiSingle = 1.570795f;
inline constexpr float kThreeHalfPiSingle = 4.712385f;

// The same six figures in double precision (part files, the shape library, the motion planner's
// arc test).
inline constexpr double kPiSixFigures = 3.14159;
inline constexpr double kTwoPiSixFigures = 6.28318;
inline constexpr double kHalfPiSixFigures = 1.570795;

// Pi to twelve significant figures: the offsetter's chamfer and the drawing dumps.
inline constexpr double kPiTwelveFigures = 3.14159265359;
// Pi to eight figures: the interpreter's arc-from-radius turn.
inline constexpr double kPiEightFigures = 3.1415927;
// The distance-to-arc test's full turn, rounded up in the last figure as it always was.
inline constexpr double kTwoPiArcTest = 6.2831854;

// Degrees per radian to ten figures: parts, leads, placements and drawings turn by it, and their
// stored angles were worked out with it.
inline constexpr double kDegreesPerRadian = 57.29577951;
// The same to thirteen figures: the interpreter's SIN, COS, TAN and ATAN.
inline constexpr double kDegreesPerRadianThirteenFigures = 57.29577951308;

} // namespace tarnex

#pragma once

// Status ids of the NC writer.
namespace tarnex::nc {
inline constexpr int kNcCancelled = 223;
inline constexpr int kNcAborted = 276;
inline constexpr int kNcCannotCreateFile = 141;
inline constexpr int kNcPartNotFound = 161;
inline constexpr int kNcSheetNotFound = 231;
inline constexpr int kNcLowerPalletLimit = 315;
inline constexpr int kNcEdgeMacroRotated = 316;
inline constexpr int kNcProbeMacroRotated = 317;
inline constexpr int kNcNeedsPalletExchange = 741;
inline constexpr int kNcArcLeadIn = 743;
inline constexpr int kNcNoLocationFeatures = 457;
inline constexpr int kNcInternalError = 744;
inline constexpr int kNcYTravel = 7020;
inline constexpr int kNcEndOfProgram = 7026;
inline constexpr int kNcXTravel = 7021;
// A run whose program numbers came round to one already used in the program.
inline constexpr int kNcSubprogramNumberReused = 7201;
// A nest that needs output this writer does not write yet; refused rather than written wrong.
inline constexpr int kNcNotWritten = 7202;
// A part of a repositioned sheet that lies in both positions, on a configuration that does not
// divide paths at the reposition line.
inline constexpr int kNcPartAcrossReposition = 7203;
// A part with a micro-weld on a full-feature control without the micro-weld option, which refuses
// the G84 T6 the weld is written with.
inline constexpr int kNcMicroWeldOption = 7110;

// The macro variables a sheet's cutoffs read its width and length from.
inline constexpr int kSheetWidthVariable = 120;
inline constexpr int kSheetLengthVariable = 121;
} // namespace tarnex::nc

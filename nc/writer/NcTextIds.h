#pragma once

// The string-table texts the NC writer writes into its programs and messages, by name.
namespace tarnex::nc {

inline constexpr int kTextSheetRange = 353;           // "Sheets %i - %i"
inline constexpr int kTextSheet = 332;                // "Sheet %i"
inline constexpr int kTextLayout = 357;               // "Layout %i"
inline constexpr int kTextSheetName = 277;            // "Sheet name = %s"
inline constexpr int kTextSlatSaverOffsets = 3195;    // "Slat saver offsets: %.3f, %.3f"
inline constexpr int kTextPartsOnSheet = 731;         // "Total parts on sheet = %i"
inline constexpr int kTextPartCount = 732;            // "  Part - %s = %i"
inline constexpr int kTextClampZone = 296;            // "Clamp %i =  X[...]  Y[...]"
inline constexpr int kTextFeatureNumber = 271;        // "Feature #%i"
inline constexpr int kTextMirrorImage = 2027;         // "Mirror Image"
inline constexpr int kTextIncrementingText = 765;     // "Incrementing text: %s"
inline constexpr int kTextPartOutline = 272;          // "Part Outline"
inline constexpr int kTextSheetCutoffs = 674;         // "Sheet Cutoffs"
inline constexpr int kTextMaterial = 227;             // "Material = "
inline constexpr int kTextPalletsDisabled = 314;      // "Pallets disabled by M43 mode"
inline constexpr int kTextPvcHoleRadius = 675;        // "#%i=%.*f (PVC ETCH HOLE RADIUS)"
inline constexpr int kTextPvcFeedrate = 676;          // "#%i=%i (PVC ETCH FEEDRATE)"
inline constexpr int kTextCutoffProcessDiffers = 730; // the sheet cutoffs' process differs from the parts'
inline constexpr int kTextPartialZUpLow = 2023;       // the partial Z-up distance is under its minimum
inline constexpr int kTextM67DwellConflict = 742;     // the M67 dwell variable is the cutoffs' one
inline constexpr int kTextShortLeadIns = 359;         // lead-ins shorter than the kerf width
inline constexpr int kTextRunTimesFailed = 721;       // the estimated run times could not be calculated
inline constexpr int kTextEtchedText = 375;           // "Text: %s"
inline constexpr int kTextRunTime = 733;              // "Est. Run Time = %3im. %02is."

} // namespace tarnex::nc

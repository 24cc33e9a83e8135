#pragma once

// Status ids of the nest, group, sheet and part-list files (string-table ids; kStatusSuccess on success).
namespace tarnex::nest {

inline constexpr int kPartListImportFailed = 212;
inline constexpr int kGroupFileCannotOpen = 228;
inline constexpr int kGroupFileReadError = 229;
inline constexpr int kNestFileReadError = 230;
inline constexpr int kSheetFileCannotOpen = 231;
inline constexpr int kGroupFileNotValid = 233;
inline constexpr int kSheetFileReadError = 232;
inline constexpr int kNestFileCannotOpen = 235;
inline constexpr int kNestFileTooOld = 266;
inline constexpr int kSheetFileIncompatible = 267;
inline constexpr int kAskSearchPartFile = 285;
inline constexpr int kAskSearchGroupFile = 286;
inline constexpr int kGroupPartWithoutOutline = 710;
inline constexpr int kGroupPartPreprocessed = 717;
inline constexpr int kGroupFileWriteError = 752;
inline constexpr int kNestFileWriteError = 751;
// Messages and questions of the nesting run.
inline constexpr int kRunNoLayoutFound = 201;       // "No valid nest was found"
inline constexpr int kRunSheetFeedFailed = 198;     // " Error occured  when starting to read sheet geometry"
inline constexpr int kRunNestHasNoParts = 264;      // "Nest does not contain any parts"
inline constexpr int kRunNestHasNoSheets = 265;     // "Nest does not contain any sheets"
inline constexpr int kRunPlacedOutsideTravel = 368; // "Warning - Part(s) have been placed outside the travel limits..."
inline constexpr int kRunAskGrainMismatch = 661;    // "Parts may not be nested because parts with grain constraints..."
inline constexpr int kRunSheetExceedsTravel = 662;  // "Sheet, %s, exceeds machine travel limits"
inline constexpr int kRunPartsWithoutOutline = 715; // "One or more parts in the parts list do not have outlines..."
inline constexpr int kRunPartsPreprocessed = 718; // "One or more parts in the parts list have preprocessed features..."
inline constexpr int kRunAskPartsTooLarge = 808;  // "The following parts were too large to fit on any sheets:%s..."
// Texts of the nesting run that are this system's own.
inline constexpr int kRunWorkFolderUnusable = 7190;
inline constexpr int kRunGroupFillerOnly = 7191;

} // namespace tarnex::nest

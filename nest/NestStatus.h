#pragma once

// Status ids of the nest, group, sheet and part-list files (string-table ids; 318 is success).
namespace tarnex::nest {

inline constexpr int kPartListImportFailed = 212;
inline constexpr int kGroupFileCannotOpen = 228;
inline constexpr int kGroupFileReadError = 229;
inline constexpr int kNestFileReadError = 230;
inline constexpr int kSheetFileCannotOpen = 231;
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
// Texts of the nesting run that are this system's own.
inline constexpr int kRunWorkFolderUnusable = 7190;
inline constexpr int kRunGroupFillerOnly = 7191;

} // namespace tarnex::nest

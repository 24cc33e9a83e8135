#pragma once

#include "platform/StatusCodes.h"

// Statuses of the NC interpreter: string-table ids, kStatusSuccess on success. Every id here has its text in the
// string table.
namespace tarnex::nc {

inline constexpr int kOk = kStatusSuccess;
inline constexpr int kSyntax = 7000;
inline constexpr int kWhileNesting = 7004;
inline constexpr int kCommentSyntax = 7003;
inline constexpr int kG31WithCompensation = 7006;
inline constexpr int kG53Incremental = 7009;
inline constexpr int kNoFeedrate = 7010;
inline constexpr int kNoArcCentre = 7011;
inline constexpr int kDuplicateSubroutine = 7015;
inline constexpr int kMainNotFound = 7016;
inline constexpr int kG89CallError = 7019;
inline constexpr int kWaiting = 7025;
inline constexpr int kEndOfProgram = 7026;
inline constexpr int kLineNumbering = 7028;
inline constexpr int kBrace = 7029;
inline constexpr int kNoReturn = 7030;
inline constexpr int kDataRange = 7031;
inline constexpr int kAssignment = 7032;
inline constexpr int kMath = 7033;
inline constexpr int kIfThen = 7034;
inline constexpr int kWhileSyntax = 7035;
inline constexpr int kWhileExit = 7036;
inline constexpr int kIllegalGoto = 7037;
inline constexpr int kNoProgramName = 7038;
inline constexpr int kInvalidMCode = 7039;
inline constexpr int kInvalidGCode = 7040;
inline constexpr int kDivideByZero = 7041;
inline constexpr int kSequenceNotFound = 7043;
inline constexpr int kIfNesting = 7044;
inline constexpr int kOutOfMemory = 7045;
inline constexpr int kSubroutineNotFound = 7046;
inline constexpr int kPierceBeforeG89 = 7048;
// "Error loading process parameters from file ": the file's name follows.
inline constexpr int kLibraryNotLoaded = 8000;
inline constexpr int kG102BeforeG89 = 7049;
inline constexpr int kG103BeforeG89 = 7050;
inline constexpr int kSubroutineNesting = 7073;
inline constexpr int kFloatingPoint = 7107;
// A run that passes its block limit; the text holds the limit as "%i".
inline constexpr int kBlockLimit = 7130;

} // namespace tarnex::nc

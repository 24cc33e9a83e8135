#pragma once

// String-table ids that dialogs of several subsystems show alike.
namespace tarnex {

// The prompts of a typed value that is refused.
inline constexpr int kEnterInteger = 61712;        // "Enter an integer."
inline constexpr int kEnterNumber = 61713;         // "Enter a number."
inline constexpr int kEnterIntegerBetween = 61714; // "Enter an integer between %1 and %2."
inline constexpr int kEnterNumberBetween = 61715;
// "Canceling this dialog will cause all unsaved changes to be lost.  Do you still want to cancel?"
inline constexpr int kAskCancelUnsavedChanges = 3194;

} // namespace tarnex

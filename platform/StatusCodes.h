#pragma once

// Status codes are string-table ids: loaders, savers and checks return one; 318 is success.
namespace tarnex {

inline constexpr int kStatusSuccess = 318;
// A result that nobody filled in yet; never shown, every failure path sets its own id.
inline constexpr int kStatusFailed = 0;

inline constexpr bool IsSuccess(int status) { return status == kStatusSuccess; }

} // namespace tarnex

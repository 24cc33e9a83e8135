#pragma once

#include "platform/CString.h"

#include <vector>

class CNest;

namespace tarnex::nestui {

// "Change layout number": the numbers "1" to the count, starting on the current one.
class CLayoutNumModel {
public:
    // A current number outside 1 to the count starts on 1; a count below 1 is taken as 1.
    CLayoutNumModel(int current, int count);
    const std::vector<CString>& Items() const { return items_; }
    int Index() const { return number_ - 1; }
    void Select(int index);
    int Number() const { return number_; }

private:
    std::vector<CString> items_;
    int number_ = 1;
};

// "New Layout": the nest's sheets by their names without the copy number, the first chosen.
std::vector<CString> NewLayoutSheetNames(const CNest& nest);

// "Change copies": the number of copies a layout may be cut.
inline constexpr int kMinCopies = 1;
inline constexpr int kMaxCopies = 999;

} // namespace tarnex::nestui

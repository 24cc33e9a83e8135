#include "common/LaserTypeNames.h"

namespace tarnex {
namespace {

// The laser code of each of the first seven texts.
constexpr int kLaserCodes[7] = {3, 2, 1, 8, 12, 14, 13};

} // namespace

int LaserCodeFromText(std::u16string_view text)
{
    for (int i = 0; i < 7; ++i)
        if (LaserTypeNames[static_cast<size_t>(i)] == text)
            return kLaserCodes[i];
    return 0;
}

std::u16string_view LaserTextFromCode(int code)
{
    if (code == 15)
        return LaserTypeNames[5];
    for (int i = 0; i < 7; ++i)
        if (kLaserCodes[i] == code)
            return LaserTypeNames[static_cast<size_t>(i)];
    return LaserTypeNames[2];
}

} // namespace tarnex

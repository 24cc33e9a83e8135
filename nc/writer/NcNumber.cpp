#include "nc/writer/NcNumber.h"

#include "platform/Numbers.h"

#include <cmath>

namespace tarnex::nc {

std::string FormatNcNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    std::string s = FormatFixed(value, decimals);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    // A negative value that rounds to zero is written "-0", as a control reads it.
    if (std::signbit(value) && !s.empty() && s.front() != '-')
        s.insert(s.begin(), '-');
    return s;
}

} // namespace tarnex::nc

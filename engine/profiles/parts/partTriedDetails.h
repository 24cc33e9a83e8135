#pragma once

// The part and orientation the placement is trying, which the caller's progress callback may ask
// for.

#include <array>
#include <cstddef>
#include <string_view>

namespace zorafit {

class partTriedDetails {
public:
    // Writes the name (cut to the field) and the angle.
    void SetPrms(std::string_view name, double angle);
    // Reads both; the name is copied up to capacity - 1 characters and always terminated.
    void GetPrms(char* name, std::size_t capacity, double* angle) const;

    std::string_view nameView() const { return name_.data(); }
    double angle() const { return angle_; }

private:
    std::array<char, 250> name_{};
    double angle_ = -1.0;
};

} // namespace zorafit

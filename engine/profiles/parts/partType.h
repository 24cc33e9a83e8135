#pragma once

// The identity and measured geometry of one part type, and the standard-shape description that
// a part or a sheet type carries.

#include <array>
#include <cstdint>
#include <string_view>

namespace zorafit {

// Copies text into a fixed, always terminated field, cutting what does not fit.
template <std::size_t N> void nestSetText(std::array<char, N>& field, std::string_view text)
{
    std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (std::size_t i = 0; i < n; ++i) field[i] = text[i];
    field[n] = '\0';
}

inline constexpr std::int32_t partShapeNone = 0;      // given by its drawing
inline constexpr std::int32_t partShapeRectangle = 1; // given by two corners

class partGeomLib {
public:
    partGeomLib() = default;
    bool operator==(const partGeomLib&) const = default;

    // The box's area and perimeter for a rectangle, else 0; corners in the other order give
    // negative values.
    double Area() const;
    double Perimeter() const;

    std::int32_t kind = partShapeRectangle;
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 25.0;
    double y1 = 25.0;
};

class partType {
public:
    // Named "Part<n>" with the short id "Q<n>" from the engine's part-name counter.
    partType();
    // A copy keeps the source's name and uses up no number.
    partType(const partType&) = default;
    partType& operator=(const partType&) = default;
    bool operator==(const partType&) const = default;

    std::array<char, 250> name{};
    std::array<char, 10> shortId{};
    std::int32_t reserved = -1;
    double measures[4] = {0.0, 0.0, 0.0, 0.0}; // areas and perimeter, filled by the analysis
    double furtherValue = 0.0;
    std::int32_t mirrorOption = 0;
    std::array<char, 252> parentName{};
    partGeomLib shape;

private:
    static char* UnknownPartName(std::array<char, 10>& shortIdBuffer, std::array<char, 250>& nameBuffer);
};

} // namespace zorafit

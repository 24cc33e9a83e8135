#pragma once

// Small DXF texts for the reader's tests: entities written as group code and value pairs.

#include <string>
#include <utility>
#include <vector>

namespace ioTest {

using dxfGroups = std::vector<std::pair<int, std::string>>;

inline std::string dxfPairs(const dxfGroups& groups)
{
    std::string out;
    for (const auto& [code, value] : groups) out += "  " + std::to_string(code) + "\n" + value + "\n";
    return out;
}

inline dxfGroups dxfLineOn(const std::string& layer, double x1, double y1, double x2, double y2)
{
    return {{0, "LINE"},
            {8, layer},
            {10, std::to_string(x1)},
            {20, std::to_string(y1)},
            {11, std::to_string(x2)},
            {21, std::to_string(y2)}};
}

// A drawing of the given ENTITIES groups, with BLOCKS groups when given.
inline std::string dxfDrawingOf(const dxfGroups& entities, const dxfGroups& blocks = {})
{
    dxfGroups all = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"}};
    if (!blocks.empty()) {
        all.push_back({0, "SECTION"});
        all.push_back({2, "BLOCKS"});
        all.insert(all.end(), blocks.begin(), blocks.end());
        all.push_back({0, "ENDSEC"});
    }
    all.push_back({0, "SECTION"});
    all.push_back({2, "ENTITIES"});
    all.insert(all.end(), entities.begin(), entities.end());
    all.push_back({0, "ENDSEC"});
    all.push_back({0, "EOF"});
    return dxfPairs(all);
}

inline void dxfAppend(dxfGroups& to, const dxfGroups& more) { to.insert(to.end(), more.begin(), more.end()); }

} // namespace ioTest

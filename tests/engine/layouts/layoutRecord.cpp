/*
 * Turns a finished nest into plain records, and the records of a run into one line of JSON. The
 * test programs call readNestedSheet from their nested-sheet callback, while the engine has that
 * layout in hand, and collect the results in a vector. After the engine is closed they pass the
 * vector to writeRun with the drawn parts and the limits. Nothing is kept here between calls, so
 * the records must hold all that the outline check needs.
 */
#include "tests/engine/layouts/layoutRecord.h"

#include <cstdlib>
#include <fstream>

#include "engine/api/zorafit.h"

namespace engineLayouts {

namespace {

// Writes the points as pairs: (0, 0) and (3, 0) become [[0, 0], [3, 0]], and an empty outline
// becomes [].
void writeOutline(std::ostream& f, const outline& o)
{
    f << "[";
    for (std::size_t i = 0; i < o.size(); ++i) f << (i ? ", " : "") << "[" << o[i].first << ", " << o[i].second << "]";
    f << "]";
}

void writeOutlines(std::ostream& f, const std::vector<outline>& list)
{
    f << "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) f << ", ";
        writeOutline(f, list[i]);
    }
    f << "]";
}

// Adds the quotes and escapes nothing, so names must hold no quote, backslash or line break.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

} // namespace

// Leaves notFitted empty: the inquiries used here do not tell it, and a caller that tracks it
// fills it in afterwards.
layout readNestedSheet(int copies)
{
    layout l;
    l.copies = copies;
    char name[256];
    int number = 0, rectangular = 0, types = 0;
    // The inquiry fills these along with the rest; they are not kept.
    double collar, area, cutArea, nestedLength, nestedWidth;
    NInqNestedSheet(name, &number, &rectangular, &l.length, &l.width, &collar, &area, &types, &l.partArea, &cutArea,
                    &nestedLength, &nestedWidth);
    l.sheet = name;
    // The engine numbers part types and instances from 1, hence the inclusive bounds of both
    // loops.
    for (int i = 1; i <= types; ++i) {
        char part[256];
        int instances = 0;
        NInqNestedPartType(i, part, &instances);
        l.reportedCount += instances;
        for (int j = 1; j <= instances; ++j) {
            placedCopy c;
            c.part = part;
            double xll, yll, length, width;
            int id;
            // Only position, angle and mirror are kept, as the check places the drawn outline by
            // them; the extents are dropped.
            NInqNestedInstance(i, j, &xll, &yll, &c.x, &c.y, &length, &width, &c.angle, &c.mirror, &id);
            l.placed.push_back(c);
        }
    }
    return l;
}

void writeRun(const runLimits& limits, const std::map<std::string, partShape>& parts,
              const std::vector<layout>& layouts)
{
    const char* path = std::getenv("TARNEX_ENGINE_LAYOUTS");
    if (!path) return;
    // Opened for appending, so the runs of several tests or seeds gather in one file.
    std::ofstream f(path, std::ios::app);
    // Seventeen significant digits bring a double back exactly when it is read again, so the check
    // works on the engine's own coordinates and not on rounded ones.
    f.precision(17);
    // A negative defect distance is resolved here: with an edge of 0.8 and the default -1, 0.8 is
    // written, and the reader never sees the marker.
    f << "{\"run\": " << quoted(limits.name) << ", \"gap\": " << limits.gap << ", \"edge\": " << limits.edge
      << ", \"defect\": " << (limits.defect < 0.0 ? limits.edge : limits.defect) << ", \"local_area\": [";
    for (std::size_t i = 0; i < limits.localArea.size(); ++i) f << (i ? ", " : "") << limits.localArea[i];
    f << "], \"sheet_outline\": ";
    writeOutline(f, limits.sheetOutline);
    f << ", \"defects\": ";
    writeOutlines(f, limits.defects);
    f << ", \"parts\": {";
    // A map gives no index to test for the first element, so a flag decides on the comma; it must
    // be set again before each further list that uses it.
    bool first = true;
    for (const auto& [name, shape] : parts) {
        f << (first ? "" : ", ") << quoted(name) << ": {\"boundary\": ";
        first = false;
        writeOutline(f, shape.boundary);
        f << ", \"holes\": ";
        writeOutlines(f, shape.holes);
        f << ", \"angles\": [";
        for (std::size_t i = 0; i < shape.angles.size(); ++i) f << (i ? ", " : "") << shape.angles[i];
        f << "], \"angle_slack\": " << shape.angleSlack << ", \"quantity\": " << shape.quantity
          << ", \"mirror\": " << shape.mirror << ", \"own_gap\": " << shape.ownGap << "}";
    }
    f << "}, \"whole_groups\": [";
    // Each group becomes an object of member and copies, such as {"p0": 1, "p1": 1} for the
    // property run's group.
    for (std::size_t g = 0; g < limits.wholeGroups.size(); ++g) {
        f << (g ? ", " : "") << "{";
        bool firstMember = true;
        for (const auto& [member, copies] : limits.wholeGroups[g]) {
            f << (firstMember ? "" : ", ") << quoted(member) << ": " << copies;
            firstMember = false;
        }
        f << "}";
    }
    f << "], \"sheets\": " << limits.sheets << ", \"reported_totals\": {";
    first = true;
    for (const auto& [name, total] : limits.reportedTotals) {
        f << (first ? "" : ", ") << quoted(name) << ": " << total;
        first = false;
    }
    f << "}, \"bounded\": [";
    first = true;
    for (const std::string& name : limits.bounded) {
        f << (first ? "" : ", ") << quoted(name);
        first = false;
    }
    f << "], \"not_fitted\": [";
    first = true;
    for (const std::string& name : limits.notFitted) {
        f << (first ? "" : ", ") << quoted(name);
        first = false;
    }
    f << "], \"layouts\": [";
    for (std::size_t k = 0; k < layouts.size(); ++k) {
        const layout& l = layouts[k];
        f << (k ? ", " : "") << "{\"sheet\": " << quoted(l.sheet) << ", \"length\": " << l.length
          << ", \"width\": " << l.width << ", \"copies\": " << l.copies << ", \"part_area\": " << l.partArea
          << ", \"reported_count\": " << l.reportedCount << ", \"not_fitted\": [";
        bool firstName = true;
        // The parts without room on this one sheet, apart from the run's own list written above.
        for (const std::string& name : l.notFitted) {
            f << (firstName ? "" : ", ") << quoted(name);
            firstName = false;
        }
        f << "], \"placed\": [";
        for (std::size_t i = 0; i < l.placed.size(); ++i) {
            const placedCopy& c = l.placed[i];
            f << (i ? ", " : "") << "{\"part\": " << quoted(c.part) << ", \"angle\": " << c.angle << ", \"x\": " << c.x
              << ", \"y\": " << c.y << ", \"mirror\": " << c.mirror << "}";
        }
        f << "]}";
    }
    // The only line end written, which keeps one run to one line.
    f << "]}\n";
}

} // namespace engineLayouts

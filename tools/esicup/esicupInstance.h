#pragma once

// The JSON form of the ESICUP irregular strip-packing instances: a name, the strip's height and
// item types, each with its demand, its allowed orientations in degrees and a simple polygon.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnex::esicup {

struct item {
    int id = 0;
    int demand = 0;
    std::vector<double> orientations;               // degrees
    std::vector<std::pair<double, double>> polygon; // the outline's points, not closed
};

struct instance {
    std::string name;
    double stripHeight = 0.0;
    std::vector<item> items;

    int itemCount() const;
};

// Reads an instance from its text; false with the error in words when the text is no JSON or
// not of this form (a missing field, a wrong type, a negative demand, a polygon of fewer than
// three points, a value that is not a finite number).
bool readInstance(std::string_view text, instance& out, std::string& error);
// Reads the file; false with the error (a file that cannot be read included).
bool readInstanceFile(const std::string& path, instance& out, std::string& error);

} // namespace tarnex::esicup

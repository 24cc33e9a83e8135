#pragma once

// The part geometry text file (".prf"): closed profiles of chained line and arc steps and
// circles, grouped as boundaries, holes, punch profiles and quality classes, and lead entities.
// The reader fills the tree the geometry replay feeds to the drawing calls.

#include <string>
#include <string_view>

#include "engine/api/drawing/dwgGeometryReplay.h"

namespace zorafit {

struct prfGeometry {
    geomTree tree;       // quality sections are the typed groups, their class the type
    int linesRead = 0;   // where the reading stopped
    int entityCount = 0; // profile entities made
};

enum prfStatus {
    prfRead = 0,
    prfMalformed = 1, // a malformed section, profile or lead, or a quality class outside 0 to 5
    prfNotOpened = 2,
};

// Reads the file into geometry, which is emptied first and emptied again on every failure, so
// that nothing of a damaged file reaches a drawing.
int prfReadFile(const std::string& path, prfGeometry& geometry);
int prfReadText(std::string_view text, prfGeometry& geometry);

// Fields after start (advanced past them) separated by blanks, commas, tabs or the line end, at
// most count of them converted into values (a field that is no number gives 0.0); the number of
// fields found.
int prfNumberFields(std::string_view line, std::size_t& start, int count, double* values);

// The point turned about the centre through sweep (radians).
void prfTurnPoint(double x, double y, double cx, double cy, double sweep, double& outX, double& outY);

} // namespace zorafit

#pragma once

// The engine's DXF reader: the BLOCKS and ENTITIES sections, the entities LINE, CIRCLE, ARC,
// POLYLINE (with VERTEX and SEQEND), LWPOLYLINE and INSERT, sorted into ten categories by their
// layer names. Inserts are expanded into the entities of their blocks.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zorafit {

enum dxfEntityType { dxfLine = 0, dxfCircle = 1, dxfArc = 2, dxfPolyline = 3, dxfLwPolyline = 4, dxfInsert = 5 };

inline constexpr int dxfCategoryCount = 10;

struct dxfVertex2 {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
};

struct dxfEntity {
    int type = dxfLine;
    int category = -1;
    // LINE x1 y1 x2 y2; CIRCLE cx cy r; ARC cx cy r, start and end angle, included angle (degrees)
    double v[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    int direction = 1;                // ARC: -1 when the included angle had to be wrapped
    int flags = 0;                    // POLYLINE, LWPOLYLINE: group 70
    std::vector<dxfVertex2> vertices; // a closed polyline ends with its first vertex again
    // INSERT
    std::string block;
    double insertX = 0.0, insertY = 0.0, scaleX = 1.0, scaleY = 1.0, rotation = 0.0;
    bool used = false;
};

struct dxfBlock {
    int category = -1;
    std::string name;
    double baseX = 0.0, baseY = 0.0;
    std::vector<dxfEntity> entities;
};

// What went wrong in a read; dxfReadOk when nothing did.
enum dxfReadResult {
    dxfReadOk = 0,
    dxfNoFile = -1,       // no path, or the file can't be opened
    dxfTooLarge = -2,     // inserts nested too deep or expanding beyond the entity budget
    dxfUnequalScale = -3, // an insert of arcs, circles or bulges scaled unequally in x and y
};

struct dxfDrawing {
    bool qualityLayersSeen = false;
    std::array<std::vector<dxfEntity>, dxfCategoryCount> categories;
    std::vector<dxfBlock> blocks;
    std::vector<dxfEntity> inserts; // of the ENTITIES section
    int lineNumber = 0;             // where the reading stopped

    // The categories holding entities, ascending.
    std::vector<int> presentCategories() const;
};

// Limits of insert expansion: how deep inserts may nest, and how many entities one drawing may
// grow to.
inline constexpr int dxfInsertDepthLimit = 16;
inline constexpr std::size_t dxfEntityBudget = 2'000'000;

// The category of a layer name; -1 never (an unknown name is category 0). Sets quality when the
// name is one of Q0 to Q5.
int dxfLayerCategory(std::string_view layer, bool& quality);

int dxfReadFile(const std::string& path, dxfDrawing& drawing);
int dxfReadText(std::string_view text, dxfDrawing& drawing);

// Entities as the reader makes them (category 0).
dxfEntity dxfLineEntity(double x1, double y1, double x2, double y2);
dxfEntity dxfArcEntity(double cx, double cy, double r, double startAngle, double endAngle);
dxfEntity dxfCircleEntity(double cx, double cy, double r);

// The start and end point of a LINE, ARC or polyline (first and last vertex).
void dxfEntityEnds(const dxfEntity& e, double& sx, double& sy, double& ex, double& ey);

} // namespace zorafit

/*
 * Finds a geometry file by name, picks a reader by its extension and turns the contents into
 * drawing calls. DXF entities arrive sorted by category, are converted to dxfLoopEntity, in most
 * cases after being chained into loops, and go out as blocks: outlines first, then punch profiles,
 * then leads. Those blocks lie between NDwgGeomStart and NDwgGeomEnd. An answer other than 1 ends
 * the feed at once and is handed up to the caller.
 */
#include "engine/io/geometry/geometryFromFile.h"

#include <optional>

#include "engine/api/zorafit.h"
#include "engine/base/nestEngine.h"
#include "engine/io/geometry/prfFile.h"
#include "engine/io/text/ioPath.h"

namespace zorafit {

namespace {

// Categories 0 and 4 share kind 1, and 5 to 9 become 11 to 15, so category 7 gives 11 + 2 = 13.
// Categories 2 and 3 have blocks of their own and must not come here: the last line would turn
// them into 8 and 9.
int profileKindOf(int category)
{
    if (category == 0) return 1;
    if (category == 1) return 0;
    if (category == 4) return 1;
    return 11 + (category - 5);
}

// The type numbers are those of dxfLoopEntity, where 3 is LWPOLYLINE and 4 is POLYLINE. A polyline
// of a single vertex is left out, as it has no gap to close.
bool loneOpenPolyline(const std::vector<dxfLoopEntity>& loop)
{
    return loop.size() == 1 && (loop[0].type == 3 || loop[0].type == 4) && !loop[0].closed &&
           loop[0].vertices.size() > 1;
}

// One profiles block: the drawing input keeps a single profiles (or primitives) block per drawing.
int profileBlock(const std::vector<std::pair<const dxfLoops*, int>>& categories)
{
    int result = NDwgProfsStart(0);
    if (result != 1) return result;
    // Open and closed chains take the same path, each becoming one closed profile of the given
    // kind.
    auto feed = [](const std::vector<dxfEntity>& chain, int kind) {
        const std::vector<dxfLoopEntity> loop = dxfLoopEntitiesOf(chain);
        int r = NDwgClosedProfStart(kind);
        if (r != 1) return r;
        // Chained entities keep the direction they were drawn in; the feed turns them to follow.
        if ((r = dwgFeedDxfLoop(loop, 1)) != 1) return r;
        // The gap is closed by a straight line from the last vertex back to the first: for (0,0),
        // (10,0), (10,5) the added line runs from (10,5) to (0,0). It has to come before
        // NDwgClosedProfEnd to belong to this profile.
        if (loneOpenPolyline(loop)) {
            const dxfVertex& a = loop[0].vertices.back();
            const dxfVertex& b = loop[0].vertices.front();
            if ((r = NDwgAddLine(a.x, a.y, b.x, b.y)) != 1) return r;
        }
        return NDwgClosedProfEnd();
    };
    for (const auto& [loops, kind] : categories) {
        for (const auto& chain : loops->closed)
            if ((result = feed(chain, kind)) != 1) return result;
        for (const auto& chain : loops->open)
            if ((result = feed(chain, kind)) != 1) return result;
    }
    return NDwgProfsEnd();
}

// Feeds the closed chains only; open ones are passed over without an error.
int punchBlock(const dxfLoops& loops)
{
    int result = NDwgPunchProfsStart();
    if (result != 1) return result;
    for (const auto& chain : loops.closed) {
        if ((result = NDwgClosedPunchProfStart()) != 1) return result;
        if ((result = dwgFeedDxfLoop(dxfLoopEntitiesOf(chain), 1)) != 1) return result;
        if ((result = NDwgClosedPunchProfEnd()) != 1) return result;
    }
    return NDwgPunchProfsEnd();
}

// The entities go out in list order as one block, with 0 as the feed's second argument where the
// profile blocks pass 1.
int leadBlock(const std::vector<dxfLoopEntity>& entities)
{
    int result = NDwgLeadinsStart(3, 0.0);
    if (result != 1) return result;
    if ((result = dwgFeedDxfLoop(entities, 0)) != 1) return result;
    return NDwgLeadinsEnd();
}

int readByExtension(const std::string& path, const std::string& extension)
{
    if (extension == ".PRF") return dwgReadPrfFile(path);
    if (extension == ".DXF") return dwgReadDxfLoops(path);
    if (extension == ".GEO") return 1; // accepted; nothing is read from it
    return 0;
}

} // namespace

dxfLoopEntity dxfLoopEntityOf(const dxfEntity& e)
{
    dxfLoopEntity out;
    // The two polyline types trade numbers here: dxfLwPolyline is 4 and becomes 3, dxfPolyline is
    // 3 and becomes 4. Copying e.type across would mix them up.
    out.type = e.type == dxfLine ? 0 : e.type == dxfCircle ? 1 : e.type == dxfArc ? 2 : e.type == dxfLwPolyline ? 3 : 4;
    for (int i = 0; i < 6; ++i) out.v[i] = e.v[i];
    if (e.type == dxfPolyline || e.type == dxfLwPolyline) {
        out.closed = e.flags & 1;
        // A closed rectangle is stored with five vertices, the fifth repeating the first, and
        // leaves with four.
        std::size_t n = e.vertices.size();
        if (out.closed && n > 1) --n; // the feed closes it again with the last vertex's bulge
        for (std::size_t i = 0; i < n; ++i)
            out.vertices.push_back({e.vertices[i].x, e.vertices[i].y, e.vertices[i].bulge});
    }
    return out;
}

std::vector<dxfLoopEntity> dxfLoopEntitiesOf(const std::vector<dxfEntity>& entities)
{
    std::vector<dxfLoopEntity> out;
    out.reserve(entities.size());
    for (const dxfEntity& e : entities) out.push_back(dxfLoopEntityOf(e));
    return out;
}

// Category 0 is not fed from here; like any number outside 1 to 9 it answers 1 without a drawing
// call.
int dwgFeedDxfCategory(const dxfLoops& loops, int category)
{
    if (category == 2) return punchBlock(loops);
    if (category == 3) {
        // Leads need no loops, so the chains are joined into one list again, closed ones ahead of
        // open ones.
        std::vector<dxfEntity> all;
        for (const auto& c : loops.closed) all.insert(all.end(), c.begin(), c.end());
        for (const auto& c : loops.open) all.insert(all.end(), c.begin(), c.end());
        return leadBlock(dxfLoopEntitiesOf(all));
    }
    if (category == 1 || (category >= 4 && category <= 9)) return profileBlock({{&loops, profileKindOf(category)}});
    return 1;
}

// Answers -1 when a category can't be chained, otherwise 1 or the first drawing call's answer that
// isn't 1. Categories 4 to 9 are looked at only when qualityLayersSeen is set.
int dwgReadDxfDrawing(dxfDrawing& drawing)
{
    int result = NDwgGeomStart();
    if (result != 1) return result;
    auto list = [&](int category) -> std::vector<dxfEntity>& {
        return drawing.categories[static_cast<std::size_t>(category)];
    };
    // Outlines first: a primitives or profiles block starts the drawing anew, punch profiles and
    // leads are added to it.
    if (!drawing.qualityLayersSeen) {
        // Outlines and holes go together and unchained to dwgFeedDxfOuterLoops. Holes without any
        // outline are chained here and become a profiles block of their own.
        if (!list(0).empty()) {
            const std::vector<dxfLoopEntity> outer = dxfLoopEntitiesOf(list(0));
            const std::vector<dxfLoopEntity> holes = dxfLoopEntitiesOf(list(1));
            result = dwgFeedDxfOuterLoops(outer, holes.empty() ? nullptr : &holes,
                                          nestCurrentEngine().order.settings.PartProfileType);
        } else if (!list(1).empty()) {
            dxfLoops loops;
            if (dxfChainLoops(list(1), loops) != dxfChained) return -1;
            result = dwgFeedDxfCategory(loops, 1);
        }
    } else {
        // With quality classes the outlines, holes and classes share one profiles block.
        std::vector<dxfLoops> chained;
        std::vector<int> kinds;
        chained.reserve(dxfCategoryCount);
        for (int category : {0, 1, 4, 5, 6, 7, 8, 9}) {
            if (list(category).empty()) continue;
            dxfLoops loops;
            if (dxfChainLoops(list(category), loops) != dxfChained) return -1;
            chained.push_back(std::move(loops));
            kinds.push_back(profileKindOf(category));
        }
        // The pointers into chained are taken only now that it has stopped growing; a reallocation
        // after taking them would leave them dangling.
        std::vector<std::pair<const dxfLoops*, int>> block;
        for (std::size_t i = 0; i < chained.size(); ++i) block.emplace_back(&chained[i], kinds[i]);
        if (!block.empty()) result = profileBlock(block);
    }
    // A drawing without outlines or holes still has the 1 of NDwgGeomStart here and goes on to its
    // punch profiles and leads.
    if (result != 1) return result;
    if (!list(2).empty()) {
        dxfLoops loops;
        if (dxfChainLoops(list(2), loops) != dxfChained) return -1;
        // When every punch chain is open no punch block is started at all.
        if (!loops.closed.empty() && (result = punchBlock(loops)) != 1) return result;
    }
    if (!list(3).empty() && (result = leadBlock(dxfLoopEntitiesOf(list(3)))) != 1) return result;
    return NDwgGeomEnd();
}

int dwgReadDxfLoops(const std::string& path)
{
    dxfDrawing drawing;
    if (dxfReadFile(path, drawing) != dxfReadOk) return 0;
    return dwgReadDxfDrawing(drawing);
}

int dwgReadPrfFile(const std::string& path)
{
    prfGeometry geometry;
    if (prfReadFile(path, geometry) != prfRead) return 0;
    return dwgReadGeometryFile(geometry.tree);
}

} // namespace zorafit

extern "C" int NReadGeometryFromDwg(const char* name, nestErrorCB errorCallback)
{
    using namespace zorafit;
    (void)errorCallback; // only a geometry format of its own would report through it
    if (!name || !*name) return 0;
    nestEngine& engine = nestCurrentEngine();
    // Journalled ahead of the search, so a call whose file isn't found is recorded too; a null or
    // empty name has already been turned away.
    engine.journal.call(engine.state, "\nNReadGeometryFromDwg(%s);", name);
    const std::string given(name);
    std::optional<std::string> found = ioFindFile(given);
    if (!found) {
        // Tried in this order, so for "bracket" a bracket.prf wins over a bracket.dxf beside it.
        // This happens only when the name as given isn't found; a file that exists with another
        // extension gets no second try.
        for (const char* extension : {".prf", ".dxf", ".geo"}) {
            if (auto with = ioFindFile(given + extension)) return readByExtension(*with, ioUpperExtension(*with));
        }
        return 0;
    }
    std::string path = *found;
    std::string extension = ioUpperExtension(path);
    if (extension == ".CLS" && engine.order.unifiedGeometrySwitch == 1) {
        // Cuts the four characters of the extension, dot included: "ring.cls" leaves "ring", and
        // ring.PRF is then looked for before ring.DXF. With the switch off a ".CLS" path stays as
        // it is and readByExtension answers 0.
        const std::string stem = path.substr(0, path.size() - 4);
        if (auto prf = ioFindFile(stem + ".PRF")) {
            path = *prf;
            extension = ".PRF";
        } else if (auto dxf = ioFindFile(stem + ".DXF")) {
            path = *dxf;
            extension = ".DXF";
        } else {
            return 0;
        }
    }
    // The DXF reader passes the part profile type inside its own primitives block.
    return readByExtension(path, extension);
}

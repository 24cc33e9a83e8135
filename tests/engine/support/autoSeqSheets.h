#pragma once

// Nested sheets for the cut-sequencing calls: part and sheet shapes the geometry callbacks hand
// over by name, a layout of placed instances, and a runner that feeds a layout through the calls
// and collects the order the result callback reads.

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/api/zorafit.h"

namespace autoSeqTest {

inline constexpr double pi = 3.141592653589793;

struct shapeEntity {
    int kind = 4; // 4 line (x1 y1 x2 y2), 5 circle (cx cy r), 6 arc (cx cy sx sy sweep in radians)
    double v[5] = {0, 0, 0, 0, 0};
};

struct shapeProfile {
    int kind = 1; // 1 boundary, 0 hole, 3 lead entities
    std::vector<shapeEntity> entities;
};

struct shape {
    std::vector<shapeProfile> profiles;
};

inline shapeEntity lineOf(double x1, double y1, double x2, double y2) { return {4, {x1, y1, x2, y2, 0}}; }
inline shapeEntity circleOf(double cx, double cy, double r) { return {5, {cx, cy, r, 0, 0}}; }

inline shapeProfile rectangleProfile(int kind, double x0, double y0, double x1, double y1)
{
    return {kind, {lineOf(x0, y0, x1, y0), lineOf(x1, y0, x1, y1), lineOf(x1, y1, x0, y1), lineOf(x0, y1, x0, y0)}};
}

// A w by h rectangle about the origin.
inline shape rectangle(double w, double h) { return {{rectangleProfile(1, -w / 2, -h / 2, w / 2, h / 2)}}; }
// A square of side outer about the origin with a square hole of side inner.
inline shape ring(double outer, double inner)
{
    return {{rectangleProfile(1, -outer / 2, -outer / 2, outer / 2, outer / 2),
             rectangleProfile(0, -inner / 2, -inner / 2, inner / 2, inner / 2)}};
}
inline shape disc(double r) { return {{{1, {circleOf(0, 0, r)}}}}; }
// A lead-in and a lead-out inside the shape's outline, near the left and right of its box.
inline shape withLeads(shape s, double halfWidth)
{
    double a = halfWidth * 0.9, b = halfWidth * 0.7;
    s.profiles.push_back({3, {lineOf(-a, 0, -b, 0), lineOf(b, 0, a, 0)}});
    return s;
}

inline std::map<std::string, shape>& shapes()
{
    static std::map<std::string, shape> all;
    return all;
}

inline void sendProfileEntities(const shapeProfile& p)
{
    for (const shapeEntity& e : p.entities) {
        if (e.kind == 4) NDwgAddLine(e.v[0], e.v[1], e.v[2], e.v[3]);
        if (e.kind == 5) NDwgAddCircle(e.v[0], e.v[1], e.v[2]);
        if (e.kind == 6) NDwgAddArc(e.v[0], e.v[1], e.v[2], e.v[3], e.v[4]);
    }
}

// The geometry callback: the named shape through the drawing calls; 0 for a name it does not know.
inline int sendShape(const char* name, nestErrorCB)
{
    auto found = shapes().find(name ? name : "");
    if (found == shapes().end()) return 0;
    NDwgGeomStart();
    NDwgProfsStart(0);
    for (const shapeProfile& p : found->second.profiles) {
        if (p.kind == 3) continue;
        NDwgClosedProfStart(p.kind);
        sendProfileEntities(p);
        NDwgClosedProfEnd();
    }
    NDwgProfsEnd();
    for (const shapeProfile& p : found->second.profiles) {
        if (p.kind != 3) continue;
        NDwgLeadinsStart(3, 0.0);
        sendProfileEntities(p);
        NDwgLeadinsEnd();
    }
    NDwgGeomEnd();
    return 1;
}

// ---- A layout and its run.

struct placedPart {
    std::string part;
    int id = 0;
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    int mirror = 0;
    int torches = 1;
    double torchDistance = 0.0;
};

struct layout {
    std::string sheet = "sheet";
    int sheetShape = 1; // 0: the sheet's outline is the shape of its name
    double length = 1000.0;
    double width = 500.0;
    std::vector<placedPart> parts;
    // Parameters; setParameters false skips the block.
    bool setParameters = true;
    double maxNeighborDistance = 10.0;
    double thermalDistance = 0.0;
    int corner = 1;
    int direction = 1;
    int style = 1;
    int quick = 0;
    int byLeads = 0;
    int torchGroups = 1;
    int copiesAsParts = 0;
    int maxTorchesFirst = 0;
};

struct outcome {
    int result = 0;
    int callbackCount = -1; // the count the result callback was given; -1 when it was not called
    std::vector<int> order;
    int last = -1;
};

inline outcome& current()
{
    static outcome o;
    return o;
}

// The result callback of the system's batch caller: every part read in turn, then the last one.
inline void collectOrder(int count)
{
    outcome& o = current();
    o.callbackCount = count;
    int id = 0;
    while (NInqSequencedPart(&id) == 1) o.order.push_back(id);
    NInqLastSequencedPart(&o.last);
}

inline int keepGoing(int, const char*) { return 1; }

// Callbacks of a caller that answers the geometry from shapes().
inline void installSequencingCallbacks(nestErrorCB error, nestProgressCB progress = keepGoing)
{
    NStartSettingCallBacks();
    NSetErrorHandlerCB(error);
    NSetProgressFunctionCB(progress);
    NSetNewPartGeomHandleCB(sendShape);
    NSetNewSheetGeomHandleCB(sendShape);
    NEndSettingCallBacks();
}

// The layout's parameters and input, as the batch caller sends them; NStartAutoSeq must have passed.
inline void sendLayout(const layout& l, nestSequenceResultCB resultCallback = collectOrder)
{
    NSetSequenceResultCB(resultCallback);
    if (l.setParameters) {
        NStartSetSeqParams();
        NSetMaxNeighborDistance(l.maxNeighborDistance);
        NSetThermalDistance(l.thermalDistance);
        NSetSequenceCorner(l.corner);
        NSetQuickSeqGen(l.quick);
        NSetSeqByLeadEnts(l.byLeads);
        NSetSequenceDirection(l.direction);
        NSetSequenceStyle(l.style);
        NSetMultiTorchInfo(l.torchGroups, l.copiesAsParts);
        NSetCutWithMaxNoOfTorchesFirst(l.maxTorchesFirst);
        NEndSetSeqParams();
    }
    NStartLayoutInput();
    NAddNestedSheet(l.sheet.c_str(), l.sheetShape, l.length, l.width);
    for (const placedPart& p : l.parts) {
        NAddPartToSequece(p.part.c_str(), p.id, p.torches, p.torchDistance, p.x, p.y, p.angle);
        if (p.mirror) NSetMirrorOptionForNestedPart(p.mirror);
    }
    NEndLayoutInput();
}

// One whole sequencing: open the block, send, compute, close.
inline outcome sequence(const layout& l)
{
    current() = outcome{};
    NStartAutoSeq();
    sendLayout(l);
    int result = NAutoSeqParts();
    NCloseAutoSeq();
    outcome o = current();
    o.result = result;
    return o;
}

// The order as text, for comparing runs.
inline std::string orderText(const std::vector<int>& order)
{
    std::string text;
    for (int id : order) text += std::to_string(id) + " ";
    return text;
}

} // namespace autoSeqTest

#pragma once

// What the drawing input keeps between calls, as one record of the engine context: the target
// drawing and the lists being filled, the block level of the geometry calls, the part list's
// answers the fetch asks for, the drawing cache and the read-back context. The connecting
// distance, the clearance and the cutter diameter are read from the parameter store.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/dwgDrawing.h"

namespace zorafit {

// A loose primitive as the primitives block collects it: the entity and the two integers the
// assembly reads (1 and 0 as the input makes them).
struct dwgPrimitive {
    profileEntity entity;
    int first = 1;
    int second = 0;
};
using dwgPrimitiveList = parray1<dwgPrimitive>;

// Which list the adders write to.
enum dwgInputMode : int {
    dwgModeNone = 0,
    dwgModePrimitives = 1,
    dwgModeProfiles = 2,
    dwgModeLeads = 3,
    dwgModeOffsetChain = 5,
    dwgModePunches = 6,
};

// What the part list tells the fetch about a part.
struct dwgPartFacts {
    int rectangle = 0; // 1: drawn by the engine as a rectangle of width and height
    double width = 0.0;
    double height = 0.0;
    int mirrorTwin = 0; // 1: a mirrored twin the engine made, named "mirror" + its base part
};

struct dwgInputState {
    // ---- Drawing input.
    nestDrawing* target = nullptr; // borrowed: the drawing finished profiles go to
    int mode = dwgModeNone;
    std::unique_ptr<dwgPrimitiveList> primitives;
    std::unique_ptr<profileEntityList> profileEntities;
    std::unique_ptr<profileEntityList> punchEntities;
    std::unique_ptr<profileEntityList> leadEntities;
    int currentKind = profileChained;
    int automaticKind = 0;
    double cutterDiameter = -1.0;
    double leadAngle = 0.0;
    Dpoint2 chainStart;
    Dpoint2 lastEnd;
    int intersecting = 0;
    int split = 0;
    int primitivesRecorded = 0;
    int blockLevel = 0; // 0 none, 1 primitives, 2 profiles between profiles, 3 leads, 4 in a profile
    std::unique_ptr<profileEntityList> assemblyBuffer;

    // ---- The part list's answers (empty functions: no part list).
    std::function<bool(const std::string& name, dwgPartFacts& facts)> findPart;
    std::function<int(const std::string& name)> partDrawingIndex; // -1 when not listed
    // The first cutter diameter given for the part of exactly this name; false when none.
    std::function<bool(const std::string& name, double& diameter)> partCutterDia;

    // ---- Drawing cache: drawings kept for the run beside their work files.
    int cacheReady = 0;
    std::vector<std::unique_ptr<nestDrawing>> cached; // by part-drawing index
    std::string lastWorkFile;

    // ---- Debug dumps.
    int scriptGeneration = 0;
    std::string scriptFolder;
    std::string debugFolder; // empty: the work folder
    int prfCounter = 1;
    int lspCounter = 1;
    int geoCounter = 1;

    // ---- Read-back.
    short savedState = 0;
    std::string readBackName;
    std::unique_ptr<nestDrawing> readBackDrawing;
    nestDrawing* readBackCurrent = nullptr;
};

// The drawing-input record of the engine, made on first use.
dwgInputState& dwgInput(nestEngine& engine);
dwgInputState& dwgInput();

} // namespace zorafit

#pragma once

// The engine context: every value the engine keeps lives here, so that engines are separate
// objects. The entry points work on the current engine, which is the default engine unless a
// nestEngineScope selects another.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/nestCallbacks.h"
#include "engine/base/nestJournal.h"
#include "engine/base/nestMemory.h"
#include "engine/base/nestMessageTable.h"
#include "engine/base/nestOrderInput.h"
#include "engine/base/nestSession.h"

namespace zorafit {

class cmapWorkStore; // cell-map work files

// Where error reports are written and which hook the host's setup reports through.
struct nestErrorOutput {
    nestFile file;               // the error file, when one is open
    std::string dataFolder;      // folders given by the host's setup
    std::string resultFolder;
    std::string tempFolder;
    nestErrorCB hook = nullptr;  // the engine's error hook
};

class nestEngine {
public:
    nestEngine() = default;
    nestEngine(const nestEngine&) = delete;
    nestEngine& operator=(const nestEngine&) = delete;

    short state = nestStateClosed;
    nestCallbackBlock callbacks;
    nestJournal journal;
    int timerSwitch = 0;
    nestAllocTracker tracker;
    nestMessageTable messages;

    // Work folder of the open engine and what this engine made, so that cleaning removes only that.
    std::string baseFolder;
    std::string workFolder;
    std::vector<std::string> workFoldersMade;
    std::vector<std::string> filesMade;

    int partListFlag = 0;
    nestErrorOutput errorOutput;

    // Entry points currently running on this engine, and a close asked for inside them.
    int frameDepth = 0;
    bool closePending = false;

    int partNameCounter = 0;
    short partPlacedFlag = 0;
    int dwgOwnerKind = 0;
    std::string dwgOwnerName;
    std::string currentPartName;
    std::string currentSheetName;

    // ---- Drawing input: the state of the drawing-input calls, the drawing cache and the
    // read-back; its record belongs to the geometry layer, which the base cannot name.
    std::shared_ptr<void> drawingInput;
    // The job description: parameters, hooks and the part, group, cluster and sheet lists.
    nestOrderInput order;
    // Cell maps: where the work files go (null: the disk store).
    cmapWorkStore* cmapStore = nullptr;
    double angleBeingTried = 0.0; // the orientation the map cache is building
    double cmapRowFixupDistance = 0.0; // the window of the event repairs, from the offset distance
    // The part-hole maps handed to the accurate-nesting store; the record belongs to the cell-map layer.
    std::shared_ptr<void> shakeHoleMaps;
    // The order run's negative collar, while a run holds one; the record belongs to the part layer.
    std::shared_ptr<void> negativeCollar;

    // ---- Geometry kernel: the distance routines' running values, the offsetter's flags and the
    // offset service's session; their records belong to the geometry layer, made on first use.
    std::shared_ptr<void> distanceValues;
    std::shared_ptr<void> offsetFlags;
    std::shared_ptr<void> offsetSession;
    short offsetSavedState = nestStateOpen; // the state NOffsetStart left, given back by NOffsetEnd
};

nestEngine& nestDefaultEngine();
nestEngine& nestCurrentEngine();

// Makes an engine the current one for its lifetime.
class nestEngineScope {
public:
    explicit nestEngineScope(nestEngine& engine);
    ~nestEngineScope();
    nestEngineScope(const nestEngineScope&) = delete;
    nestEngineScope& operator=(const nestEngineScope&) = delete;

private:
    nestEngine* previous_;
};

} // namespace zorafit

#pragma once

// The engine context: every value the engine keeps lives here, so that engines are separate
// objects. The entry points work on the current engine, which is the default engine unless a
// nestEngineScope selects another.

#include <cstddef>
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
    nestFile file;          // the error file, when one is open
    std::string dataFolder; // folders given by the host's setup
    std::string resultFolder;
    std::string tempFolder;
    nestErrorCB hook = nullptr; // the engine's error hook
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

    // The job description: parameters, hooks and the part, group, cluster and sheet lists.
    nestOrderInput order;
    // Cell maps: where the work files go (null: the disk store).
    cmapWorkStore* cmapStore = nullptr;
    double angleBeingTried = 0.0;           // the orientation the map cache is building
    double cmapRowFixupDistance = 0.0;      // the window of the event repairs, from the offset distance
    short offsetSavedState = nestStateOpen; // the state NOffsetStart left, given back by NOffsetEnd

    // The records of higher layers, which the base cannot name (the drawing input, the offsetter's
    // flags and buffers, the negative collar...): one of each type per engine, made on first use,
    // owned by the engine and freed with it.
    template <class T> T& layerState();
    // The record when one has been made, else null; nothing is made.
    template <class T> T* findLayerState() const;
    // Frees the record; the next layerState makes a fresh one.
    template <class T> void dropLayerState();

private:
    struct layerHolder {
        virtual ~layerHolder() = default;
    };
    template <class T> struct layerRecord final : layerHolder {
        T value;
    };
    // Numbers the record types as they are first used, so that each indexes its own slot.
    static std::size_t nextLayerId();
    template <class T> static std::size_t layerId()
    {
        static const std::size_t id = nextLayerId();
        return id;
    }

    std::vector<std::unique_ptr<layerHolder>> layers_; // by type number; empty where none was made
};

template <class T> T& nestEngine::layerState()
{
    std::size_t id = layerId<T>();
    if (id < layers_.size() && layers_[id]) return static_cast<layerRecord<T>&>(*layers_[id]).value;
    // Made before the slot is taken: making it may make the records it uses.
    auto made = std::make_unique<layerRecord<T>>();
    T& value = made->value;
    if (id >= layers_.size()) layers_.resize(id + 1);
    layers_[id] = std::move(made);
    return value;
}

template <class T> T* nestEngine::findLayerState() const
{
    std::size_t id = layerId<T>();
    if (id >= layers_.size() || !layers_[id]) return nullptr;
    return &static_cast<layerRecord<T>&>(*layers_[id]).value;
}

template <class T> void nestEngine::dropLayerState()
{
    std::size_t id = layerId<T>();
    if (id < layers_.size()) layers_[id].reset();
}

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

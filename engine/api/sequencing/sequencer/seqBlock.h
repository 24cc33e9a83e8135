#pragma once

// The cut-sequencing block of the engine: its own state machine, the sequencing parameters, the
// layout list the input calls fill and the result list a run reads back. One block per engine,
// kept in the engine context; the parameters live as long as the engine.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// The sequencing state, separate from the engine state.
inline constexpr short seqStateIdle = 1;
inline constexpr short seqStateOpen = 12;        // after NStartAutoSeq and NEndSetSeqParams
inline constexpr short seqStateParameters = 13;  // after NStartSetSeqParams
inline constexpr short seqStateLayoutInput = 14; // after NStartLayoutInput
inline constexpr short seqStateLayoutEnded = 15; // after NEndLayoutInput: the run may be computed

// Sizes of the block's lists.
inline constexpr int seqListPage = 100;
inline constexpr int seqListCapacity = 5000;
// The longest part or sheet name the input takes.
inline constexpr std::size_t seqNameLimit = 511;

struct seqParameters {
    double maxNeighborDistance = 10.0;
    int sequenceCorner = 1;    // 1 lower left, 2 lower right, 3 upper right, 4 upper left
    int sequenceDirection = 1; // 1 along X, 2 along Y
    int sequenceStyle = 1;
    int torchGroupCount = 1;
    int torchCopiesAsParts = 0; // never reset by the parameter block
    int quickSeqGen = 0;
    int seqByLeadEnts = 0;          // never reset by the parameter block
    int cutWithMaxTorchesFirst = 0; // never reset by the parameter block
    double thermalDistance = 0.0;
};

// The defaults the parameter block starts from; the three carried values stay.
void seqSetDefaultParameters(seqParameters& p);

struct seqInstanceRecord {
    int id = 0;
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0; // degrees
    int torchCount = 1;
    int isTorchCopy = 0;
    int masterIndex = 0; // a copy's master: its 1-based position in the part's instances
    int mirrored = 0;
};
using seqInstanceList = parray1<seqInstanceRecord>;

// Element 0 of the layout list is the sheet, the others the part types in order of arrival.
struct seqPartRecord {
    std::string name;
    int instanceCount = 0;
    int shape = 0; // sheet: 0 the outline is fetched, else a rectangle length by width at the origin
    double length = 0.0;
    double width = 0.0;
    std::unique_ptr<seqInstanceList> instances;
    std::unique_ptr<nestDrawing> drawing;
    std::unique_ptr<nestDrawing> searchOutline;
    std::unique_ptr<nestDrawing> thermalOutline;
};
using seqLayoutList = parray1<seqPartRecord>;

// Where an item lies: in hole `hole` of item `item` of part type `part`, or (0, 0, 0) free on the sheet.
struct seqHost {
    int part = 0;
    int item = 0;
    int hole = 0;
    bool operator==(const seqHost&) const = default;
    auto operator<=>(const seqHost&) const = default;
};

// One position of the order.
struct seqResultRecord {
    int partIndex = 0;
    int itemIndex = 0;
    int id = 0;
    int reserved = 0;
    int sequenceNumber = 0; // 1-based in its torch group
    seqHost host;
    int previousPart = 0; // the item cut just before; (0, 0) for the first of a chain procedure
    int previousItem = 0;
};
using seqResultList = parray1<seqResultRecord>;

// The torch inquiry the multi-torch check reads (the shape of the engine's torch inquiry on the
// current nested layout): 1 with the next torch group.
using seqTorchInquiryFn = int (*)(int* torchCount, double* interTorchDistance, double* first, double* second,
                                  int* instanceCount);

// Which neighbourhood search a run uses: the pruned sweep, or every pair (the reference the
// benchmark and the tests compare it with).
enum class seqSearchKind { sweep, allPairs };

struct seqBlock {
    short state = seqStateIdle;
    short savedEngineState = nestStateOpen;
    seqParameters params;
    std::unique_ptr<seqLayoutList> layout; // from NStartLayoutInput until a run consumes it
    bool sheetAdded = false;
    std::unique_ptr<seqResultList> results; // only while a run computes
    bool running = false;                   // inside NAutoSeqParts: the run's records must stay until it returns
    int resultCursor = -1;
    // Null: no nested layout is seen, so the multi-torch check finds nothing to refuse.
    seqTorchInquiryFn torchInquiry = nullptr;
    seqSearchKind search = seqSearchKind::sweep;
};

seqBlock& seqBlockOf(nestEngine& engine);

// Empties the layout list: the sheet's element 0 reserved and not yet written.
std::unique_ptr<seqLayoutList> seqNewLayoutList();

} // namespace zorafit

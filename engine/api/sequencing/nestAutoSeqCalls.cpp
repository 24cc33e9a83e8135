// The cut-sequencing calls: a block of its own state machine beside the engine's, the sequencing
// parameters, the layout input and the inquiry of the order while the result callback runs.

#include "engine/api/zorafit.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/api/nestCallFrame.h"
#include "engine/api/sequencing/sequencer/seqBlock.h"
#include "engine/api/sequencing/sequencer/seqRun.h"
#include "engine/profiles/drawing/dwgFetch.h"

using namespace zorafit;

namespace {

// The journal's "State:" line carries the sequencing state.
void journalCall(nestEngine& e, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The text is formatted twice, first to measure it and then to fill a string of that length. The
// measuring pass uses a copy of the argument list because a list cannot be read again once
// consumed. The finished text is handed on through "%s", so a percent sign inside a part name is
// not taken as a format.
void journalCall(nestEngine& e, const char* format, ...)
{
    if (!e.journal.on || e.journal.path.empty()) return;
    std::va_list args;
    va_start(args, format);
    std::va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    e.journal.call(seqBlockOf(e).state, "%s", text.c_str());
}

// Both helpers leave by throwing, so nothing after a refused test runs and a caller can go on as
// if the test had held. They differ in the error type thrown: this one for sequencing messages,
// the next for general engine messages.
[[noreturn]] void refuseSeq(int message) { throw nestErrorSeqBuild(message, nestSeverity::fatal, nestOutput::hidden); }
[[noreturn]] void refuseGen(int message) { throw nestErrorGenBuild(message, nestSeverity::fatal, nestOutput::hidden); }

void requireState(const seqBlock& block, short state, int message)
{
    if (block.state != state) refuseSeq(message);
}

// A parameter setter: the journal line, the state test, then the store.
template <class Store> int parameterCall(Store&& store)
{
    // The setters write their journal line before entering this frame, so a call refused for its
    // state is still journaled. The store runs only after the state test and changes nothing but
    // the parameter record.
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        seqBlock& block = seqBlockOf(e);
        requireState(block, seqStateParameters, nestMsgSeqParamState);
        store(block.params);
        return NRESULT_DONE;
    });
}

const char* orEmpty(const char* text) { return text ? text : ""; }

// A null name fails, and a name of exactly seqNameLimit characters passes. Callers test this
// before a name is assigned or compared as a string, which a null pointer would not survive.
bool nameFits(const char* name) { return name && std::strlen(name) <= seqNameLimit; }

// The drawing of every element whose outline comes from the caller; false at the first failure,
// which the fetch has reported.
bool fetchDrawings(seqLayoutList& layout)
{
    // Index 0 is the sheet's place in the layout and every later index is a part type, which
    // decides the kind of fetch. A nonzero shape skips the fetch; only the sheet can have one,
    // since parts are stored with shape 0.
    for (int i = 0; i < layout.count; ++i) {
        seqPartRecord& element = *layout.itemAt(i);
        if (element.shape != 0) continue;
        std::string name = element.name;
        if (!dwgFetchDrawing(name, i == 0 ? dwgFetchSheet : dwgFetchPart, element.drawing)) return false;
    }
    return true;
}

} // namespace

// Every test comes before the first change, so a refused start leaves the engine and the block as
// they were. The engine's state is saved and then replaced by the order state, and NCloseAutoSeq
// puts it back. The result callback is cleared, so one registered for an earlier sequence does not
// carry over and must be set again after this call.
extern "C" int NStartAutoSeq(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        seqBlock& block = seqBlockOf(e);
        e.journal.write("\n-------------------- API BEGIN ----------------");
        journalCall(e, "\nNStartAutoSeq()");
        if (e.state != nestStateOpen && e.state != nestStateOrder) refuseGen(nestMsgOpenState);
        const nestCallbackBlock& cb = e.callbacks;
        if (!cb.error || !cb.progress || !cb.newPartGeometry || !cb.newSheetGeometry)
            refuseGen(nestMsgCallbacksMissing);
        if (block.state != seqStateIdle) refuseGen(nestMsgOpenState);
        block.savedEngineState = e.state;
        e.state = nestStateOrder;
        block.state = seqStateOpen;
        e.callbacks.sequenceResult = nullptr;
        return NRESULT_DONE;
    });
}

// Accepted only in the open state, that is after NStartAutoSeq and outside the parameter and
// layout blocks, and no longer once a layout has been started.
extern "C" int NSetSequenceResultCB(nestSequenceResultCB callback)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        journalCall(e, "\nNSetSequenceResultCB");
        if (seqBlockOf(e).state != seqStateOpen) refuseGen(nestMsgCallbackRegisterState);
        e.callbacks.sequenceResult = callback;
        return NRESULT_DONE;
    });
}

// Each parameter block begins from the defaults, so opening a second one discards what the first
// had set. Parameters belong before the layout: the choice to treat torch copies as parts is read
// while parts are being added.
extern "C" int NStartSetSeqParams(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        seqBlock& block = seqBlockOf(e);
        journalCall(e, "\nNStartSetSeqParams()");
        requireState(block, seqStateOpen, nestMsgSeqParamsStartState);
        seqSetDefaultParameters(block.params);
        block.state = seqStateParameters;
        return NRESULT_DONE;
    });
}

extern "C" int NSetMaxNeighborDistance(double distance)
{
    journalCall(nestCurrentEngine(), "\nNSetMaxNeighborDistance(%lf);", distance);
    return parameterCall([&](seqParameters& p) { p.maxNeighborDistance = distance; });
}

extern "C" int NSetThermalDistance(double distance)
{
    journalCall(nestCurrentEngine(), "\nNSetThermalDistance(%lf);", distance);
    return parameterCall([&](seqParameters& p) { p.thermalDistance = distance; });
}

extern "C" int NSetSequenceCorner(int corner)
{
    journalCall(nestCurrentEngine(), "\nNSetSequenceCorner(%d);", corner);
    return parameterCall([&](seqParameters& p) { p.sequenceCorner = corner; });
}

extern "C" int NSetQuickSeqGen(int quick)
{
    journalCall(nestCurrentEngine(), "\nNSetQuickSeqGen(%d);", quick);
    // Only 1 turns this on; a value such as 2 is stored as 0.
    return parameterCall([&](seqParameters& p) { p.quickSeqGen = quick == 1 ? 1 : 0; });
}

extern "C" int NSetSeqByLeadEnts(int byLeads)
{
    journalCall(nestCurrentEngine(), "\nNSetSeqByLeadEnts(%d);", byLeads);
    return parameterCall([&](seqParameters& p) { p.seqByLeadEnts = byLeads; });
}

extern "C" int NSetSequenceDirection(int direction)
{
    journalCall(nestCurrentEngine(), "\nNSetSequenceDirection(%d);", direction);
    return parameterCall([&](seqParameters& p) { p.sequenceDirection = direction; });
}

extern "C" int NSetSequenceStyle(int style)
{
    journalCall(nestCurrentEngine(), "\nNSetSequenceStyle(%d);", style);
    return parameterCall([&](seqParameters& p) { p.sequenceStyle = style; });
}

extern "C" int NSetMultiTorchInfo(int count, int copiesAsParts)
{
    journalCall(nestCurrentEngine(), "\nNSetMultiTorchInfo(%d, %d);", count, copiesAsParts);
    // The override has to follow the plain stores: a count of 3 with copiesAsParts 1 ends as a
    // group count of 1, while with copiesAsParts 0 it stays 3.
    return parameterCall([&](seqParameters& p) {
        p.torchGroupCount = count;
        p.torchCopiesAsParts = copiesAsParts;
        // Every copy is then cut as a part of its own, by one torch.
        if (copiesAsParts != 0) p.torchGroupCount = 1;
    });
}

extern "C" int NSetCutWithMaxNoOfTorchesFirst(int maxFirst)
{
    journalCall(nestCurrentEngine(), "\nNSetCutWithMaxNoOfTorchesFirst(%d);", maxFirst);
    return parameterCall([&](seqParameters& p) { p.cutWithMaxTorchesFirst = maxFirst; });
}

extern "C" int NEndSetSeqParams(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        seqBlock& block = seqBlockOf(e);
        journalCall(e, "\nNEndSetSeqParams();");
        requireState(block, seqStateParameters, nestMsgSeqParamsEndState);
        // Going back to the open state allows either another parameter block or the layout input.
        block.state = seqStateOpen;
        return NRESULT_DONE;
    });
}

extern "C" int NStartLayoutInput(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        seqBlock& block = seqBlockOf(e);
        journalCall(e, "\nNStartLayoutInput();");
        // The state alone does not show that no run is active. A result callback may close
        // sequencing and start it again, which leaves the block open while the run that called it
        // is still on the stack, hence the separate running test.
        requireState(block, seqStateOpen, nestMsgSeqLayoutStartState);
        // The run in progress still reads its layout.
        if (block.running) refuseSeq(nestMsgSeqLayoutStartState);
        // Any earlier layout is released here. The sheet flag is cleared with it, so that the new
        // layout needs its own sheet before it can be run.
        block.layout = seqNewLayoutList();
        block.sheetAdded = false;
        block.state = seqStateLayoutInput;
        return NRESULT_DONE;
    });
}

extern "C" int NAddNestedSheet(const char* name, int shape, double length, double width)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        seqBlock& block = seqBlockOf(e);
        journalCall(e, "\nNAddNestedSheet(%s, %d, %lf, %lf);", orEmpty(name), shape, length, width);
        requireState(block, seqStateLayoutInput, nestMsgSeqLayoutState);
        // One sheet per layout, named within the input's limit.
        if (block.sheetAdded || !nameFits(name)) refuseSeq(nestMsgSeqLayoutState);
        // The sheet has index 0 to itself, so it may be added before, between or after the parts.
        seqPartRecord& sheet = *block.layout->itemAt(0);
        sheet.name = name;
        sheet.shape = shape;
        sheet.length = length;
        sheet.width = width;
        block.sheetAdded = true;
        return NRESULT_DONE;
    });
}

// Parts are grouped by name: the first call for a name makes a record and later calls add
// instances to it. With torch copies as parts, each torch gives an instance of its own; otherwise
// a single instance keeps the torch count.
extern "C" int NAddPartToSequece(const char* name, int id, int torchCount, double torchDistance, double x, double y,
                                 double angle)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        seqBlock& block = seqBlockOf(e);
        journalCall(e, "\nNAddPartToSequece(%s, %d, %d, %lf, %lf, %lf, %lf);", orEmpty(name), id, torchCount,
                    torchDistance, x, y, angle);
        requireState(block, seqStateLayoutInput, nestMsgSeqLayoutState);
        if (!nameFits(name)) refuseSeq(nestMsgSeqLayoutState);
        seqLayoutList& layout = *block.layout;
        // The search starts past the sheet's index 0, so a part may share the sheet's name without
        // being merged into it.
        int index = 1;
        while (index < layout.count && layout.at(index)->name != name) ++index;
        if (index == layout.count) {
            seqPartRecord fresh;
            fresh.name = name;
            fresh.instances = std::make_unique<seqInstanceList>(seqListPage, seqListCapacity);
            layout.setAt(index, std::move(fresh));
            // The count is raised by hand after the record is stored, and itemAt below then
            // reaches the new record through the same index as a found one.
            layout.count = index + 1;
        }
        seqPartRecord& part = *layout.itemAt(index);
        // This counts calls, not instances: one call split into three torch copies adds 1 here and
        // 3 to the instance list.
        ++part.instanceCount;
        part.shape = 0;
        part.length = 0.0;
        part.width = 0.0;
        const bool copies = block.params.torchCopiesAsParts != 0;
        const int made = copies ? torchCount : 1;
        // The index is 1-based and taken before anything is appended, so that 0 can stand for an
        // instance without a master. With copies on, an empty list, torchCount 3, y 100 and
        // torchDistance 200, the instances lie at y 100, 300 and 500 with masterIndex 0, 1 and 1,
        // and each has a torchCount of 1.
        const int master = part.instances->count + 1;
        for (int k = 0; k < made; ++k) {
            seqInstanceRecord inst;
            inst.id = id;
            inst.x = x;
            inst.y = y + k * torchDistance;
            inst.angle = angle;
            inst.torchCount = copies ? 1 : torchCount;
            inst.isTorchCopy = k == 0 ? 0 : 1;
            inst.masterIndex = k == 0 ? 0 : master;
            part.instances->append(inst);
        }
        return NRESULT_DONE;
    });
}

extern "C" int NSetMirrorOptionForNestedPart(int option)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        seqBlock& block = seqBlockOf(e);
        journalCall(e, "\nNSetMirrorOptionForNestedPart(%d);", option);
        requireState(block, seqStateLayoutInput, nestMsgSeqLayoutState);
        seqLayoutList& layout = *block.layout;
        // The newest part type holds the newest instance; before any there is nothing to mark.
        seqPartRecord* part = layout.count > 1 ? layout.itemAt(layout.count - 1) : nullptr;
        if (!part || !part->instances || part->instances->count == 0) refuseSeq(nestMsgSeqLayoutState);
        // Options 1, 2 and 3 are all stored as 1, and any other value clears the mark.
        part->instances->itemAt(part->instances->count - 1)->mirrored = option >= 1 && option <= 3 ? 1 : 0;
        return NRESULT_DONE;
    });
}

// A layout without a sheet can be ended; the missing sheet is refused by NAutoSeqParts. From here
// on parts can no longer be added, and the inquiry calls pass their state test.
extern "C" int NEndLayoutInput(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        seqBlock& block = seqBlockOf(e);
        journalCall(e, "\nNEndLayoutInput();");
        requireState(block, seqStateLayoutInput, nestMsgSeqLayoutEndState);
        block.state = seqStateLayoutEnded;
        return NRESULT_DONE;
    });
}

// The state stays at layout ended after the run, but the layout is gone, so a second call is
// refused. Another layout needs NCloseAutoSeq and NStartAutoSeq first. A failed drawing fetch or
// thermal check ends the call with NRESULT_NOTHING before any sequencing.
extern "C" int NAutoSeqParts(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) -> int {
        seqBlock& block = seqBlockOf(e);
        // A layout is computed once, and only with its sheet.
        if (block.state != seqStateLayoutEnded || !block.layout || !block.sheetAdded || block.running)
            refuseSeq(nestMsgSeqRunState);
        journalCall(e, "\nNAutoSeqParts();");
        // However the run ends, its layout and results are gone when the call returns.
        struct release {
            seqBlock& block;
            ~release()
            {
                block.running = false;
                block.results.reset();
                block.layout.reset();
                block.sheetAdded = false;
            }
        } guard{block};
        // Set only after the tests and with the guard in place. A nested call from the result
        // callback is therefore refused before it has a guard, and cannot release the layout the
        // outer run is using.
        block.running = true;
        if (!fetchDrawings(*block.layout)) return NRESULT_NOTHING;
        if (!seqThermalCheck(block)) return NRESULT_NOTHING;
        return seqRun(block);
    });
}

// Steps through the order one id per call. A cursor of -1 means the walk has not begun; passing
// the end returns NRESULT_NOTHING and sets it back to -1, so the next call starts over. From the
// beginning, an order of 7 and 9 answers 7, 9, nothing, then 7 again.
extern "C" int NInqSequencedPart(int* id)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        seqBlock& block = seqBlockOf(e);
        requireState(block, seqStateLayoutEnded, nestMsgSeqInquiryState);
        int answer = NRESULT_NOTHING;
        if (block.results) {
            if (block.resultCursor == -1) block.resultCursor = 0;
            if (block.resultCursor >= block.results->count) {
                block.resultCursor = -1;
            } else {
                // A null id is allowed, and the cursor still moves on to the next part.
                if (id) *id = block.results->at(block.resultCursor)->id;
                ++block.resultCursor;
                answer = NRESULT_DONE;
            }
        }
        journalCall(e, "\nNInqSequencedPart(%d);", id ? *id : 0);
        return answer;
    });
}

// Reads the end of the order without moving the cursor of NInqSequencedPart, so the two calls can
// be mixed. An order that exists but is empty answers id 0 with NRESULT_DONE, whereas no order at
// all leaves id untouched and returns NRESULT_NOTHING.
extern "C" int NInqLastSequencedPart(int* id)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        seqBlock& block = seqBlockOf(e);
        requireState(block, seqStateLayoutEnded, nestMsgSeqInquiryState);
        // The order exists only while the result callback runs.
        if (!block.results) {
            journalCall(e, "\nNInqLastSequencedPart(%d);", id ? *id : 0);
            return NRESULT_NOTHING;
        }
        const seqResultList& results = *block.results;
        int last = results.count > 0 ? results.at(results.count - 1)->id : 0;
        if (id) *id = last;
        journalCall(e, "\nNInqLastSequencedPart(%d);", last);
        return NRESULT_DONE;
    });
}

// Has no state test, so it can end sequencing at any stage, even inside an open parameter or
// layout block. A second call finds the block idle and leaves the engine's state alone.
extern "C" int NCloseAutoSeq(void)
{
    return nestCallFrame(NRESULT_DONE, [](nestEngine& e) {
        seqBlock& block = seqBlockOf(e);
        journalCall(e, "\nNCloseAutoSeq();");
        // Only a block that was started has a state to give back, and never to a closed engine.
        if (block.state != seqStateIdle && e.state != nestStateClosed) e.state = block.savedEngineState;
        // Must come after the test above, which relies on the old state to tell whether a saved
        // engine state exists.
        block.state = seqStateIdle;
        // Called from the result callback, the run's records go when the run returns.
        if (!block.running) {
            block.layout.reset();
            block.results.reset();
            block.sheetAdded = false;
        }
        return NRESULT_DONE;
    });
}

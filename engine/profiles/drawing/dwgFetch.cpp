/*
 * Finds a drawing by name and hands it to the caller complete with offsets. A part is first looked
 * up in the cache, in memory and then in its work file. Otherwise a fresh drawing becomes the
 * target of the drawing input, and either the built-in rectangle or the caller's geometry callback
 * fills it. The shared input state holds that target as a borrowed pointer, so it is cleared again
 * on the way out. Cached drawings can be fetched only after dwgSetDrawingCacheReady has been given
 * a nonzero flag.
 */
#include "engine/profiles/drawing/dwgFetch.h"

#include <cmath>
#include <utility>

#include "engine/base/nestCallbacks.h"
#include "engine/base/nestError.h"
#include "engine/base/nestParameters.h"
#include "engine/profiles/drawing/dwgInput.h"
#include "engine/profiles/drawing/dwgWorkFile.h"

namespace zorafit {

namespace {

const std::string cacheBase = "pdwg";
const std::string cacheExtension = ".org";

// Compares the first six characters without regard to case, so "MIRRORa" and "Mirrora" both match
// while a name shorter than the word cannot.
bool startsWithMirror(const std::string& name)
{
    static const char word[] = "mirror";
    if (name.size() < 6) return false;
    for (int i = 0; i < 6; ++i) {
        char c = name[static_cast<std::size_t>(i)];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

bool readCache(dwgInputState& s, nestEngine& engine, const std::string& name, std::unique_ptr<nestDrawing>& out)
{
    // Without the ready flag or a part list there is no index to look up, so the fetch falls
    // through to the geometry source.
    if (!s.cacheReady || !s.partDrawingIndex) return false;
    int index = s.partDrawingIndex(name);
    if (index < 0) return false;
    // The slot may be missing or null, since the vector grows past indexes that were not stored;
    // the work file is tried then.
    if (static_cast<std::size_t>(index) < s.cached.size() && s.cached[static_cast<std::size_t>(index)]) {
        // A copy goes out, so the caller may change its drawing without altering the kept one.
        out = dwgCopyDrawing(*s.cached[static_cast<std::size_t>(index)]);
        return true;
    }
    return dwgOpenDrawingWorkFile(engine, cacheBase + std::to_string(index), cacheExtension, out) == 1;
}

// The call's journal line, as a caller's call would write it.
void journal(nestEngine& engine, const char* line) { engine.journal.call(engine.state, "%s", line); }

} // namespace

// Draws through the same input calls a callback would use, journalling each one first. The results
// of those calls are not passed on; dwgFetchDrawing notices a missing rectangle by the empty
// drawing.
int dwgMakeRectangleDrawing(const std::string&, double width, double height)
{
    nestEngine& engine = nestCurrentEngine();
    journal(engine, "\nNDwgGeomStart();");
    journal(engine, "\nNDwgProfsStart(0);");
    // With 0 the kind given to dwgClosedProfStart is kept instead of being chosen at the end of
    // the block.
    dwgProfsStart(0);
    journal(engine, "\nNDwgClosedProfStart(1);");
    dwgClosedProfStart(profileBoundary);
    // The fifth corner repeats the first, so corner i + 1 exists for the last side and the loop
    // closes exactly.
    const double corners[5][2] = {{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}, {0.0, 0.0}};
    for (int i = 0; i < 4; ++i) {
        engine.journal.call(engine.state, "\nNDwgAddLine(%lf, %lf, %lf, %lf);", corners[i][0], corners[i][1],
                            corners[i + 1][0], corners[i + 1][1]);
        dwgAddLine(corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1]);
    }
    journal(engine, "\nNDwgClosedProfEnd();");
    dwgClosedProfEnd();
    journal(engine, "\nNDwgProfsEnd();");
    dwgProfsEnd();
    journal(engine, "\nNDwgGeomEnd();");
    return 1;
}

void dwgCompleteProfileOffsets(const std::string& name, nestDrawing& drawing)
{
    dwgInputState& s = dwgInput();
    const double half = nestParams().Clearance / 2.0;
    auto fill = [&](double diameter) {
        for (int i = 0; i < drawing.count; ++i) {
            nestPartProfile& p = *drawing.itemAt(i);
            // An offset of -1 marks a profile stored without a cutter diameter. With a clearance
            // of 4 and a diameter of 6 it becomes 2 + 6 = 8; other offsets stay.
            if (std::fabs(p.offset + 1.0) <= 1e-6) p.offset = half + diameter;
        }
    };
    double own = 0.0;
    // The part's own diameter wins over the run's; when neither applies, the offsets remain at -1.
    if (s.partCutterDia && s.partCutterDia(name, own)) fill(own);
    else if (nestParams().PartDistType == 1) fill(nestParams().CutterDiameter);
}

int dwgFetchDrawing(std::string& name, int what, std::unique_ptr<nestDrawing>& out)
{
    nestEngine& engine = nestCurrentEngine();
    dwgInputState& s = dwgInput(engine);
    dwgPartFacts facts;
    bool listed = s.findPart && s.findPart(name, facts);
    bool rectangle = listed && facts.rectangle == 1;
    const std::string asGiven = name;
    // Only the engine's own mirrored twins share their base part's drawing.
    if (listed && facts.mirrorTwin == 1 && startsWithMirror(name)) name.erase(0, 6);

    // Sheets skip the cache. The lookup uses the name without its prefix, so a twin finds its base
    // part's drawing.
    if (what == dwgFetchPart && readCache(s, engine, name, out)) {
        name = asGiven;
        return 1;
    }

    out = dwgNewDrawing();
    dwgSetTargetDrawing(out.get());
    // However the request ends, later drawing-input calls must not reach the caller's drawing.
    struct targetReset {
        ~targetReset() { dwgSetTargetDrawing(nullptr); }
    } reset;
    auto fail = [&](int message, const std::string& owner) {
        // The target is cleared before the drawing is freed, so the input state does not point at
        // a dead object.
        dwgSetTargetDrawing(nullptr);
        out.reset();
        nestReportMessage(message, nestSeverity::error, nestOutput::shown, owner);
        return 0;
    };
    if (what == dwgFetchSheet) {
        engine.dwgOwnerKind = nestOwnerSheet;
        nestSetDrawingOwnerName(engine);
        if (nsIOCallGetNewSheetGeomCB(name.c_str()) == 0) return fail(nestMsgSheetDrawing, engine.currentSheetName);
    } else if (what == dwgFetchPart) {
        engine.dwgOwnerKind = nestOwnerPart;
        nestSetDrawingOwnerName(engine);
        int answer = rectangle ? dwgMakeRectangleDrawing(name, facts.width, facts.height)
                               : nsIOCallGetNewPartGeomCB(name.c_str());
        // A callback can answer nonzero and still store no profile, so the count is tested as
        // well.
        if (answer == 0 || out->count == 0) return fail(nestMsgPartDrawing, engine.currentPartName);
    }
    dwgCompleteProfileOffsets(name, *out);
    // The crossing primitives were rebuilt in place when their block ended.
    s.intersecting = 0;
    name = asGiven;
    return 1;
}

int dwgCachePartDrawing(int index, const nestDrawing& drawing)
{
    if (index < 0) return 0;
    nestEngine& engine = nestCurrentEngine();
    dwgInputState& s = dwgInput(engine);
    nestFile file = dwgCreateWorkFile(engine, cacheBase + std::to_string(index), 0, cacheExtension);
    if (!file) return 0;
    const double box[4] = {0.0, 0.0, 0.0, 0.0};
    // The file is written and flushed before the copy is kept, so a failed write leaves the memory
    // slot as it was.
    if (!dwgWriteDrawingWorkFile(drawing, box, 0.0, file.get(), 0, -1.0)) return 0;
    if (std::fflush(file.get()) != 0) return 0;
    // Index 5 needs six slots; new slots in between are null, which readCache takes as not kept.
    if (s.cached.size() <= static_cast<std::size_t>(index)) s.cached.resize(static_cast<std::size_t>(index) + 1);
    s.cached[static_cast<std::size_t>(index)] = dwgCopyDrawing(drawing);
    return 1;
}

void dwgSetDrawingCacheReady(int flag)
{
    dwgInputState& s = dwgInput();
    s.cacheReady = flag;
    if (!flag) s.cached.clear();
}

} // namespace zorafit

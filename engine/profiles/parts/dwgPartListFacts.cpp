/*
 * Installs three callbacks in the engine's drawing input, which answer from the part records, the
 * part-specific cutter diameters and the cached part drawings. Each callback captures the engine
 * by reference and looks its list up when called, so a part list exchanged later is seen without
 * connecting again. The engine must therefore outlive the callbacks.
 */
#include "engine/profiles/parts/dwgPartListFacts.h"

#include <string_view>

#include "engine/profiles/drawing/dwgInputState.h"
#include "engine/profiles/parts/nestOrderLists.h"
#include "engine/profiles/parts/partDrawingList.h"

namespace zorafit {

namespace {

// The twin the engine made for a mirrored part names its base part; a part given by the caller
// names none, or "noParent" when it has a twin.
bool mirrorTwin(const partToBeNested& part)
{
    std::string_view parent = part.parentView();
    return !parent.empty() && parent != "noParent";
}

} // namespace

void dwgConnectPartList(nestEngine& engine)
{
    dwgInputState& s = dwgInput(engine);
    s.findPart = [&engine](const std::string& name, dwgPartFacts& facts) {
        const nestPartList* list = nestPartListOf(engine);
        // A missing name gives index -1, for which the list returns null, so it takes the same way
        // out as a missing list.
        const partToBeNested* part = list ? list->at(list->findNoCase(name)) : nullptr;
        if (!part) return false;
        facts.rectangle = part->rectangleFlag == 1 ? 1 : 0;
        facts.width = part->rectangleWidth;
        facts.height = part->rectangleHeight;
        facts.mirrorTwin = mirrorTwin(*part) ? 1 : 0;
        return true;
    };
    // Names are compared exactly here, while findPart ignores letter case. On false the caller's
    // diameter is left as it was.
    s.partCutterDia = [&engine](const std::string& name, double& diameter) {
        const nestOrderLists& lists = nestListsOf(engine);
        if (!lists.cutterDiameters) return false;
        for (int i = 0; i < lists.cutterDiameters->count; ++i) {
            const partSpecificCutterDia* entry = lists.cutterDiameters->at(i);
            if (entry && name == entry->name.data()) {
                diameter = entry->diameter;
                return true;
            }
        }
        return false;
    };
    s.partDrawingIndex = [&engine](const std::string& name) { return dwgPartDrawingIndex(engine, name); };
}

} // namespace zorafit

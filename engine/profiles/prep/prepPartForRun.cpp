/*
 * Announces a part and then hands it to the preparer its cluster kind calls for. The engine's
 * current part name is set before the progress call and stays set afterwards, and
 * prepPreparePairCluster puts that name in its fetch error.
 */
#include "engine/profiles/prep/prepPartForRun.h"

#include <array>

#include "engine/base/nestCallbacks.h"
#include "engine/base/nestEngine.h"

namespace zorafit {

namespace {

constexpr int progressAnalysingCluster = 6007;
constexpr int objectKindPart = 2;

} // namespace

bool cmapProgressGoesOn(const std::string& text)
{
    nestEngine& engine = nestCurrentEngine();
    // The run stops only when a registered callback answers 0. A zero answer with no callback
    // registered counts as going on.
    if (nsIOCallShowProgressCB(0, text.c_str()) != 0 || !engine.callbacks.progress) return true;
    engine.callbacks.stopRequested = 1;
    return false;
}

int prepPreparePartForRun(prepRunPart& part, double angleStep, prepPartPreparers& preparers, int flag)
{
    nestEngine& engine = nestCurrentEngine();
    engine.dwgOwnerKind = objectKindPart;
    engine.currentPartName = part.name;
    const std::array<nestArg, 1> args{nestArg(part.name)};
    std::string text = engine.messages.format(progressAnalysingCluster, args);
    if (!cmapProgressGoesOn(text)) return 1;
    switch (part.clusterKind) {
    case 1:
    case 2:
    case 3:
    case 7:
    case 10:
    case 11:
    case 12:
        return preparers.preparePart(part, angleStep, flag);
    case 4:
        return preparers.loadOrBuildPartMaps(part, angleStep);
    case 5:
        // Both grid counts must be above zero; a 3 by 0 grid gives 0 without reaching the
        // preparer.
        return part.gridCount1 > 0 && part.gridCount2 > 0 ? preparers.prepareGridCluster(part, angleStep) : 0;
    default:
        return 1; // the progress answer, which let the run go on
    }
}

} // namespace zorafit

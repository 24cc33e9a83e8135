// Options of one named sheet of the order or one named part of the part list, and the multi-torch
// calls, which this one-torch engine only journals or refuses.

#include "engine/api/zorafit.h"

#include "engine/api/order/nestOrderFrame.h"

using namespace zorafit;

namespace {

// The frame of the part options: the part-list block, the part by name, then the rule.
template <class Rule> int partOption(const std::string& journal, const char* partName, bool fatalState, Rule rule)
{
    const char* name = nestName(partName);
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        // The finished line is passed as an argument and not as the format, because a part name
        // may contain a percent sign. It is handed over before the tests, so refused calls reach
        // the journal too.
        e.journal.call(e.state, "%s", journal.c_str());
        if (e.state != nestStatePartList) {
            // The corner and hole options throw in the wrong state, while free rotation and the
            // lead-in offset take the milder path below.
            if (fatalState) throw nestErrorPrmBuild(nestMsgParameterState, nestSeverity::fatal, nestOutput::hidden);
            // These calls report the wrong state and still answer 1.
            nestReportFatalNow(nestMsgPartListState, nestOutput::hidden);
            return NRESULT_DONE;
        }
        nestPartList* list = nestPartListOf(e);
        partToBeNested* part = list ? list->at(list->findNoCase(name)) : nullptr;
        // The answer is the same as for success, so only the warning tells the caller that the
        // name was not found and the rule did not run.
        if (!part) {
            nestWarn(nestMsgPartNotListed, nestSeverity::error, name);
            return NRESULT_DONE;
        }
        rule(*part);
        return NRESULT_DONE;
    });
}

// The type of the value picks the overload, and the format must match it: a %s for the name, then
// a %d here or a %lf in the other one. A mismatch would be undefined behaviour. Lines longer than
// the buffer are cut.
std::string lineOf(const char* format, const char* name, int value)
{
    char line[2 * nestNameLimit + 96];
    std::snprintf(line, sizeof line, format, nestName(name), value);
    return line;
}

std::string lineOf(const char* format, const char* name, double value)
{
    char line[2 * nestNameLimit + 96];
    std::snprintf(line, sizeof line, format, nestName(name), value);
    return line;
}

// The frame of the journal-only multi-torch calls.
int journalOnly(const std::string& journal)
{
    // There is no state test and no lookup of the sheet: the call is journaled and always answered
    // with NRESULT_NOTHING, so the caller can see that nothing was set.
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) {
        e.journal.call(e.state, "%s", journal.c_str());
        return NRESULT_NOTHING;
    });
}

} // namespace

extern "C" int NSetSheetApplyMultipleCorners(const char* sheetName, int type)
{
    const char* name = nestName(sheetName);
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNSetSheetApplyMultipleCorners(%s, %d);", name, type);
        if (e.state != nestStateOrder)
            throw nestErrorPrmBuild(nestMsgParameterState, nestSeverity::fatal, nestOutput::hidden);
        nestSheetList* list = nestSheetListOf(e);
        for (int i = 0; list && i < list->count(); ++i) {
            sheetRecord& s = *list->at(i);
            // The loop goes on after a match, so every sheet of this name gets the type. Without a
            // match nothing is set, and the answer is still NRESULT_DONE.
            if (s.nameView() != name) continue;
            s.multipleCornerType = type >= 1 && type <= 3 ? type : 0;
            prmSetMultiCornerType(type);
        }
        return NRESULT_DONE;
    });
}

extern "C" int NSetPreferLocalAreaToCollarWidth(const char* sheetName, int flag)
{
    const char* name = nestName(sheetName);
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNSetPreferLocalAreaToCollarWidth(%d);", flag);
        if (e.state != nestStateOrder)
            throw nestErrorPrmBuild(nestMsgParameterState, nestSeverity::fatal, nestOutput::hidden);
        nestSheetList* list = nestSheetListOf(e);
        // Any flag but 1 turns the preference off. An unknown sheet is passed over without a
        // warning.
        if (sheetRecord* s = list ? list->at(list->find(name)) : nullptr) s->preferLocalArea = flag == 1 ? 1 : 0;
        return NRESULT_DONE;
    });
}

extern "C" int NSetPartApplyMultipleCorners(const char* partName, int type)
{
    return partOption(lineOf("\nNSetPartApplyMultipleCorners(%s,%d);", partName, type), partName, true,
                      [&](partToBeNested& p) {
                          // One test drives all three settings so that they agree. Type 2 stores
                          // type 2 with flag 1 and passes 2 to the parameters; type 5 stores 0 and
                          // 0 and leaves the parameters alone.
                          bool valid = type >= 1 && type <= 3;
                          p.multiCornerType = valid ? type : 0;
                          p.multiCornerFlag = valid ? 1 : 0;
                          if (valid) prmSetMultiCornerType(type);
                      });
}

extern "C" int NSetPartAvoidNestingInHoles(const char* partName, int flag)
{
    return partOption(lineOf("\nNSetPartAvoidNestingInHoles(%s,%d);", partName, flag), partName, true,
                      [&](partToBeNested& p) {
                          // The sense is inverted: the flag asks to avoid holes, while the field
                          // is nonzero when they may be used. Flag 1 therefore stores 0 and flag 0
                          // stores 1. Other values warn and keep the stored method.
                          if (flag == 0 || flag == 1) p.partInPartMethod = flag == 0 ? 1 : 0;
                          else nestWarn(nestMsgPartInPartMethod, nestSeverity::warning, flag);
                      });
}

extern "C" int NSetPartFreeRotation(const char* partName)
{
    char line[2 * nestNameLimit + 64];
    // Formatted here because lineOf expects a value after the name.
    std::snprintf(line, sizeof line, "\nNSetPartFreeRotation(%s);", nestName(partName));
    return partOption(line, partName, false, [](partToBeNested& p) { p.freeRotation = 1; });
}

extern "C" int NSetOffDistLeadins(const char* partName, double distance)
{
    return partOption(lineOf("\nNSetOffDistLeadins(%s, %lf);", partName, distance), partName, false,
                      [&](partToBeNested& p) {
                          // The small tolerance lets in a zero that rounding has made slightly
                          // negative, such as -1e-7, and stores it as it is. A clearly negative
                          // distance such as -0.5 is ignored without a warning and an earlier
                          // offset stays. addElement copies both fields into a cluster, so they
                          // have to be set before the part is added to one.
                          if (distance > -1e-6) {
                              p.leadInOffsetFlag = 1;
                              p.leadInOffsetDistance = distance;
                          }
                      });
}

extern "C" int NSetSinglePartGrid(const char* partName, int value)
{
    const char* name = nestName(partName);
    std::string line = lineOf("\nNSetSinglePartGrid(%s, %d);", partName, value);
    // This call does not use partOption because its rules differ: the part is looked up with
    // findExact, and an unknown name answers NRESULT_NOTHING without a warning. The wrong state is
    // still reported and answered with NRESULT_DONE.
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "%s", line.c_str());
        if (e.state != nestStatePartList) {
            nestReportFatalNow(nestMsgPartListState, nestOutput::hidden);
            return NRESULT_DONE;
        }
        nestPartList* list = nestPartListOf(e);
        partToBeNested* part = list ? list->at(list->findExact(name)) : nullptr;
        if (!part) return NRESULT_NOTHING;
        part->singlePartGrid = value;
        return NRESULT_DONE;
    });
}

extern "C" int NChgSheetSetMultiTorch(const char* sheetName, int a, int b, double c, double d, double f, int g, int h,
                                      int i)
{
    const char* name = nestName(sheetName);
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNChgSheetSetMultiTorch(%s, %d, %d, %lf, %lf, %lf, %d, %d, %d);", name, a, b, c, d, f,
                       g, h, i);
        // The state is tested first, so outside the order state the caller gets the state error.
        // Only a call at the right time is told that multi-torch is refused.
        if (e.state != nestStateOrder)
            throw nestErrorShtBuild(nestMsgSheetListState, nestSeverity::fatal, nestOutput::hidden);
        nestWarn(nestMsgMultiTorch, nestSeverity::error);
        return NRESULT_NOTHING;
    });
}

extern "C" int NChgSheetSetMultiTorchMirror(const char* sheetName, int a, int b, int c)
{
    char line[2 * nestNameLimit + 96];
    // lineOf takes a single value, so a call with more of them writes its own line. Here the name
    // is followed by three numbers.
    std::snprintf(line, sizeof line, "\nNChgSheetSetMultiTorchMirror(%s, %d, %d, %d);", nestName(sheetName), a, b, c);
    return journalOnly(line);
}

extern "C" int NSetMTConstTorchDist(const char* sheetName, int value)
{
    return journalOnly(lineOf("\nNSetMTConstTorchDist(%s, %d);", sheetName, value));
}

extern "C" int NSetMTRailDirection(const char* sheetName, char direction)
{
    char line[2 * nestNameLimit + 64];
    // The direction is a character and needs %c, which neither overload of lineOf can supply.
    std::snprintf(line, sizeof line, "\nNSetMTRailDirection(%s, %c);", nestName(sheetName), direction);
    return journalOnly(line);
}

extern "C" int NSetMTTorchConstraints(const char* sheetName, int value)
{
    return journalOnly(lineOf("\nNSetMTTorchConstraints(%s, %d);", sheetName, value));
}

// Clusters: user-defined arrangements of listed parts, matrix clusters of one part and the
// automatic clusters whose arrangement the part preparation works out.

#include "engine/api/zorafit.h"

#include "engine/api/order/nestOrderFrame.h"

#include <algorithm>
#include <cstdio>

using namespace zorafit;

namespace {

// Builds a cluster in lists.clusterRecord and turns it into one more entry of the part list.
// NStartCluster resets the record, the element and matrix calls add members through addElement,
// the info calls store settings, and NEndCluster works out the quantities from the listed parts
// and appends the record. While clusterOpen is set the calls act on the record; afterwards
// storedCluster holds the index of the new entry, so the setting calls can still reach it. Element
// parts must be listed before a cluster names them, because their properties are read from the
// list.
bool clusterState(short state)
{
    return state == nestStateOpen || state == nestStatePartList || state == nestStateOffset || state > 8;
}

// Closes the record and frees its member data, while its other fields stay until NStartCluster
// assigns a fresh record. storedCluster is left alone, which lets NEndCluster drop the record and
// keep the stored entry current.
void dropCluster(nestOrderLists& lists)
{
    lists.clusterOpen = false;
    lists.clusterRecord.cluster.reset();
}

// The cluster the setting calls act on: the open one, else the last one stored while it is current.
partToBeNested* currentCluster(nestEngine& e)
{
    if (!e.order.lists) return nullptr;
    nestOrderLists& lists = *e.order.lists;
    if (lists.clusterOpen) return &lists.clusterRecord;
    nestPartList* list = lists.parts.get();
    // The stored cluster is remembered by index and looked up on each call; -1 means that there is
    // none.
    return lists.storedCluster >= 0 && list ? list->at(lists.storedCluster) : nullptr;
}

// The element back end shared by the element and matrix calls; false when refused (reported).
bool addElement(nestEngine& e, const char* partName, int kind, double x, double y, double angle)
{
    nestOrderLists& lists = nestListsOf(e);
    if (!lists.clusterOpen) {
        nestWarn(nestMsgClusterElement, nestSeverity::error);
        return false;
    }
    partToBeNested& c = lists.clusterRecord;
    partClusterInfo& info = *c.cluster;
    std::string clusterName(c.nameView());
    // This limit counts different parts. Repeated placements of one part are limited separately by
    // clusterMaxPositions below.
    if (info.memberCount >= clusterMaxElements) {
        nestWarn(nestMsgClusterTooManyElements, nestSeverity::error, clusterName, partName);
        return false;
    }
    nestPartList& list = *lists.parts;
    partToBeNested* part = list.at(list.findNoCase(partName));
    if (!part) {
        // An unlisted part costs the whole cluster: later element calls find clusterOpen false and
        // are refused. The other refusals in this function leave the cluster open.
        dropCluster(lists);
        nestWarn(nestMsgClusterPartNotListed, nestSeverity::error, clusterName, partName);
        return false;
    }
    if (part->halfCount == 1) {
        nestWarn(nestMsgClusterMirrorHalf, nestSeverity::error);
        return false;
    }
    // The mark goes on the entry in the part list itself, not on the cluster record.
    part->clusterBits |= partClusterElement;
    // A user cluster always has its mirror option cleared, whereas the other kinds take over the
    // option and the corner type of their part.
    if (info.kind == clusterKindUser) {
        c.type.mirrorOption = 0;
    } else {
        c.type.mirrorOption = part->type.mirrorOption;
        c.multiCornerType = part->multiCornerType;
    }
    // Written for each accepted part, so with several parts the one named last decides the lead-in
    // offset of the cluster.
    c.leadInOffsetFlag = part->leadInOffsetFlag;
    c.leadInOffsetDistance = part->leadInOffsetDistance;

    clusterElementPosn position;
    position.x = x;
    position.y = y;
    position.angle = angle;
    if (info.memberCount == 0) {
        clusterElement& first = *info.members.at(0);
        first = clusterElement();
        nestSetText(first.name, partName);
        first.kind = kind;
        // An automatic cluster starts with two default positions and ignores the coordinates
        // passed in, since its arrangement is worked out later.
        if (clusterIsAutomaticKind(info.kind)) {
            first.positions.resize(2);
            c.automaticFirst = 1;
        } else {
            first.positions.push_back(position);
        }
        info.memberCount = 1;
        return true;
    }
    // A part that is already a member gets a further position instead of a second member. Adding
    // A, A and B to a user cluster gives memberCount 2, with two positions under A and one under
    // B.
    if (clusterElement* existing = info.element(partName)) {
        if (existing->positionCount() >= clusterMaxPositions) {
            nestWarn(nestMsgClusterTooManyElements, nestSeverity::error, clusterName, partName);
            return false;
        }
        existing->positions.push_back(position);
        return true;
    }
    // memberCount is also the index of the next free slot, so it is raised only after that slot
    // has been reset and filled.
    clusterElement& added = *info.members.at(info.memberCount);
    added = clusterElement();
    nestSetText(added.name, partName);
    added.kind = kind;
    added.positions.push_back(position);
    ++info.memberCount;
    return true;
}

// The settings of NAddClusterInfo and NAddPairInfo and the shared ones of NAddMatrixInfo.
// The grain is given to the info calls only; the matrix takes its element part's.
void storeClusterSettings(partToBeNested& c, double stepAngle, const int* grain, int priority, int fitType)
{
    nestStoreStepAngle(c.stepAngle, stepAngle);
    if (grain) nestStoreGrain(c.grain, *grain);
    nestStorePriority(c.priority, priority, nestSeverity::warning);
    nestStoreFitType(c.fitType, fitType, nestSeverity::warning);
}

// Accepts 0 to 2. Any other value leaves the stored one as it was, and the warning names
// currentPartName, which NStartCluster set to the cluster's name.
void storeCommonEdge(partToBeNested& c, int commonEdge)
{
    if (commonEdge >= 0 && commonEdge <= 2) c.commonEdge = commonEdge;
    else nestWarn(nestMsgCommonEdgeFlag, nestSeverity::warning, nestCurrentEngine().currentPartName);
}

// The frame of the info calls: the state test comes before the journal line.
template <class Work> int infoCall(Work work)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        if (!clusterState(e.state))
            throw nestErrorGenBuild(nestMsgClusterStartState, nestSeverity::fatal, nestOutput::hidden);
        return work(e);
    });
}

} // namespace

extern "C" int NStartCluster(const char* clusterName, int clusterType, int keepElementParts, int commonPunch,
                             int commonEdge)
{
    const char* name = nestName(clusterName);
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNStartCluster(%s, %d, %d, %d, %d);", name, clusterType, keepElementParts,
                       commonPunch, commonEdge);
        if (!clusterState(e.state))
            throw nestErrorGenBuild(nestMsgClusterStartState, nestSeverity::fatal, nestOutput::hidden);
        nestPartList* list = nestPartListOf(e);
        if (!list) return NRESULT_NOTHING;
        nestOrderLists& lists = nestListsOf(e);
        e.currentPartName = name;
        // Whatever happens now, no earlier cluster stays current for the setting calls.
        dropCluster(lists);
        lists.storedCluster = -1;
        // The cluster will become a list entry under this name, so it must not match a listed
        // part. NEndCluster tests again, because parts may be listed in between.
        if (list->findNoCase(name) >= 0) {
            nestWarn(nestMsgPartDuplicate, nestSeverity::error, e.currentPartName);
            return NRESULT_NOTHING;
        }
        if (std::string_view(name).size() > nestNameLimit) {
            nestWarn(nestMsgNameTooLong, nestSeverity::warning, e.currentPartName);
            return NRESULT_NOTHING;
        }
        partToBeNested& c = lists.clusterRecord;
        // Starting from a default record keeps settings of the previous cluster from leaking into
        // this one.
        c = partToBeNested();
        nestSetText(c.type.name, name);
        // The number is the present list length: with 4 entries the id is "cp4". That is also the
        // index the cluster gets if nothing else is appended before NEndCluster.
        nestSetText(c.type.shortId, "cp" + std::to_string(list->count()));
        nestSetText(c.type.parentName, "");
        c.rectangleFlag = 0;
        c.rectangleWidth = 0.0;
        c.rectangleHeight = 0.0;
        c.sizeLimits[0] = c.sizeLimits[1] = partNoLimit;
        c.flags.bits = 0;
        c.clusterFlag = 1;
        // Zero makes NEndCluster withdraw the element parts of a user cluster from nesting on
        // their own; the other kinds are not affected by it there.
        c.keepElementParts = keepElementParts;
        c.cluster = std::make_unique<partClusterInfo>(clusterMaxElements);
        c.cluster->kind = clusterType;
        c.cluster->cutoffUtil = e.order.params.ClusterCutoffUtil;
        lists.clusterOpen = true;
        lists.clusterStarted = true;
        // Cleared so that settings given for an earlier cluster do not count for this one.
        // NEndCluster refuses a user cluster while this is false and lets an automatic one inherit
        // from its part.
        lists.clusterInfoGiven = false;
        return NRESULT_DONE;
    });
}

extern "C" int NAddClusterElement(const char* partName, int elementKind, double x, double y, double angle)
{
    const char* name = nestName(partName);
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNAddClusterElement(%s, %d, %lf, %lf, %lf);", name, elementKind, x, y, angle);
        // Only the part-list state will do here, a narrower test than clusterState, which
        // NStartCluster uses.
        if (e.state != nestStatePartList)
            throw nestErrorGenBuild(nestMsgClusterStartState, nestSeverity::fatal, nestOutput::hidden);
        return addElement(e, name, elementKind, x, y, angle) ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

extern "C" int NSetIfMirrorElement(const char* partName, int mirrorFlag)
{
    const char* name = nestName(partName);
    return nestCallFrame(NRESULT_DONE, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNSetIfMirrorElement(%s, %d);", name, mirrorFlag);
        partToBeNested* c = currentCluster(e);
        clusterElement* element = c && c->cluster ? c->cluster->element(name) : nullptr;
        // The flag goes to the position added last for this part, so the call must directly follow
        // the placement it is meant for. With three positions of A only the third changes. An
        // unknown part or a missing cluster changes nothing and still answers NRESULT_DONE.
        if (element && !element->positions.empty()) element->positions.back().mirror = mirrorFlag;
        return NRESULT_DONE;
    });
}

extern "C" int NAddClusterInfo(const char* clusterName, double stepAngle, int grain, int priority, int fitType,
                               int commonEdge)
{
    const char* name = nestName(clusterName);
    return infoCall([&](nestEngine& e) {
        e.journal.call(e.state, "\nNAddClusterInfo(%s, %lf, %d, %d, %d, %d);", name, stepAngle, grain, priority,
                       fitType, commonEdge);
        nestOrderLists& lists = nestListsOf(e);
        // The settings go to whichever cluster is open; the name passed in is journaled but not
        // compared with it.
        if (!lists.clusterOpen) return NRESULT_NOTHING;
        partToBeNested& c = lists.clusterRecord;
        storeClusterSettings(c, stepAngle, &grain, priority, fitType);
        storeCommonEdge(c, commonEdge);
        lists.clusterInfoGiven = true;
        return NRESULT_DONE;
    });
}

extern "C" int NAddPairInfo(const char* clusterName, double stepAngle, int grain, int priority, int fitType)
{
    const char* name = nestName(clusterName);
    return infoCall([&](nestEngine& e) {
        e.journal.call(e.state, "\nNAddPairInfo(%s, %lf, %d, %d, %d);", name, stepAngle, grain, priority, fitType);
        nestOrderLists& lists = nestListsOf(e);
        if (!lists.clusterOpen) return NRESULT_NOTHING;
        partToBeNested& c = lists.clusterRecord;
        storeClusterSettings(c, stepAngle, &grain, priority, fitType);
        // A pair has no common edge argument, so the record keeps its value. Because the settings
        // now count as given, NEndCluster will not take the common edge from the part either.
        lists.clusterInfoGiven = true;
        return NRESULT_DONE;
    });
}

extern "C" int NAddMatrixInfo(const char* clusterName, double stepAngle, int priority, int fitType, int commonEdge,
                              int commonPunch, const char* elementPart, int length, int width)
{
    const char* name = nestName(clusterName);
    const char* element = nestName(elementPart);
    return infoCall([&](nestEngine& e) {
        e.journal.call(e.state, "\nNAddMatrixInfo(%s, %lf, %d, %d, %d, %d, %s, %d, %d);", name, stepAngle, priority,
                       fitType, commonEdge, commonPunch, element, length, width);
        nestOrderLists& lists = nestListsOf(e);
        if (!lists.clusterOpen) {
            nestWarn(nestMsgClusterElement, nestSeverity::error);
            return NRESULT_NOTHING;
        }
        partToBeNested& c = lists.clusterRecord;
        storeClusterSettings(c, stepAngle, nullptr, priority, fitType);
        storeCommonEdge(c, commonEdge);
        if (commonPunch >= 0 && commonPunch <= 3) c.commonPunch = commonPunch;
        else nestWarn(nestMsgCommonPunchFlag, nestSeverity::warning, e.currentPartName);
        // The repetition of a matrix lies in its grid fields, so the origin is passed as position.
        // The settings stored above remain even when the element is refused.
        if (!addElement(e, element, 2, 0.0, 0.0, 0.0)) return NRESULT_NOTHING;
        std::string clusterText(c.nameView());
        // The length gives the columns and the width the rows. A value below 1 only warns and
        // keeps the stored one: length 4 with width 0 sets four columns and leaves the rows as
        // they were.
        if (length >= 1) c.cluster->gridColumns = length;
        else nestWarn(nestMsgMatrixLength, nestSeverity::warning, clusterText);
        if (width >= 1) c.cluster->gridRows = width;
        else nestWarn(nestMsgMatrixWidth, nestSeverity::warning, clusterText);
        nestPartList& list = *lists.parts;
        // Read after addElement has accepted the part, and replaces whatever grain the record had.
        if (const partToBeNested* part = list.at(list.findNoCase(element))) c.grain = part->grain;
        // Only the value 1 touches the parameters; 0 and 2 are just stored. An answer of 0 from
        // the second call ends the work here, with the element and grid already in the record.
        if (commonEdge == 1) {
            prmSetExactDistance(1);
            if (prmSetCommonEdgeFlag(1) == 0) return NRESULT_NOTHING;
        }
        // Fit type 5 is kept as type 3 plus the column flag. NEndCluster does the same for user
        // clusters, and a record converted here no longer matches that test.
        if (c.fitType == 5) {
            c.fitType = 3;
            c.fillByColumns = true;
        }
        return NRESULT_DONE;
    });
}

extern "C" int NDefineClusterAngleList(int count, double* angles)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        // A null array counts as no angles, both for the journal text and for the stored list. A
        // negative count ends the same way, since the loop and the assignment below are both
        // skipped.
        int given = angles ? count : 0;
        char line[96];
        std::snprintf(line, sizeof line, "\nNDefineClusterAngleList(%d, angList);", count);
        std::string text = line;
        for (int i = 0; i < given; ++i) {
            // Each angle gets its own line in the reused buffer, so the text can grow with the
            // count; snprintf cuts a line that would not fit.
            std::snprintf(line, sizeof line, "\nangList[%d] = %lf;", i, angles[i]);
            text += line;
        }
        e.journal.call(e.state, "%s", text.c_str());
        if (e.state != nestStatePartList)
            throw nestErrorPrtBuild(nestMsgPartListState, nestSeverity::fatal, nestOutput::hidden);
        nestOrderLists& lists = nestListsOf(e);
        if (!lists.clusterOpen) return NRESULT_NOTHING;
        partToBeNested& c = lists.clusterRecord;
        c.angles.clear();
        // An empty list clears earlier angles but leaves the step angle alone. A filled one also
        // sets the step to 90 degrees, replacing a step given before.
        if (given > 0) {
            c.angles.assign(angles, angles + given);
            c.stepAngle = 90.0;
        }
        return NRESULT_DONE;
    });
}

extern "C" int NSetClusterType(const char* name, int type)
{
    const char* shown = nestName(name);
    return nestCallFrame(NRESULT_DONE, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNSetClusterType(%s, %d);", shown, type);
        return NRESULT_DONE;
    });
}

extern "C" int NSetClusterPreferCommonEdge(int on)
{
    return nestCallFrame(NRESULT_DONE, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNSetClusterPreferCommonEdge(%d);", on);
        // Any value but 1 counts as off. Set before NEndCluster, the wish is dropped there if the
        // cluster does not qualify; set afterwards, it goes straight to the stored entry and is
        // not tested again.
        if (partToBeNested* c = currentCluster(e)) c->cluster->preferCommonEdge = on == 1 ? 1 : 0;
        return NRESULT_DONE;
    });
}

extern "C" int NSetClusterUnifiedGeometry(int on)
{
    return nestCallFrame(NRESULT_DONE, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNSetClusterUnifiedGeometry(%d);", on);
        if (partToBeNested* c = currentCluster(e)) {
            // The cluster keeps the value as given while the order's switch is reduced to 1 or 0,
            // so 2 is stored as 2 and 0. The switch is shared by the order, so the latest call
            // decides it.
            c->cluster->unifiedGeometry = on;
            e.order.unifiedGeometrySwitch = on == 1 ? 1 : 0;
        }
        return NRESULT_DONE;
    });
}

namespace {

// The cluster's quantities from its elements' parts; false when an element part is no longer listed.
bool clusterQuantities(const partToBeNested& c, const nestPartList& list, bool withdrawing, int& qmin, int& qextra)
{
    // These are upper limits that the members can only lower. A withdrawing cluster starts from
    // the smaller one.
    qmin = withdrawing ? 16383 : 32767;
    qextra = 32767;
    const partClusterInfo& info = *c.cluster;
    for (int i = 0; i < info.memberCount; ++i) {
        const clusterElement& element = *info.members.find(i);
        const partToBeNested* part = list.at(list.findNoCase(element.nameView()));
        if (!part) {
            nestWarn(nestMsgClusterPartNotListed, nestSeverity::error, c.nameView(), element.nameView());
            return false;
        }
        int n = element.copies();
        // The scarcest member sets the result, and division rounds down. A part with minimum 10
        // and maximum 16, used twice per cluster, allows 10 / 2 = 5 required and 6 / 2 = 3 extra
        // clusters. The number of copies must not be zero.
        qmin = std::min(qmin, part->minQuantity / n);
        qextra = std::min(qextra, (part->maxQuantity - part->minQuantity) / n);
    }
    return true;
}

// A user cluster that keeps no element parts of its own withdraws them, their twins and the
// automatic and matrix clusters made of them from nesting on their own.
void withdrawElementParts(const partClusterInfo& info, nestPartList& list)
{
    for (int i = 0; i < info.memberCount; ++i) {
        std::string element(info.members.find(i)->nameView());
        std::string twin = nestTwinName(element);
        for (const std::string& name : {element, twin}) {
            if (partToBeNested* p = list.at(list.findNoCase(name))) {
                p->standAlone = 0;
                // Fit type 3 is lowered to 2 along with the withdrawal; other fit types stay.
                if (p->fitType == 3) p->fitType = 2;
            }
        }
        for (int k = 0; k < list.count(); ++k) {
            partToBeNested& p = *list.at(k);
            if (!p.cluster || p.cluster->kind == clusterKindUser) continue;
            const clusterElement* first = p.cluster->members.find(0);
            // Only the first member is compared, under the part's own name or its twin's. User
            // clusters were skipped above and keep their place.
            if (first && (first->nameView() == element || first->nameView() == twin)) {
                p.standAlone = 0;
                p.cluster->kind = 0;
            }
        }
    }
}

} // namespace

extern "C" int NEndCluster(void)
{
    return nestCallFrame(NRESULT_NOTHING, [](nestEngine& e) {
        e.journal.call(e.state, "\nNEndCluster();");
        if (e.state != nestStatePartList)
            throw nestErrorPrtBuild(nestMsgClusterEnd, nestSeverity::fatal, nestOutput::hidden);
        nestOrderLists& lists = nestListsOf(e);
        nestPartList* list = lists.parts.get();
        if (!lists.clusterOpen || !list) {
            nestWarn(nestMsgClusterWithoutElements, nestSeverity::error, e.currentPartName);
            return NRESULT_NOTHING;
        }
        partToBeNested& c = lists.clusterRecord;
        partClusterInfo& info = *c.cluster;
        if (list->findNoCase(c.nameView()) >= 0) {
            nestWarn(nestMsgPartDuplicate, nestSeverity::error, c.nameView());
            return NRESULT_NOTHING;
        }
        if (info.memberCount == 0) {
            nestWarn(nestMsgClusterWithoutElements, nestSeverity::error, c.nameView());
            return NRESULT_NOTHING;
        }
        bool user = info.kind == clusterKindUser;
        bool withdrawing = user && c.keepElementParts == 0;
        int qmin = 0;
        int qextra = 0;
        // Comes before the withdrawal, so a part that is no longer listed ends the call while the
        // list is still unchanged.
        if (!clusterQuantities(c, *list, withdrawing, qmin, qextra)) return NRESULT_NOTHING;
        if (user && c.fitType == 5) {
            c.fitType = 3;
            c.fillByColumns = true;
        }
        if (withdrawing) withdrawElementParts(info, *list);
        c.minQuantity = qmin;
        // The maximum adds the smallest surplus to the minimum: 5 required and 3 extra give 8.
        // With the starting limits untouched, a withdrawing cluster would reach 16383 + 32767 =
        // 49150.
        c.maxQuantity = qmin + qextra;
        if (clusterIsAutomaticKind(info.kind)) {
            // The lookup is dereferenced without a test because clusterQuantities has just found
            // every member in the list.
            const partToBeNested& part = *list->at(list->findNoCase(info.members.find(0)->nameView()));
            if (!lists.clusterInfoGiven) c.stepAngle = part.stepAngle;
            // The part's angles replace those of the cluster even when settings were given, and a
            // filled list forces the step to 90 degrees over any given step.
            c.angles = part.angles;
            if (!c.angles.empty()) c.stepAngle = 90.0;
            if (!lists.clusterInfoGiven) {
                c.fitType = part.fitType;
                c.commonEdge = part.commonEdge;
                c.priority = part.priority;
                c.commonPunch = part.commonPunch;
                c.grain = part.grain;
                c.drawingOffsetOption = part.drawingOffsetOption;
            }
        }
        // Must follow the block above, which may have just taken commonEdge from the part. The
        // preference survives only for kinds 1 to 3 with a nonzero common edge.
        if (!(c.commonEdge != 0 && info.kind >= 1 && info.kind <= 3)) info.preferCommonEdge = 0;
        if (list->count() >= e.order.totalPartListSize) {
            nestReportFatalNow(nestMsgTooManyParts, nestOutput::shown);
            return NRESULT_NOTHING;
        }
        if (user && !lists.clusterInfoGiven) {
            // Without its settings a user cluster cannot be nested; the caller is told it was not stored.
            nestWarn(nestMsgClusterEnd, nestSeverity::error);
            dropCluster(lists);
            return NRESULT_NOTHING;
        }
        if (!list->append(c)) return NRESULT_NOTHING;
        // The new entry is the last one. Its index is kept when the record is dropped, so the
        // setting calls now act on the stored cluster.
        lists.storedCluster = list->count() - 1;
        dropCluster(lists);
        return NRESULT_DONE;
    });
}

// Part groups: listed parts nested together as one unit a given number of times.

#include "engine/api/zorafit.h"

#include "engine/api/order/nestOrderFrame.h"

using namespace zorafit;

namespace {

// Gathers listed parts into lists.groupRecord and appends the result to the part list as a single
// entry. NStartGroup fills the record and opens it, NAddGroupMember adds one listed part per call,
// and NEndGroup closes and stores it. groupOpen ties the three together: adding or ending without
// an open group is reported and refused. NSetGrpMaxElmtSize belongs earlier, in the parameter
// state, because the size limit is read when a group starts.
bool groupStartState(short state)
{
    return state == nestStateOpen || state == nestStatePartList || state == nestStateOffset || state < 1 || state > 8;
}

// Closes the group and frees both objects that NStartGroup allocated. The plain fields keep their
// values until the next start overwrites them.
void discardGroup(nestOrderLists& lists)
{
    lists.groupOpen = false;
    lists.groupRecord.group.reset();
    lists.groupRecord.cluster.reset();
}

} // namespace

extern "C" int NStartGroup(const char* groupName, int type, int minCopies, int priority, int maxCopies)
{
    const char* name = nestName(groupName);
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNStartGroup(%s, %d, %d, %d, %d);", name, type, minCopies, priority, maxCopies);
        if (!groupStartState(e.state))
            throw nestErrorPrtBuild(nestMsgGroupStart, nestSeverity::fatal, nestOutput::hidden);
        if (!nestPartListOf(e)) return NRESULT_NOTHING;
        nestOrderLists& lists = nestListsOf(e);
        partToBeNested& g = lists.groupRecord;
        // Unlike a cluster, the group does not begin from a fresh record. Each field that could
        // carry over from the previous group therefore has to be set here, and a newly used field
        // needs its own line.
        nestSetText(g.type.name, name);
        g.groupMode = 1;
        g.clusterFlag = 0;
        g.minQuantity = minCopies;
        g.maxQuantity = maxCopies;
        g.priority = priority;
        g.grain = grainDirection::none;
        g.type.mirrorOption = 0;
        g.rectangleFlag = 0;
        g.rectangleWidth = 0.0;
        g.rectangleHeight = 0.0;
        g.sizeLimits[0] = g.sizeLimits[1] = partNoLimit;
        g.stepAngle = 0.0;
        g.commonEdge = 0;
        g.commonPunch = 0;
        g.commonPunchKind = 0;
        g.cluster = std::make_unique<partClusterInfo>();
        g.group = std::make_unique<partGroupMembers>();
        g.group->groupType = type;
        // The limit is fixed for this group now; NAddGroupMember compares against this value and
        // not against the order's.
        g.group->capacity = e.order.maxGroupSize;
        lists.groupOpen = true;
        return NRESULT_DONE;
    });
}

extern "C" int NAddGroupMember(const char* partName, int quantity, int mode)
{
    const char* name = nestName(partName);
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNAddGroupMember(%s, %d, %d);", name, quantity, mode);
        if (e.state != nestStatePartList)
            throw nestErrorPrtBuild(nestMsgGroupMember, nestSeverity::fatal, nestOutput::hidden);
        nestOrderLists& lists = nestListsOf(e);
        if (!lists.groupOpen) {
            nestReportFatalNow(nestMsgGroupStart, nestOutput::hidden);
            return NRESULT_NOTHING;
        }
        partGroupMembers& members = *lists.groupRecord.group;
        // One member too many costs the whole group, not just that member: with a capacity of 3
        // the fourth call discards it, and later calls find no open group.
        if (members.count() >= members.capacity) {
            std::string group(lists.groupRecord.nameView());
            discardGroup(lists);
            nestWarn(nestMsgGroupTooLarge, nestSeverity::error, group);
            return NRESULT_NOTHING;
        }
        nestPartList* list = nestPartListOf(e);
        if (!list || list->findNoCase(name) < 0) {
            // The group is dropped; the caller hears of it rather than finding it missing later.
            discardGroup(lists);
            nestWarn(nestMsgPartNotListed, nestSeverity::error, name);
            return NRESULT_NOTHING;
        }
        groupMember m;
        m.name = std::string(name).substr(0, 251);
        // A negative quantity is stored as 0.
        m.quantity = static_cast<std::int16_t>(quantity > 0 ? quantity : 0);
        // Any mode other than groupAlsoOnItsOwn is treated as nested only inside the group.
        m.mode = mode == groupAlsoOnItsOwn ? groupAlsoOnItsOwn : groupNestedOnlyInside;
        members.members.push_back(std::move(m));
        return NRESULT_DONE;
    });
}

extern "C" int NEndGroup(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        e.journal.call(e.state, "\nNEndGroup();");
        if (e.state != nestStatePartList)
            throw nestErrorPrtBuild(nestMsgGroupEnd, nestSeverity::fatal, nestOutput::hidden);
        nestOrderLists& lists = nestListsOf(e);
        nestPartList* list = nestPartListOf(e);
        if (!lists.groupOpen || !list) {
            nestReportFatalNow(nestMsgGroupEnd, nestOutput::hidden);
            return NRESULT_NOTHING;
        }
        // The stored group owns its members; the group is closed, so it is stored once.
        lists.groupOpen = false;
        // The group is already closed here, so when the list is full it cannot be ended again and
        // has to be started anew.
        if (list->count() >= e.order.totalPartListSize) {
            nestReportFatalNow(nestMsgTooManyParts, nestOutput::shown);
            return NRESULT_NOTHING;
        }
        return list->append(lists.groupRecord) ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

extern "C" int NSetGrpMaxElmtSize(int size)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNSetGrpMaxElmtSize(%d);", size);
        if (e.state != nestStateParameters)
            throw nestErrorPrmBuild(nestMsgParameterState, nestSeverity::fatal, nestOutput::hidden);
        // The limit can only grow. From 50, a call with 80 sets 80, and a later call with 60
        // leaves it there; no answer tells the caller that the smaller size was ignored.
        if (size > e.order.maxGroupSize) e.order.maxGroupSize = size;
        return NRESULT_DONE;
    });
}

#include "engine/io/sequencing/seqOrder.h"

#include <cstdio>

#include "engine/base/nestCallbacks.h"

namespace zorafit {

// Until the order construction is in: the items of each host in their prepared order, the items
// inside a hole just before the item around them.
int seqChain(seqRunContext& run, seqGroup& group, const seqHost& host, const Dpoint2& start, const Dpoint2& far)
{
    auto found = group.byHost.find(host);
    if (found == group.byHost.end()) return 1;
    for (int index : found->second) {
        seqItem& item = group.items[static_cast<std::size_t>(index)];
        if (item.isCut) continue;
        for (int h = 1; h < item.placedDrawing->count; ++h)
            if (!seqChain(run, group, seqHost{item.partIndex, item.itemIndex, h}, start, far)) return 0;
        seqAppendResult(run, group, index, 0, 0);
        if (!seqReportPart(run, group, item)) return 0;
    }
    return 1;
}

int seqBands(seqRunContext& run, seqGroup& group) { return seqChain(run, group, seqHost{}, {}, {}); }

int seqReportPart(seqRunContext&, const seqGroup&, const seqItem& item)
{
    char text[96];
    std::snprintf(text, sizeof text, "Sequenced Instance (%d,%d)", item.partIndex, item.itemIndex);
    return nsIOCallShowProgressCB(0, text) != 0 ? 1 : 0;
}

} // namespace zorafit

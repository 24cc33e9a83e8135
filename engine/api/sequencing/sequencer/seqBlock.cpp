/*
 * Resets the sequencing parameters, finds an engine's own sequencing block and makes its layout
 * list.
 */
#include "engine/api/sequencing/sequencer/seqBlock.h"

namespace zorafit {

void seqSetDefaultParameters(seqParameters& p)
{
    // The three carried values are copied out first, because the assignment below overwrites the
    // whole of p.
    seqParameters fresh;
    fresh.torchCopiesAsParts = p.torchCopiesAsParts;
    fresh.seqByLeadEnts = p.seqByLeadEnts;
    fresh.cutWithMaxTorchesFirst = p.cutWithMaxTorchesFirst;
    p = fresh;
}

seqBlock& seqBlockOf(nestEngine& engine) { return engine.layerState<seqBlock>(); }

std::unique_ptr<seqLayoutList> seqNewLayoutList()
{
    auto list = std::make_unique<seqLayoutList>(seqListPage, seqListCapacity);
    // The sheet always takes element 0, whenever it arrives.
    list->count = 1;
    list->itemAt(0);
    return list;
}

} // namespace zorafit

#pragma once

#include <utility>

class CPartFeature;
class CTransform2D;

namespace tarnex::nc {

// What the control holds once the lines so far have run: where the head is, the modal codes in
// force and the head and gas commands still waiting to be written.
struct CNcHeadState {
    double LastX = 0, LastY = 0;
    bool Absolute = true;
    int LastFeed = 0;
    // The process slot selected; -1 none yet.
    int CurrentProcess = -1;
    // A compensation word that waits for the first lead-in move.
    std::pair<const CPartFeature*, const CTransform2D*> CompensateAfter{};
    bool CompensationOn = false;
    bool PendingG40 = false;
    bool M130On = false;
    // Smart rapids (G121) are on.
    bool SmartRapids = false;
    // Speed gas (M135) left on between parts.
    bool SpeedGas = false;
    // The head raise before a long move waits for the move to be known.
    bool DeferredHeadRaise = false;
    // The cutoffs being written read the sheet's far edges from its size variables.
    bool CutoffVariables = false;
    // The G84s left before the next M25.
    int M25Count = 0;
};

} // namespace tarnex::nc

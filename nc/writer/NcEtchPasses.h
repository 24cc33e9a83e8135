#pragma once

// What a run etches before it cuts: the vent holes and double runs of PVC-coated sheets, and the
// etch-first passes over each sheet.
namespace tarnex::nc {

// PVC etching. The values are ordered: from `SubprogramRuns` on, parts are etched in a run of
// their own; from `InlineEtchingCopy` on, a part written inline is written twice.
enum class NcPvcMode {
    None,              // no PVC etching
    VentHoles,         // a vent hole etched around each pierce point
    SubprogramRuns,    // each part subprogram runs its part twice: etching while #10 is 1, cutting while 0
    InlineEtchingCopy, // a part written inline: its etching copy is being written (the mode of the run)
    InlineCuttingCopy, // a part written inline: its cutting copy is being written
};

struct CNcEtchPasses {
    NcPvcMode Pvc = NcPvcMode::None;
    // Every sheet is written in two passes, the etching paths first.
    bool EtchFirst = false;
    // 0 one pass for everything, 1 the etching pass, 2 the cutting pass.
    int Pass = 0;
};

} // namespace tarnex::nc

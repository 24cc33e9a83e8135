#pragma once

class CNest;

namespace tarnex::nestui {

// "Auto Seq.": every layout of the nest sequenced again under the sequencer's progress window. A
// stop puts every layout's cut order back as it was, with the nest's sequenced flag; false then.
bool ResequenceNest(CNest& nest);

} // namespace tarnex::nestui

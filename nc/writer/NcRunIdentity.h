#pragma once

#include "nest/LayoutChoice.h"
#include "platform/CString.h"

class CCutProcess;
class CNest;
class CPart;

namespace tarnex::nc {

// Which run is being written: the nest, where its program goes and under what name, whether it is
// one file per sheet or a fixture's program, and the message a failed step leaves for the status.
struct CNcRunIdentity {
    CNest* Nest = nullptr;
    // The nest's single part is written (1 its first copy only), not its layouts.
    int SinglePart = 0;
    CString OutputPath;
    // The layouts the program writes.
    tarnex::nest::CLayoutChoice Layouts;
    // The program's name: the nest's file name without its extension, in capitals.
    CString BaseName;
    // Extra comments written into the program header.
    CString ExtraComments;
    bool PerSheet = false;
    // A fixture nest's program: the head stays FixtureRaise higher over the fixture.
    bool Fixture = false;
    double FixtureRaise = 0;
    // The text of the status a step failed with, where it says more than the status's own.
    CString MessageText;
    int MessageStatus = 0;
};

// The process in the run's nest's slot `index` (taken modulo the slot count); none before a nest or
// for a negative slot.
CCutProcess* ProcessOf(const CNcRunIdentity& run, int index);
CPart* FindPart(const CNcRunIdentity& run, const CString& name);

} // namespace tarnex::nc

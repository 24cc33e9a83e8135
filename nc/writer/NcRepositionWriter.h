#pragma once

#include "nc/writer/NcEtchPasses.h"
#include "nc/writer/NcHeadState.h"
#include "nc/writer/NcOutputBuffers.h"
#include "nc/writer/NcOutputModes.h"
#include "nc/writer/NcPierceFirst.h"
#include "nc/writer/NcReposition.h"
#include "nc/writer/NcRunIdentity.h"
#include "nc/writer/NcWritingPlace.h"
#include "platform/CString.h"

class CConfigData;
class CCutProcess;
class CInstanceList;
class CNestLayout;
class CPart;
class CPartInstance;
class CSheetEntry;

namespace tarnex::nc {

class CNcWords;
// What the writing of a repositioned sheet takes of the sheet's writer: the line words, and the
// steps it shares with a sheet cut in one place.
class INcRepositionSteps {
public:
    virtual const CConfigData& Config() const = 0;
    virtual CPart* FindPart(const CString& name) const = 0;
    virtual int SetProcess(int index, bool forced, bool noFeed) = 0;
    virtual CCutProcess* ProcessOf(int index) const = 0;
    virtual int SelectLayoutProcess(const CNestLayout& layout) = 0;
    virtual int WriteInlinePart(CPart& part, CInstanceList& list, const CPartInstance& instance) = 0;
    // `position` 1 and 2 the cutoffs of the first or the second sheet position.
    virtual int WriteSheetCutoffs(CNestLayout& layout, const CSheetEntry& sheet, int position) = 0;
    virtual int AlignAndProbe(const CSheetEntry& sheet, int position) = 0;
    virtual bool UsesProbeMacros() const = 0;
    virtual int WritePierceFirstBlock() = 0;
    virtual void WritePierceFirstClose(int label) = 0;
    // The control family's codes after the parts of a sheet position.
    virtual void WriteAfterParts() = 0;
    // The run's result says the sheet was cut in two positions.
    virtual void MarkRepositioned(const CNestLayout& layout) = 0;

protected:
    ~INcRepositionSteps() = default;
};

// A sheet longer than the machine, cut in two material positions with a stop between them where
// the operator moves the sheet by the index distance. It changes the run's records it is given
// as the sheet goes, as the sheet's writer would.
class CNcRepositionWriter {
public:
    struct CRecords {
        CNcRunIdentity& Run;
        const CNcPierceFirst& PierceFirst;
        CNcOutputModes& Modes;
        CNcEtchPasses& Passes;
        CNcHeadState& Head;
        CNcWritingPlace& Place;
        CNcOutputBuffers& Out;
        CNcWords& Words;
    };
    CNcRepositionWriter(INcRepositionSteps& steps, const CRecords& records);

    int Write(CNestLayout& layout, const CSheetEntry& sheet, int firstSheet);

private:
    // A part cut in both positions is divided at the split line into the pieces of each position,
    // in sheet coordinates: 7203 when the configuration does not divide paths.
    int SplitParts(const CNestLayout& layout);
    double Units(double inches) const { return r_.Modes.Inch ? inches : inches * 25.4; }
    void Comment(const CString& text);
    void WriteRuledComment(const CString& text);
    void WriteOffsets(double x, double y);
    void WriteReferenceLines(bool second);
    int WriteProbeHoles();
    int WriteParts(CNestLayout& layout, int from, int count);
    // The parts of one sheet position, the probe holes when asked, and the position's end.
    int WritePositionParts(CNestLayout& layout, int from, int count, bool probeHoles);

    INcRepositionSteps& s_;
    CRecords r_;
    CNcReposition reposition_;
};

} // namespace tarnex::nc

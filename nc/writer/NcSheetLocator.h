#pragma once

#include "nc/writer/NcHeadState.h"
#include "nc/writer/NcOutputModes.h"
#include "nc/writer/NcRunIdentity.h"
#include "nc/writer/NcSheetFacts.h"
#include "nc/writer/NcSheetLocating.h"
#include "nc/writer/NcWritingPlace.h"
#include "platform/CString.h"

class CConfigData;
class CNestLayout;
class CPart;
class CSheetEntry;

namespace tarnex::nc {

class CNcWords;
class CNcLineEmitter;
class INcHoleAlignment;

// What finding the sheet takes of the sheet's writer: the configuration, the line and the
// layout's process.
class INcLocateSteps {
public:
    virtual const CConfigData& Config() const = 0;
    virtual int SelectLayoutProcess(const CNestLayout& layout) = 0;

protected:
    ~INcLocateSteps() = default;
};

// Finding the sheet on the table before it is cut: the edge-detection macros, the probe's
// alignment to two reference holes (asked before the writing begins), their calibration calls
// in the program header, and the vision system's search for a part's two location features.
class CNcSheetLocator {
public:
    struct CRecords {
        CNcRunIdentity& Run;
        const CNcSheetFacts& Facts;
        const CNcOutputModes& Modes;
        CNcHeadState& Head;
        CNcWritingPlace& Place;
        CNcSheetLocating& Locating;
        const CNcLineEmitter& Emitter;
        CNcWords& Words;
    };
    CNcSheetLocator(INcLocateSteps& steps, const CRecords& records);

    // The optical probe's controls locate and calibrate through their own G65 macros; the others
    // through the edge-detection macro or the touch probe's G codes.
    bool UsesProbeMacros() const;
    // The X and Y size of the sheet as it lies on the table.
    static void SheetSize(const CSheetEntry& sheet, double& x, double& y);
    // Asks the probe holes of every layout that is probed, before anything is written: 276 when
    // the user cancels. Without a hole-alignment window each keeps the configured holes.
    int AskProbeHoles(INcHoleAlignment* alignment);
    // `position` 0 for a layout cut in one place, 1 and 2 for the positions of a repositioned one.
    int AlignAndProbe(const CSheetEntry& sheet, int position);
    void WriteEdgeDetection(const CSheetEntry& sheet);
    int WriteCalibrationCalls();
    // The vision system finds a part by its two location features before it is cut: 457 when
    // the part lacks one.
    int WriteVisionShift(const CPart& part, double x, double y);

private:
    const CConfigData& Config() const { return s_.Config(); }
    double Units(double inches) const { return r_.Modes.Inch ? inches : inches * 25.4; }
    CString LengthWord(double inches) const;
    void WriteVisionLocate(const CPart& part, double x, double y);
    CString LocateOffsets(const CSheetEntry& sheet) const;
    int SelectCalibrationProcess();
    int WriteEdgeCalibration(const CSheetEntry& sheet);
    int WriteProbeHoleMeasure(const CSheetEntry& sheet);
    int WriteProbeCalibration(const CSheetEntry& sheet);
    void WriteProbeAlign(const CSheetEntry& sheet, const float (&hole1)[3], const float (&hole2)[3]);

    INcLocateSteps& s_;
    CRecords r_;
};

} // namespace tarnex::nc

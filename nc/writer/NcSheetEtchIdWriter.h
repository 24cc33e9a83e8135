#pragma once

#include "nc/writer/NcPierceFirst.h"
#include "nc/writer/NcRunIdentity.h"
#include "nc/writer/NcSheetLocating.h"
#include "platform/CString.h"

class CConfigData;
class CNestLayout;
class CPartFeature;
class CTransform2D;

namespace tarnex::nc {

class CNcWords;
// What etching a sheet's identification takes of the sheet's writer: the line words, the process
// and the path's writing.
class INcSheetEtchIdSteps {
public:
    virtual const CConfigData& Config() const = 0;
    virtual int SetProcess(int index, bool forced, bool noFeed) = 0;
    virtual int WriteFeature(const CPartFeature& feature, const CTransform2D& t, const CPartFeature* next) = 0;

protected:
    ~INcSheetEtchIdSteps() = default;
};

// The identification etched on each sheet: its text, where it lies on the sheet, and its strokes.
class CNcSheetEtchIdWriter {
public:
    CNcSheetEtchIdWriter(INcSheetEtchIdSteps& steps, CNcWords& words, const CNcRunIdentity& run,
                         const CNcSheetLocating& locating, CNcPierceFirst& pierceFirst);

    // The sheet's identification text: the configured text, the program's name, the sheet number.
    CString Text(int sheetNumber) const;
    int Write(int sheetNumber, const CNestLayout& layout);

private:
    INcSheetEtchIdSteps& s_;
    CNcWords& words_;
    const CNcRunIdentity& run_;
    const CNcSheetLocating& locating_;
    CNcPierceFirst& pierceFirst_;
};

} // namespace tarnex::nc

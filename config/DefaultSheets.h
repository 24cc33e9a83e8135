#pragma once
#include "common/Grain.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/Object.h"

#include <cstdint>
#include <vector>

class CLaserReg;
class CXmlDoc;

// One default sheet size with its edge clearances, grain and the materials it is offered for.
class CDefaultSheetEntry : public CObject {
public:
    static constexpr const char16_t* kFileName = u"DefaultSheetList.xml";

    float Length = 0, Width = 0; // inches
    float XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    int32_t Grain = tarnex::kGrainNone;
    std::vector<CString> Materials;

    // The edges of `settings`.
    explicit CDefaultSheetEntry(const CLaserReg& settings);

    // "120.000 in. x 60.000 in. [X Grain]" or "3048.00 mm x 1524.00 mm".
    CString Describe(bool inch) const;
    void WriteXml(CXmlDoc& xml) const;
    // Reads the next "DefaultSheetEntry" after the main position; false when there is none.
    bool ReadXml(CXmlDoc& xml);
};

// The default sheet list of the configuration folder; entries read start from the edges of the
// settings given.
class CDefaultSheetEntryList : public CTypedPtrList<CDefaultSheetEntry> {
public:
    CDefaultSheetEntryList(CString folder, const CLaserReg& settings);
    void Load() { LoadFile(FilePath()); }
    int Save() const { return SaveFile(FilePath()); }
    CString FilePath() const;
    // The same for a file of any name.
    void LoadFile(const CString& path);
    int SaveFile(const CString& path) const;
    // The first value of the file read last that was not a number its field holds and kept its
    // default, in words; empty when there was none.
    const CString& LoadWarning() const { return warning_; }

private:
    CString folder_;
    const CLaserReg& settings_;
    CString warning_;
};

#pragma once
#include "part/RampSEData.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/Object.h"

#include <cstdint>
#include <memory>

class CXmlDoc;

// A sheet's cutoff settings as the default cutoff rules fill and take them, in the order both
// sides keep them. The nest model's sheet hands its values over in this form.
struct CSheetCutoffSettings {
    CString Material;
    int32_t DivideSkeleton = 0, ParallelX = 0, ParallelY = 0, DivideBeforeNest = 0;
    float MaxX = 30.0f, MaxY = 30.0f, SheetEdge = 0, PartEdge = 0;
    int32_t Sequence = 0, Process = 0;
    int32_t RampStartStatus = 0, RampStartFirst = 0, RampEndStatus = 0;
    int32_t OptionalGas = 0, Antidive = 0, MinEdge = 0, M67DwellOn = 0;
    float M67DwellTime = 0.3f;
    int32_t OptionalStandoff = 0;
    int32_t CreateRemnant = 0;
    float MinRemnantSize = 12.0f;
    std::unique_ptr<CRampSEData> RampStart; // null when the ramped start is off
    std::unique_ptr<CRampSEData> RampEnd;
};

// The cutoff rule of one material.
class CDefaultSheetCutoff : public CObject, public CSheetCutoffSettings {
public:
    static constexpr const char16_t* kFileName = u"DefaultSheetCutoffs.xml";
    void WriteXml(CXmlDoc& xml) const;
    // Reads the next "DefaultSheetCutoff" after the main position; false when there is none.
    bool ReadXml(CXmlDoc& xml);
};

// The default sheet cutoffs of the configuration folder, read on first use.
class CDefaultSheetCutoffList : public CTypedPtrList<CDefaultSheetCutoff> {
public:
    explicit CDefaultSheetCutoffList(CString folder) : folder_(std::move(folder)) {}
    void Load();
    int Save() const { return SaveFile(FilePath()); }
    // Reads a file of any name now, whether or not the list was read before.
    void LoadFile(const CString& path);
    int SaveFile(const CString& path) const;
    void Clear() { RemoveAll(); }
    // Fills the sheet's cutoff settings from the rule of its material; 0 when there is none.
    int Apply(CSheetCutoffSettings& sheet);
    // Keeps the sheet's settings as the rule of its material and saves the file.
    void StoreFromSheet(const CSheetCutoffSettings& sheet);
    CString FilePath() const;
    // The first value of the file read last that was not a number its field holds and kept its
    // default, in words; empty when there was none.
    const CString& LoadWarning() const { return warning_; }

private:
    CDefaultSheetCutoff* Find(const CString& material) const;
    CString folder_;
    CString warning_;
    bool loaded_ = false;
};

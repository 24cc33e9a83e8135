#pragma once
#include "config/DefaultPartProps.h"
#include "engine/base/clonePtr.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <cstdint>

// One process entry of the configuration: a material (with its thickness), its process library
// file and process number, and the default part properties of new parts of that material.
class CProcParmEntry : public CObject {
    DECLARE_SERIAL(CProcParmEntry)
public:
    static constexpr int kSchema = 4;

    CString Material;
    CString LibraryFile;
    CString PostMaterial;
    float PostThickness = 8.0f;
    int32_t Process = 0;
    int32_t XCode = 0;
    int32_t FeedrateCode = 0;
    float Kerf = 0.1f;
    float WeightFactor = 0;
    clonePtr<CDefaultPartProps> Props; // always present

    // The part properties start from the CAD values of `settings`; an archive builds entries
    // through its settings context.
    explicit CProcParmEntry(const CLaserReg& settings);
    // Areal weight from the thickness in the material text: aluminium 0.1, others 0.284 lb per
    // cubic inch; thicknesses above 6 count as none.
    void ComputeWeightFactor();
    void SyncProps();
    void Serialize(CArchive& ar) override;
};

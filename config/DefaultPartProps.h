#pragma once
#include "cad/records/LayerItem.h"
#include "common/Grain.h"
#include "config/DefaultLead.h"
#include "part/RampSEData.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/Object.h"

#include <cstdint>

class CConfigData;
class CLaserReg;
class CXmlDoc;

// The values of a default part-property set, apart from the layer map.
struct DefaultPartPropsValues {
    CString MatName;
    int32_t ProcessIdx = 0;
    CDefaultLead IntLead, ExtLead;
    int32_t SameLeads = 0;
    int32_t WhichLead = 0; // with SameLeads: 0 the interior lead, 1 the outline lead for all
    int32_t AutoPair = 0;
    int32_t CommonLine = 0;
    int32_t Grain = tarnex::kGrainAlongX;
    int32_t MirrorImage = 0;
    int32_t RotationIndex = 0;
    float ArcTolerance = 0;
    int32_t IntCCW = 1, ExtCCW = 1;
    int32_t CornerRadiusStatus = 0;
    float CornerRadius = 0;
    int32_t CornerRadiusMaxAngle = 0;
    float CornerRadiusMinLength = 0;
    int32_t ExactStopStatus = 0, ExactStopUseMaxAngle = 0, ExactStopMaxAngle = 0;
    int32_t RampedStartStatus = 0;
    CRampSEData RampedStart;
    int32_t RampedEndStatus = 0;
    CRampSEData RampedEnd;
    int32_t CornerRampStatus = 0, CornerRampUseMaxAngle = 0, CornerRampMaxAngle = 0;
    CRampSEData RampIn, RampOut;
    int32_t StartOfCut = 0;
    int32_t M37 = 0;
    int32_t ZHoldStatus = 0, ZHoldLeadin = 0, ZHoldM38 = 0, ZHoldPValue = 0;
    int32_t AntidiveDisable = 0;
    int32_t OptGasStatus = 0, OptGasDwell = 0;
    float OptGasTime = 0;
    int32_t OptStandoff = 0;
    int32_t DynamicGas = 0;
    int32_t CornerLoop = 0;
    float CLRadius = 0.05f;
    int32_t CLAngle = 95;
    int32_t TabType = 0;
    float TabLength = 0;
    int32_t TabInheritLead = 0;
    CDefaultLead TabLead;
    float WeldOffset = 0, WeldDistance = 0;
    CString WeldProcess;
    int32_t AutoTab = 0, AutoTabPath = 0, AutoTabType = 1, AutoTabDirection = 0;
    float AutoTabNomDist = 10.0f, AutoTabMinDist = 1.0f;
};

// The cutting technology a new part of one material and process receives: leads, corner
// treatments, ramps, Z hold, optional gas, tabs, micro-welds, automatic tabs, corner loops, layer
// mapping, grain and common line.
class CDefaultPartProps : public CObject, public DefaultPartPropsValues {
    DECLARE_SERIAL(CDefaultPartProps)
public:
    CTypedPtrList<CLayerItem> Layers;

    // The new-part defaults of `settings`; an archive builds sets through its settings context.
    explicit CDefaultPartProps(const CLaserReg& settings);

    // The new-part defaults of the settings.
    void SetDefaults(const CLaserReg& settings);
    void Copy(const CDefaultPartProps& other) { *this = other; }
    const CDefaultLead& ActiveInternalLead() const;
    const CDefaultLead& ActiveExternalLead() const;

    // Reads the next "PartProps" element after the main position; false when there is none.
    // `machineType` decides the arc-tolerance floor.
    bool ReadXml(CXmlDoc& xml, int machineType, const CLaserReg& settings);
    // Adds one "PartProps" child to the main element; process names come from `config`.
    void WriteXml(CXmlDoc& xml, const CConfigData& config) const;
    // The older binary file "<material>.dpp" in "Defaults" of the library folder, else of the
    // program folder. A damaged file gives the defaults and false.
    bool LoadDpp(const CString& material, const CConfigData& config);
    // Reads the ".dpp" form; storing writes nothing.
    void Serialize(CArchive& ar) override;
};

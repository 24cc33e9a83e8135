#pragma once

#include "part/Vector.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/Object.h"

#include <cstdint>

class CXmlDoc;

// Leads of a path, or of an interruption: where cutting comes onto the path and where it leaves.
class CLeadInOutData : public CObject {
    DECLARE_SERIAL(CLeadInOutData)
public:
    float LeadInStartX = 0;
    float LeadInStartY = 0;
    CTypedPtrList<CVector> LeadIn;
    int32_t CustomLeadIn = 0;
    CString LeadInName;
    float LeadInLength = 0;
    int32_t LeadInAngle = 90;
    int32_t LeadInExact = 0;
    int16_t LeadFeed = kProcessFeed;
    float LeadOutLength = 0;
    int32_t LeadOutAngle = 0;
    int32_t CustomLeadOut = 0;
    CString LeadOutName;
    CTypedPtrList<CVector> LeadOut;
    float LeadOutStartX = 0;
    float LeadOutStartY = 0;

    CLeadInOutData() = default;
    void Copy(const CLeadInOutData& other) { *this = other; }

    void WriteXml(CXmlDoc& doc) const;
    bool ReadXml(CXmlDoc& doc, const tarnex::part::CPartServices& services);
    // Archive form, read and stored.
    void Serialize(CArchive& ar) override;

    // Building the leads of one interruption.
    void Rebuild(const tarnex::part::CPartServices& services, float x, float y, const CVector& gap,
                 const class CPartFeature& feature);
    void SetFromDefaultLead(const struct CLeadSettings& lead);
    // The lead parameters (not the placed elements) as lead settings.
    void CopyLeadSettings(struct CLeadSettings& lead) const;
    void Build(const tarnex::part::CPartServices& services, double startDir, double endDir, float x, float y,
               const CVector& gap, const class CPartFeature& feature);
};

// Appends deep copies of the elements of `from` to `to`.
void AppendCopies(CTypedPtrList<CVector>& to, const CTypedPtrList<CVector>& from);

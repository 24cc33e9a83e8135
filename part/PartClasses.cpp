/*
 * Enters the runtime class records of the seven part classes in the registry, which has to happen
 * before an archive holding such objects is loaded.
 */
#include "part/PartClasses.h"

#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/RampSEData.h"
#include "part/TextEtchData.h"
#include "part/Vector.h"

void RegisterPartClasses()
{
    CClassRegistry::Register(RUNTIME_CLASS(CPart));
    CClassRegistry::Register(RUNTIME_CLASS(CPartFeature));
    CClassRegistry::Register(RUNTIME_CLASS(CVector));
    CClassRegistry::Register(RUNTIME_CLASS(CRampSEData));
    CClassRegistry::Register(RUNTIME_CLASS(CTextEtchData));
    CClassRegistry::Register(RUNTIME_CLASS(CLeadInOutData));
    CClassRegistry::Register(RUNTIME_CLASS(CMicroWeldData));
}

#include "part/PartClasses.h"

#include "part/RampSEData.h"

void RegisterPartClasses()
{
    CClassRegistry::Register(RUNTIME_CLASS(CRampSEData));
}

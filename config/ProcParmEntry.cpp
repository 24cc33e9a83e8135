/*
 * Stores and loads one process entry, and supplies what archives of an earlier schema lack.
 * Loading reads the fields in exactly the order in which storing writes them, with the schema
 * number deciding which later ones are there to read. At the end the material and process number
 * are copied into the part properties.
 */
#include "config/ProcParmEntry.h"

#include "config/LaserReg.h"
#include "platform/Archive.h"
#include "platform/Numbers.h"

IMPLEMENT_SERIAL_FROM_CONTEXT(CProcParmEntry, CObject, VERSIONABLE_SCHEMA | CProcParmEntry::kSchema)

CProcParmEntry::CProcParmEntry(const CLaserReg& settings) : Props(std::make_unique<CDefaultPartProps>(settings)) {}

void CProcParmEntry::ComputeWeightFactor()
{
    // The number after the leading run of characters that are neither digits nor points; a text
    // that starts with a digit or a point has none.
    const std::string text = Material.ToUtf8();
    size_t i = 0;
    while (i < text.size() && !((text[i] >= '0' && text[i] <= '9') || text[i] == '.'))
        ++i;
    double t = 0;
    if (i == 0 || i == text.size() || !tarnex::ScanDouble(std::string_view(text).substr(i), t))
        t = 0;
    if (t > 6)
        t = 0;
    // "CRS 0.25" gives t = 0.25 and 0.25 * 0.284 = 0.071; "AL 0.5" gives 0.5 * 0.1 = 0.05.
    const bool aluminium = Material.Left(2).CompareNoCase(CString(u"al")) == 0;
    WeightFactor = static_cast<float>(static_cast<float>(t) * (aluminium ? 0.1 : 0.284));
}

void CProcParmEntry::SyncProps()
{
    Props->MatName = Material;
    Props->ProcessIdx = Process;
}

void CProcParmEntry::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(Material);
        ar.WriteString(LibraryFile);
        ar << Process << XCode << FeedrateCode << Kerf << WeightFactor;
        ar.WriteString(PostMaterial);
        ar << PostThickness;
        return;
    }
    const uint32_t schema = ar.GetObjectSchema();
    Material = ar.ReadString();
    LibraryFile = ar.ReadString();
    ar >> Process >> XCode >> FeedrateCode;
    if (schema >= 2)
        ar >> Kerf;
    else
        Kerf = 0.1f;
    // The computed factor is parsed from Material, so this must stay after the material has been
    // read.
    if (schema >= 3)
        ar >> WeightFactor;
    else
        ComputeWeightFactor();
    if (schema >= 4) {
        PostMaterial = ar.ReadString();
        ar >> PostThickness;
    }
    SyncProps();
}

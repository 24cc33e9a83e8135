/*
 * Stores and loads three small configuration records as bare runs of values without names or a
 * version field, so the two branches of a Serialize must keep the same fields in the same order,
 * or existing data is misread.
 */
#include "config/ConfigRecords.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(FeedrateMax, CObject, 1)
IMPLEMENT_SERIAL(CDprntInfo, CObject, 1)
IMPLEMENT_SERIAL(CCustomCodeData, CObject, 1)

void FeedrateMax::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << Tolerance << Radius << Feedrate;
    else
        ar >> Tolerance >> Radius >> Feedrate;
}

void CDprntInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Enabled << Auto;
        ar.WriteString(Text);
    } else {
        ar >> Enabled >> Auto;
        Text = ar.ReadString();
    }
}

void CCustomCodeData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Enabled;
        ar.WriteString(Code);
    } else {
        ar >> Enabled;
        Code = ar.ReadString();
    }
}

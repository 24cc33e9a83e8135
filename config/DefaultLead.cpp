/*
 * Fills one lead setting from the general settings or from the lead of a path, and moves it to and
 * from XML and a binary archive. Both sources hold the feed as one signed number, which is split
 * here into a magnitude and a mode; XML and archive carry the split form. The archive form has a
 * schema number, the XML form relies on element names.
 */
#include "config/DefaultLead.h"

#include "common/XmlDoc.h"
#include "config/LaserReg.h"
#include "part/LeadInOutData.h"
#include "platform/Archive.h"

#include <cstdlib>
#include <limits>

IMPLEMENT_SERIAL(CDefaultLead, CObject, 1)

void CDefaultLead::SetDefaults(const CLaserReg& s)
{
    LILength = s.CadLeadInLength;
    LIAngle = s.CadLeadInAngle;
    // The magnitude of the most negative value does not fit; it keeps the largest one.
    LIFeed = s.CadLeadInFeedrate == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                                        : std::abs(s.CadLeadInFeedrate);
    // The sign carries the mode: -50 becomes LIFeed 50 with mode 1, while 50 becomes LIFeed 50
    // with mode 0.
    LIFeedMode = s.CadLeadInFeedrate < 0 ? 1 : 0;
    LIExactStop = s.CadLeadInExactStop;
    LOLength = s.CadLeadOutLength;
    LOAngle = s.CadLeadOutAngle;
    LICustom = s.CadIntCustomLeadIn;
    LIName = s.CadIntLeadName;
    // The custom lead-out is cleared explicitly, so that an object used before does not keep its
    // old one.
    LOCustom = 0;
    LOName.Empty();
}

void CDefaultLead::FromLeadData(const CLeadInOutData& lead)
{
    LILength = lead.LeadInLength;
    LIAngle = lead.LeadInAngle;
    LIFeed = std::abs(lead.LeadFeed);
    LIFeedMode = lead.LeadFeed < 0 ? 1 : 0;
    LIExactStop = lead.LeadInExact;
    LOLength = lead.LeadOutLength;
    LICustom = lead.CustomLeadIn;
    LOCustom = lead.CustomLeadOut;
    LOAngle = lead.LeadOutAngle;
    LIName = lead.LeadInName;
    LOName = lead.LeadOutName;
}

void CDefaultLead::WriteXml(CXmlDoc& xml) const
{
    xml.AddChildElemDouble(u"LILength", LILength, 5);
    xml.AddChildElemInt(u"LIAngle", LIAngle);
    xml.AddChildElemInt(u"LIFeed", LIFeed);
    xml.AddChildElemInt(u"LIFeedMode", LIFeedMode);
    xml.AddChildElemInt(u"LIExactStop", LIExactStop);
    xml.AddChildElemInt(u"LICustom", LICustom);
    xml.AddChildElem(u"LIName", LIName);
    xml.AddChildElemDouble(u"LOLength", LOLength, 5);
    xml.AddChildElemInt(u"LOAngle", LOAngle);
    xml.AddChildElemInt(u"LOCustom", LOCustom);
    xml.AddChildElem(u"LOName", LOName);
}

void CDefaultLead::ReadXml(CXmlDoc& xml)
{
    xml.FindChildFloat(u"LILength", LILength, true);
    xml.FindChildInt(u"LIAngle", LIAngle, true);
    xml.FindChildInt(u"LIFeed", LIFeed, true);
    xml.FindChildInt(u"LIFeedMode", LIFeedMode, true);
    xml.FindChildInt(u"LIExactStop", LIExactStop, true);
    xml.FindChildInt(u"LICustom", LICustom, true);
    xml.FindChildString(u"LIName", LIName, true);
    xml.FindChildFloat(u"LOLength", LOLength, true);
    xml.FindChildInt(u"LOAngle", LOAngle, true);
    xml.FindChildInt(u"LOCustom", LOCustom, true);
    xml.FindChildString(u"LOName", LOName, true);
}

void CDefaultLead::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The leading 2 is the schema number that the reading branch tests. Values are found by
        // position alone, and the order differs from the XML form: LOLength, for example, comes
        // before LICustom.
        ar << int32_t(2) << LILength << LIAngle << LIFeed << LIFeedMode << LIExactStop << LOLength << LICustom
           << LOAngle;
        ar.WriteString(LIName);
        ar << LOCustom;
        ar.WriteString(LOName);
        return;
    }
    int32_t schema = 0;
    ar >> schema >> LILength >> LIAngle >> LIFeed >> LIFeedMode >> LIExactStop >> LOLength >> LICustom >> LOAngle;
    LIName = ar.ReadString();
    // Records below schema 2 end after LIName. Reading on would consume bytes belonging to
    // whatever follows, so LOCustom and LOName keep the values they had before the call.
    if (schema >= 2) {
        ar >> LOCustom;
        LOName = ar.ReadString();
    }
}

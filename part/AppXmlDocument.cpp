/*
 * Stamps the version text on the root as each document is constructed, so a later SetVersionText
 * leaves existing documents as they are, and reads and writes grain through one pair of text
 * conversions.
 */
#include "part/AppXmlDocument.h"

#include "common/Grain.h"

namespace {
// The local static is built on first use, so other files' static initialisers can already call it.
CString& Version()
{
    static CString version(u"0.1");
    return version;
}
} // namespace

CAppXmlDocument::CAppXmlDocument(const char16_t* rootName) : CXmlDoc(rootName)
{
    ResetPos();
    if (FindElem())
        SetAttrib(u"AppVersion", Version());
    ResetPos();
}

CString CAppXmlDocument::GrainText(int32_t grain)
{
    return CString(grain == tarnex::kGrainAlongX ? u"X" : grain == tarnex::kGrainAlongY ? u"Y" : u"N");
}

int32_t CAppXmlDocument::GrainFromText(const CString& text)
{
    if (text.CompareNoCase(CString(u"Y")) == 0)
        return 1;
    if (text.CompareNoCase(CString(u"X")) == 0)
        return 0;
    return 2;
}

bool CAppXmlDocument::WriteGrain(int32_t grain)
{
    SetAttrib(u"Grain", GrainText(grain));
    return true;
}

bool CAppXmlDocument::ReadGrain(int32_t& grain) const
{
    grain = GrainFromText(GetAttrib(u"Grain"));
    return true;
}

void CAppXmlDocument::SetVersionText(const CString& text) { Version() = text; }

CString CAppXmlDocument::VersionText() { return Version(); }

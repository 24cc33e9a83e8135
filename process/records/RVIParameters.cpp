/*
 * Loads cutting values from an XML document into a caller's list and looks entries up by name and
 * thickness. LoadList opens the file and hands the document to LoadDocument, which makes one entry
 * for each usable child of the root element. The file's figures are metric and in seconds, so they
 * are converted to inches, inches per minute and milliseconds on the way in.
 */
#include "process/records/RVIParameters.h"

#include "common/XmlDoc.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr double kMillimetresPerInch = 25.4;
// Cut heights above this many millimetres need the extra pierce time.
constexpr double kHighCutHeightMm = 15.24;

// A value of the file truncated to a whole number; what no 32-bit integer holds counts as 0.
int32_t Whole(double v)
{
    // The test is written negated so that NaN, which fails both comparisons, also gives 0 before
    // the cast could be undefined.
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return 0;
    return static_cast<int32_t>(v);
}

double Attrib(const CXmlDoc& doc, const char16_t* name)
{
    double v = 0;
    doc.GetChildAttribDouble(CString(name), v);
    return v;
}

} // namespace

int CRVIParameters::LoadList(CTypedPtrList<CRVIParameters>& list, const CString& path, int extraPierceMs)
{
    DeleteAllEntries(list);
    CXmlDoc doc;
    if (doc.LoadFile(path) != CXmlDoc::loadOk)
        return 0;
    return LoadDocument(list, doc, extraPierceMs);
}

int CRVIParameters::LoadDocument(CTypedPtrList<CRVIParameters>& list, CXmlDoc& doc, int extraPierceMs)
{
    DeleteAllEntries(list);
    doc.ResetPos();
    if (!doc.FindElem())
        return 0;
    doc.IntoElem();
    while (doc.FindElem()) {
        const CString tag = doc.GetTagName();
        // The first underscore parts name from thickness: MS_6.35 gives MS and 6.35 / 25.4 = 0.25
        // inch. A tag with no underscore, or one that starts with it, is passed over.
        const int cut = tag.Find(u'_');
        if (cut < 1)
            continue;
        auto entry = std::make_unique<CRVIParameters>();
        entry->name = tag.Left(cut);
        double mm = 0;
        CXmlDoc::ReadDouble(tag.Mid(cut + 1), mm);
        entry->thickness = mm / kMillimetresPerInch;
        double cutHeight = 0;
        doc.GetAttribDouble(CString(u"CUTHEIGHT"), cutHeight);
        auto speed = [&](const char16_t* element, int32_t& out) {
            // Each search starts again at the first child, so the elements may stand in any order.
            // A missing one leaves its speed at 0; a SPEED of 2550 gives 100.39, stored as 100.
            doc.ResetChildPos();
            if (doc.FindChildElem(CString(element)))
                out = Whole(Attrib(doc, u"SPEED") / kMillimetresPerInch);
        };
        speed(u"L", entry->speedL);
        speed(u"M", entry->speedM);
        speed(u"S", entry->speedS);
        speed(u"MARK", entry->markSpeed);
        double stages = 0;
        doc.ResetChildPos();
        if (doc.FindChildElem(CString(u"GEN")))
            stages = Attrib(doc, u"STAGE");
        // Only the stage elements that exist count, however many stages the file claims.
        double pierce = 900;
        bool extraAdded = false;
        std::set<int32_t> counted;
        doc.ResetChildPos();
        // The set insert comes last in the test, so a stage number is recorded only once it is in
        // range, and a second PS2 is skipped.
        while (doc.FindChildElem()) {
            const CString child = doc.GetChildTagName();
            int32_t stage = 0;
            if (child.Left(2) != CString(u"PS") || !CXmlDoc::ReadInt(child.Mid(2), stage) || stage < 1 ||
                stage > stages || !counted.insert(stage).second)
                continue;
            // Seconds become whole milliseconds per stage: 0.5 + 0.25 + 0.125 adds 875 to the
            // starting 900, giving 1775.
            pierce +=
                std::trunc((Attrib(doc, u"EXTRAPUFF") + Attrib(doc, u"STEPTIME") + Attrib(doc, u"DELAYTIME")) * 1000);
            if (cutHeight > kHighCutHeightMm && !extraAdded) {
                pierce += extraPierceMs;
                extraAdded = true;
            }
        }
        entry->pierceTimeMs = Whole(pierce);
        list.AddTail(std::move(entry));
    }
    return 0;
}

const CRVIParameters* CRVIParameters::FindEntry(const CTypedPtrList<CRVIParameters>& list, const CString& name,
                                                double thickness)
{
    for (const CRVIParameters* e : list)
        if (e->name == name && std::fabs(e->thickness - thickness) < 0.005)
            return e;
    return nullptr;
}

void CRVIParameters::DeleteAllEntries(CTypedPtrList<CRVIParameters>& list) { list.RemoveAll(); }

/*
 * Holds the table of document kinds and answers questions about it: which kind a file belongs to
 * and what a new document is called. Both answers read the document string through DocStringPart,
 * which finds a field by counting line feeds, so a line feed added or dropped in a row shifts the
 * fields after it. The index FindTemplateForFile returns is a position in this table.
 */
#include "app/DocTemplates.h"

#include "platform/Path.h"

#include <string>

namespace tarnex::app {

const std::array<CDocTemplateInfo, kDocTemplateCount>& DocTemplates()
{
    // Built on the first call and kept, so the returned reference stays valid. kDocTemplateCount
    // must match the number of rows: a surplus row does not compile, and a missing one leaves null
    // pointers that DocStringPart cannot read.
    static const std::array<CDocTemplateInfo, kDocTemplateCount> templates = {{
        {133, "", u"\nProgram\nCNC Program File\nPrograms (*.cnc)\n.cnc\nKorvaneCNC\nCNC Program File", "CColorNCDoc",
         "CChildFrame", "CColorNCView"},
        {113, "Group", u"\nGroup\nGroup File\nGroup Files (*.grp)\n.grp\nKorvaneGRP\nGroup File", "CGroupDoc",
         "CGroupFrame", "CGroupView"},
        {117, "Leadin", u"\nLeadIn\nCustom Lead in file\nLead ins (*.ldn)\n.ldn\nKorvaneLDN\nLeadin File", "CLeadInDoc",
         "CLeadInFrame", "CLeadInView"},
        {408, "Leadout", u"\nLeadOut\nCustom Lead out file\nLead outs (*.ldt)\n.ldt\nKorvaneLDT\nLeadOut File",
         "CLeadOutDoc", "CLeadInFrame", "CLeadInView"},
        {194, "", u"\n\n\nReport (*.rpt)\n.rpt\nKorvaneRPT\nNest Report File", "CReportDoc", "CReportFrame",
         "CReportView"},
        {419, "", u"\nXMLReportt\nXML Report\nXML Report (*.xml)\n.xml\nReportFile\nReport File", "CHtmlReportDoc",
         "CHtmlReportFrame", "CHtmlReportVw"},
        {129, "", u"\n\n\nDXF files (*.dxf)\n.dxf\nKorvaneDXF\nDXF Drawing", "CDxfDoc", "CCadFrame", "CDxfView"},
        {149, "", u"\n\n\nDWG files (*.dwg)\n.dwg\nKorvaneDWG\nDWG Drawing", "CDxfDoc", "CCadFrame", "CDxfView"},
        {164, "", u"\n\n\nIges Files (*.igs)\n.igs\nKorvaneIGS\nIGES Drawing", "CIgesDoc", "CCadFrame", "CIgesView"},
        {106, "", u"\n\n\nParts (*.prt)\n.prt\nKorvanePRT\nNesting Part", "CPartDoc", "CPartFrame", "CPartView"},
        {128, "Nest", u"\nNest\nNest File\nNests (*.nst)\n.nst\nKorvaneNST\nNest File", "CNestDoc", "CNestFrame",
         "CNestView"},
        {112, "", u"\n\n\n\n", "CNestGraphDoc", "CNestGraphFrame", "CNestGraphView"},
        {7104, "", u"\n\n\n\n\n", "CPlotDoc", "CPlotFrame", "CPlotView"},
        {151, "", u"\nProcess\nProcess Parameter File\nProcess libs (*.lib)\n.lib\nKorvaneLIB\nProcess Parameter lib",
         "CProcPrmDoc", "CProcPrmFrm", "CProcPrmView"},
        {497, "",
         u"\nRV70Library\nRV70 Material Library\nRV70 Material Files (*libx)\n.libx\nKorvaneLIBX\nRV70 Material "
         u"Library",
         "CRV70ProcPrmDoc", "CRV70ProcPrmFrm", "CRV70ProcPrmView"},
        {110, "", u"Tarnex", "CGenDoc", "CGenFrm", "CConfigView"},
        {360, "Grid", u"\nGridNest\nGrid Nest File\nGrid Nests (*grd)\n.grd\nKorvaneGRD\nGrid Nest File",
         "CGridNestDoc", "CNestFrame", "CNestView"},
        {422, "Fixture", u"\nFixtureNest\nFixture Nest File\nFixture Nests (*fxt)\n.fxt\nKorvaneFXT\nFixture Nest File",
         "CFixtureDoc", "CFixtureFrame", "CFixtureView"},
        {111, "", u"\n\n\n\n", "CAlignHolesDoc", "CAlignHolesFrame", "CAlignHolesView"},
    }};
    return templates;
}

CString DocStringPart(const CDocTemplateInfo& info, DocStringField field)
{
    const std::u16string text(info.DocString);
    std::size_t start = 0;
    // Skips as many line feeds as the field's number. In the "Nest" row filterExt is 4, and the
    // text after the fourth line feed is ".nst"; the row that is just "Tarnex" runs out at once
    // and gives an empty text.
    for (int i = 0; i < static_cast<int>(field); ++i) {
        start = text.find(u'\n', start);
        if (start == std::u16string::npos)
            return CString();
        ++start;
    }
    const std::size_t end = text.find(u'\n', start);
    // The last field has no line feed after it and runs to the end of the string. When the string
    // ends in a line feed, start equals its length and the result is empty.
    return CString(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
}

int FindTemplateForFile(const CString& path)
{
    const CString name = FileNamePart(path);
    const auto& templates = DocTemplates();
    for (int i = 0; i < kDocTemplateCount; ++i) {
        const CString ext = DocStringPart(templates[i], DocStringField::filterExt);
        // An empty extension would match any name, so rows without one are passed over. The length
        // test also refuses a file called just ".prt", which has no name before the extension.
        if (ext.IsEmpty() || name.GetLength() <= ext.GetLength())
            continue;
        // "Door.PRT" ends in the extension of the parts row and gives index 9. "steel.libx" does
        // not match ".lib", because its last four characters are "libx".
        if (name.Right(ext.GetLength()).CompareNoCase(ext) == 0)
            return i;
    }
    return -1;
}

CString DefaultDocTitle(const CDocTemplateInfo& info, bool appendDateTime, const std::tm& now, int number)
{
    // For the prefix "Nest" and 5 March 2024, 14:07:09, the title is "Nest030524_140709"; the
    // running number is not used here.
    if (appendDateTime && *info.Prefix) {
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%m%d%y_%H%M%S", &now);
        return CString(std::string(info.Prefix) + stamp);
    }
    // With number 3 the "Nest" row gives "Nest3", and the parts row, whose docName is empty, gives
    // "Untitled3".
    CString name = DocStringPart(info, DocStringField::docName);
    if (name.IsEmpty())
        name = CString(u"Untitled");
    return CString(name.ToUtf8() + std::to_string(number));
}

} // namespace tarnex::app

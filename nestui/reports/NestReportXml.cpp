/*
 * Writes the report as an XML file from the CReportModel that Model returns, so the figures are
 * gathered before any element is created. The document starts from a declaration, an optional
 * style sheet instruction and an empty CNCReport root, which takes the nest totals as attributes.
 * Raw sheets, part summaries and cut sheets follow as child lists. The writer keeps a current
 * position: IntoElem must be matched by OutOfElem, or later elements land at the wrong depth. The
 * finished text is reduced to ASCII before it is saved.
 */
#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nestui/reports/NestReport.h"
#include "nestui/reports/NestReportParts.h"
#include "nestui/reports/ReportModel.h"
#include "part/Part.h"
#include "platform/Path.h"

using namespace tarnex::reports;

namespace {} // namespace

namespace tarnex::reports {

// The declaration names no encoding, so a reader takes the file as UTF-8: everything outside ASCII
// goes in as a character reference.
std::string AsciiWithReferences(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t ch = text[i];
        // ASCII passes through as it is, markup included, so characters such as < and & must
        // already be escaped in the text handed in.
        if (ch < 0x80) {
            out += char(ch);
            continue;
        }
        // A character above U+FFFF arrives as two units and must give one reference. D83D DE00
        // becomes 0x10000 + 0xF400 + 0x200 = 0x1F600, written as &#128512;. The ++i consumes the
        // second unit so that the loop does not write it again.
        if (ch >= 0xD800 && ch < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[++i] - 0xDC00);
        out += "&#" + std::to_string(ch) + ";";
    }
    return out;
}

// Returns a complete line with its own line end, or nothing when no sheet is chosen, so the caller
// can join it in without a test. The word "None" counts as no choice in upper or lower case.
CString StyleSheetInstruction(const CConfigData& config)
{
    const CString& name = config.ReportStyleSheet;
    if (name.IsEmpty() || name.EqualsNoCase(CString(u"None")))
        return {};
    // Joined with "/" so that an XSLT processor on Linux finds the sheet.
    return CString(u"<?xml-stylesheet type=\"text/xsl\" href=\"") + JoinPath(config.StyleSheetPath, name) + u"\"?>\r\n";
}

} // namespace tarnex::reports

bool CNestReport::WriteXml(CNest& nest, const CReportProgram& program, bool reopen)
{
    const CString& programPath = program.Path;
    const CConfigData& c = Config();
    const CReportModel m = Model(nest, program);
    CXmlDoc doc;
    // The order is fixed by XML: the declaration comes first and the style sheet instruction
    // stands before the root element.
    doc.SetDoc(CString(u"<?xml version=\"1.0\" ?>\r\n") + StyleSheetInstruction(c) + u"<CNCReport/>\r\n");
    // Makes the root the current element; the SetAttrib calls that follow act on it.
    doc.FindElem(u"CNCReport");
    doc.SetAttrib(u"ProgramName", m.ProgramPath);
    doc.SetAttrib(u"DateTime", CString(FormatReportTime(m.Created, "%Y-%m-%d %H:%M:%S")));
    doc.SetAttrib(u"Config", m.ConfigName);
    doc.SetAttrib(u"Material", m.Material);
    doc.SetAttribInt(u"TotalSheets", m.TotalSheets);
    // BuildReportModel stores kind -1 in slot 0, so the true, external and rectangular averages
    // sit in slots 1 to 3.
    doc.SetAttribDouble(u"AverageUtilization", m.AverageUtilization[0], 5);
    doc.SetAttribDouble(u"AverageTrueUtilization", m.AverageUtilization[1], 5);
    doc.SetAttribDouble(u"AverageExtUtilization", m.AverageUtilization[2], 5);
    doc.SetAttribDouble(u"AverageRectUtilization", m.AverageUtilization[3], 5);
    doc.SetAttrib(u"TotalTime", CString::Formatted(u"%02i:%02i:%02i", m.Hours, m.Minutes, m.Seconds));
    // Weights and sizes go out unconverted, in pounds and inches, even where the text report would
    // show metric values.
    doc.SetAttribDouble(u"TotalPartWeight", m.TotalWeight, 5);
    doc.SetAttrib(u"MaterialLibrary", JoinLibraryNames(m.Libraries, false));

    doc.AddChildElem(u"RawMaterial");
    doc.IntoElem();
    for (const CReportSheetQuantity& q : m.SheetQuantities) {
        doc.AddChildElem(u"RawSheet");
        doc.SetChildAttrib(u"name", q.Name);
        doc.SetChildAttribInt(u"Quantity", q.Count);
        doc.SetChildAttrib(u"Grain", AxisLetter(q.Grain));
    }
    doc.OutOfElem();

    doc.AddChildElem(u"PartSummary");
    doc.IntoElem();
    for (const CReportPart& p : m.Parts) {
        doc.AddChildElem(u"Summary");
        doc.SetChildAttrib(u"name", p.Name);
        // As in the text report, Total is the quantity placed and Minimum the quantity asked for.
        doc.SetChildAttribInt(u"Total", p.Nested);
        doc.SetChildAttribInt(u"Minimum", p.Required);
        doc.SetChildAttribInt(u"Filler", p.Fillers);
        if (!p.Order.IsEmpty())
            doc.SetChildAttrib(u"Order", p.Order);
        // Uses SubroutineOfNoOrder and not p.Subroutine, which is looked up with the part's own
        // order. -1 leaves the attribute out.
        if (p.SubroutineOfNoOrder != -1)
            doc.SetChildAttribInt(u"Subroutine", p.SubroutineOfNoOrder);
        // Leaving here is sound only because IntoElem has not yet been called for this Summary;
        // the position is still that of the list.
        if (!p.Part)
            continue;
        doc.SetChildAttribDouble(u"XDim", p.SizeX, 3);
        doc.SetChildAttribDouble(u"YDim", p.SizeY, 3);
        // A part without a known run time has none of the three run time attributes, rather than
        // zeros.
        if (p.RunTime > 0) {
            doc.SetChildAttrib(u"RunTime", MinSec(p.RunTime));
            doc.SetChildAttrib(u"RunTimeTotal", MinSec(p.RunTimeTotal));
            doc.SetChildAttribDouble(
                u"RunTimePercent", m.TotalTime > 1.0 ? double(WholeSeconds(p.RunTimeTotal)) / m.TotalTime * 100.0 : 0.0,
                1);
        }
        doc.SetChildAttribDouble(u"Weight", p.Weight, 5);
        doc.SetChildAttribDouble(u"TotalWeight", p.TotalWeight, 5);
        // Adding one half before the cut rounds to the nearest percent: 33.3 gives 33 and 33.6
        // gives 34.
        doc.SetChildAttribInt(u"WeightPercent", int(p.WeightShare + 0.5));
        doc.IntoElem();
        for (const auto& [label, note] : p.SetupNotes) {
            doc.AddChildElem(u"SetupNote");
            doc.SetChildAttrib(u"label", label);
            doc.SetChildAttrib(u"value", note);
        }
        doc.OutOfElem();
    }
    doc.OutOfElem();

    doc.AddChildElem(u"CutSheets");
    doc.IntoElem();
    for (const CReportLayout& l : m.Sheets) {
        doc.AddChildElem(u"Sheet");
        // A single copy gives "4"; three copies starting at 4 give "4 - 6", so readers must expect
        // text and not a number.
        doc.SetChildAttrib(u"number", l.Copies == 1 ? CString::Formatted(u"%i", l.First)
                                                    : CString::Formatted(u"%i - %i", l.First, l.Last));
        doc.SetChildAttrib(u"name", l.Name);
        doc.SetChildAttrib(u"Grain", AxisLetter(l.Grain));
        doc.SetChildAttribInt(u"Copies", l.Copies);
        doc.SetChildAttribInt(u"Layout", l.Position);
        doc.SetChildAttribDouble(u"TrueUtilization", l.TrueUtilization, 2);
        doc.SetChildAttribDouble(u"ExtUtilization", l.ExternalUtilization, 2);
        doc.SetChildAttribDouble(u"RectUtilization", l.RectangularUtilization, 2);
        doc.SetChildAttribDouble(u"Utilization", l.Utilization, 2);
        doc.SetChildAttribDouble(u"RapidDistance", l.RapidDistance, 1);
        doc.SetChildAttribDouble(u"CutDistance", l.CutDistance, 1);
        if (l.Subroutine != -1)
            doc.SetChildAttribInt(u"Subroutine", l.Subroutine);
        doc.SetChildAttrib(u"RunTime", Hms(l.RunTime));
        doc.IntoElem();
        doc.AddChildElem(u"Parts");
        doc.IntoElem();
        for (const CReportLayoutPart& lp : l.Parts) {
            doc.AddChildElem(u"Part");
            doc.SetChildAttrib(u"name", lp.Name);
            doc.SetChildAttribInt(u"Quantity", lp.Quantity);
        }
        // Back to the Sheet element, so that ClampZones becomes a sibling of Parts and not its
        // child.
        doc.OutOfElem();
        // The model holds only enabled zones, so a sheet without them has no ClampZones element.
        if (!l.ClampZones.empty()) {
            doc.AddChildElem(u"ClampZones");
            doc.IntoElem();
            for (const CClampZone& z : l.ClampZones) {
                doc.AddChildElem(u"Zone");
                doc.SetChildAttribDouble(u"minX", z.XMin, 3);
                doc.SetChildAttribDouble(u"maxX", z.XMax, 3);
                doc.SetChildAttribDouble(u"minY", z.YMin, 3);
                doc.SetChildAttribDouble(u"maxY", z.YMax, 3);
            }
            doc.OutOfElem();
        }
        doc.OutOfElem();
    }
    doc.OutOfElem();

    const CString path = FileName(programPath, u".report.xml");
    return Save(nest, path, AsciiWithReferences(doc.GetDoc().View()), reopen);
}

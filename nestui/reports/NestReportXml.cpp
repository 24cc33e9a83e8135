#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nestui/reports/NestReport.h"
#include "nestui/reports/NestReportParts.h"
#include "part/Part.h"
#include "platform/Path.h"

using namespace tarnex::reports;

namespace {

CString Hms(double seconds)
{
    const int h = int(seconds / 3600);
    const double rest = seconds - 3600.0 * h;
    const int m = int(rest / 60);
    const int s = int(rest - 60.0 * m + 0.5);
    return CString::Formatted(u"%02i:%02i:%02i", h, m, s);
}

} // namespace

namespace tarnex::reports {

// The declaration names no encoding, so a reader takes the file as UTF-8: everything outside ASCII
// goes in as a character reference.
std::string AsciiWithReferences(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t ch = text[i];
        if (ch < 0x80) {
            out += char(ch);
            continue;
        }
        if (ch >= 0xD800 && ch < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[++i] - 0xDC00);
        out += "&#" + std::to_string(ch) + ";";
    }
    return out;
}

CString StyleSheetInstruction(const CConfigData& config)
{
    const CString& name = config.ReportStyleSheet;
    if (name.IsEmpty() || name.EqualsNoCase(CString(u"None")))
        return {};
    // Joined with "/" so that an XSLT processor on Linux finds the sheet.
    return CString(u"<?xml-stylesheet type=\"text/xsl\" href=\"") + JoinPath(config.StyleSheetPath, name) + u"\"?>\r\n";
}

} // namespace tarnex::reports

bool CNestReport::WriteXml(CNest& nest, const CString& programPath, bool reopen)
{
    const CConfigData& c = Config();
    const int defaultKind = c.UtilizationAreaMode;
    CXmlDoc doc;
    doc.SetDoc(CString(u"<?xml version=\"1.0\" ?>\r\n") + StyleSheetInstruction(c) + u"<CNCReport/>\r\n");
    doc.FindElem(u"CNCReport");
    int hours = 0, minutes = 0, seconds = 0;
    nest.GetTotalRunTime(hours, minutes, seconds);
    const double timeAll = hours * 3600.0 + minutes * 60.0 + seconds;
    const double extra = GetExtraTimePerPart(nest, timeAll);
    const double weightAll = TotalWeight(nest);
    doc.SetAttrib(u"ProgramName", programPath);
    doc.SetAttrib(u"DateTime", NowText("%Y-%m-%d %H:%M:%S"));
    doc.SetAttrib(u"Config", c.Name);
    doc.SetAttrib(u"Material", nest.Material);
    doc.SetAttribInt(u"TotalSheets", nest.GetTotalSheetCount());
    doc.SetAttribDouble(u"AverageUtilization", nest.GetAverageUtilization(-1), 5);
    doc.SetAttribDouble(u"AverageTrueUtilization", nest.GetAverageUtilization(0), 5);
    doc.SetAttribDouble(u"AverageExtUtilization", nest.GetAverageUtilization(1), 5);
    doc.SetAttribDouble(u"AverageRectUtilization", nest.GetAverageUtilization(2), 5);
    doc.SetAttrib(u"TotalTime", CString::Formatted(u"%02i:%02i:%02i", hours, minutes, seconds));
    doc.SetAttribDouble(u"TotalPartWeight", weightAll, 5);
    doc.SetAttrib(u"MaterialLibrary", JoinLibraryNames(ProcessLibraryNames(nest), false));

    doc.AddChildElem(u"RawMaterial");
    doc.IntoElem();
    {
        CTypedPtrList<CSheetQuantity> quantities;
        nest.CollectSheetQuantities(quantities);
        for (const CSheetQuantity* q : quantities) {
            doc.AddChildElem(u"RawSheet");
            doc.SetChildAttrib(u"name", q->Name);
            doc.SetChildAttribInt(u"Quantity", q->Count);
            doc.SetChildAttrib(u"Grain", AxisLetter(q->Grain));
        }
    }
    doc.OutOfElem();

    doc.AddChildElem(u"PartSummary");
    doc.IntoElem();
    if (nest.Summary) {
        for (const CPartSummary* s : nest.Summary->PartSummaries) {
            doc.AddChildElem(u"Summary");
            doc.SetChildAttrib(u"name", s->Name);
            doc.SetChildAttribInt(u"Total", s->Nested);
            doc.SetChildAttribInt(u"Minimum", s->Total);
            doc.SetChildAttribInt(u"Filler", s->Fillers);
            if (!s->Order.IsEmpty())
                doc.SetChildAttrib(u"Order", s->Order);
            if (const int sub = FirstSubroutine(nest, s->Name, CString()); sub != -1)
                doc.SetChildAttribInt(u"Subroutine", sub);
            const CPart* part = nest.FindPart(s->Name);
            if (!part)
                continue;
            const bool withLeads = !c.IgnoreLeadInPartSize;
            doc.SetChildAttribDouble(u"XDim", part->GetSizeX(withLeads), 3);
            doc.SetChildAttribDouble(u"YDim", part->GetSizeY(withLeads), 3);
            const double t = RunTimeOf(*part);
            if (t > 0) {
                const double total = (extra + t) * s->Nested;
                doc.SetChildAttrib(u"RunTime", MinSec(t));
                doc.SetChildAttrib(u"RunTimeTotal", MinSec(total));
                doc.SetChildAttribDouble(u"RunTimePercent", timeAll > 1.0 ? total / timeAll * 100.0 : 0.0, 1);
            }
            const double w = part->Weight(nest.Material);
            doc.SetChildAttribDouble(u"Weight", w, 5);
            doc.SetChildAttribDouble(u"TotalWeight", s->Nested * w, 5);
            doc.SetChildAttribInt(u"WeightPercent", weightAll > 0.001 ? int(s->Nested * w / weightAll * 100 + 0.5) : 0);
            doc.IntoElem();
            for (const auto& [label, note] : SetupNotes(*part)) {
                doc.AddChildElem(u"SetupNote");
                doc.SetChildAttrib(u"label", label);
                doc.SetChildAttrib(u"value", note);
            }
            doc.OutOfElem();
        }
    }
    doc.OutOfElem();

    doc.AddChildElem(u"CutSheets");
    doc.IntoElem();
    for (const CReportSheet& sheet : SheetsInProgramOrder(nest)) {
        const CNestLayout& l = *sheet.Layout;
        doc.AddChildElem(u"Sheet");
        doc.SetChildAttrib(u"number", l.Copies == 1
                                          ? CString::Formatted(u"%i", sheet.First)
                                          : CString::Formatted(u"%i - %i", sheet.First, sheet.First + l.Copies - 1));
        doc.SetChildAttrib(u"name", StripCopySuffix(l.Sheet));
        const CSheetEntry* entry = nest.FindSheetEntry(l.Sheet);
        doc.SetChildAttrib(u"Grain", AxisLetter(entry ? entry->Grain : 2));
        doc.SetChildAttribInt(u"Copies", l.Copies);
        doc.SetChildAttribInt(u"Layout", sheet.Position);
        doc.SetChildAttribDouble(u"TrueUtilization", l.Utilization, 2);
        doc.SetChildAttribDouble(u"ExtUtilization", l.CutArea / l.SheetArea * 100.0, 2);
        doc.SetChildAttribDouble(u"RectUtilization", l.RectArea / l.SheetArea * 100.0, 2);
        doc.SetChildAttribDouble(u"Utilization", l.GetUtilization(-1, defaultKind), 2);
        doc.SetChildAttribDouble(u"RapidDistance", l.RapidDistance, 1);
        doc.SetChildAttribDouble(u"CutDistance", l.CutDistance, 1);
        if (const int sub = LayoutSubroutine(l); sub != -1)
            doc.SetChildAttribInt(u"Subroutine", sub);
        doc.SetChildAttrib(u"RunTime", Hms(l.RunTime));
        doc.IntoElem();
        doc.AddChildElem(u"Parts");
        doc.IntoElem();
        for (const CInstanceList* list : l.InstanceLists) {
            doc.AddChildElem(u"Part");
            doc.SetChildAttrib(u"name", list->Part);
            doc.SetChildAttribInt(u"Quantity", int(list->Instances.GetCount()));
        }
        doc.OutOfElem();
        if (entry && entry->HasActiveClamps()) {
            doc.AddChildElem(u"ClampZones");
            doc.IntoElem();
            for (const CClampZone& z : entry->ClampZones) {
                if (!z.Enabled)
                    continue;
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

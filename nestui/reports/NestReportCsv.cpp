#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nestui/reports/NestReport.h"
#include "nestui/reports/NestReportParts.h"
#include "part/Part.h"
#include "platform/TextEncoding.h"

using namespace tarnex::reports;

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kKgPerPound = 0.453592;

} // namespace

bool CNestReport::WriteCsv(CNest& nest, const CString& programPath, bool reopen)
{
    if (!Gated())
        return false;
    const CConfigData& c = Config();
    const bool inches = services_.Inches;
    const int defaultKind = c.UtilizationAreaMode;
    CString out;
    if (c.OneFilePerSheet && c.SheetSubprograms) {
        for (const CNestLayout* l : nest.LayoutList) {
            if (!l->IsValid)
                continue;
            out += CString(u"Program Name");
            for (const CString& file : l->ProgramPaths)
                out += CString(u",") + QuoteCsvField(file) + u"\r\n";
        }
    } else {
        out += CString(u"Program Name") + CString::Formatted(u",%s\r\n", QuoteCsvField(programPath));
    }
    out += CString::Formatted(u"Creation Date,\"%s\"\r\n", NowText("%A, %B %d, %Y, %I:%M:%S %p"));
    out += CString::Formatted(u"Configuration File,%s\r\n", QuoteCsvField(c.Name));
    out += CString(u"Material") + CString::Formatted(u",%s\r\n", QuoteCsvField(nest.Material));
    const std::vector<CString> libraries = ProcessLibraryNames(nest);
    if (c.ReportLibraryNames && !libraries.empty()) {
        CString names = JoinLibraryNames(libraries, true);
        names.Replace(CString(u"\""), CString(u"\"\""));
        out += CString(u"Process Library Files,\"") + names + u"\"\r\n";
    }
    if (c.ReportSheetList) {
        if (c.ReportAllUtilization)
            out += CString::Formatted(u"Total Sheets,%i\r\nAverage Utilization:\r\n", nest.GetTotalSheetCount()) +
                   CString::Formatted(u"True:,%.2f%%\r\nExternal:,%.2f%%\r\nRectangular:,%.2f%%\r\n",
                                      nest.GetAverageUtilization(0), nest.GetAverageUtilization(1),
                                      nest.GetAverageUtilization(2));
        else
            out += CString::Formatted(u"Total Sheets,%i\r\nAverage Utilization,%.2f%%\r\n", nest.GetTotalSheetCount(),
                                      nest.GetAverageUtilization(-1));
    }
    int hours = 0, minutes = 0, seconds = 0;
    nest.GetTotalRunTime(hours, minutes, seconds);
    if (c.ReportRunTimes)
        out += CString::Formatted(u"Total Estimated Run Time,%i hr. %i min. %i sec.\r\n", hours, minutes, seconds);
    const double weightAll = TotalWeight(nest);
    if (c.ReportWeights)
        out += inches ? CString::Formatted(u"Total Part Weight,%.2f lb.\r\n", weightAll)
                      : CString::Formatted(u"Total Part Weight,%.2f kg\r\n", weightAll * kKgPerPound);
    const double timeAll = c.ReportRunTimes ? hours * 3600.0 + minutes * 60.0 + seconds : 0.0;
    const double extra = GetExtraTimePerPart(nest, timeAll);

    if (c.ReportSheetList) {
        out += u"\r\n,Sheet Totals,\r\n\r\nName,Quantity,Grain\r\n";
        CTypedPtrList<CSheetQuantity> quantities;
        nest.CollectSheetQuantities(quantities);
        for (const CSheetQuantity* q : quantities)
            out += CString::Formatted(u"%-50.50s,%d,%s\r\n", QuoteCsvField(ShortenTextLeft(q->Name, 48)), q->Count,
                                      AxisLetter(q->Grain));
    }

    if (c.ReportPartQuantities && nest.Summary) {
        out += u",Part Totals,\r\nName,Total Number,Total Quantity,Filler Quantity\r\n";
        for (const CPartSummary* s : nest.Summary->PartSummaries) {
            const CString name = QuoteCsvField(ShortenTextLeft(s->Name, 48));
            const int shortBy = s->Total - s->Nested;
            if (shortBy < 1)
                out += CString::Formatted(u"%-50.50s,%d,%d,%d\r\n", name, s->Nested, s->Total, s->Fillers);
            else
                out +=
                    CString::Formatted(u"%-50.50s,%d,%d,%d,[-%d]\r\n", name, s->Nested, s->Total, s->Fillers, shortBy);
            if (!s->Order.IsEmpty())
                out += CString::Formatted(u"  Order,%s\r\n", QuoteCsvField(s->Order));
            const CPart* part = nest.FindPart(s->Name);
            if (!part)
                continue;
            const double t = RunTimeOf(*part);
            if (c.ReportRunTimes && t > 0) {
                out += CString(u"  Estimated Run Time per Part,") + MinSec(t) + u"\r\n";
                const long long total = static_cast<long long>((extra + t) * s->Nested);
                const long long wholeMinutes = total / 60;
                const int share = timeAll > 1.0 ? int(double(total) / timeAll * 100.0) : 0;
                out += CString::Formatted(u"  Total Run Time,%i min. %i sec.   (%i%% of overall total)\r\n",
                                          wholeMinutes, total - 60 * wholeMinutes, share);
            }
            if (c.ReportWeights) {
                const double w = part->Weight(nest.Material);
                const int share = weightAll > 0.001 ? int(s->Nested * w / weightAll * 100 + 0.5) : 0;
                out += inches
                           ? CString::Formatted(u"  Part Weight,%.2f lb.,Total: %.2f lb.  (%i%% of overall total)\r\n",
                                                w, s->Nested * w, share)
                           : CString::Formatted(u"  Part Weight,%.2f kg,Total: %.2f kg  (%i%% of overall total)\r\n",
                                                w * kKgPerPound, s->Nested * w * kKgPerPound, share);
            }
            if (c.ReportPartExtents) {
                const bool withLeads = !c.IgnoreLeadInPartSize;
                const double x = part->GetSizeX(withLeads), y = part->GetSizeY(withLeads);
                out += inches ? CString::Formatted(u"%3.3f in. x %3.3f in.\r\n", x, y)
                              : CString::Formatted(u"%4.2f mm. x %4.2f mm.\r\n", x * kMmPerInch, y * kMmPerInch);
                if (const int sub = FirstSubroutine(nest, s->Name, s->Order); sub != -1)
                    out += CString::Formatted(u"Subroutine,%i\r\n", sub);
                for (const auto& [label, note] : SetupNotes(*part))
                    out += CString::Formatted(u"%s,%s\r\n", QuoteCsvField(label), QuoteCsvField(note));
            }
        }
    }

    if (c.ReportSheetList) {
        for (const CReportSheet& sheet : SheetsInProgramOrder(nest)) {
            const CNestLayout& l = *sheet.Layout;
            if (l.Copies == 1)
                out += CString::Formatted(u"\r\n,Sheet %i,\r\n", sheet.First);
            else
                out += CString::Formatted(u"\r\n,Sheet %i - %i,", sheet.First, sheet.First + l.Copies - 1);
            const CString name = QuoteCsvField(ShortenTextLeft(StripCopySuffix(l.Sheet), 48));
            if (c.ReportAllUtilization)
                out += CString::Formatted(
                    u"Name,%-50.50s,\"Util. (True, Ext., Rect.):\",%3.2f%%,%3.2f%%,%3.2f%%\r\n\r\n", name,
                    l.Utilization, l.CutArea / l.SheetArea * 100.0, l.RectArea / l.SheetArea * 100.0);
            else
                out += CString::Formatted(u"Name,%-50.50s,Utilization,%3.2f%%\r\n", name,
                                          l.GetUtilization(-1, defaultKind));
            const CSheetEntry* entry = nest.FindSheetEntry(l.Sheet);
            const CString grain = AxisLetter(entry ? entry->Grain : 2);
            if (const int sub = LayoutSubroutine(l); sub != -1)
                out += CString::Formatted(u"Grain Direction,%-39.39s\r\nSubroutine,%i\r\n", grain, sub);
            else
                out += CString::Formatted(u"Grain Direction,%s\r\n", grain);
            out += CString::Formatted(u"Copies,%-48i,Layout Number,%i\r\n", l.Copies, sheet.Position);
            if (c.ReportRunTimes) {
                out +=
                    CString::Formatted(u"Rapid Distance,%-29.29s,Contouring Distance,%s\r\n",
                                       LayoutDistance(l.RapidDistance, inches), LayoutDistance(l.CutDistance, inches));
                out += CString(u"Estimated Run Time,") + MinSec(l.RunTime) + u"\r\n";
            }
            for (int k = 0; k < 3; ++k)
                if (c.ReportSheetLineOn[k])
                    out += c.ReportSheetLine[k] + u"\r\n";
            if (c.ReportQuantitiesPerSheet) {
                out += u"\r\nParts on Sheet,Quantity\r\n";
                for (const CInstanceList* list : l.InstanceLists)
                    out += CString::Formatted(u"%-50.50s,%i\r\n", QuoteCsvField(ShortenTextLeft(list->Part, 48)),
                                              int(list->Instances.GetCount()));
            }
            if (c.ReportClampZones && entry && entry->HasActiveClamps()) {
                out += u"Clamp Zones, Min X,Min Y,Max X,MaxY\r\n";
                for (const CClampZone& z : entry->ClampZones) {
                    if (!z.Enabled)
                        continue;
                    const double f = inches ? 1.0 : kMmPerInch;
                    out += CString::Formatted(inches ? u"%7.3f in.,%7.3f in.,%7.3f in.,%7.3f in.\r\n"
                                                     : u"%7.2f mm.,%7.2f mm.,%7.2f mm.,%7.2f mm.\r\n",
                                              z.XMin * f, z.YMin * f, z.XMax * f, z.YMax * f);
                }
            }
        }
    }

    if (c.ReportUserLineOn[0] || c.ReportUserLineOn[1] || c.ReportUserLineOn[2] || c.ReportUserLineOn[3]) {
        out += u"User Comments\r\n";
        for (int k = 0; k < 4; ++k)
            if (c.ReportUserLineOn[k])
                out += c.ReportUserLine[k] + u"\r\n";
    }
    return Save(nest, FileName(programPath, u".csv"), tarnex::EncodeWindows1252(out.View()), reopen);
}

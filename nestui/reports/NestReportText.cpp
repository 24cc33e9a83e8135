/*
 * Builds the plain-text production report in one string and writes it once, at the end, as
 * Windows-1252 bytes to a .rpt file named from the program path. Header lines come first, then
 * sheet totals, part totals, a block for each sheet and the user's comments, with configuration
 * switches deciding what appears. Run time and weight totals are taken before the part section,
 * because its percentages divide by them. Part sizes, clamp zones and weights stay in inches and
 * pounds until a line is formatted, and only metric output converts them.
 */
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

// Applied to inch values for metric output: a 10 in. side prints as 254.00 mm.
constexpr double kMmPerInch = 25.4;
// Applied to pound values for metric output: 10 lb. prints as 4.54 kg.
constexpr double kKgPerPound = 0.453592;

// The file is written in text mode: every line feed becomes CR LF.
CString TextMode(const CString& text)
{
    CString out;
    for (char16_t ch : text.View()) {
        if (ch == u'\n')
            out += u'\r';
        out += ch;
    }
    return out;
}

} // namespace

bool CNestReport::WriteText(CNest& nest, const CString& programPath, const CString& nestName, bool reopen)
{
    const CConfigData& c = Config();
    const bool inches = services_.Inches;
    // Goes to GetUtilization together with -1 further down, so the single figure per sheet follows
    // the configured area mode.
    const int defaultKind = c.UtilizationAreaMode;
    CString out = u"                  PRODUCTION REPORT\r\n\r\n";
    // Both switches must be on for programs to be listed by sheet; otherwise one program path
    // stands for the whole nest. Layouts not marked valid are passed over, and a layout with
    // several program files gives one line for each.
    if (c.OneFilePerSheet && c.SheetSubprograms) {
        for (const CNestLayout* l : nest.LayoutList)
            if (l->IsValid)
                for (const CString& file : l->ProgramPaths)
                    out += CString::Formatted(u"Program Name: %s\r\n", file);
    } else {
        out += CString::Formatted(u"Program Name: %s\r\n", programPath);
    }
    out += CString::Formatted(u"Creation Date: %s\r\n", NowText("%A, %B %d, %Y, %I:%M:%S %p"));
    out += CString::Formatted(u"Nest Name: %s\n", nestName);
    out += CString::Formatted(u"Configuration File: %s\r\n", c.Name);
    out += CString::Formatted(u"Material: %s\r\n", nest.Material);
    const std::vector<CString> libraries = ProcessLibraryNames(nest);
    if (c.ReportLibraryNames && !libraries.empty())
        out += CString(u"Process Library Files: ") + JoinLibraryNames(libraries, true) + u"\r\n";
    if (c.ReportSheetList) {
        out += CString::Formatted(u"Total Sheets: %i\r\n", nest.GetTotalSheetCount());
        // Kinds 0, 1 and 2 are the true, external and rectangular averages; -1 asks for the single
        // unlabelled one.
        if (c.ReportAllUtilization)
            out += CString::Formatted(u"Average Utilization: True %.2f%%, External %.2f%%, Rectangular %.2f%%\r\n",
                                      nest.GetAverageUtilization(0), nest.GetAverageUtilization(1),
                                      nest.GetAverageUtilization(2));
        else
            out += CString::Formatted(u"Average Utilization: %.2f%%\r\n", nest.GetAverageUtilization(-1));
    }
    int hours = 0, minutes = 0, seconds = 0;
    nest.GetTotalRunTime(hours, minutes, seconds);
    if (c.ReportRunTimes)
        out += CString::Formatted(u"Total Estimated Run Time: %i hr. %i min. %i sec.\r\n", hours, minutes, seconds);
    // Stays in pounds even for a metric report, because the part shares below divide pounds by
    // pounds.
    const double weightAll = TotalWeight(nest);
    if (c.ReportWeights)
        out += inches ? CString::Formatted(u"Total Part Weight: %.2f lb.\r\n", weightAll)
                      : CString::Formatted(u"Total Part Weight: %.2f kg\r\n", weightAll * kKgPerPound);
    // 1 hr. 2 min. 5 sec. becomes 3725 seconds. With run times switched off this is 0, which does
    // no harm below: the lines that use it or the extra time sit behind the same switch.
    const double timeAll = c.ReportRunTimes ? hours * 3600.0 + minutes * 60.0 + seconds : 0.0;
    const double extra = GetExtraTimePerPart(nest, timeAll);

    if (c.ReportSheetList) {
        out += u"\r\n=============================  Sheet Totals  ==============================\r\n"
               u"  Name                                            Quantity        Grain\r\n"
               u"------------------------------------------------------------------------\r\n";
        CTypedPtrList<CSheetQuantity> quantities;
        nest.CollectSheetQuantities(quantities);
        // The name is shortened to 48 for a column of 50, which keeps a gap before the quantity.
        for (const CSheetQuantity* q : quantities)
            out += CString::Formatted(u"%-50.50s %-6d          %s\r\n", ShortenTextLeft(q->Name, 48), q->Count,
                                      AxisLetter(q->Grain));
    }

    // A nest without a summary has no part rows, so the section is dropped together with its
    // heading.
    if (c.ReportPartQuantities && nest.Summary) {
        out += u"\r\n=============================  Part Totals  ===============================\r\n"
               u"                                                  Total  Minimum  Filler\r\n"
               u"  Name                                            Number Quantity Quantity\r\n"
               u"---------------------------------------------------------------------------\r\n";
        for (const CPartSummary* s : nest.Summary->PartSummaries) {
            CString name = s->Name;
            // Long names wrap instead of being cut: a name of 100 characters prints as 48, 48 and
            // 4, and the numbers follow the last piece. Exactly 48 characters stay on one line.
            // Only the local copy is eaten up; the lookups below need the full s->Name.
            while (name.GetLength() > 48) {
                out += CString::Formatted(u"%-50.50s\r\n", name.Left(48));
                name = name.Mid(48);
            }
            // Total is the quantity asked for and Nested the quantity placed, so the column headed
            // "Total Number" shows Nested and "Minimum Quantity" shows Total. With 10 asked for
            // and 7 placed the row ends in [-3]; a surplus gets no mark.
            const int shortBy = s->Total - s->Nested;
            if (shortBy > 0)
                out += CString::Formatted(u"%-50.50s %-6d %-8d %-7d [-%d]\r\n", name, s->Nested, s->Total, s->Fillers,
                                          shortBy);
            else
                out += CString::Formatted(u"%-50.50s %-6d %-8d %-7d\r\n", name, s->Nested, s->Total, s->Fillers);
            if (!s->Order.IsEmpty())
                out += CString::Formatted(u"  Order: %s\r\n", s->Order);
            // The remaining lines need the part itself. When the nest no longer finds it, the row
            // and its order still stand and the details are skipped.
            const CPart* part = nest.FindPart(s->Name);
            if (!part)
                continue;
            const double t = RunTimeOf(*part);
            if (c.ReportRunTimes && t > 0) {
                out += CString(u"  Estimated Run Time per Part: ") + MinSec(t) + u"\r\n";
                // Time for all placed copies, with the fraction of a second dropped: 2.5 s extra
                // plus 60.2 s per part, times 3 copies, is 188.1 and becomes 188, which holds 3
                // whole minutes.
                const double total = double(static_cast<long long>((extra + t) * s->Nested));
                const double wholeMinutes = double(static_cast<long long>(total / 60));
                // 188 s out of 752 s gives 25.0%. A nest total of one second or less gives 0,
                // which also keeps zero out of the division.
                const double share = timeAll > 1.0 ? total / timeAll * 100.0 : 0.0;
                out += CString::Formatted(u"  Total Run Time: %2.0f min. %2.0f sec.   (%2.1f%% of overall total)\r\n",
                                          wholeMinutes, total - 60 * wholeMinutes + 0.5, share);
            }
            if (c.ReportWeights) {
                const double w = part->Weight(nest.Material);
                // Rounded to a whole percent by adding one half before the cut: 4 parts of 2.5 lb.
                // in a total of 30 lb. are 33.3%, printed as 33. A total near zero gives 0 instead
                // of a division.
                const int share = weightAll > 0.001 ? int(s->Nested * w / weightAll * 100 + 0.5) : 0;
                out +=
                    inches
                        ? CString::Formatted(u"  Part Weight: %.2f lb.  Total: %.2f lb.  (%i%% of overall total)\r\n",
                                             w, s->Nested * w, share)
                        : CString::Formatted(u"  Part Weight: %.2f kg  Total: %.2f kg  (%i%% of overall total)\r\n",
                                             w * kKgPerPound, s->Nested * w * kKgPerPound, share);
            }
            if (c.ReportPartExtents) {
                // The setting says to ignore leads while the size calls ask whether to include
                // them, hence the negation.
                const bool withLeads = !c.IgnoreLeadInPartSize;
                const double x = part->GetSizeX(withLeads), y = part->GetSizeY(withLeads);
                out += inches ? CString::Formatted(u"  %3.3f in. x %3.3f in.\r\n", x, y)
                              : CString::Formatted(u"  %4.2f mm. x %4.2f mm.\r\n", x * kMmPerInch, y * kMmPerInch);
                // A result of -1 means no subroutine was found. This line and the setup notes
                // belong to the extents block, so switching extents off removes them too.
                if (const int sub = FirstSubroutine(nest, s->Name, s->Order); sub != -1)
                    out += CString::Formatted(u"  Subroutine: %i\r\n", sub);
                for (const auto& [label, note] : SetupNotes(*part))
                    out += CString::Formatted(u"  %s %s\r\n", label, note);
            }
        }
    }

    if (c.ReportSheetList) {
        // One block covers all copies of a layout: First 4 with 3 copies is headed "Sheets 4 - 6",
        // the last number being 4 + 3 - 1.
        for (const CReportSheet& sheet : SheetsInProgramOrder(nest)) {
            const CNestLayout& l = *sheet.Layout;
            if (l.Copies == 1)
                out += CString::Formatted(
                    u"\r\n\r\n\r\n===============================  Sheet %i  =================================\r\n",
                    sheet.First);
            else
                out += CString::Formatted(
                    u"\r\n\r\n\r\n=============================  Sheets %i - %i ===============================\r\n",
                    sheet.First, sheet.First + l.Copies - 1);
            // The suffix is stripped for display only; the sheet entry below is looked up with the
            // unchanged l.Sheet.
            const CString name = ShortenTextLeft(StripCopySuffix(l.Sheet), 48);
            if (c.ReportAllUtilization)
                out += CString::Formatted(u"Name: %-30.50s Util. (True, Ext., Rect.):%3.2f%%, %3.2f%%, %3.2f%%\r\n",
                                          name, l.Utilization, l.CutArea / l.SheetArea * 100.0,
                                          l.RectArea / l.SheetArea * 100.0);
            else
                out += CString::Formatted(u"Name: %-50.50s Utilization: %.2f%%\r\n", name,
                                          l.GetUtilization(-1, defaultKind));
            const CSheetEntry* entry = nest.FindSheetEntry(l.Sheet);
            // A layout whose sheet entry is gone shows no grain and no clamp zones.
            const CString grain = AxisLetter(entry ? entry->Grain : 2);
            // -1 means the layout has no subroutine, and the grain line then needs no padding for
            // a second column.
            const int sub = LayoutSubroutine(l);
            if (sub != -1)
                out += CString::Formatted(u"Grain Direction: %-39.39s Subroutine: %i\r\n", grain, sub);
            else
                out += CString::Formatted(u"Grain Direction: %s\r\n", grain);
            out += CString::Formatted(u"Copies: %-48i Layout Number: %i\r\n", l.Copies, sheet.Position);
            if (c.ReportRunTimes) {
                out +=
                    CString::Formatted(u"Rapid Distance: %-29.29s Contouring Distance: %s\r\n",
                                       LayoutDistance(l.RapidDistance, inches), LayoutDistance(l.CutDistance, inches));
                out += CString(u"Estimated Run Time: ") + MinSec(l.RunTime) + u"\r\n";
            }
            // These three lines repeat in every sheet block, each behind its own switch, unlike
            // the user comments at the end, which print once.
            for (int k = 0; k < 3; ++k)
                if (c.ReportSheetLineOn[k])
                    out += c.ReportSheetLine[k] + u"\r\n";
            if (c.ReportQuantitiesPerSheet) {
                out += u"\r\nParts On Sheet                                                      Quantity\r\n"
                       u"----------------------------------------------------------------------------\r\n";
                // Each instance list gives its own row; lists that share a part name are not added
                // together.
                for (const CInstanceList* list : l.InstanceLists) {
                    CString part = list->Part;
                    // Wraps as in the part totals, but in pieces of 68 for the wider column.
                    while (part.GetLength() > 68) {
                        out += CString::Formatted(u"%-70.70s\r\n", part.Left(68));
                        part = part.Mid(68);
                    }
                    out += CString::Formatted(u"%-70.70s %i\r\n", part, int(list->Instances.GetCount()));
                }
            }
            // Testing for active clamps first avoids a heading with no rows under it; the loop
            // still has to skip the single zones that are disabled.
            if (c.ReportClampZones && entry && entry->HasActiveClamps()) {
                out += u"\r\nClamp Zones   Min X        Min Y        Max X         MaxY\r\n"
                       u"-------------------------------------------------------------------\r\n";
                for (const CClampZone& z : entry->ClampZones) {
                    if (!z.Enabled)
                        continue;
                    // One factor serves both unit systems: an edge at 2.5 in. prints as 2.500 in.
                    // or 63.50 mm.
                    const double f = inches ? 1.0 : kMmPerInch;
                    out += CString::Formatted(inches ? u"           %7.3f in.  %7.3f in.  %7.3f in.  %7.3f in.\r\n"
                                                     : u"           %7.2f mm.  %7.2f mm.  %7.2f mm.  %7.2f mm.\r\n",
                                              z.XMin * f, z.YMin * f, z.XMax * f, z.YMax * f);
                }
            }
        }
    }

    // The heading appears as soon as one of the four lines is switched on.
    if (c.ReportUserLineOn[0] || c.ReportUserLineOn[1] || c.ReportUserLineOn[2] || c.ReportUserLineOn[3]) {
        out += u"\r\n****************  User Comments ****************\r\n";
        for (int k = 0; k < 4; ++k)
            if (c.ReportUserLineOn[k])
                out += c.ReportUserLine[k] + u"\r\n";
    }
    // Line ends are converted on the UTF-16 text, before encoding turns it into bytes. The outcome
    // of Save is the outcome of the whole report.
    return Save(nest, FileName(programPath, u".rpt"), tarnex::EncodeWindows1252(TextMode(out).View()), reopen);
}

/*
 * Builds the CSV report as one string in memory and hands it to Save in a single step at the end.
 * The values come from Model, while the configuration switches decide which sections appear. The
 * order is fixed: program header and totals, sheet quantities, part quantities, one block per
 * sheet layout, then the user's own lines. Model values stay in inches and pounds, and conversion
 * to metric happens only as a value is formatted.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nestui/reports/NestReport.h"
#include "nestui/reports/NestReportParts.h"
#include "nestui/reports/ReportModel.h"
#include "part/Part.h"
#include "platform/TextEncoding.h"
#include "platform/Units.h"

using namespace tarnex::reports;

namespace {

using tarnex::kKgPerPound;
using tarnex::kMmPerInch;

} // namespace

bool CNestReport::WriteCsv(CNest& nest, const CReportProgram& program, bool reopen)
{
    const CString& programPath = program.Path;
    // Checked before the model is built, so a closed gate costs nothing and leaves an existing
    // file as it is.
    if (!Gated())
        return false;
    const CConfigData& c = Config();
    const CReportModel m = Model(nest, program);
    const bool inches = services_.Inches;
    CString out;
    if (m.PerSheetPrograms) {
        // Each file ends its own line, so only the first of a group stands beside the label. Two
        // files give "Program Name,a.nc" and then ",b.nc", which keeps the names in the second
        // column.
        for (const std::vector<CString>& files : m.SheetPrograms) {
            out += CString(u"Program Name");
            for (const CString& file : files)
                out += CString(u",") + QuoteCsvField(file) + u"\r\n";
        }
    } else {
        out += CString(u"Program Name") + CString::Formatted(u",%s\r\n", QuoteCsvField(m.ProgramPath));
    }
    // The date holds commas of its own, as in "Monday, January 05", so the format puts the quotes
    // in to keep it one cell.
    out += CString::Formatted(u"Creation Date,\"%s\"\r\n",
                              CString(FormatReportTime(m.Created, "%A, %B %d, %Y, %I:%M:%S %p")));
    out += CString::Formatted(u"Configuration File,%s\r\n", QuoteCsvField(m.ConfigName));
    out += CString(u"Material") + CString::Formatted(u",%s\r\n", QuoteCsvField(m.Material));
    if (c.ReportLibraryNames && !m.Libraries.empty()) {
        // The joined names hold commas and, from the fifth name on, a line break, so the field is
        // quoted by hand. Inner quotes must be doubled before the outer ones are added, or the
        // outer ones would be doubled too.
        CString names = JoinLibraryNames(m.Libraries, true);
        names.Replace(CString(u"\""), CString(u"\"\""));
        out += CString(u"Process Library Files,\"") + names + u"\"\r\n";
    }
    if (c.ReportSheetList) {
        // Entries 1 to 3 are the true, external and rectangular averages; entry 0 is the single
        // figure shown when not all of them are wanted.
        if (c.ReportAllUtilization)
            out += CString::Formatted(u"Total Sheets,%i\r\nAverage Utilization:\r\n", m.TotalSheets) +
                   CString::Formatted(u"True:,%.2f%%\r\nExternal:,%.2f%%\r\nRectangular:,%.2f%%\r\n",
                                      m.AverageUtilization[1], m.AverageUtilization[2], m.AverageUtilization[3]);
        else
            out += CString::Formatted(u"Total Sheets,%i\r\nAverage Utilization,%.2f%%\r\n", m.TotalSheets,
                                      m.AverageUtilization[0]);
    }
    if (c.ReportRunTimes)
        out +=
            CString::Formatted(u"Total Estimated Run Time,%i hr. %i min. %i sec.\r\n", m.Hours, m.Minutes, m.Seconds);
    if (c.ReportWeights)
        out += inches ? CString::Formatted(u"Total Part Weight,%.2f lb.\r\n", m.TotalWeight)
                      : CString::Formatted(u"Total Part Weight,%.2f kg\r\n", m.TotalWeight * kKgPerPound);

    if (c.ReportSheetList) {
        out += u"\r\n,Sheet Totals,\r\n\r\nName,Quantity,Grain\r\n";
        // A name cut to 48 characters still fits the 50-wide column after a comma in it has
        // brought two enclosing quotes. Shorter names are padded with blanks inside the cell.
        for (const CReportSheetQuantity& q : m.SheetQuantities)
            out += CString::Formatted(u"%-50.50s,%d,%s\r\n", QuoteCsvField(ShortenTextLeft(q.Name, 48)), q.Count,
                                      AxisLetter(q.Grain));
    }

    // The part section needs the nest's summary as well as its switch; without a summary the
    // heading is left out too.
    if (c.ReportPartQuantities && nest.Summary) {
        out += u",Part Totals,\r\nName,Total Number,Total Quantity,Filler Quantity\r\n";
        for (const CReportPart& p : m.Parts) {
            const CString name = QuoteCsvField(ShortenTextLeft(p.Name, 48));
            // With 10 required and 7 nested the row ends in an extra cell "[-3]". When enough or
            // more are nested, shortBy is below 1 and the row has no such cell.
            const int shortBy = p.Required - p.Nested;
            if (shortBy < 1)
                out += CString::Formatted(u"%-50.50s,%d,%d,%d\r\n", name, p.Nested, p.Required, p.Fillers);
            else
                out +=
                    CString::Formatted(u"%-50.50s,%d,%d,%d,[-%d]\r\n", name, p.Nested, p.Required, p.Fillers, shortBy);
            if (!p.Order.IsEmpty())
                out += CString::Formatted(u"  Order,%s\r\n", QuoteCsvField(p.Order));
            // Without a loaded part only the quantities and the order are shown; times, weights
            // and extents are skipped.
            if (!p.Part)
                continue;
            // A run time of 0 means it was not calculated, so both time lines are left out rather
            // than shown as zero.
            if (c.ReportRunTimes && p.RunTime > 0) {
                out += CString(u"  Estimated Run Time per Part,") + MinSec(p.RunTime) + u"\r\n";
                // Rounded to whole seconds before splitting, so the seconds can't show as 60: 3725
                // gives 62 min. 5 sec.
                const long long total = WholeSeconds(p.RunTimeTotal);
                // The share is cut to a whole percent, so 50 of 300 seconds shows 16%. The test on
                // the total keeps the division away from zero.
                const int share = m.TotalTime > 1.0 ? int(double(total) / m.TotalTime * 100.0) : 0;
                out += CString::Formatted(u"  Total Run Time,%lli min. %lli sec.   (%i%% of overall total)\r\n",
                                          total / 60, total % 60, share);
            }
            if (c.ReportWeights) {
                // Adding 0.5 before the cast rounds to the nearest percent, 16.6 to 17, unlike the
                // run time share above.
                const int share = int(p.WeightShare + 0.5);
                out += inches
                           ? CString::Formatted(u"  Part Weight,%.2f lb.,Total: %.2f lb.  (%i%% of overall total)\r\n",
                                                p.Weight, p.TotalWeight, share)
                           : CString::Formatted(u"  Part Weight,%.2f kg,Total: %.2f kg  (%i%% of overall total)\r\n",
                                                p.Weight * kKgPerPound, p.TotalWeight * kKgPerPound, share);
            }
            if (c.ReportPartExtents) {
                out += inches ? CString::Formatted(u"%3.3f in. x %3.3f in.\r\n", p.SizeX, p.SizeY)
                              : CString::Formatted(u"%4.2f mm. x %4.2f mm.\r\n", p.SizeX * kMmPerInch,
                                                   p.SizeY * kMmPerInch);
                // The subroutine number and the setup notes share the switch of the extents, so
                // turning extents off drops them as well. A value of -1 means there is no
                // subroutine.
                if (p.Subroutine != -1)
                    out += CString::Formatted(u"Subroutine,%i\r\n", p.Subroutine);
                for (const auto& [label, note] : p.SetupNotes)
                    out += CString::Formatted(u"%s,%s\r\n", QuoteCsvField(label), QuoteCsvField(note));
            }
        }
    }

    if (c.ReportSheetList) {
        for (const CReportLayout& l : m.Sheets) {
            // A layout cut several times gets one block headed by its range of sheet counters, for
            // example "Sheet 4 - 6".
            if (l.Copies == 1)
                out += CString::Formatted(u"\r\n,Sheet %i,\r\n", l.First);
            else
                out += CString::Formatted(u"\r\n,Sheet %i - %i,", l.First, l.Last);
            const CString name = QuoteCsvField(ShortenTextLeft(l.Name, 48));
            // The long label is quoted inside the format because it holds commas; the three
            // percentages after it are cells of their own.
            if (c.ReportAllUtilization)
                out +=
                    CString::Formatted(u"Name,%-50.50s,\"Util. (True, Ext., Rect.):\",%3.2f%%,%3.2f%%,%3.2f%%\r\n\r\n",
                                       name, l.TrueUtilization, l.ExternalUtilization, l.RectangularUtilization);
            else
                out += CString::Formatted(u"Name,%-50.50s,Utilization,%3.2f%%\r\n", name, l.Utilization);
            const CString grain = AxisLetter(l.Grain);
            if (l.Subroutine != -1)
                out += CString::Formatted(u"Grain Direction,%-39.39s\r\nSubroutine,%i\r\n", grain, l.Subroutine);
            else
                out += CString::Formatted(u"Grain Direction,%s\r\n", grain);
            out += CString::Formatted(u"Copies,%-48i,Layout Number,%i\r\n", l.Copies, l.Position);
            if (c.ReportRunTimes) {
                out +=
                    CString::Formatted(u"Rapid Distance,%-29.29s,Contouring Distance,%s\r\n",
                                       LayoutDistance(l.RapidDistance, inches), LayoutDistance(l.CutDistance, inches));
                out += CString(u"Estimated Run Time,") + MinSec(l.RunTime) + u"\r\n";
            }
            // The configured lines go out as they are, without quoting, so a comma in one starts a
            // new cell.
            for (int k = 0; k < 3; ++k)
                if (c.ReportSheetLineOn[k])
                    out += c.ReportSheetLine[k] + u"\r\n";
            if (c.ReportQuantitiesPerSheet) {
                out += u"\r\nParts on Sheet,Quantity\r\n";
                for (const CReportLayoutPart& lp : l.Parts)
                    out += CString::Formatted(u"%-50.50s,%i\r\n", QuoteCsvField(ShortenTextLeft(lp.Name, 48)),
                                              lp.Quantity);
            }
            if (c.ReportClampZones && !l.ClampZones.empty()) {
                out += u"Clamp Zones, Min X,Min Y,Max X,MaxY\r\n";
                for (const CClampZone& z : l.ClampZones) {
                    // Clamp zones are kept in inches, and one factor serves all four edges: 10
                    // becomes 254.00 mm. in metric.
                    const double f = inches ? 1.0 : kMmPerInch;
                    out += CString::Formatted(inches ? u"%7.3f in.,%7.3f in.,%7.3f in.,%7.3f in.\r\n"
                                                     : u"%7.2f mm.,%7.2f mm.,%7.2f mm.,%7.2f mm.\r\n",
                                              z.XMin * f, z.YMin * f, z.XMax * f, z.YMax * f);
                }
            }
        }
    }

    // The heading is written only when at least one of the four lines is switched on.
    if (c.ReportUserLineOn[0] || c.ReportUserLineOn[1] || c.ReportUserLineOn[2] || c.ReportUserLineOn[3]) {
        out += u"User Comments\r\n";
        for (int k = 0; k < 4; ++k)
            if (c.ReportUserLineOn[k])
                out += c.ReportUserLine[k] + u"\r\n";
    }
    // The text becomes Windows-1252 bytes only here, and the result of Save tells the caller
    // whether a file was written.
    return Save(nest, FileName(programPath, u".csv"), tarnex::EncodeWindows1252(out.View()), reopen);
}

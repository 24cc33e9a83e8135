/*
 * Writes the report of a nest for a given NC program, and holds the shared helpers for its times,
 * names, sums and distances. WriteReports turns a write result or a program path into a path plus
 * layout positions, closes the previous report and hands over to WriteStyle, which builds the nest
 * summary, copies the program's sheet times into the layouts and picks the writer by style. Save
 * puts finished bytes on disk and records the path in nest.Report, which the next WriteReports
 * uses to close that report.
 */
#include "nestui/reports/NestReport.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/LayoutChoice.h"
#include "nest/NcProgramResult.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "part/Part.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/TextEncoding.h"
#include "process/library/CutProcess.h"

#include "nestui/reports/NestReportParts.h"
#include "nestui/reports/ReportModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

using tarnex::reports::CNestReportServices;

namespace tarnex::reports {

namespace {

constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};

void AppendNumber(std::string& out, int value, int width)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    out += buffer;
}

} // namespace

// Expands a small set of strftime codes with fixed English names, so the text does not depend on
// the locale. A % at the very end is copied as it is; an unknown code loses its % and keeps its
// letter, so %% gives %.
std::string FormatReportTime(const std::tm& time, const char* format)
{
    std::string out;
    for (const char* f = format; *f; ++f) {
        if (*f != '%' || !f[1]) {
            out += *f;
            continue;
        }
        switch (*++f) {
        case 'A':
            out += kDays[size_t(time.tm_wday % 7)];
            break;
        case 'B':
            out += kMonths[size_t(time.tm_mon % 12)];
            break;
        case 'd':
            AppendNumber(out, time.tm_mday, 2);
            break;
        case 'm':
            AppendNumber(out, time.tm_mon + 1, 2);
            break;
        case 'Y':
            AppendNumber(out, time.tm_year + 1900, 4);
            break;
        case 'H':
            AppendNumber(out, time.tm_hour, 2);
            break;
        case 'I':
            // Twelve-hour clock: 0 and 12 both show as 12, and 15 shows as 03.
            AppendNumber(out, time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12, 2);
            break;
        case 'M':
            AppendNumber(out, time.tm_min, 2);
            break;
        case 'S':
            AppendNumber(out, time.tm_sec, 2);
            break;
        case 'p':
            out += time.tm_hour < 12 ? "AM" : "PM";
            break;
        default:
            out += *f;
            break;
        }
    }
    return out;
}

// The extension is added as given, so it must bring its own dot. part.a.nc with .pdf gives
// part.a.pdf, since only the text from the last dot is cut; a name whose only dot comes first is
// kept whole.
CString ReportFileName(const CString& programPath, bool fixedFolder, const CString& folder, const CString& extension)
{
    const CString name = FileNamePart(programPath);
    const int dot = name.ReverseFind(u'.');
    // Only a dot inside the file name starts its extension; one in a folder name does not.
    const CString title = dot > 0 ? name.Left(dot) : name;
    if (fixedFolder)
        return JoinPath(folder, title + extension);
    return programPath.Left(programPath.GetLength() - name.GetLength()) + title + extension;
}

// Quotes only when a comma or quote is present, doubling the quotes inside: a,"b" becomes
// "a,""b""".
CString QuoteCsvField(const CString& text)
{
    if (text.Find(u',') < 0 && text.Find(u'"') < 0)
        return text;
    CString quoted = text;
    quoted.Replace(CString(u"\""), CString(u"\"\""));
    return CString(u"\"") + quoted + u'"';
}

CReportProgram StoredProgram(const CNest& nest, const CString& programPath)
{
    CReportProgram program;
    program.Path = programPath;
    int position = 0;
    // The position counts skipped layouts too, so it stays the place in LayoutList: valid,
    // invalid, valid gives 1 and 3.
    for (const CNestLayout* l : nest.LayoutList)
        if (++position, l->IsValid)
            program.Sheets.push_back(position);
    return program;
}

CReportProgram WrittenProgram(const tarnex::nest::CNcProgramResult& result)
{
    CReportProgram program;
    program.Path = result.ProgramPath;
    for (const tarnex::nest::CNcSheetResult& sheet : result.Sheets)
        program.Sheets.push_back(sheet.Position);
    return program;
}

// Follows the layout numbers 1, 2, 3 and stops at the first number no chosen layout has. Each
// result holds the layout, its place in the list from 1 and the number of its first sheet in the
// program: copies of 3, 1 and 2 give first sheets 1, 4 and 5.
std::vector<CReportSheet> SheetsInProgramOrder(const CNest& nest, const CReportProgram& program)
{
    const tarnex::nest::CLayoutChoice layouts = LayoutsOf(nest, program);
    std::vector<CReportSheet> sheets;
    const int count = int(nest.LayoutList.GetCount());
    int c = 1;
    for (int n = 1; n <= count; ++n) {
        const CNestLayout* found = nullptr;
        int p = 0, at = 0;
        for (const CNestLayout* l : nest.LayoutList) {
            ++at;
            if (l->Num == n && layouts.Has(*l)) {
                found = l;
                p = at;
                break;
            }
        }
        if (!found)
            break;
        sheets.push_back({found, p, c});
        c += found->Copies;
    }
    return sheets;
}

tarnex::nest::CLayoutChoice LayoutsOf(const CNest& nest, const CReportProgram& program)
{
    return tarnex::nest::CLayoutChoice::At(nest, program.Sheets);
}

// A RunInt3 of -1 means no number, so such entries are passed over and the search goes on into
// later layouts; -1 also comes back when nothing matches.
int FirstSubroutine(const CNest& nest, const tarnex::nest::CLayoutChoice& layouts, const CString& part,
                    const CString& order)
{
    for (const CNestLayout* l : nest.LayoutList) {
        if (!layouts.Has(*l))
            continue;
        for (const CInstanceList* list : l->InstanceLists)
            if (list->Part.EqualsNoCase(part) && list->Order.EqualsNoCase(order) && list->RunInt3 != -1)
                return list->RunInt3;
    }
    return -1;
}

double TotalWeight(const CNest& nest, const tarnex::nest::CLayoutChoice& layouts)
{
    const double factor =
        tarnex::nest::PartServicesOf(nest.Services()).MachineInfo().ProcessWeightFactor(nest.Material);
    double total = 0;
    for (const CNestLayout* l : nest.LayoutList)
        if (layouts.Has(*l))
            total += factor * l->PartArea * l->Copies;
    return total;
}

// Names differing only in case count as one, and the spelling met first is kept, in slot order.
std::vector<CString> ProcessLibraryNames(const CNest& nest)
{
    std::vector<CString> names;
    for (const auto& slot : nest.ProcessSlots) {
        if (!slot || !slot->hasLibrary || slot->libraryName.IsEmpty())
            continue;
        bool known = false;
        for (const CString& n : names)
            known = known || n.EqualsNoCase(slot->libraryName);
        if (!known)
            names.push_back(slot->libraryName);
    }
    return names;
}

CString JoinLibraryNames(const std::vector<CString>& names, bool wrap)
{
    CString text;
    for (size_t i = 0; i < names.size(); ++i) {
        // The fifth name starts a new indented line, the break standing in for the comma; later
        // names follow on that line.
        if (wrap && i == 4)
            text += CString(u"\r\n    ");
        else if (i > 0)
            text += CString(u", ");
        text += names[i];
    }
    return text;
}

// Rounds before the split into minutes, so 59.6 seconds reads 1 min. 0 sec. and not 0 min. 60
// sec.; negative times count as 0.
long long WholeSeconds(double seconds) { return std::llround(std::max(seconds, 0.0)); }

CString MinSec(double seconds)
{
    const long long whole = WholeSeconds(seconds);
    return CString::Formatted(u"%lli min. %lli sec.", whole / 60, whole % 60);
}

// 3725 seconds gives 01:02:05; the hours are not wrapped at 24.
CString Hms(double seconds)
{
    const long long whole = WholeSeconds(seconds);
    return CString::Formatted(u"%02lli:%02lli:%02lli", whole / 3600, whole / 60 % 60, whole % 60);
}

// The value comes in inches whichever unit is shown, so 10 reads as 10.0 in. or 254 mm., padded on
// the left.
CString LayoutDistance(double inchesValue, bool inches)
{
    return inches ? CString::Formatted(u"%5.1f in.", inchesValue)
                  : CString::Formatted(u"%6.0f mm.", inchesValue * 25.4);
}

} // namespace tarnex::reports

using namespace tarnex::reports;

bool CloseReportViewer(const CString& path)
{
    (void)path;
    return false;
}

CNestReport::CNestReport(const CNestReportServices& services) : services_(services) {}

const CConfigData& CNestReport::Config() const
{
    // Made once on first use and kept for the life of the program, so the reference returned stays
    // valid when no configuration is supplied.
    static const CConfigData* const neutral = [] {
        auto* c = new CConfigData;
        c->SetDefaults();
        return c;
    }();
    return services_.Config ? *services_.Config : *neutral;
}

bool CNestReport::Gated() const
{
    const CConfigData& c = Config();
    return c.ReportSheetLineOn[0] || c.ReportSheetLineOn[1] || c.ReportSheetLineOn[2] || c.ReportPartQuantities ||
           c.ReportClampZones || c.ReportUserLineOn[0] || c.ReportUserLineOn[1] || c.ReportUserLineOn[2] ||
           c.ReportUserLineOn[3];
}

std::tm CNestReport::Now() const
{
    if (services_.Now)
        return services_.Now();
    std::tm now{};
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
    return now;
}

CReportModel CNestReport::Model(const CNest& nest, const CReportProgram& program) const
{
    return BuildReportModel(nest, program, {&Config(), services_.Settings, services_.RunTimes, Now()});
}

CString CNestReport::FileName(const CString& programPath, const CString& extension) const
{
    const CConfigData& c = Config();
    return ReportFileName(programPath, c.ReportFixedFolder == 1, c.ReportFolder, extension);
}

bool CNestReport::Save(CNest& nest, const CString& path, const std::string& bytes, bool reopen)
{
    if (!tarnex::AtomicSaveFile(tarnex::ToNative(path), bytes)) {
        if (services_.Interaction)
            services_.Interaction->ShowMessage(CString::Formatted(u"Error creating report file [%s].", path),
                                               tarnex::MessageKind::error);
        return false;
    }
    // Recorded only once the file has been saved; a failed save leaves nest.Report as it was.
    nest.Report = path;
    if (reopen && services_.Documents)
        services_.Documents->OpenDocument(path);
    return true;
}

double CNestReport::GetExtraTimePerPart(const CNest& nest, double total) const
{
    return ExtraTimePerPart(nest, services_.RunTimes, total);
}

namespace {

void TakeSheetTimes(CNest& nest, const CReportProgram& program, const std::vector<IPartRunTimes::CSheetTimes>& sheets)
{
    // The layouts in program order take the sheets the plot read: a layout with copies is cut as
    // that many sheets of the program, each as the first. A program that is not the nest's (fewer
    // sheets than layouts) changes nothing.
    size_t needed = 0;
    for (const CReportSheet& sheet : SheetsInProgramOrder(nest, program))
        needed += size_t(std::max(1, sheet.Layout->Copies));
    if (sheets.empty() || sheets.size() < needed)
        return;
    // With copies of 2 and 1, three sheets are needed; the first layout takes sheet 0 and the
    // second sheet 2.
    size_t at = 0;
    for (const CReportSheet& sheet : SheetsInProgramOrder(nest, program)) {
        // The report sheets hold const pointers, but the layouts belong to the nest passed here as
        // changeable.
        CNestLayout& layout = const_cast<CNestLayout&>(*sheet.Layout);
        layout.RapidDistance = sheets[at].RapidDistance;
        layout.CutDistance = sheets[at].CutDistance;
        layout.RunTime = sheets[at].RunTime;
        at += size_t(std::max(1, layout.Copies));
    }
}

} // namespace

namespace {

CString NestTitle(const CNest& nest)
{
    CString title = tarnex::FileNamePart(nest.FilePath);
    if (const int dot = title.ReverseFind(u'.'); dot > 0)
        title = title.Left(dot);
    return title;
}

} // namespace

void CNestReport::WriteReports(CNest& nest, const tarnex::nest::CNcProgramResult& result)
{
    WriteReports(nest, WrittenProgram(result), NestTitle(nest));
}

void CNestReport::WriteReports(CNest& nest, const CString& programPath)
{
    WriteReports(nest, StoredProgram(nest, programPath), NestTitle(nest));
}

void CNestReport::WriteReports(CNest& nest, const CReportProgram& program, const CString& nestName)
{
    bool reopen = false;
    // The old report is closed and forgotten before the style is checked, so this happens even
    // when no new one is written. reopen remembers that it was open, for the writer to show the
    // new one.
    if (!nest.Report.IsEmpty()) {
        if (nest.Report.Right(4).EqualsNoCase(CString(u".pdf")))
            reopen = CloseReportViewer(nest.Report);
        if (services_.Documents && services_.Documents->CloseDocument(nest.Report))
            reopen = true;
        nest.Report.Empty();
    }
    const int style = Config().ReportStyle;
    if (style == 0 || nest.SilentRun)
        return;
    WriteStyle(nest, style, program, nestName, reopen);
}

bool CNestReport::WriteStyle(CNest& nest, int style, const CReportProgram& program, const CString& nestName,
                             bool reopen)
{
    nest.BuildSummary(LayoutsOf(nest, program));
    // The program must be read before its sheet times are taken, and both must come before the
    // writers, so the layouts carry this program's distances and times. Without run times the
    // layouts keep the values they had.
    if (services_.RunTimes && style >= 1 && style <= 4) {
        services_.RunTimes->ReadProgram(program.Path);
        TakeSheetTimes(nest, program, services_.RunTimes->SheetTimes());
    }
    switch (style) {
    case 2:
        return WriteXml(nest, program, reopen);
    case 3:
        return WriteCsv(nest, program, reopen);
    case 4:
        return WritePdf(nest, program, reopen);
    // Style 1 and values not listed above end here, and the text is written only if Gated finds an
    // option on.
    default:
        return Gated() && WriteText(nest, program, nestName, reopen);
    }
}

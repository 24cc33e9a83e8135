/*
 * Checks a server's revision file against the files beside the program and fetches what is
 * outdated. The file is downloaded, parsed into entries and reduced to a plan of the needed ones;
 * an empty plan, a refusal or a failure ends the check early, otherwise the plan's downloads go
 * one after another into the local folder. Network and windows are reached only through the steps
 * object. The log stream is shared by the methods and open only during a check that asked for it;
 * the free functions parse and compare values or make the texts shown.
 */
#include "app/UpdateCheck.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <map>

namespace tarnex::app {
namespace {

const std::map<int, const char16_t*>& Texts()
{
    static const std::map<int, const char16_t*> texts = {
        {kUpdateFileFrom, u"%1 from %2"},
        {kUpdateResolving, u"Resolving name: %1"},
        {kUpdateConnecting, u"Connecting to %1"},
        {kUpdateRedirecting, u"Redirecting to %1"},
        {kUpdateFileInfo, u"Getting file information"},
        {kUpdateBadResponse, u"Failed to receive a valid HTTP response from the server, Response Code:%1"},
        {kUpdateReadError, u"An error occurred while downloading the file, Error:%1"},
        {kUpdatePercent, u"%1% of %2 Completed"},
        {kUpdateRetrieving, u"Retrieving the file"},
        {kUpdateOfTotal, u"%1 of %2"},
        {kUpdateSeconds, u"%1 sec"},
        {kUpdateMinutes, u"%1 min"},
        {kUpdateMinSec, u"%1 min %2 sec"},
        {kUpdateBytes, u"%1 Bytes"},
        {kUpdateKb, u"%1 KB"},
        {kUpdateMb, u"%1 MB"},
        {kUpdateTimeLeft, u"%1 (%2 copied)"},
        {kUpdateBytesPerSec, u"%1 Bytes/Sec"},
        {kUpdateKbPerSec, u"%1 KB/Sec"},
        {kUpdateReplace, u"The file '%1' already exists.\nDo you want to replace it?"},
        {kUpdateOpenError, u"An error occured while opening the file to be downloaded, Error:%1"},
        {kUpdateAborting, u"Aborting transfer"},
        {kUpdateUpToDate, u"Your software is up to date.  No update is necessary."},
        {kUpdateContactFailed,
         u"Error occurred contacting the Korvane Zarerazadudo web site, unable to check for software updates."},
        {kUpdateParseFailed, u"Error reading downloaded file, unable to check for software updates."},
        {kUpdateDownloadFailed, u"Error downloading update file, unable to update software."},
    };
    return texts;
}

std::string Utf8(const CString& s) { return s.ToUtf8(); }
CString FromNode(const pugi::xml_node& n) { return CString(std::string_view(n.text().get())); }

// The leading integers of a text separated by `separator`, as a scan of "%i.%i..." reads them:
// reading stops at the first field that is no number.
std::vector<long long> LeadingNumbers(std::string_view text, char separator, size_t most)
{
    std::vector<long long> fields;
    size_t at = 0;
    // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over first. A
    // number too large for the type ends the reading like a missing one. With '.' as separator,
    // "7.3b.1" gives 7 and 3, because the b is not the separator.
    while (fields.size() < most) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        if (at < text.size() && text[at] == '+')
            ++at;
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
        if (error != std::errc())
            break;
        fields.push_back(value);
        at = size_t(end - text.data());
        if (at >= text.size() || text[at] != separator)
            break;
        ++at;
    }
    return fields;
}

// Missing fields stay 0, so 7.3 becomes 7.3.0.0. The copy has no bound of its own: the caller must
// pass at most four numbers.
std::array<long long, 4> VersionFields(const std::vector<long long>& read)
{
    std::array<long long, 4> fields{};
    std::copy(read.begin(), read.end(), fields.begin());
    return fields;
}

CString DateText(const QDate& date) { return CString(date.toString(QStringLiteral("MM/dd/yy")).toStdU16String()); }

} // namespace

CString UpdateTextOf(int id)
{
    const auto it = Texts().find(id);
    return it == Texts().end() ? CString() : CString(it->second);
}

CString UpdateTextOf(int id, const CString& first, const CString& second)
{
    // A percent sign after a placeholder survives: "%1% of %2 Completed" with "45" and "2.0 KB"
    // gives "45% of 2.0 KB Completed". An omitted second argument is empty, so a %2 in the text
    // vanishes.
    CString text = UpdateTextOf(id);
    text.Replace(CString(u"%1"), first);
    text.Replace(CString(u"%2"), second);
    return text;
}

CString DownloadedText(const CString& folder)
{
    return CString(u"The update files were downloaded to ") + folder +
           u".\nNothing was installed: install them from there as their notes say.";
}

CString NoAddressText()
{
    return CString(u"No update server is set. Enter its address as the setting \"Update Address\".");
}

CString UpdateFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tarnex/updates");
    QDir().mkpath(folder);
    return CString(folder.toStdU16String());
}

std::optional<std::vector<CUpdateEntry>> ReadRevisionFile(const CString& path)
{
    pugi::xml_document doc;
    if (!doc.load_file(std::filesystem::path(path.Str()).c_str()) || !doc.document_element())
        return std::nullopt;
    std::vector<CUpdateEntry> entries;
    for (const pugi::xml_node file : doc.document_element().children("file")) {
        const pugi::xml_node name = file.child("filename"), version = file.child("version"), date = file.child("date"),
                             description = file.child("description"), download = file.child("download");
        if (!name || !description || !download || (!version && !date))
            continue;
        CUpdateEntry e;
        e.FileName = FromNode(name);
        // A missing element reads as empty text, so an entry with only a date has an empty
        // Version, which Plan uses to choose the comparison.
        e.Version = FromNode(version);
        e.Date = FromNode(date);
        e.Description = FromNode(description);
        e.Download = FromNode(download);
        if (const pugi::xml_node execute = file.child("execute")) {
            e.Execute = FromNode(execute);
            e.CmdParms = CString(std::string_view(execute.attribute("cmd_parms").value()));
        }
        // These are flags by presence: even an element containing 0 switches them on.
        e.Restart = bool(file.child("restart"));
        e.Rename = bool(file.child("rename"));
        entries.push_back(std::move(e));
    }
    return entries;
}

bool CompareVersions(std::string_view installed, std::string_view newer)
{
    const std::vector<long long> read = LeadingNumbers(newer, '.', 4);
    const std::array<long long, 4> have = VersionFields(LeadingNumbers(installed, '.', 4));
    if (read.empty())
        return have < std::array<long long, 4>{};
    // The fields compare as numbers from the first on, so 7.10 is above 7.9, which a comparison of
    // the texts would reverse; equal versions give false.
    return have < VersionFields(read);
}

std::optional<QDate> ParseUpdateDate(std::string_view text)
{
    const std::vector<long long> f = LeadingNumbers(text, '/', 3);
    if (f.size() < 3)
        return std::nullopt;
    // "05/12/24" gives 12 May 2024, and a year of 99 gives 2099, as two-digit years are not split
    // between centuries.
    const long long year = f[2] < 1900 ? f[2] + 2000 : f[2];
    const QDate date{int(year), int(f[0]), int(f[1])};
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool IsPlainFileName(const CString& name)
{
    // Two dots in a row are refused even inside a name such as "a..b"; a single leading dot, as in
    // ".cfg", is allowed.
    const std::u16string& s = name.Str();
    return !s.empty() && s != u"." && s.find(u'/') == std::u16string::npos && s.find(u'\\') == std::u16string::npos &&
           s.find(u':') == std::u16string::npos && s.find(u"..") == std::u16string::npos;
}

CString TimeLeftText(int64_t seconds)
{
    // 59 gives "59 sec", 120 gives "2 min" and 125 gives "2 min 5 sec".
    const CString n = CString::Formatted(u"%i", int(seconds));
    if (seconds < 60)
        return UpdateTextOf(kUpdateSeconds, n);
    const CString minutes = CString::Formatted(u"%i", int(seconds / 60));
    if (seconds % 60 == 0)
        return UpdateTextOf(kUpdateMinutes, minutes);
    return UpdateTextOf(kUpdateMinSec, minutes, CString::Formatted(u"%i", int(seconds % 60)));
}

CString SizeText(int64_t bytes)
{
    // 1023 stays "1023 Bytes", 1536 gives "1.5 KB" and 1572864 gives "1.50 MB". The size is
    // narrowed to int only below 1024, where a byte count always fits.
    if (bytes < 1024)
        return UpdateTextOf(kUpdateBytes, CString::Formatted(u"%i", int(bytes)));
    if (bytes < 1048576)
        return UpdateTextOf(kUpdateKb, CString::Formatted(u"%.1f", double(bytes) / 1024));
    return UpdateTextOf(kUpdateMb, CString::Formatted(u"%.2f", double(bytes) / 1048576));
}

CString RateText(double bytesPerMs)
{
    // One byte a millisecond is taken as one KB a second, so 0.5 reads "512 Bytes/Sec", 2.5 reads
    // "2.50 KB/Sec" and 25 reads "25 KB/Sec".
    if (bytesPerMs < 1)
        return UpdateTextOf(kUpdateBytesPerSec, CString::Formatted(u"%.0f", bytesPerMs * 1024));
    if (bytesPerMs < 10)
        return UpdateTextOf(kUpdateKbPerSec, CString::Formatted(u"%.2f", bytesPerMs));
    return UpdateTextOf(kUpdateKbPerSec, CString::Formatted(u"%.0f", bytesPerMs));
}

void CUpdateChecker::Log(std::string_view text)
{
    if (log_.is_open()) {
        log_ << text;
        log_.flush();
    }
}

// Answers true for any path but the program's own. The paths are compared as written, without
// asking the disk; this works for Plan because it builds its paths from the program's own folder.
bool CUpdateChecker::IsOlderVersion(const CString& newVersion, const CString& installedPath)
{
    // Files here carry no version of their own; only the program knows its version, the build's.
    if (std::filesystem::path(installedPath.Str()) != std::filesystem::path(programPath_.Str())) {
        Log("Error getting version info for " + Utf8(installedPath) + ".\n");
        return true;
    }
    Log("Current version of " + Utf8(installedPath) + " is " + Utf8(programVersion_) + ", new version is " +
        Utf8(newVersion) + ".\n");
    return CompareVersions(Utf8(programVersion_), Utf8(newVersion));
}

bool CUpdateChecker::IsOlderDate(const CString& newDate, const CString& installedPath)
{
    const QFileInfo info(QString::fromStdU16String(installedPath.Str()));
    // Opened only to learn whether the file can be read; its modification time could be had
    // without that right.
    std::ifstream probe(std::filesystem::path(installedPath.Str()));
    const QDateTime modified = info.lastModified();
    if (!probe || !modified.isValid()) {
        Log("Error getting file date for " + Utf8(installedPath) + ".\n");
        return true;
    }
    const std::optional<QDate> date = ParseUpdateDate(Utf8(newDate));
    if (!date)
        return true;
    const QDate installed = modified.toLocalTime().date();
    Log("Current date of " + Utf8(installedPath) + " is " + Utf8(DateText(installed)) + ", new version is " +
        Utf8(DateText(*date)) + ".\n");
    // Compared by local calendar day: a file changed on the very day of the new date counts as
    // current.
    return *date > installed;
}

CUpdatePlan CUpdateChecker::Plan(const std::vector<CUpdateEntry>& entries)
{
    CUpdatePlan plan;
    // Installed files are looked for beside the program, not in the folder that receives the
    // downloads.
    const std::filesystem::path folder = std::filesystem::path(programPath_.Str()).parent_path();
    for (const CUpdateEntry& e : entries) {
        const CString installed((folder / std::filesystem::path(e.FileName.Str())).u16string());
        // A version wins over a date when both are given; with both texts empty the entry is taken
        // without a comparison.
        const bool needed = !e.Version.IsEmpty() ? IsOlderVersion(e.Version, installed)
                            : !e.Date.IsEmpty()  ? IsOlderDate(e.Date, installed)
                                                 : true;
        if (!needed)
            continue;
        plan.Description += e.Description + u"\r\n";
        // The first needed entry with an "execute" element supplies both the name and the
        // parameters, so the two stay a pair; later ones are ignored.
        if (e.Execute && !plan.Execute) {
            plan.Execute = e.Execute;
            plan.CmdParms = e.CmdParms;
        }
        plan.Restart = plan.Restart || e.Restart;
        plan.Rename = plan.Rename || e.Rename;
        // Several entries may share one download: "a.zip" and "A.ZIP" are fetched once, under the
        // spelling met first.
        if (std::none_of(plan.Downloads.begin(), plan.Downloads.end(),
                         [&](const CString& d) { return d.EqualsNoCase(e.Download); }))
            plan.Downloads.push_back(e.Download);
    }
    return plan;
}

void CUpdateChecker::CheckForUpdate(const CString& localFolder, const CString& baseAddress, const CString& revisionName,
                                    bool writeLog)
{
    const std::filesystem::path folder(localFolder.Str());
    CString base = baseAddress;
    // File names are appended directly to the address, so it has to end in a slash; an empty one
    // is left alone.
    if (!base.IsEmpty() && base.Right(1) != CString(u"/"))
        base += u'/';
    const auto local = [&](const CString& name) {
        return CString((folder / std::filesystem::path(name.Str())).u16string());
    };
    // Without an open log the Log calls below have no effect, so the steps need no test of their
    // own. New lines are appended to those of earlier checks.
    if (writeLog) {
        log_.open(folder / "update.log", std::ios::app);
        char stamp[128] = {};
        const std::time_t now = std::time(nullptr);
        std::strftime(stamp, sizeof stamp, "%c ", std::localtime(&now));
        Log(std::string(stamp) + "Checking for update\n");
        // No line end here: " OK" or " Failed" completes the line once the download is over.
        Log("Downloading: " + Utf8(revisionName));
    }
    // Each return below goes through here, since the stream is a member and would otherwise stay
    // open after the check.
    const auto finish = [this] {
        Log("\n");
        log_.close();
    };
    // The last argument lets a revision file left by an earlier check be replaced without a
    // question.
    if (!steps_.Download(base + revisionName, local(revisionName), false)) {
        Log(" Failed\n");
        steps_.ShowMessage(UpdateTextOf(kUpdateContactFailed));
        return finish();
    }
    Log(" OK\n");
    const std::optional<std::vector<CUpdateEntry>> entries = ReadRevisionFile(local(revisionName));
    if (!entries) {
        Log("Error parsing update file.\n");
        steps_.ShowMessage(UpdateTextOf(kUpdateParseFailed));
        return finish();
    }
    const CUpdatePlan plan = Plan(*entries);
    // Each needed entry has its download name in the plan, so an empty list means that none was
    // needed.
    if (plan.Downloads.empty()) {
        Log("No update available.\n");
        steps_.ShowMessage(UpdateTextOf(kUpdateUpToDate));
        return finish();
    }
    if (!steps_.ConfirmUpdate(plan.Description)) {
        Log("Update available, user declined.\n");
        return finish();
    }
    Log("Update available. Proceeding with update.\n");
    // The first failure ends the check, and this loop leaves the files fetched before it in the
    // folder.
    for (const CString& name : plan.Downloads) {
        // A name from the server is fetched only as a plain file of the local folder.
        if (!IsPlainFileName(name) || !steps_.Download(base + name, local(name), true)) {
            Log("Error downloading " + Utf8(name) + ".\n");
            steps_.ShowMessage(UpdateTextOf(kUpdateDownloadFailed));
            return finish();
        }
        Log("Downloaded " + Utf8(name) + " OK.\n");
    }
    // Installing is left to the user: the steps the server asks for are written down, never taken.
    if (plan.Rename)
        Log("Rename of " + Utf8(programPath_) + " asked for; nothing was renamed.\n");
    if (plan.Execute)
        Log("Start of " + Utf8(local(*plan.Execute)) + " " + Utf8(plan.CmdParms) + " asked for; nothing was run.\n");
    if (plan.Restart)
        Log("Restart asked for; the program keeps running.\n");
    steps_.ShowMessage(DownloadedText(localFolder));
    finish();
}

} // namespace tarnex::app

#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QDate;

namespace tarnex::app {

// The texts of the update check and its download window, by their numbers.
enum UpdateText : int {
    kUpdateFileFrom = 6800,       // "%1 from %2"
    kUpdateResolving = 6802,      // "Resolving name: %1"
    kUpdateConnecting = 6804,     // "Connecting to %1"
    kUpdateRedirecting = 6805,    // "Redirecting to %1"
    kUpdateFileInfo = 6806,       // "Getting file information"
    kUpdateBadResponse = 6811,    // "... Response Code:%1"
    kUpdateReadError = 6812,      // "An error occurred while downloading the file, Error:%1"
    kUpdatePercent = 6813,        // "%1% of %2 Completed"
    kUpdateRetrieving = 6814,     // "Retrieving the file"
    kUpdateOfTotal = 6815,        // "%1 of %2"
    kUpdateSeconds = 6816,        // "%1 sec"
    kUpdateMinutes = 6817,        // "%1 min"
    kUpdateMinSec = 6818,         // "%1 min %2 sec"
    kUpdateBytes = 6819,          // "%1 Bytes"
    kUpdateKb = 6820,             // "%1 KB"
    kUpdateMb = 6822,             // "%1 MB"
    kUpdateTimeLeft = 6824,       // "%1 (%2 copied)"
    kUpdateBytesPerSec = 6825,    // "%1 Bytes/Sec"
    kUpdateKbPerSec = 6826,       // "%1 KB/Sec"
    kUpdateReplace = 6827,        // "The file '%1' already exists.\nDo you want to replace it?"
    kUpdateOpenError = 6828,      // "An error occured while opening the file to be downloaded, Error:%1"
    kUpdateAborting = 6829,       // "Aborting transfer"
    kUpdateUpToDate = 6831,       // "Your software is up to date..."
    kUpdateContactFailed = 6832,  // "Error occurred contacting ... unable to check for software updates."
    kUpdateParseFailed = 6833,    // "Error reading downloaded file, ..."
    kUpdateDownloadFailed = 6834, // "Error downloading update file, unable to update software."
};
CString UpdateTextOf(int id);
// The text with %1, %2 replaced in order.
CString UpdateTextOf(int id, const CString& first, const CString& second = CString());

// The end of a check that downloaded: where the files are, and that nothing was installed.
CString DownloadedText(const CString& folder);
// The check without a server address to ask.
CString NoAddressText();

// The revision file the update server publishes, and the folder its downloads are kept in.
inline constexpr char16_t kRevisionFileName[] = u"OndrelRev.xml";
// "$XDG_DATA_HOME/tarnex/updates" (made when missing); the log "update.log" is written there too.
CString UpdateFolder();

// One "file" entry of the revision file, with all its required elements.
struct CUpdateEntry {
    CString FileName;
    CString Version;
    CString Date;
    CString Description;
    CString Download;
    std::optional<CString> Execute;
    CString CmdParms;
    bool Restart = false;
    bool Rename = false;
};

// The entries of a revision file in document order, skipping those without "filename",
// "description", "download" or both of "version" and "date"; nullopt when the file does not parse.
std::optional<std::vector<CUpdateEntry>> ReadRevisionFile(const CString& path);

// Whether the installed version is lower: compared field by field, a missing field counting 0, so
// 7.2.100.0 is below 7.3.0.0. A new text without a number is no newer version.
bool CompareVersions(std::string_view installed, std::string_view newer);
// Month, day and year separated by slashes; a year below 1900 gets 2000 added. Nullopt when fewer
// than three numbers are read.
std::optional<QDate> ParseUpdateDate(std::string_view text);

// A plain file name: no folder separator, drive or "..". Names from the server are used only so.
bool IsPlainFileName(const CString& name);

// The download window's texts: time left from seconds, a size from bytes, a rate from bytes a
// millisecond.
CString TimeLeftText(int64_t seconds);
CString SizeText(int64_t bytes);
CString RateText(double bytesPerMs);

// What a check decided to fetch: the descriptions of the entries that need updating, each
// download name once (compared without case), and the steps that are logged and never taken.
struct CUpdatePlan {
    CString Description;
    std::vector<CString> Downloads;
    std::optional<CString> Execute;
    CString CmdParms;
    bool Restart = false;
    bool Rename = false;
};

// The windows and the network a check goes through; the windowed program answers with its
// dialogs, the tests with fakes.
class IUpdateSteps {
public:
    virtual ~IUpdateSteps() = default;
    // Fetches `url` into `localPath` (the download window); true when the file came whole. With
    // `askBeforeOverwriting` a file already there is replaced only when the user agrees.
    virtual bool Download(const CString& url, const CString& localPath, bool askBeforeOverwriting) = 0;
    // The update-available question with the descriptions; true for Update.
    virtual bool ConfirmUpdate(const CString& description) = 0;
    virtual void ShowMessage(const CString& text) = 0;
};

// The update check: the revision file from the server, each entry against the installed file, the
// question, and the downloads into the local folder. Nothing downloaded is renamed, installed or
// run: the last message names the folder the files are in.
class CUpdateChecker {
public:
    // The program's own entry compares with the build's version; `programPath` names it.
    CUpdateChecker(const CString& programPath, const CString& programVersion, IUpdateSteps& steps)
        : programPath_(programPath), programVersion_(programVersion), steps_(steps)
    {}

    void CheckForUpdate(const CString& localFolder, const CString& baseAddress, const CString& revisionName,
                        bool writeLog);

    // Whether the installed file is older than the new version: the program's entry by the build's
    // version; any other file has no version to read and needs the update.
    bool IsOlderVersion(const CString& newVersion, const CString& installedPath);
    // Whether the installed file's modification date is before the new date; a file that cannot
    // be read or a date that does not parse needs the update.
    bool IsOlderDate(const CString& newDate, const CString& installedPath);
    CUpdatePlan Plan(const std::vector<CUpdateEntry>& entries);

private:
    void Log(std::string_view text);

    CString programPath_;
    CString programVersion_;
    IUpdateSteps& steps_;
    std::ofstream log_;
};

} // namespace tarnex::app

/*
 * Brings the part or nest files of one folder into the XML form by loading each file and saving it
 * back to the same path. Run asks Files for the list, passes each path to ConvertOne and hands the
 * result line to the log. A file that cannot be converted gets its own line and the run goes on
 * with the next. The `written` flag, set only after a successful save, is what the converted count
 * is built from.
 */
#include "app/FileConverter.h"

#include "nest/Nest.h"
#include "nest/NestServices.h"
#include "part/Part.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tarnex::app {

namespace {

// The newest forms: files of these versions read as XML are left as they are.
constexpr int kCurrentPartVersion = 17;
constexpr int kCurrentNestVersion = 13;

} // namespace

// Keeps a reference to the services, not a copy, so they must outlive the converter.
CFileConverter::CFileConverter(const CString& folder, Kind kind, const nest::CNestServices& services)
    : folder_(folder), kind_(kind), services_(services)
{}

std::vector<CString> CFileConverter::Files() const
{
    const CString wanted(kind_ == Kind::parts ? u".prt" : u".nst");
    std::vector<CString> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(ToNative(folder_), error)) {
        std::error_code kindError;
        if (!entry.is_regular_file(kindError))
            continue;
        const CString name = FromNative(entry.path().filename().string());
        if (ExtensionPart(name).EqualsNoCase(wanted))
            files.push_back(JoinPath(folder_, name));
    }
    std::sort(files.begin(), files.end(), [](const CString& a, const CString& b) { return a < b; });
    return files;
}

CString CFileConverter::ConvertOne(const CString& path, bool& written) const
{
    written = false;
    if (kind_ == Kind::parts) {
        CPart part(nest::PartServicesOf(services_));
        if (!part.Load(path, true))
            return CString(u"Corrupt file");
        if (part.IsXmlFile && part.Version > kCurrentPartVersion)
            return CString(u"Already current version XML");
        // A save that fails leaves the old file; saying so keeps the count honest.
        if (part.Save(path) != kStatusSuccess)
            return CString(u"Error saving file");
        written = true;
        return CString(u"Converted to XML");
    }
    CNest nest(services_);
    if (!nest.Load(path, true))
        return CString(u"Corrupt file");
    if (nest.IsXmlFile && nest.Version > kCurrentNestVersion)
        return CString(u"Already current version XML");
    // Both steps come before the save: if either fails, the function returns without writing and
    // the file stays as it was.
    if (nest.LoadAllParts() != kStatusSuccess || nest.PrepareSheets() != kStatusSuccess)
        return CString(u"Error opening nest");
    if (nest.Save(path) != kStatusSuccess)
        return CString(u"Error saving file");
    written = true;
    return CString(u"Converted to XML");
}

CFileConverter::Counts CFileConverter::Run(const std::function<void(const CString&)>& log,
                                           const std::function<bool()>& stop) const
{
    Counts counts;
    // `log` is called without a test, so it must hold a function; `stop` may be empty, and the run
    // then goes through to the end.
    log(CString(u"Starting conversion\r\n"));
    for (const CString& path : Files()) {
        // Asked before the file is counted, so a run stopped after 3 of 10 files reports 3.
        if (stop && stop())
            break;
        ++counts.Found;
        log(FileNamePart(path) + CString(u"...."));
        bool written = false;
        log(ConvertOne(path, written) + CString(u"\r\n"));
        counts.Converted += written ? 1 : 0;
    }
    log(CString::Formatted(u"\r\nConversion finished.\r\n%i files found, %i converted", counts.Found,
                           counts.Converted));
    return counts;
}

} // namespace tarnex::app

#pragma once

#include "platform/CString.h"
#include "part/PartServices.h"
#include "platform/FileResult.h"
#include "part/PartServices.h"
#include "part/ops/PartOpsServices.h"

class CRampSEData;

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The kinds of file that tarnex-tool reads. Each kind says whether a file is one of its own,
// lists what the program loaded from it as sorted "key = value" pairs, and converts it to the
// current form.
class CConfigData;
class CCutProcessLibrary;

namespace tarnex::program {
class CProgramObjects;
}

namespace tarnex::tool {

using Listing = std::map<std::string, std::string>;

struct FileKind {
    const char* name;
    // `head` holds the first bytes of the file.
    bool (*matches)(const CString& path, std::string_view head);
    // On failure returns false and sets `message` to the status text. Both read with the
    // program's configuration, settings and part services.
    bool (*dump)(program::CProgramObjects& program, const CString& path, Listing& out, std::string& message);
    bool (*convert)(program::CProgramObjects& program, const CString& in, const CString& out, std::string& message);
};

const std::vector<FileKind>& FileKinds();

// The kind for a file, or null when no kind knows it.
const FileKind* FindKind(const CString& path);

// A failed load in one line: the status id, its text, then what the result knows, e.g.
// "210 Error occured reading part file (stopped at byte 1234, line 12, column 3; Windows-1252,
// version 18; the end tag does not match the start tag)".
std::string ResultText(const CFileResult& result, std::string_view statusText);

// The values of a ramp record under `prefix`; nothing for none.
void ListRamp(Listing& out, const std::string& prefix, const CRampSEData* ramp);
// The custom lead files of the settings' "Lead In Path": custom leads named by part files are
// rebuilt from those files. The process library of the program's configuration answers the part
// model's questions for a process and the kerf of the tabs. main() hands both to the part services;
// the library is made over the configuration of the first call and keeps it.
part::ICustomLeadFiles& ToolLeadFiles();
CCutProcessLibrary& ToolProcessLibrary(CConfigData& config);

// Loads the machine configuration file `path` as the program loads one: its folder becomes the
// configuration folder and the configuration is loaded by its name there, with the rules of its
// machine type and its part properties.
CFileResult LoadConfigurationFile(CConfigData& config, const CString& path);
// The statuses after which the loader left the defaults: the file itself could not be read.
bool IsConfigurationReadFailure(int status);
// The --config option of a command: the configuration file `path` (NAME.CFG) loaded into the
// program's configuration. A status of a part the file names (the parameter table) is printed and
// the command goes on; false after printing why the file itself could not be read.
bool ReadConfigOption(program::CProgramObjects& program, const char* path);
// The configuration of a command given no --config: the one the program starts with, "Last
// Config" in the settings' "Config Path", or before a first start the shipped sample
// configuration. Printed and false as ReadConfigOption.
bool ReadStartConfiguration(program::CProgramObjects& program);
// ReadConfigOption of `path`, or without one ReadStartConfiguration.
bool ReadCommandConfiguration(program::CProgramObjects& program, const char* path);

// One registration function per kind; FileKinds() calls them in order.

FileKind PartFileKind();
FileKind XmlDocumentKind();
FileKind ConfigurationKind();
FileKind DefaultSheetListKind();
FileKind DefaultSheetCutoffsKind();
FileKind PartPropertiesKind();
FileKind NestFileKind();
FileKind GroupFileKind();
FileKind FixtureFileKind();
FileKind SheetFileKind();
FileKind ProcessLibraryKind();
FileKind ParameterTableKind();
FileKind NozzleListKind();
FileKind CustomLeadKind();
FileKind DrawingKind();

} // namespace tarnex::tool

/*
 * Picks the kind of a file from an ordered table, loads the machine configuration a command works
 * with, and words a failed load as one line. FindKind offers the path and the first bytes of the
 * file to the kinds in turn, and the first match supplies the functions that dump or convert it.
 * ReadCommandConfiguration takes either the given path or the start configuration, and both ways
 * end in ReadConfigOption, which loads into the program's own CConfigData through
 * LoadConfigurationFile. A command should go on only when these return true.
 */
#include "tools/tarnex-tool/FileKinds.h"

#include "config/ConfigData.h"
#include "config/ConfigStatus.h"
#include "config/LaserReg.h"
#include "part/RampSEData.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StringTable.h"
#include "program/ProgramObjects.h"

#include <cstdio>
#include <cstdlib>

#ifndef TARNEX_DATA_DIR
// This is the fallback when the build names no folder; being relative, it depends on the working
// directory.
#define TARNEX_DATA_DIR "data"
#endif

namespace tarnex::tool {

// The table is built at the first call and lives until the program ends, so the pointers that
// FindKind returns into it stay valid.
const std::vector<FileKind>& FileKinds()
{
    // More specific kinds come first: the generic XML document takes any XML file left over.
    // A nest holds a "SheetList" too: the nest kinds come before the default sheet list.
    static const std::vector<FileKind> kinds = {
        ConfigurationKind(),  NestFileKind(),         GroupFileKind(),           FixtureFileKind(),
        SheetFileKind(),      DefaultSheetListKind(), DefaultSheetCutoffsKind(), PartPropertiesKind(),
        ProcessLibraryKind(), NozzleListKind(),       CustomLeadKind(),          ParameterTableKind(),
        PartFileKind(),       DrawingKind(),          XmlDocumentKind(),
    };
    return kinds;
}

CFileResult LoadConfigurationFile(CConfigData& config, const CString& path)
{
    // The program knows a configuration by its name in the configuration folder.
    const CString folder = FolderPart(path);
    // A bare file name has no folder part, so the current folder is named explicitly. For
    // "work/Shop.cfg" the folder becomes "work", and cutting the 4 characters of ".cfg" from the 8
    // of the name leaves "Shop". The extension is compared without regard to case.
    config.ConfigFolder = folder.IsEmpty() ? CString(u".") : folder;
    CString name = FileNamePart(path);
    const CString extension = ExtensionPart(name);
    if (extension.CompareNoCase(CString(u".CFG")) == 0)
        name = name.Left(name.GetLength() - extension.GetLength());
    return config.Load(name);
}

bool IsConfigurationReadFailure(int status)
{
    return status == kStatusConfigCannotOpen || status == kStatusConfigNotValid || status == kStatusConfigCorrupt;
}

bool ReadConfigOption(program::CProgramObjects& program, const char* path)
{
    const CString configPath(path);
    // The extension is tested before loading because the loader is given only the bare name, so
    // another extension would be lost on the way.
    if (ExtensionPart(configPath).CompareNoCase(CString(u".CFG")) != 0) {
        std::fprintf(stderr, "%s: a configuration file is named NAME.CFG\n", path);
        return false;
    }
    const CFileResult result = LoadConfigurationFile(program.Config(), configPath);
    if (result)
        return true;
    // Status texts may hold line breaks, which become spaces to keep the message on one line.
    std::string text(StringTableText(result.status));
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    if (!result.detail.IsEmpty())
        text += " (" + result.detail.ToUtf8() + ")";
    std::fprintf(stderr, "%s: %s\n", path, text.c_str());
    // The program goes on with a configuration whose own file was read and only its parameter
    // table was not, as it does at start-up.
    return !IsConfigurationReadFailure(result.status);
}

bool ReadStartConfiguration(program::CProgramObjects& program)
{
    const CLaserReg& settings = program.Settings();
    CConfigData& config = program.Config();
    // An unset variable and an empty one are treated alike: both fall back to the built-in folder.
    const char* data = std::getenv("TARNEX_DATA");
    const CString dataFolder = FromNative(data && *data ? data : TARNEX_DATA_DIR);
    // The program folder has to be set before the configuration is loaded below, so that it is
    // known during the load.
    config.ProgramFolder = dataFolder;
    CString folder = settings.ConfigPath, name = settings.LastConfig;
    // Folder and name are replaced together even if only one is missing, since one without the
    // other names no usable file.
    if (folder.IsEmpty() || name.IsEmpty()) {
        // A first start of the program copies this one to the user's folder and works in the copy.
        folder = JoinPath(dataFolder, CString(u"config"));
        name = CString(u"Sample");
    }
    const CString path = JoinPath(folder, name + u".CFG");
    return ReadConfigOption(program, path.ToUtf8().c_str());
}

bool ReadCommandConfiguration(program::CProgramObjects& program, const char* path)
{
    return path && *path ? ReadConfigOption(program, path) : ReadStartConfiguration(program);
}

const FileKind* FindKind(const CString& path)
{
    std::string bytes;
    // A file that cannot be read gives an empty head and no error here, so a kind that goes by the
    // path can still match.
    if (ReadFileBytes(ToNative(path), bytes, 64u << 20) != ReadResult::ok)
        bytes.clear();
    // The head is a view into `bytes`, which must outlive the loop. A shorter file simply gives a
    // shorter head.
    const std::string_view head = std::string_view(bytes).substr(0, 512);
    for (const FileKind& k : FileKinds())
        if (k.matches(path, head))
            return &k;
    return nullptr;
}

void ListRamp(Listing& out, const std::string& p, const CRampSEData* r)
{
    if (!r)
        return;
    out[p + "/NumSegments"] = FormatInt(r->NumSegments);
    out[p + "/Length"] = FormatTrimmed(r->Length, 5);
    out[p + "/FeedrateUnits"] = FormatInt(r->FeedrateUnits);
    out[p + "/AuxCut"] = FormatInt(r->AuxCut);
    // All segment values are listed up to the record's maximum, whatever NumSegments holds.
    for (int i = 1; i <= CRampSEData::kMaxSegments; ++i)
        out[p + "/Value" + FormatInt(i)] = FormatInt(r->GetValue(i));
}

std::string ResultText(const CFileResult& result, std::string_view statusText)
{
    std::string text = FormatInt(result.status) + " ";
    for (char c : statusText)
        text += c == '\n' ? ' ' : c;
    // A line break at the end of the status text has become a space by now and would leave a gap
    // before the bracket.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    std::vector<std::string> groups;
    auto add = [](std::string& group, const std::string& item) { group += (group.empty() ? "" : ", ") + item; };
    std::string where;
    if (result.offset >= 0)
        add(where, "byte " + FormatInt(result.offset));
    if (result.line >= 0)
        add(where, "line " + FormatInt(result.line));
    if (result.column >= 0)
        add(where, "column " + FormatInt(result.column));
    if (!where.empty())
        where = "stopped at " + where;
    std::string found = result.encoding.ToUtf8();
    if (result.version >= 0)
        add(found, "version " + FormatInt(result.version));
    // Empty groups are skipped, so no stray separator appears, and without any group the brackets
    // are left out too.
    for (std::string* group : {&where, &found})
        if (!group->empty())
            groups.push_back(*group);
    if (!result.detail.IsEmpty())
        groups.push_back(result.detail.ToUtf8());
    for (size_t i = 0; i < groups.size(); ++i)
        text += (i == 0 ? " (" : "; ") + groups[i];
    return groups.empty() ? text : text + ")";
}

} // namespace tarnex::tool

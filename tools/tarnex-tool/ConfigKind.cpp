#include "config/ConfigData.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "tools/tarnex-tool/FileKinds.h"

namespace tarnex::tool {
namespace {

bool Matches(const CString& path, std::string_view head)
{
    if (head.size() >= 4 && head.substr(0, 4) == std::string_view("\x75\xCA\xA8\xBE", 4))
        return true;
    return ExtensionPart(path).CompareNoCase(CString(u".CFG")) == 0;
}

// The configuration as the program works with it: a NAME.CFG file is loaded by its name with the
// rules of its machine type and its part properties (a status of the parameter table it names is
// no failure here); a file of another name is read as it stands. `full` gives the whole result,
// not the status text alone.
bool Read(const CString& path, CConfigData& config, std::string& message, bool full = false)
{
    CFileResult result;
    if (ExtensionPart(path).CompareNoCase(CString(u".CFG")) == 0) {
        result = LoadConfigurationFile(config, path);
        if (!result && !IsConfigurationReadFailure(result.status))
            return true;
    } else {
        config.ConfigFolder = FolderPart(path);
        result = config.ReadFile(path);
    }
    if (!result) {
        message = std::string(StringTableText(result.status));
        for (char& c : message)
            if (c == '\n')
                c = ' ';
        if (full)
            message = ResultText(result, message);
        return false;
    }
    return true;
}

bool Dump(program::CProgramObjects&, const CString& path, Listing& out, std::string& message)
{
    CConfigData config;
    if (!Read(path, config, message, true))
        return false;
    for (const auto& [key, value] : config.Listing())
        out[key.ToUtf8()] = value.ToUtf8();
    return true;
}

bool Convert(program::CProgramObjects&, const CString& in, const CString& outPath, std::string& message)
{
    CConfigData config;
    if (!Read(in, config, message, true))
        return false;
    config.ConfigFolder = FolderPart(outPath);
    const std::vector<uint8_t> bytes = config.FileBytes();
    if (!AtomicSaveFile(ToNative(outPath),
                        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        message = "The file cannot be saved.";
        return false;
    }
    return true;
}

} // namespace

FileKind ConfigurationKind() { return {"configuration", Matches, Dump, Convert}; }

} // namespace tarnex::tool

#include "app/StartUp.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "part/ops/StrokeFont.h"
#include "platform/Interaction.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/SettingsStore.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "program/ProgramObjects.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifndef TARNEX_DATA_DIR
#define TARNEX_DATA_DIR "data"
#endif

namespace tarnex::app {

CString ProgramDataFolder()
{
    const char* data = std::getenv("TARNEX_DATA");
    return FromNative(data && *data ? data : TARNEX_DATA_DIR);
}

namespace {

namespace fs = std::filesystem;

bool IsConfigurationFile(const fs::path& path)
{
    std::string ext = path.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".CFG";
}

// The name of the first configuration file of the folder by name, empty when it has none.
CString FirstConfiguration(const fs::path& folder)
{
    std::error_code error;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && IsConfigurationFile(entry.path()))
            names.push_back(entry.path().stem().string());
    if (names.empty())
        return {};
    std::sort(names.begin(), names.end());
    return FromNative(names.front());
}

// The settings record is the user's once it was written (it always holds the window's place),
// else the system file's; a first start has neither a written record nor a "Last Config" in the
// system file.
bool IsFirstStart(const CSettingsStore& store)
{
    const CString key(CLaserReg::kKey);
    if (store.SourceOf(key, CString(u"Start X")) == CSettingsStore::Source::user)
        return false;
    CSettingsStore system(std::string(), store.SystemFile());
    system.Load();
    return system.SourceOf(key, CString(u"Last Config")) == CSettingsStore::Source::none;
}

} // namespace

CString UserConfigFolder(const CSettingsStore& store)
{
    const fs::path settings(store.UserFile().empty() ? CSettingsStore::DefaultUserFile() : store.UserFile());
    return FromNative((settings.parent_path() / "config").string());
}

CString ProvideUserConfiguration(const CString& sampleFolder, const CString& folder, std::string* error,
                                 const CString& listsFolder)
{
    const fs::path target(ToNative(folder));
    CString name = FirstConfiguration(target);
    if (!name.IsEmpty())
        return name;
    std::error_code failed;
    fs::create_directories(target, failed);
    if (!failed)
        // Files already there (a list the user keeps) are left as they are.
        fs::copy(fs::path(ToNative(sampleFolder)), target,
                 fs::copy_options::recursive | fs::copy_options::skip_existing, failed);
    // The default sheet and cutoff lists, which the configuration's folder holds.
    for (const char16_t* list : {u"DefaultSheetList.xml", u"DefaultSheetCutoffs.xml"}) {
        const fs::path from(ToNative(JoinPath(listsFolder, CString(list))));
        if (!failed && !listsFolder.IsEmpty() && fs::exists(from))
            fs::copy_file(from, target / from.filename(), fs::copy_options::skip_existing, failed);
    }
    if (failed) {
        if (error)
            *error = failed.message();
        return {};
    }
    return FirstConfiguration(target);
}

int StartUp(program::CProgramObjects& objects, const CSettingsStore& store, const CString& dataFolder,
            IInteraction& interaction, CString* firstStartFolder)
{
    CLaserReg& settings = objects.Settings();
    settings.Read(store);
    if (firstStartFolder)
        *firstStartFolder = CString();
    if (IsFirstStart(store)) {
        // A first start asks nothing: the user gets a copy of the sample configuration to work in.
        const CString folder = UserConfigFolder(store);
        const CString name = ProvideUserConfiguration(JoinPath(dataFolder, CString(u"config")), folder, nullptr,
                                                      JoinPath(dataFolder, CString(u"samples")));
        if (!name.IsEmpty()) {
            settings.ConfigPath = folder;
            settings.LastConfig = name;
            if (firstStartFolder)
                *firstStartFolder = folder;
        }
    }
    // The motion translator plans with the user's translator settings; reading them writes nothing.
    CSettingsStore translatorSettings = store;
    nc::GlobalInterpreter().LoadSettings(translatorSettings);
    if (settings.ConfigPath.IsEmpty())
        settings.ConfigPath = JoinPath(dataFolder, CString(u"config"));
    while (settings.ConfigPath.GetLength() > 1 &&
           (settings.ConfigPath.Right(1) == CString(u"/") || settings.ConfigPath.Right(1) == CString(u"\\")))
        settings.ConfigPath = settings.ConfigPath.Left(settings.ConfigPath.GetLength() - 1);

    tarnex::part::SetFontsFolder(JoinPath(dataFolder, CString(u"fonts")));
    CConfigData& config = objects.Config();
    config.ConfigFolder = settings.ConfigPath;
    config.ProgramFolder = dataFolder;
    // Saves that were killed left their temporary files beside the settings and configurations.
    const std::string settingsFile = store.UserFile().empty() ? CSettingsStore::DefaultUserFile() : store.UserFile();
    RemoveSaveLeftovers(fs::path(settingsFile).parent_path().string());
    RemoveSaveLeftovers(ToNative(settings.ConfigPath));
    const int status = config.Load(settings.LastConfig).status;
    if (status != kStatusSuccess)
        interaction.ShowMessage(CString(std::string(StringTableText(status))), MessageKind::warning);
    return status;
}

} // namespace tarnex::app

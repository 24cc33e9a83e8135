#include "app/StartUp.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "part/ops/StrokeFont.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/SettingsStore.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "program/ProgramObjects.h"

#include <cstdlib>
#include <string>

#ifndef TARNEX_DATA_DIR
#define TARNEX_DATA_DIR "data"
#endif

namespace tarnex::app {

CString ProgramDataFolder()
{
    const char* data = std::getenv("TARNEX_DATA");
    return FromNative(data && *data ? data : TARNEX_DATA_DIR);
}

int StartUp(program::CProgramObjects& objects, const CSettingsStore& store, const CString& dataFolder,
            IInteraction& interaction)
{
    CLaserReg& settings = objects.Settings();
    settings.Read(store);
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
    const int status = config.Load(settings.LastConfig).status;
    if (status != kStatusSuccess)
        interaction.ShowMessage(CString(std::string(StringTableText(status))), MessageKind::warning);
    return status;
}

} // namespace tarnex::app

// tarnex-tool config: the configuration sets of a configuration folder.
//   config [--folder DIR] [--current NAME] list
//   config [--folder DIR] [--current NAME] new NAME | rename NAME | delete
//   config [--folder DIR] backup ARCHIVE | restore ARCHIVE
// The folder defaults to the settings' "Config Path", the current configuration to "Last Config".
// Questions take their default answers; every message goes to the standard error.
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/editor/ConfigBackup.h"
#include "config/editor/ConfigSets.h"
#include "platform/Interaction.h"
#include "platform/SettingsStore.h"
#include "program/ProgramObjects.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tarnex::tool {

int ConfigCommand(int argc, char** argv, program::CProgramObjects& program)
{
    std::vector<std::string> args(argv + 2, argv + argc);
    CString folder, current;
    bool haveFolder = false, haveCurrent = false;
    while (args.size() >= 2 && (args[0] == "--folder" || args[0] == "--current")) {
        (args[0] == "--folder" ? folder : current) = CString(args[1]);
        (args[0] == "--folder" ? haveFolder : haveCurrent) = true;
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty())
        return 1;
    const std::string op = args[0];
    const bool oneArgument = op == "new" || op == "rename" || op == "backup" || op == "restore";
    if (!(oneArgument ? args.size() == 2 : (op == "list" || op == "delete") && args.size() == 1))
        return 1;

    CLaserReg& settings = program.Settings();
    CSettingsStore store(CSettingsStore::DefaultUserFile(), CSettingsStore::DefaultSystemFile());
    store.Load();
    settings.Read(store);
    if (!haveFolder)
        folder = settings.ConfigPath;
    if (!haveCurrent)
        current = settings.LastConfig;
    if (folder.IsEmpty()) {
        std::fprintf(stderr, "config: no configuration folder (give --folder or set \"Config Path\")\n");
        return 2;
    }

    CHeadlessInteraction interaction([](const CString& kind, const CString& text) {
        std::fprintf(stderr, "%s: %s\n", kind.ToUtf8().c_str(), text.ToUtf8().c_str());
    });
    if (op == "backup")
        return config::WriteBackup(folder, CString(args[1]), interaction).written ? 0 : 2;
    if (op == "restore")
        return config::RestoreBackup(folder, CString(args[1]), interaction).restored ? 0 : 2;

    CConfigData& configuration = program.Config();
    config::CConfigSets sets(configuration, folder, interaction);
    if (op == "list") {
        for (const CString& name : sets.Names())
            std::printf("%s\n", name.ToUtf8().c_str());
        return 0;
    }
    if (current.IsEmpty() || !sets.Load(current)) {
        std::fprintf(stderr, "config: the current configuration \"%s\" could not be loaded from %s\n",
                     current.ToUtf8().c_str(), folder.ToUtf8().c_str());
        return 2;
    }
    bool done = false;
    if (op == "new")
        done = sets.New(CString(args[1]));
    else if (op == "rename")
        done = sets.Rename(CString(args[1]));
    else
        done = sets.Delete();
    if (done)
        std::printf("current = %s\n", configuration.Name.ToUtf8().c_str());
    return done ? 0 : 2;
}

} // namespace tarnex::tool

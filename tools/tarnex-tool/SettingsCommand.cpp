/*
 * Loads the settings store from the default user and system files, either to fill a caller's
 * settings or to print both file names and each value with its key and source.
 */
#include "tools/tarnex-tool/SettingsCommand.h"

#include "config/LaserReg.h"
#include "platform/SettingsStore.h"

#include <cstdio>

namespace tarnex::tool {

CSettingsStore LoadSettingsStore()
{
    CSettingsStore store(CSettingsStore::DefaultUserFile(), CSettingsStore::DefaultSystemFile());
    store.Load();
    return store;
}

void ReadShownSettings(CLaserReg& settings) { settings.Read(LoadSettingsStore()); }

int SettingsCommand()
{
    const CSettingsStore store = LoadSettingsStore();
    std::printf("user file = %s\nsystem file = %s\n", store.UserFile().c_str(), store.SystemFile().c_str());
    for (const CLaserReg::ValueSource& v : CLaserReg::Sources(store)) {
        std::string name = v.name.ToUtf8();
        // Tabs in a name become blanks in this copy only; the store itself is not changed.
        for (char& c : name)
            if (c == '\t')
                c = ' ';
        std::printf("%s\\%s = %s [%s]\n", v.key.ToUtf8().c_str(), name.c_str(), v.text.ToUtf8().c_str(),
                    v.source.ToUtf8().c_str());
    }
    return 0;
}

} // namespace tarnex::tool

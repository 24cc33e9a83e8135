#pragma once

#include "platform/CString.h"

class CSettingsStore;

namespace tarnex {
class IInteraction;
}
namespace tarnex::program {
class CProgramObjects;
}

namespace tarnex::app {

// The program's data folder, which holds the sample configuration in "config": TARNEX_DATA when
// set, else the folder the program was built with.
CString ProgramDataFolder();

// The start of every front end after the program-wide objects: the settings record read from the
// store, the configuration's folders set (an empty "Config Path" is the data folder's "config",
// a trailing separator removed) and the configuration named in "Last Config" loaded as the
// program's one configuration. A failure is said through the interaction and start-up goes on
// with what the loader left. The settings are never written. Answers the loader's status.
int StartUp(program::CProgramObjects& objects, const CSettingsStore& store, const CString& dataFolder,
            IInteraction& interaction);

} // namespace tarnex::app

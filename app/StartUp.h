#pragma once

#include "platform/CString.h"

#include <string>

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
//
// A first start (no settings record written yet, no "Last Config" in the system file) asks nothing: the sample
// configuration folder and the sample default sheet and cutoff lists are copied into the user's
// configuration folder, beside the settings file,
// unless that folder holds a configuration already, and "Config Path" and "Last Config" name it.
// `firstStartFolder`, when given, receives that folder on a first start and is emptied otherwise.
int StartUp(program::CProgramObjects& objects, const CSettingsStore& store, const CString& dataFolder,
            IInteraction& interaction, CString* firstStartFolder = nullptr);

// The user's own configuration folder of a first start: "config" beside the settings file.
CString UserConfigFolder(const CSettingsStore& store);
// Copies the sample configuration folder to `folder` unless it holds a ".CFG" file already, with
// the default sheet and cutoff lists of `listsFolder` when given, and answers the name of its first
// configuration (empty when there is none, or the copy failed).
CString ProvideUserConfiguration(const CString& sampleFolder, const CString& folder, std::string* error = nullptr,
                                 const CString& listsFolder = {});

} // namespace tarnex::app

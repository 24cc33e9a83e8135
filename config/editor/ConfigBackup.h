#pragma once

#include "platform/CString.h"

#include <ctime>
#include <vector>

namespace tarnex {
class IInteraction;
}

// Every configuration set of a configuration folder in one zip archive, and back. Entries are
// deflated and named with "/" inside the archive; "\" is accepted when reading.
namespace tarnex::config {

// "OndrelCfg_<mm_dd_yy>.zip" for the local date of `now`.
CString SuggestedBackupName(std::time_t now);

struct BackupResult {
    bool written = false;         // the archive is in place
    int count = 0;                // files added
    std::vector<CString> skipped; // files that exist but could not be added
};

// Each configuration file of the folder, its part-properties file when the configuration loads,
// and the files of its library folder ("*.lib" or "*.txt" by machine type) go into the archive.
// The archive is written beside its path and put there only once it is complete and closed.
BackupResult WriteBackup(const CString& folder, const CString& archivePath, IInteraction& interaction);

struct RestoreResult {
    bool restored = false; // the folder now holds the archive's files
    int count = 0;         // entries extracted
};

// Extracts the archive over a copy of the folder and then exchanges the copy with the folder in
// one step, so that the folder is either left as it was or holds the whole restore. An entry that
// would leave the folder (a drive, a leading separator, a "..") is refused by name. After a
// failed entry the interaction chooses "Abort" (the default), "Retry" or "Ignore".
RestoreResult RestoreBackup(const CString& folder, const CString& archivePath, IInteraction& interaction);

// True when an entry name of an archive stays inside the folder it is extracted to.
bool IsSafeEntryName(const CString& name);

} // namespace tarnex::config

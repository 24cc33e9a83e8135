// The restore of configuration backups on arbitrary archives: it never crashes, never writes
// outside the configuration folder, and a restore it does not finish leaves the folder as it was.
#include "config/editor/ConfigBackup.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Path.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string bytes;
        if (e.is_regular_file())
            tarnex::ReadFileBytes(e.path().string(), bytes);
        // The iterator's paths lie under the root as given: no need to resolve links for the name.
        files[e.path().lexically_relative(root).string()] = bytes;
    }
    return files;
}

void Fill(const fs::path& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder / "Lib");
    std::ofstream(folder / "A.CFG") << "the configuration as it was";
    std::ofstream(folder / "Lib" / "steel.lib") << "library";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fs::path root =
        fs::path(tarnex::ToNative(tarnex::TempFolder())) / ("tarnex-fuzz-restore." + std::to_string(getpid()));
    static const fs::path folder = root / "config";
    static const fs::path archive = root / "in.zip";
    static const struct Cleanup {
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove_all(root, ec);
        }
    } cleanup;
    // A restore that did not finish left the folder as Fill made it (that is checked below), so
    // only a finished one needs it made again: the folder's making was a fifth of each input.
    static bool filled = false;
    static std::map<std::string, std::string> before;
    if (!filled) {
        Fill(folder);
        before = Snapshot(folder);
        filled = true;
    }
    {
        std::ofstream f(archive, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    tarnex::CHeadlessInteraction interaction;
    const auto result = tarnex::config::RestoreBackup(tarnex::FromNative(folder.string()),
                                                      tarnex::FromNative(archive.string()), interaction);
    if (result.restored)
        filled = false;
    else if (Snapshot(folder) != before)
        std::abort();
    // Nothing but the folder and the archive beside it.
    for (const auto& e : fs::directory_iterator(root))
        if (e.path() != folder && e.path() != archive)
            std::abort();
    return 0;
}

/*
 * Reads the environment switches into the engine and gives it helpers for work folders, files,
 * angles and drawing names. Two lists in the engine tie the file part together: nestMakeWorkFolder
 * records each folder it creates, nestFileOpen each file it creates, and
 * nestCleanEarlierWorkFolders deletes only what stands in them. The path helpers build on
 * engine.workFolder, so nestSessionInit has to store it before they are used.
 */
#include "engine/base/nestSession.h"

#include "engine/base/nestEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace zorafit {

namespace fs = std::filesystem;

int nestReadSwitch(const char* variable, std::string_view keyword, int current)
{
    const char* value = std::getenv(variable);
    if (!value) return 0;
    // The whole value must match: with the keyword "ON", the values "on" and "ON " both leave the
    // switch at current.
    return keyword == value ? 1 : current;
}

void nestSessionInit(nestEngine& engine, std::string_view workFolder)
{
    engine.journal.on = nestReadSwitch("ZORAFIT_MODE", nestJournalKeyword, engine.journal.on);
    engine.timerSwitch = nestReadSwitch("ZORAFIT_TIMER", nestTimerKeyword, engine.timerSwitch);
    engine.workFolder = workFolder;
    engine.tracker.reset();
    engine.partPlacedFlag = 0;
}

std::string nestMakeWorkFolder(nestEngine& engine, std::string_view baseFolder)
{
    std::error_code ec;
    fs::path base = baseFolder.empty() ? fs::temp_directory_path(ec) : fs::path(baseFolder);
    // The base folder must exist already; only the folder inside it is created here.
    if (ec || !fs::is_directory(base, ec)) return {};
    // An unpredictable name, made only when it does not exist yet, so that no other engine's or
    // process's folder is ever taken over.
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        // 48 random bits print as exactly 12 hex digits, zero-padded, which with the terminator
        // fit the 24 characters.
        std::snprintf(suffix, sizeof suffix, "%012llx", static_cast<unsigned long long>(random() & 0xffffffffffffULL));
        fs::path folder = base / (std::string("tmpnst") + suffix);
        if (fs::create_directory(folder, ec)) {
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
            engine.workFoldersMade.push_back(folder.string());
            return folder.string();
        }
        // A name already taken gives false with no error and leads to another try; a real error
        // would meet each further name too, so it ends the search.
        if (ec) return {};
    }
    return {};
}

void nestCleanEarlierWorkFolders(nestEngine& engine)
{
    std::vector<std::string> kept;
    for (const std::string& folder : engine.workFoldersMade) {
        // The folder in use is spared only while the engine is not closed; after closing it is
        // cleaned like the others.
        if (folder == engine.workFolder && engine.state != nestStateClosed) {
            kept.push_back(folder);
            continue;
        }
        std::error_code ec;
        auto inFolder = [&](const std::string& file) { return fs::path(file).parent_path() == fs::path(folder); };
        for (const std::string& file : engine.filesMade)
            if (inFolder(file)) fs::remove(file, ec);
        std::erase_if(engine.filesMade, inFolder);
        // Removing a folder that still holds something fails, so it stays listed for the next
        // call. One that is already gone is dropped from the list.
        if (!fs::remove(folder, ec) && fs::exists(folder, ec)) kept.push_back(folder);
    }
    engine.workFoldersMade = std::move(kept);
}

std::string nestWorkPath(const nestEngine& engine, std::string_view name)
{
    return engine.workFolder + "/" + std::string(name);
}

std::string nestWorkFileName(const nestEngine& engine, std::string_view base, const char* extension, int number)
{
    std::string path = nestWorkPath(engine, base);
    // Zero counts as a number: base "part", number 0 and extension ".tmp" end in "part0.tmp",
    // while -1 gives "part.tmp".
    if (number >= 0) path += std::to_string(number);
    if (extension) path += extension;
    return path;
}

int nestPathExists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec) ? 0 : -1;
}

nestFile nestFileOpen(nestEngine& engine, const std::string& path, const char* mode)
{
    // This has to be found out before fopen, which creates the file itself. A file that was there
    // before is not listed, so the cleaning leaves it alone.
    bool creates = mode && (mode[0] == 'w' || mode[0] == 'a') && nestPathExists(path) != 0;
    nestFile file(std::fopen(path.c_str(), mode));
    if (file && creates) engine.filesMade.push_back(path);
    return file;
}

std::size_t nestFread(void* buffer, std::size_t itemSize, std::size_t count, std::FILE* file)
{
    return file ? std::fread(buffer, itemSize, count, file) : 0;
}

std::size_t nestFwrite(const void* buffer, std::size_t itemSize, std::size_t count, std::FILE* file)
{
    return file ? std::fwrite(buffer, itemSize, count, file) : 0;
}

int nestMkdir(const std::string& path)
{
    std::error_code ec;
    // A folder that exists already also gives -1, since create_directory reports true only for a
    // new one.
    return fs::create_directory(path, ec) ? 0 : -1;
}

void nestWrapAnglePeriod(double& angle, double period)
{
    // A damaged far-off angle is brought near the period first: stepping it there one period at a
    // time would take forever, or never end where a step is below its precision.
    if (std::fabs(angle) > 1024.0 * period) angle = std::fmod(angle, period);
    // The period must be above zero, or these loops would not end. With 360, -30 becomes 330 and
    // 720 stops at 360, because the upper bound itself is kept.
    if (angle < 0.0) {
        while (angle < 0.0) angle += period;
    } else {
        while (angle > period) angle -= period;
    }
}

void nestWrapAngle360(double& angle) { nestWrapAnglePeriod(angle, 360.0); }

void nestSetDrawingOwnerName(nestEngine& engine)
{
    if (engine.dwgOwnerKind == nestOwnerPart) engine.dwgOwnerName = engine.currentPartName;
    else if (engine.dwgOwnerKind == nestOwnerSheet) engine.dwgOwnerName = engine.currentSheetName;
    else engine.dwgOwnerName = "Unknown";
}

} // namespace zorafit

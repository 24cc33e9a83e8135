/*
 * Deletes a run's work files by trying each known extension on a stem, and touches only paths
 * recorded in the engine's filesMade. The run cleanup takes its stems from the listed parts' short
 * ids, so it must run while the part list still exists.
 */
#include "engine/profiles/parts/runCleanup.h"

#include "engine/profiles/parts/nestOrderLists.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zorafit {

namespace {

constexpr const char* workFileExtensions[] = {".cmp",  ".cmp1", ".cmp2", ".cmp3", ".cmp4", ".cmp5",
                                              ".cmp6", ".cmp7", ".ext",  ".off",  ".php",  ".exp",
                                              ".pip",  ".org",  ".cmc",  ".exc",  ".ofc",  ".clay"};

void deleteOwnFile(nestEngine& engine, const std::string& path)
{
    auto made = std::find(engine.filesMade.begin(), engine.filesMade.end(), path);
    if (made == engine.filesMade.end()) return;
    std::error_code ec;
    // A file that is already gone also loses its record; one that could not be removed keeps it,
    // so a later call can try again.
    if (std::filesystem::remove(path, ec) || !std::filesystem::exists(path, ec)) engine.filesMade.erase(made);
}

} // namespace

int nestDeleteWorkFiles(nestEngine& engine, const std::string& stem)
{
    for (const char* extension : workFileExtensions) deleteOwnFile(engine, stem + extension);
    return 1;
}

int nestRunCleanup(nestEngine& engine)
{
    std::string folder = engine.workFolder + "/";
    if (nestPartList* list = nestPartListOf(engine)) {
        for (int i = 0; i < list->count(); ++i) nestDeleteWorkFiles(engine, folder + list->at(i)->type.shortId.data());
        deleteOwnFile(engine, folder + "ORDER.DAT");
    }
    // Done even when there is no part list.
    nestDeleteWorkFiles(engine, folder + "cutseq");
    return 1;
}

} // namespace zorafit

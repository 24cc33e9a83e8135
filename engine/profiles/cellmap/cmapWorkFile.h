#pragma once

// Cell-map work files: per prepared part and map kind, a 28-byte header and one map record per
// orientation, with companion files for border maps and rotated outlines. Every value is
// little-endian without padding, written and read in one pass through the current work store.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/cellmap/cmapWorkStore.h"

namespace zorafit {

inline constexpr std::size_t cmapWorkHeaderSize = 28;
inline constexpr std::size_t cmapRecordHeaderSize = 78;
// Two work-file cell sizes this close are the same resolution.
inline constexpr double cmapResolutionTolerance = 1e-4;

// ---- One map record and the work header.

// Appends one map record; 1, or 0 at the first short write.
int cmapWriteToFile(const angularCmap& record, cmapByteSink& file);
// Reads one map record into the record's stored fields and returns its map (kind 1: run lists of
// page size 30, kind 2: 10, both with capacity = the row's run count), or null at a short read or
// a record whose sizes or runs no map of ours can have. Total cells and longest runs are 0.
cellMapPtr cmapReadFromFile(cmapByteSource& file, angularCmap& record, cmapKind kind);
int cmapWriteWorkHeader(cmapByteSink& file, double cellSize, double offset, double reserved, std::int32_t count);
int cmapReadWorkHeader(cmapByteSource& file, double* cellSize, double* offset, double* reserved, std::int32_t* count);

// ---- Work files of a part.

// The extension a placement file code reads: 2 ".ext", 3 ".pip", 4 ".cmc", 5 ".exc", 6 ".php",
// 7 ".exp", 10..16 ".cmp1".. ".cmp7", any other ".cmp".
const char* cmapWorkFileExtension(int fileCode);
// folder "/" shortId extension.
std::string cmapWorkFilePath(const std::string& folder, const std::string& shortId, const std::string& extension);
// Creates the file in the current store and writes its header; null when either fails.
std::unique_ptr<cmapByteSink> cmapCreateWorkFile(const std::string& path, double cellSize, double offset,
                                                 double reserved, std::int32_t count);
// Opens a part's work file of the file code (in the engine's work folder when folderMode is 2,
// else by the name as given), reads its header and gives its map count; null when the file is
// missing or its header cannot be read. A cell size that differs from the resolution by 1e-4 or
// more is reported as warning 612 with the part's name; the file is still used.
std::unique_ptr<cmapByteSource> cmapOpenWorkFile(const std::string& shortId, double resolution, int folderMode,
                                                 std::int32_t* count, int fileCode, const std::string& partName);
// Removes every work file of a base path that exists.
void cmapDeleteWorkFiles(const std::string& basePath);

// ---- Profile work files (".off", ".org").

int cmapWriteProfileCount(cmapByteSink& file, std::int32_t count);
// One orientation block: the drawing's profiles with its box (min x, min y, max x, max y).
int cmapWriteProfileBlock(cmapByteSink& file, const nestDrawing& drawing, const double box[4], double angle,
                          double offset, std::int32_t commonPunch);

// ---- Debugging.

// A CAD script of one rectangle per run, in cell units; only when enabled is 1.
int cmapPlotDebug(const std::string& path, int enabled, const cellMap& map);
// The plot under a name made from a template: its file-name part (any folder dropped) extended
// with "---", the number, "_" and the value as an integer, without extension, in the debug folder
// (the engine's work folder, else the temporary folder). The path written, empty when none was.
std::string cmapPlotDebugNamed(const std::string& name, int number, double value, const cellMap& map);

} // namespace zorafit

#pragma once

// The engine's environment: the switches read at open, the work folder of the open engine, the
// file wrappers through which the engine reaches files, and the name drawing messages carry.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace zorafit {

class nestEngine;

struct nestFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using nestFile = std::unique_ptr<std::FILE, nestFileCloser>;

// The word ZORAFIT_MODE must hold, in full and with case, to switch the journal on.
inline constexpr std::string_view nestJournalKeyword = "JOURNAL";
// The word ZORAFIT_TIMER must hold to switch the run timer summary on.
inline constexpr std::string_view nestTimerKeyword = "ON";

// A switch from the environment: unset gives 0, the keyword gives 1, anything else keeps it.
int nestReadSwitch(const char* variable, std::string_view keyword, int current);

// Reads the two switches, keeps the work folder, resets the allocation tracker and the
// placed-a-part flag.
void nestSessionInit(nestEngine& engine, std::string_view workFolder);

// Makes a folder of this engine's own under the base folder ("tmpnst" and a unique ending) and
// remembers it; empty when none can be made.
std::string nestMakeWorkFolder(nestEngine& engine, std::string_view baseFolder);
// Deletes the files this engine made in its earlier work folders and removes those folders when
// they are empty then; nothing that another engine or process made is touched.
void nestCleanEarlierWorkFolders(nestEngine& engine);

// "<work folder>/<name>".
std::string nestWorkPath(const nestEngine& engine, std::string_view name);
// "<work folder>/<base><number>" (no number when it is negative) and the extension if given.
std::string nestWorkFileName(const nestEngine& engine, std::string_view base, const char* extension, int number);

// 0 when the path exists, -1 otherwise.
int nestPathExists(const std::string& path);
// Opens a file with a standard mode; a file this engine creates is remembered as its own.
nestFile nestFileOpen(nestEngine& engine, const std::string& path, const char* mode);
std::size_t nestFread(void* buffer, std::size_t itemSize, std::size_t count, std::FILE* file);
std::size_t nestFwrite(const void* buffer, std::size_t itemSize, std::size_t count, std::FILE* file);
// 0 when the folder was made.
int nestMkdir(const std::string& path);

// Brings an angle in degrees into [0, 360] in place: 360 stays 360, -360 becomes 0.
void nestWrapAngle360(double& angle);
// The same rule for any period (2 pi for radians).
void nestWrapAnglePeriod(double& angle, double period);

// Owner kinds of the drawing being read.
inline constexpr int nestOwnerSheet = 1;
inline constexpr int nestOwnerPart = 2;
// Sets the name that drawing-input messages carry from the owner kind.
void nestSetDrawingOwnerName(nestEngine& engine);

} // namespace zorafit

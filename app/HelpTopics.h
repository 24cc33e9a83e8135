#pragma once

#include <span>
#include <string>
#include <vector>

// The help topic table: which page of the user guide each window and dialog opens on F1, by the
// number it is known by (its frame's template or its dialog's resource number), and where the
// guide is found.
namespace tarnex::app {

struct HelpTopic {
    int context;
    const char* page; // relative to the guide's folder
};

inline constexpr const char* kHelpContentsPage = "index.md";

std::span<const HelpTopic> HelpTopics();

// The page of the first of the numbers (innermost first) the table knows, looked up by their low
// 16 bits; the contents page when it knows none.
std::string HelpPageFor(const std::vector<int>& contexts);

// The guide's folder: "share/doc/tarnex/guide" beside the program's folder, as installed and in
// the build tree, else the repository's own; empty when neither holds the contents page.
std::string GuideFolder(const std::string& programFolder);

} // namespace tarnex::app

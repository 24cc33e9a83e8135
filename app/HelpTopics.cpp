#include "app/HelpTopics.h"

#include <filesystem>
#include <system_error>

namespace tarnex::app {

namespace {

// The windows and dialogs with a page of their own. Several numbers share a page where the guide
// tells of them together: the three kinds of drawing, the conversion dialog's pages, the
// configuration editor's pages, the nest window's pages.
constexpr HelpTopic kTopics[] = {
    {1707, "grid-nest.md"},          // grid part list page
    {1708, "grid-nest.md"},          // grid cut sequence page
    {106, "part-editor.md"},         // part window
    {152, "cutting-technology.md"},  // ramp properties
    {1709, "cutting-technology.md"}, // sequence number and cut direction of a path
    {239, "cutting-technology.md"},  // Edit Text
    {151, "process-libraries.md"},   // process library window
    {159, "nest.md"},                // sheet list page
    {148, "nest.md"},                // nest layout page
    {1385, "nest.md"},               // cut sequence page
    {112, "layouts.md"},             // layout window
    {133, "nc-editor.md"},           // NC editor
    {7104, "plot.md"},               // plot window
    {194, "reports.md"},             // text report window
    {113, "groups.md"},              // group editor
    {117, "custom-leads.md"},        // lead-in window
    {164, "drawings.md"},            // IGES drawing window
    {149, "drawings.md"},            // DWG drawing window
    {129, "drawings.md"},            // DXF drawing window
    {242, "cad-convert.md"},         // Cad File Convert
    {243, "cad-convert.md"},         // its General page
    {1713, "cad-convert.md"},        // its Advanced page
    {1714, "cad-convert.md"},        // its Lead In/Out page
    {2506, "configuration.md"},      // Production Report page
    {2505, "configuration.md"},      // Process Parameters page
    {107, "configuration.md"},       // Machine Config page
    {108, "configuration.md"},       // Common Posting Options - 1
    {109, "configuration.md"},       // Common Posting Options - 2
    {2510, "configuration.md"},      // Posting Options RV-20 and its family
    {2509, "configuration.md"},      // Posting Options RV-10
    {2520, "configuration.md"},      // Posting Options RV-30
    {2511, "configuration.md"},      // Time Study Parameters
    {2512, "configuration.md"},      // Time Study Parameters of the older controls
    {207, "first-start.md"},         // Color Preferences
    {1715, "nest.md"},               // summary page
    {419, "reports.md"},             // XML report window
    {2526, "configuration.md"},      // Preferences page
    {447, "shape-library.md"},       // Shape Library
    {422, "fixture-nest.md"},        // fixture window
    {2533, "configuration.md"},      // Posting Options - 1 of the generic post
    {2534, "configuration.md"},      // Posting Options - 2 of the generic post
    {426, "fixture-nest.md"},        // Fixture Properties
    // The windows of this program that the numbers above leave out.
    {128, "nest.md"},               // nest window, and its part list page
    {360, "grid-nest.md"},          // grid nest window
    {110, "configuration.md"},      // configuration editor, on a page of no number above
    {497, "process-libraries.md"},  // material library window
    {408, "custom-leads.md"},       // lead-out window
    {111, "nc-output.md"},          // hole alignment window
    {172, "cutting-technology.md"}, // Change Cutting Sequence
};

} // namespace

std::span<const HelpTopic> HelpTopics() { return kTopics; }

std::string HelpPageFor(const std::vector<int>& contexts)
{
    for (const int context : contexts)
        for (const HelpTopic& topic : kTopics)
            if (topic.context == (context & 0xFFFF))
                return topic.page;
    return kHelpContentsPage;
}

std::string GuideFolder(const std::string& programFolder)
{
    std::error_code error;
    const std::filesystem::path installed =
        std::filesystem::path(programFolder) / ".." / "share" / "doc" / "tarnex" / "guide";
    for (const std::filesystem::path& folder : {installed, std::filesystem::path(TARNEX_GUIDE_SOURCE)})
        if (std::filesystem::is_regular_file(folder / kHelpContentsPage, error))
            return std::filesystem::weakly_canonical(folder, error).string();
    return {};
}

} // namespace tarnex::app

#include "app/DocTemplates.h"
#include "app/HelpTopics.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tarnex::app;
namespace fs = std::filesystem;

const fs::path kGuide = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "docs" / "guide";

std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The targets of a page's Markdown links and pictures, outside code spans, without their anchors.
struct Targets {
    std::vector<std::string> pages;
    std::vector<std::string> pictures;
    std::vector<std::string> outside;
};

Targets TargetsOf(const std::string& text)
{
    Targets targets;
    const std::regex link(R"((!?)\[[^\]]*\]\(([^)\s#]*)[^)]*\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[2];
        if (target.find("://") != std::string::npos)
            targets.outside.push_back(target);
        else if ((*it)[1] == "!")
            targets.pictures.push_back(target);
        else if (!target.empty())
            targets.pages.push_back(target);
    }
    return targets;
}

// Every window and dialog of the table has a page of the guide, and a page about a window shows it.
TEST(HelpTopics, EveryNumberHasAPageThatExistsWithPictures)
{
    std::set<int> seen;
    for (const HelpTopic& topic : HelpTopics()) {
        EXPECT_TRUE(seen.insert(topic.context).second) << topic.context << " is in the table twice";
        const fs::path page = kGuide / topic.page;
        ASSERT_TRUE(fs::is_regular_file(page)) << topic.context << ": no page " << page;
        EXPECT_FALSE(TargetsOf(Read(page)).pictures.empty())
            << topic.page << ", the page of " << topic.context << ", shows no picture of its window";
    }
    // Each kind of window the program registers opens a page of its own.
    for (const CDocTemplateInfo& kind : DocTemplates())
        EXPECT_TRUE(seen.count(kind.ResourceId)) << kind.Frame << " (" << kind.ResourceId << ") has no page";
}

// The contents page reaches every page of the guide; every link and picture names a file there,
// and no page leads outside the guide, which the help window does not follow.
TEST(HelpTopics, EveryPageIsReachedFromTheContents)
{
    std::set<fs::path> pages;
    for (const fs::directory_entry& entry : fs::directory_iterator(kGuide))
        if (entry.path().extension() == ".md")
            pages.insert(fs::canonical(entry.path()));
    ASSERT_TRUE(pages.count(fs::canonical(kGuide / kHelpContentsPage)));
    std::set<fs::path> reached;
    std::vector<fs::path> next{fs::canonical(kGuide / kHelpContentsPage)};
    while (!next.empty()) {
        const fs::path page = next.back();
        next.pop_back();
        if (!reached.insert(page).second)
            continue;
        const Targets targets = TargetsOf(Read(page));
        EXPECT_TRUE(targets.outside.empty()) << page.filename() << " leads outside the guide: " << targets.outside[0];
        for (const std::string& picture : targets.pictures)
            EXPECT_TRUE(fs::is_regular_file(page.parent_path() / picture))
                << page.filename() << ": no picture " << picture;
        for (const std::string& target : targets.pages) {
            const fs::path linked = page.parent_path() / target;
            if (!fs::is_regular_file(linked)) {
                ADD_FAILURE() << page.filename() << ": no page " << target;
                continue;
            }
            EXPECT_EQ(linked.extension(), ".md") << page.filename() << " links " << target;
            next.push_back(fs::canonical(linked));
        }
    }
    for (const fs::path& page : pages)
        EXPECT_TRUE(reached.count(page)) << page.filename() << " is reached from no page";
    EXPECT_EQ(reached, pages);
}

// F1 takes the innermost number the table knows, by its low 16 bits; none gives the contents.
TEST(HelpTopics, F1TakesTheInnermostNumberTheTableKnows)
{
    struct Case {
        std::vector<int> contexts;
        std::string page;
    } cases[] = {
        {{106}, "part-editor.md"},     {{159, 128}, "nest.md"},     {{4321, 110}, "configuration.md"},
        {{0x20000 + 7104}, "plot.md"}, {{4321}, kHelpContentsPage}, {{}, kHelpContentsPage},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpPageFor(c.contexts), c.page) << (c.contexts.empty() ? 0 : c.contexts[0]);
}

TEST(HelpTopics, TheGuideIsFoundBesideTheProgramOrInTheRepository)
{
    const tarnex::test::TempFolder folder("help-topics-test");
    const fs::path program = folder / "bin";
    const fs::path installed = program / ".." / "share" / "doc" / "tarnex" / "guide";
    fs::create_directories(installed);
    std::ofstream(installed / kHelpContentsPage) << "# Contents\n";
    EXPECT_EQ(fs::path(GuideFolder(program.string())), fs::weakly_canonical(installed));
    fs::remove_all(folder / "share");
    // Without an installed guide, the repository's.
    EXPECT_EQ(fs::path(GuideFolder(program.string())), fs::weakly_canonical(kGuide));
}

} // namespace

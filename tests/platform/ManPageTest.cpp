#include "platform/ManPage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using tarnex::CManPage;

// Text that roff would take for its own markup reaches the page as text.
TEST(ManPage, RoffKeepsTextThatLooksLikeMarkup)
{
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {".PP is a request at the start of a line", "\\&.PP is a request"},
        {"'quoted start", "\\&'quoted start"},
        {"a \\ backslash", "a \\e backslash"},
        {"the --units option", "the \\-\\-units option"},
        {"sheet-metal keeps its hyphen", "sheet-metal keeps"},
        {"turned 30\xc2\xb0 at a time", "30\\[u00B0] at"},
        {"between \xe2\x80\xa6 and", "between \\[u2026] and"},
    };
    for (const Case& c : cases) {
        CManPage page("tool", "a tool");
        page.Section("DESCRIPTION").Paragraph(c.text);
        EXPECT_NE(page.Roff().find(c.written), std::string::npos) << c.text << "\n" << page.Roff();
    }
}

// The plain page keeps to 79 columns; a short code stands beside its text, an option above its own.
TEST(ManPage, TextWrapsAndLaysOutItems)
{
    CManPage page("tool", "a tool");
    page.Section("OPTIONS")
        .Item("--units inch|mm", std::string(30, 'x') + " " + std::string(30, 'y') + " " + std::string(30, 'z'))
        .Section("EXIT STATUS")
        .Item("2", "a file could not be read");
    const std::string text = page.Text();
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 79u) << line;
    EXPECT_NE(text.find("\n       --units inch|mm\n              xxx"), std::string::npos) << text;
    EXPECT_NE(text.find("\n       2      a file could not be read\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n              zzz"), std::string::npos) << text;
}

} // namespace

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnex {

// A program's manual: what its --help prints and what the build writes as its manual page, from the
// same text. Sections hold filled paragraphs, lines kept as they are (a synopsis) and tagged items
// (an option and its meaning, an exit status and what it says).
class CManPage {
public:
    // The NAME section: the program (or "program command") and what it is, in a few words.
    CManPage(std::string name, std::string summary);

    CManPage& Section(std::string title);
    CManPage& Subsection(std::string title);
    CManPage& Paragraph(std::string text);
    CManPage& Line(std::string text);
    CManPage& Item(std::string term, std::string text);

    const std::string& Name() const { return name_; }

    // Plain text as man(1) lays a page out: sections at the margin, text under a seven-column
    // indent wrapped at 79 columns, an item's text under its term (beside a short one).
    std::string Text() const;
    // The page in man(7) markup, for groff and man.
    std::string Roff() const;

private:
    enum class Kind { Section, Subsection, Paragraph, Line, Item };
    struct Block {
        Kind kind;
        std::string term;
        std::string text;
    };

    std::string name_;
    std::string summary_;
    std::vector<Block> blocks_;
};

// The environment variable that asks a program's --help for its manual page in man(7) markup
// instead of plain text: the build sets it to "man" to write the pages.
inline constexpr std::string_view kHelpFormatVariable = "TARNEX_HELP_FORMAT";
// The page as the environment asks for it.
std::string HelpOutput(const CManPage& page);

} // namespace tarnex

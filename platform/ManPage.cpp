/*
 * Collects a manual as an ordered list of blocks and renders that one list in two ways. The
 * chained calls only append, so the order of calls is the order on the page, and the NAME section
 * comes from the constructor's values ahead of the blocks. Text() does its own wrapping and
 * spacing, looking at the kind of the block before; Roff() leaves layout to the formatter and only
 * escapes text and switches filling off around kept lines. HelpOutput picks between them by the
 * environment.
 */
#include "platform/ManPage.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tarnex {

namespace {

constexpr size_t kWidth = 79;
constexpr size_t kIndent = 7;
constexpr size_t kItemIndent = 14;
constexpr size_t kSubsectionIndent = 3;

// Words wrapped under an indent; the first line starts with `first` (the indent when empty).
void AppendWrapped(std::string& out, std::string_view text, size_t indent, std::string first = {})
{
    // A caller's `first` must already hold its own leading spaces, since it replaces the indent on
    // the first line only.
    std::string line = first.empty() ? std::string(indent, ' ') : std::move(first);
    bool hasWord = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        // Runs of spaces give empty words, which are dropped, so spacing inside the text collapses
        // to single spaces.
        if (word.empty())
            continue;
        // The 1 is the space before the word. A word too long for any line is still placed whole,
        // because the break needs a word already on the line; this also keeps the loop from
        // writing blank lines.
        if (hasWord && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line.assign(indent, ' ');
            hasWord = false;
        }
        if (hasWord)
            line += ' ';
        line += word;
        hasWord = true;
    }
    out += line + "\n";
}

// Text for roff: backslashes doubled as \e, a leading dot or quote kept from being a request,
// a hyphen that starts an option or stands alone written as a minus, other characters outside
// ASCII as groff's Unicode escapes.
std::string RoffEscape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Both hyphens of "--help" become minus signs, since the second follows a hyphen; the one
        // in "read-only" stays a hyphen.
        const bool wordStart = i == 0 || text[i - 1] == ' ' || text[i - 1] == '[' || text[i - 1] == '|' ||
                               text[i - 1] == '(' || text[i - 1] == '-' || text[i - 1] == '`';
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && wordStart) {
            out += "\\-";
        } else if ((c == '.' || c == '\'') && i == 0) {
            // The zero-width \& goes in front, so the line no longer begins with the control
            // character; that matters only at the start of the text.
            out += "\\&";
            out += char(c);
        } else if (c < 0x80) {
            out += char(c);
        } else {
            // A UTF-8 sequence as one code point.
            unsigned cp = 0;
            size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            // The mask keeps the lead byte's payload: five bits for a two-byte sequence, four for
            // three, three for four. For example C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9, written
            // as \[u00E9].
            cp = c & (0x3F >> extra);
            // The bound on `i` stops a sequence cut off by the end of the text from reading past
            // it.
            for (size_t k = 0; k < extra && i + 1 < text.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\[u%04X]", cp);
            out += buffer;
        }
    }
    return out;
}

std::string Upper(std::string_view text)
{
    std::string out;
    // The title must be one argument of .TH, so the space in "program command" becomes a hyphen:
    // PROGRAM-COMMAND. The cast keeps bytes above 0x7F valid for toupper.
    for (char c : text)
        out += c == ' ' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

CManPage::CManPage(std::string name, std::string summary) : name_(std::move(name)), summary_(std::move(summary)) {}

CManPage& CManPage::Section(std::string title)
{
    blocks_.push_back({Kind::Section, {}, std::move(title)});
    return *this;
}

CManPage& CManPage::Subsection(std::string title)
{
    blocks_.push_back({Kind::Subsection, {}, std::move(title)});
    return *this;
}

CManPage& CManPage::Paragraph(std::string text)
{
    blocks_.push_back({Kind::Paragraph, {}, std::move(text)});
    return *this;
}

CManPage& CManPage::Line(std::string text)
{
    blocks_.push_back({Kind::Line, {}, std::move(text)});
    return *this;
}

CManPage& CManPage::Item(std::string term, std::string text)
{
    blocks_.push_back({Kind::Item, std::move(term), std::move(text)});
    return *this;
}

std::string CManPage::Text() const
{
    std::string out = "NAME\n";
    AppendWrapped(out, name_ + " - " + summary_, kIndent);
    Kind last = Kind::Section;
    for (const Block& block : blocks_) {
        switch (block.kind) {
        case Kind::Section:
            out += "\n" + block.text + "\n";
            break;
        case Kind::Subsection:
            out += "\n" + std::string(kSubsectionIndent, ' ') + block.text + "\n";
            break;
        case Kind::Paragraph:
            // Text right under a heading gets no blank line; after any other kind of block one
            // separates it.
            if (last != Kind::Section && last != Kind::Subsection)
                out += "\n";
            AppendWrapped(out, block.text, kIndent);
            break;
        case Kind::Line:
            if (last == Kind::Paragraph || last == Kind::Item)
                out += "\n";
            // A long synopsis goes on under a hanging indent.
            AppendWrapped(out, block.text, kIndent + 4, std::string(kIndent, ' '));
            break;
        case Kind::Item:
            // Items that follow one another stay together without blank lines.
            if (last == Kind::Paragraph || last == Kind::Line)
                out += "\n";
            // A short code stands beside its text; an option, a name or a long term on a line of its own.
            if (!block.term.empty() && block.term[0] != '-' && kIndent + block.term.size() + 2 <= kItemIndent) {
                std::string first(kIndent, ' ');
                first += block.term;
                // Pads to the text column. The test above lets through terms of up to five
                // characters (7 + 5 + 2 = 14), so this never cuts a term and leaves at least two
                // spaces after it.
                first.resize(kItemIndent, ' ');
                AppendWrapped(out, block.text, kItemIndent, first);
            } else {
                AppendWrapped(out, block.term, kIndent + 4, std::string(kIndent, ' '));
                AppendWrapped(out, block.text, kItemIndent);
            }
            break;
        }
        last = block.kind;
    }
    return out;
}

std::string CManPage::Roff() const
{
    std::string out = ".TH " + Upper(name_) + " 1 \"\" \"Tarnex\" \"Tarnex manual\"\n";
    out += ".SH NAME\n" + RoffEscape(name_) + " \\- " + RoffEscape(summary_) + "\n";
    bool unfilled = false;
    // Ends a run of kept lines. It must run before any other kind of block and once after the
    // last, or the text that follows would stay unfilled.
    auto fill = [&] {
        if (unfilled)
            out += ".fi\n";
        unfilled = false;
    };
    for (const Block& block : blocks_) {
        if (block.kind != Kind::Line)
            fill();
        switch (block.kind) {
        case Kind::Section:
            out += ".SH " + RoffEscape(block.text) + "\n";
            break;
        case Kind::Subsection:
            out += ".SS " + RoffEscape(block.text) + "\n";
            break;
        case Kind::Paragraph:
            out += ".PP\n" + RoffEscape(block.text) + "\n";
            break;
        case Kind::Line:
            // Only the first line of a run opens the unfilled part; the next ones join it.
            if (!unfilled)
                out += ".PP\n.nf\n";
            unfilled = true;
            out += RoffEscape(block.text) + "\n";
            break;
        case Kind::Item: {
            // The term's first word (an option, a command, a code) in bold, its argument after it.
            const size_t space = block.term.find(' ');
            // With no space in the term, `space` is npos and substr takes the whole term. "-o
            // FILE" becomes \fB\-o\fR FILE, the space being kept with the argument.
            out += ".TP\n\\fB" + RoffEscape(block.term.substr(0, space)) + "\\fR";
            if (space != std::string::npos)
                out += RoffEscape(block.term.substr(space));
            out += "\n" + RoffEscape(block.text) + "\n";
            break;
        }
        }
    }
    fill();
    return out;
}

std::string HelpOutput(const CManPage& page)
{
    // The name is copied into a string because getenv needs a terminated one. An unset variable
    // gives null, which is tested before the comparison and leads to plain text.
    const char* format = std::getenv(std::string(kHelpFormatVariable).c_str());
    return format && std::string_view(format) == "man" ? page.Roff() : page.Text();
}

} // namespace tarnex

/*
 * Splits one line of an NC program into colour blocks for the editor. Run looks at the character
 * at the read position, adds a block there and lets a Skip method move past what belongs to it. A
 * block has only a start column and its colour holds until the next block, so "N10 G01 X1.5" gives
 * a line number at 0, a G code at 4, a keyword at 8 and normal text at 9.
 */
#include "nc/editor/NcLineColours.h"

#include <array>
#include <cctype>
#include <string>

namespace tarnex::nc {
namespace {

class LineColourer {
public:
    explicit LineColourer(std::string_view line) : s_(line) {}

    std::vector<NcColourBlock> Run()
    {
        // Each branch that stays in the loop moves p_ forward by at least one character; a new
        // branch must do the same or the loop never ends.
        while (true) {
            SkipBlanks();
            if (p_ >= s_.size())
                break;
            const char c = Upper(s_[p_]);
            // No block is added here, so the rest of the line keeps the colour before it.
            if (c == '%' || c == ')')
                break;
            if (c == ':') {
                Add(kNcProgramNumber);
                SkipWord();
            } else if (c == '#') {
                Add(kNcVariable);
                // The variable colour runs up to a comment or the line's end, so an assignment
                // such as "#100=5" is one block.
                while (p_ < s_.size() && s_[p_] != '\'' && s_[p_] != '(')
                    ++p_;
            } else if (c == '(') {
                Add(kNcComment);
                const size_t close = s_.find(')', p_);
                // A comment that is never closed takes the rest of the line.
                p_ = close == std::string_view::npos ? s_.size() : close + 1;
            } else if (c == '\'') {
                Add(kNcComment);
                break;
            } else if (c == '/') {
                Add(kNcKeyword);
                ++p_;
            } else if (c == '[') {
                Add(kNcNormal);
                SkipBracket();
            } else if (c == ',') {
                Add(kNcNormal);
                ++p_;
            } else if (std::isalpha(static_cast<unsigned char>(c))) {
                if (!Word())
                    break;
            } else {
                Add(kNcNormal);
                break;
            }
        }
        // The blocks are moved out, so Run works once for each object.
        return std::move(blocks_);
    }

private:
    static char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
    static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void Add(int colour, size_t at)
    {
        const int column = static_cast<int>(at);
        // Keeps the columns in ascending order. Equal columns are let in: "X(A)" gives a normal
        // block and a comment block, both at 1.
        if (blocks_.empty() || column >= blocks_.back().Column)
            blocks_.push_back({column, colour});
    }
    void Add(int colour) { Add(colour, p_); }

    void SkipBlanks()
    {
        while (p_ < s_.size() && Blank(s_[p_]))
            ++p_;
    }

    // A letter word at the read position: false when the rest of the line is plain text.
    bool Word()
    {
        std::string word;
        size_t end = p_;
        // A digit ends the word, so "G01" yields the single letter G. The letters are put in upper
        // case, so "if" matches as well.
        while (end < s_.size() && word.size() < 80 && std::isalpha(static_cast<unsigned char>(s_[end])))
            word += Upper(s_[end++]);
        if (word.size() > 1) {
            static constexpr std::array<std::string_view, 8> kKeywords = {"IF",       "THEN", "WHILE", "ENDIF",
                                                                          "ENDWHILE", "ELSE", "DO",    "END"};
            for (std::string_view k : kKeywords)
                if (word == k) {
                    Add(kNcKeyword);
                    p_ = end;
                    return true;
                }
            if (word == "GOTO") {
                Address(end);
                return true;
            }
            if (word == "DPRNT") {
                Add(kNcKeyword);
                p_ = end;
                SkipWord();
                return true;
            }
            // Other words of several letters are no address, and nothing after them on the line is
            // coloured.
            Add(kNcNormal);
            return false;
        }
        switch (word[0]) {
        case 'O':
            Add(kNcProgramNumber);
            SkipWord();
            break;
        case 'N':
            Add(kNcLineNumber);
            ++p_;
            SkipNumber();
            break;
        case 'G':
            Add(kNcGCode);
            ++p_;
            SkipNumber();
            break;
        case 'M':
            Add(kNcMCode);
            ++p_;
            SkipNumber();
            break;
        case 'P':
            Add(kNcKeyword);
            // The increment comes before the call, so the normal block starts just after the P.
            // SkipWord then runs to the next blank: in "P10X5" the X stays normal, while in
            // "Q10X5" it gets the keyword colour.
            Add(kNcNormal, ++p_);
            SkipWord();
            break;
        default:
            Address(end);
            break;
        }
        return true;
    }

    // An address letter or GOTO ending at `end`, then its value.
    void Address(size_t end)
    {
        Add(kNcKeyword);
        // The keyword block must be added before this step, as Add takes its column from p_.
        p_ = end;
        Add(kNcNormal);
        SkipNumber();
    }

    void SkipNumber()
    {
        // Blanks may stand between a letter and its value. With no value there, the next character
        // is left for Run.
        SkipBlanks();
        if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-'))
            ++p_;
        if (p_ < s_.size() && (s_[p_] == '[' || s_[p_] == '#')) {
            SkipBracket();
            return;
        }
        while (p_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p_])) || s_[p_] == '.'))
            ++p_;
    }

    void SkipWord()
    {
        SkipBlanks();
        // Blanks inside brackets do not end the word, so "DPRNT[A B]" is skipped whole. A comment
        // ends it even there, to get its own colour.
        int depth = 0;
        while (p_ < s_.size()) {
            const char c = s_[p_];
            if (c == '\'' || c == '(')
                break;
            if (depth == 0 && Blank(c))
                break;
            if (c == '[')
                ++depth;
            else if (c == ']' && depth > 0)
                --depth;
            ++p_;
        }
    }

    // From "[" past its matching "]", or from "#" over the variable it names.
    void SkipBracket()
    {
        // The caller has made sure that p_ is on "[" or "#". For "#[...]" the method calls itself
        // once for the bracket.
        if (s_[p_] == '#') {
            ++p_;
            if (p_ < s_.size() && s_[p_] == '[') {
                SkipBracket();
                return;
            }
            while (p_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p_])) || s_[p_] == '.'))
                ++p_;
            return;
        }
        // The first character raises the depth to 1, so "[1+[2*3]]" ends at the last bracket. An
        // unclosed one runs to a comment or the line's end.
        int depth = 0;
        while (p_ < s_.size()) {
            const char c = s_[p_];
            if (c == '\'' || c == '(')
                return;
            ++p_;
            if (c == '[')
                ++depth;
            else if (c == ']' && --depth == 0)
                return;
        }
    }

    // A view, not a copy: the line must live until Run is done.
    std::string_view s_;
    size_t p_ = 0;
    std::vector<NcColourBlock> blocks_;
};

} // namespace

std::vector<NcColourBlock> NcLineColours(std::string_view line) { return LineColourer(line).Run(); }

} // namespace tarnex::nc

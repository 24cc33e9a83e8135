/*
 * Reads one line of an NC program into the words and the statement of a block. ParseLine hands
 * back the stored words of a line it kept, or lets ParseWords go from word to word: ClassifyWord
 * names the next word, and the Read and Parse methods take what belongs to it and return the
 * position behind it. Results go to w_, and texts to the strings beside it. The first status other
 * than kOk ends the line. Conditions and assignments are copied as text for the Evaluate methods,
 * while numbers written as expressions are worked out at once.
 */
#include "nc/interpreter/ParseBlock.h"

#include "nc/interpreter/NcChars.h"

#include "nc/interpreter/NcStatus.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace tarnex::nc;

namespace {

constexpr double kMaxSequenceNumber = 999999;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Where a name, an assignment or a P text ends.
bool EndsText(char c) { return c == '\0' || c == '\n' || c == '\'' || c == '('; }

// The NUL at the end is no blank, so the loop stops there at the latest.
size_t SkipBlanks(const char* text, size_t pos)
{
    while (IsBlank(text[pos]))
        ++pos;
    return pos;
}

void MakeUpper(std::string& s)
{
    for (char& c : s)
        c = NcUpper(c);
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Reads unsigned digits with at most one point: "12.5" gives whole = 125 and decimals = 1, so 125
// / 10 = 12.5. Text that does not begin with a number gives 0.
double ParseDecimal(std::string_view digits)
{
    // Most numbers have few digits: with at most 15 of them, the digits as a whole number and the
    // power of ten are both exact doubles, and their one quotient is the correctly rounded value,
    // as the full conversion below gives it.
    if (digits.size() <= 16) {
        uint64_t whole = 0;
        int count = 0, decimals = -1;
        bool plain = !digits.empty();
        for (const char c : digits) {
            if (IsDigit(c)) {
                whole = whole * 10 + static_cast<uint64_t>(c - '0');
                ++count;
                if (decimals >= 0)
                    ++decimals;
            } else if (c == '.' && decimals < 0) {
                decimals = 0;
            } else {
                plain = false;
                break;
            }
        }
        if (plain && count > 0 && count <= 15) {
            return static_cast<double>(whole) / kPowersOfTen[std::max(decimals, 0)];
        }
    }
    double v = 0.0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::fixed);
    // The library reports too large and too small by the same code. A digit other than 0 before
    // the point means too large and gives HUGE_VAL; otherwise the value is too close to 0 and
    // becomes 0.
    if (r.ec == std::errc::result_out_of_range) {
        const size_t point = std::min(digits.find('.'), digits.size());
        return digits.substr(0, point).find_first_not_of('0') != std::string_view::npos ? HUGE_VAL : 0.0;
    }
    return r.ec == std::errc() ? v : 0.0;
}

std::string RemoveChars(std::string_view s, const char* chars)
{
    std::string out;
    for (char c : s)
        if (!std::strchr(chars, c))
            out += c;
    return out;
}

} // namespace

// Turns the evaluator's error into an interpreter status. Codes without a case of their own,
// kEvalRange among them, become kDataRange.
int CParseBlock::StatusOfEvalError(int error)
{
    switch (error) {
    case kEvalOk:
        return kOk;
    case kEvalDivideByZero:
        return kDivideByZero;
    case kEvalSyntax:
        return kMath;
    case kEvalNotNow:
        return kWaiting;
    case kEvalBadRead:
    case kEvalBadWrite:
        return kAssignment;
    default:
        return kDataRange;
    }
}

// The group is the index into w_.groups, which needs a slot for each one up to 17. G2 gives 1 and
// G89 gives 9; a code from 0 to 255 that is not in the table, such as G200, shares group 17, and
// G300 gives -1.
int CParseBlock::GetModalGroup(int g)
{
    static constexpr struct {
        int code;
        int group;
    } kGroups[] = {
        {0, 1},   {1, 1},   {2, 1},   {3, 1},   {4, 0},   {9, 0},    {31, 0},   {52, 0},  {92, 0},
        {17, 2},  {90, 3},  {91, 3},  {123, 4}, {124, 4}, {125, 4},  {94, 5},   {20, 6},  {21, 6},
        {40, 7},  {41, 7},  {42, 7},  {120, 8}, {121, 8}, {84, 9},   {85, 9},   {89, 9},  {102, 9},
        {103, 9}, {53, 10}, {50, 11}, {51, 11}, {65, 12}, {150, 13}, {153, 13}, {54, 14}, {55, 14},
        {56, 14}, {57, 14}, {58, 14}, {59, 14}, {61, 15}, {62, 15},  {64, 15},  {68, 16}, {69, 16},
    };
    for (const auto& row : kGroups)
        if (row.code == g)
            return row.group;
    return g >= 0 && g <= 255 ? 17 : -1;
}

// Puts the block back to empty before a line is read. The groups and the sequence number start at
// -1 because 0 is a real value for both, as in G0 and N0.
void CParseBlock::ClearBlock()
{
    w_.present.fill(false);
    w_.value.fill(0.0);
    w_.groups.fill(-1);
    w_.sequence = -1;
    w_.blockDelete = false;
    w_.kind = kStmtNone;
    w_.target = -1;
    w_.whilePos = 0;
    w_.pPresent = false;
    w_.pEvaluated = false;
    w_.hasDprnt = false;
    w_.hasPartName = false;
    w_.partEnd = false;
    w_.cornerRadius = 0.0;
    w_.hasLabel = false;
    w_.hasVe = false;
    w_.modeH = w_.modeM = 0;
    ClearTexts();
}

// Apart from ClearBlock, so that ParseLine can empty the strings when it restores w_ from a kept
// line.
void CParseBlock::ClearTexts()
{
    statement_.clear();
    programName_.clear();
    pText_.clear();
    dprnt_.clear();
    comment_.clear();
    partName_.Empty();
    label_.clear();
    veName_.clear();
    veValue_.clear();
}

// Tells whether the line left something outside w_; a kept line stores w_ alone and could not
// bring it back.
bool CParseBlock::HasTexts() const
{
    return !statement_.empty() || !programName_.empty() || !pText_.empty() || !dprnt_.empty() || !comment_.empty() ||
           !partName_.IsEmpty() || !label_.empty() || !veName_.empty() || !veValue_.empty();
}

// P may have been stored as text or as a value, and this gives a number for both: the text "1234"
// gives 1234, a name such as "STEEL" gives 0. After an expression the text is empty and the value
// counts.
double CParseBlock::PNumber() const
{
    if (pText_.empty())
        return Value('P');
    return ParseDecimal(pText_);
}

// Names the word at `pos` and returns the position behind its letters or sign, before any number.
// At the end of the line the position stays on the end character. `letter` is set for kWordLetter
// alone and is 0 for the other kinds.
size_t CParseBlock::ClassifyWord(const char* text, size_t pos, WordKind& kind, char& letter) const
{
    pos = SkipBlanks(text, pos);
    letter = 0;
    const char c = text[pos];
    if (c == '\0' || c == '\n') {
        kind = kWordEnd;
        return pos;
    }
    // Every word begins here, so the one-character words are looked up by their character; the
    // letter-word kind marks the characters that are none.
    static constexpr auto kSingles = [] {
        std::array<WordKind, 256> table{};
        table.fill(kWordLetter);
        table['#'] = kWordVariable;
        table['%'] = kWordPercent;
        table['\''] = kWordQuote;
        table['('] = kWordCommentOpen;
        table[')'] = kWordCommentClose;
        table['/'] = kWordBlockDelete;
        table[':'] = table['O'] = table['o'] = kWordProgramName;
        table['N'] = kWordSequence;
        table['P'] = kWordP;
        table['['] = kWordBracketOpen;
        table[']'] = kWordBracketClose;
        table[','] = kWordComma;
        return table;
    }();
    // POPEN and PCLOS open and close the port that DPRNT writes to; the P alone is a word of its own.
    if (c == 'P' || c == 'p') {
        char word[5] = {};
        for (size_t i = 0; i < 4 && text[pos + 1 + i]; ++i)
            word[i] = NcUpper(text[pos + 1 + i]);
        // The fifth character is read only once four letters stand before it, so never past the text's end.
        if ((std::string_view(word) == "OPEN" || std::string_view(word) == "CLOS") && !NcIsLetter(text[pos + 5])) {
            kind = kWordPort;
            return pos + 5;
        }
    }
    // The cast keeps characters above 127 from becoming negative indices.
    if (const WordKind single = kSingles[static_cast<unsigned char>(c)]; single != kWordLetter) {
        kind = single;
        return pos + 1;
    }
    // Letters that touch are taken as one word, so "GOTO100" is GOTO followed by 100, and "XY1" is
    // unrecognised, not an X and a Y.
    size_t end = pos;
    while (NcIsLetter(text[end]))
        ++end;
    const size_t length = end - pos;
    if (length == 1) {
        kind = kWordLetter;
        letter = NcUpper(text[pos]);
        return end;
    }
    // The longest keyword has eight letters.
    char word[9] = {};
    if (length <= 8) {
        for (size_t i = 0; i < length; ++i)
            word[i] = NcUpper(text[pos + i]);
        static constexpr struct {
            std::string_view name;
            WordKind kind;
        } kKeywords[] = {{"IF", kWordIf},       {"THEN", kWordThen},      {"GOTO", kWordGoto},
                         {"WHILE", kWordWhile}, {"ENDIF", kWordEndIf},    {"ENDWHILE", kWordEndWhile},
                         {"ELSE", kWordElse},   {"END", kWordEndKeyword}, {"DO", kWordDo},
                         {"DPRNT", kWordDprnt}};
        const std::string_view w(word, length);
        for (const auto& k : kKeywords) {
            if (w == k.name) {
                kind = k.kind;
                return end;
            }
        }
    }
    // For a character that is no letter, such as a stray "=", `end` still equals `pos`; the caller
    // has to move on by itself.
    kind = kWordUnrecognised;
    return end;
}

// Returns a position beyond `start` for a word that is not at the line's end, or the loop in
// ParseWords would not get on. "AB12.5" is passed over whole, and so is "=5".
size_t CParseBlock::SkipUnrecognisedWord(const char* text, size_t start, size_t end) const
{
    // A word without letters (a stray sign or point) is one character at least.
    if (end == start && text[end] != '\0' && text[end] != '\n' && !IsDigit(text[end]) && text[end] != '.')
        ++end;
    while (IsDigit(text[end]) || text[end] == '.' || text[end] == '-' || text[end] == '+')
        ++end;
    return end;
}

// Takes text up to a blank, a comment or the line's end, but inside brackets blanks belong to the
// text: "[#1 + 2] X3" gives "[#1 + 2]". A bracket still open at the end gives kBrace.
size_t CParseBlock::ReadName(const char* text, size_t pos, std::string& out, int& status, bool stopAtMacroNumber) const
{
    status = kOk;
    out.clear();
    pos = SkipBlanks(text, pos);
    int nesting = 0;
    while (true) {
        const char c = text[pos];
        if (nesting > 0) {
            if (EndsText(c)) {
                status = kBrace;
                return pos;
            }
            if (c == '[')
                ++nesting;
            else if (c == ']')
                --nesting;
        } else {
            if (EndsText(c) || IsBlank(c))
                return pos;
            if (c == '[')
                ++nesting;
        }
        out += c;
        ++pos;
        // With the flag set, "9800A1" gives "9800" and leaves "A1" to be read as a word of its
        // own.
        if (stopAtMacroNumber && nesting == 0 && (out == "9900" || out == "9800"))
            return pos;
    }
}

// Copies up to the matching bracket, both outer brackets included. A comment or the line's end
// before that gives kBrace.
size_t CParseBlock::CopyBracket(const char* text, size_t pos, std::string& out, int& status, bool upper) const
{
    // `pos` is at the '['.
    status = kOk;
    out.clear();
    int nesting = 0;
    while (true) {
        const char c = text[pos];
        if (EndsText(c)) {
            status = kBrace;
            return pos;
        }
        if (c == '[')
            ++nesting;
        else if (c == ']')
            --nesting;
        out += upper ? NcUpper(c) : c;
        ++pos;
        if (nesting == 0)
            return pos;
    }
}

// Works out a value at a '[' or a '#'. A '#' takes just the digits right behind it, so "#1+2"
// reads variable 1 and stops at the "+", while "[#1+2]" is evaluated whole.
size_t CParseBlock::ReadBracketExpression(const char* text, size_t pos, double& value, int& status)
{
    value = 0.0;
    std::string copy;
    if (text[pos] == '[') {
        pos = CopyBracket(text, pos, copy, status, false);
        if (status != kOk)
            return pos;
    } else {
        copy += text[pos++];
        while (IsDigit(text[pos]))
            copy += text[pos++];
    }
    status = StatusOfEvalError(Evaluate(copy, value));
    return pos;
}

// "10.25" gives whole = 1025 and decimals = 2, so 1025 / 100 = 10.25. With digitsOnly the point
// ends the number: "54.1" gives 54 and leaves ".1" in the line.
size_t CParseBlock::ReadNumberText(const char* text, size_t pos, double& value, int& status, bool digitsOnly) const
{
    const size_t start = pos;
    // The digits are gathered on the way for the short numbers that ParseDecimal reads exactly so.
    uint64_t whole = 0;
    int count = 0, decimals = -1, points = 0;
    while (true) {
        const char c = text[pos];
        if (IsDigit(c)) {
            // With many digits this wraps around, which is harmless: the result is used for up to
            // 15 digits, and a longer number goes to ParseDecimal.
            whole = whole * 10 + static_cast<uint64_t>(c - '0');
            ++count;
            decimals += decimals >= 0 ? 1 : 0;
        } else if (!digitsOnly && c == '.') {
            decimals = decimals < 0 ? 0 : decimals;
            ++points;
        } else {
            break;
        }
        ++pos;
    }
    if (pos == start) {
        value = 0.0;
        // In lenient reading a letter without a number counts as 0, as the X in "X Y1" does;
        // otherwise it is a syntax error.
        status = lenient_ ? kOk : kSyntax;
        return pos;
    }
    if (count > 0 && count <= 15 && points <= 1)
        value = static_cast<double>(whole) / kPowersOfTen[std::max(decimals, 0)];
    else
        value = ParseDecimal(std::string_view(text + start, pos - start));
    status = kOk;
    return pos;
}

// Takes one sign before a number, a variable or a bracket, so "-[#1+2]" is negated as a whole.
// Blanks may stand before the sign but not after it.
size_t CParseBlock::ReadReal(const char* text, size_t pos, double& value, int& status)
{
    pos = SkipBlanks(text, pos);
    double factor = 1.0;
    if (text[pos] == '-') {
        factor = -1.0;
        ++pos;
    } else if (text[pos] == '+') {
        ++pos;
    }
    if (text[pos] == '[' || text[pos] == '#') {
        pos = ReadBracketExpression(text, pos, value, status);
        value *= factor;
        return pos;
    }
    pos = ReadNumberText(text, pos, value, status, false);
    value *= factor;
    return pos;
}

// The value stays a double, so a huge number does no harm here; callers check its range before
// they make an int of it. Fractions are cut towards 0: "[2.7]" gives 2 and "-[2.7]" gives -2. With
// noExpressions a '#' or '[' is not read and counts as a missing number.
size_t CParseBlock::ReadInteger(const char* text, size_t pos, double& value, int& status, bool noExpressions)
{
    pos = SkipBlanks(text, pos);
    double factor = 1.0;
    if (text[pos] == '-') {
        factor = -1.0;
        ++pos;
    } else if (text[pos] == '+') {
        ++pos;
    }
    if (!noExpressions && (text[pos] == '[' || text[pos] == '#'))
        pos = ReadBracketExpression(text, pos, value, status);
    else
        pos = ReadNumberText(text, pos, value, status, true);
    value = std::trunc(value) * factor;
    return pos;
}

void CParseBlock::SetComment(const char* from, size_t length)
{
    // Several comments in one line are joined, and the search below runs over all of them.
    comment_.append(from, length);
    const size_t part = comment_.find("PART:");
    // The name is what follows the last slash of either kind: "PART:JOBS/A1" gives "A1". A "PART
    // END" counts only when no "PART:" is there.
    if (part != std::string::npos) {
        std::string name = comment_.substr(part + 5);
        const size_t slash = name.find_last_of("\\/");
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
        partName_ = CString(tarnex::DecodeWindows1252(name));
        w_.hasPartName = true;
    } else if (comment_.find("PART END") != std::string::npos) {
        w_.partEnd = true;
    }
}

// The target may be an expression, as in GOTO[#1+10], and is evaluated while the line is parsed. A
// value too big for an int gives kDataRange.
size_t CParseBlock::ReadGotoTarget(const char* text, size_t pos, int& status)
{
    double v = 0;
    pos = ReadInteger(text, pos, v, status, false);
    if (status != kOk)
        return pos;
    if (!TruncateToInt(v, w_.target))
        status = kDataRange;
    return pos;
}

// Copies the condition into statement_ in upper case and does not evaluate it. `bracket` gets the
// position of its '[' in the line, and `noBracket` is the status for a missing one, since IF and
// WHILE report it differently.
size_t CParseBlock::ReadCondition(const char* text, size_t pos, int& status, int noBracket, size_t& bracket)
{
    WordKind kind;
    char letter;
    bracket = SkipBlanks(text, pos);
    pos = ClassifyWord(text, pos, kind, letter);
    if (kind != kWordBracketOpen) {
        status = noBracket;
        return pos;
    }
    return CopyBracket(text, bracket, statement_, status, true);
}

// `pos` is behind the IF. The word after the condition is only looked at: a GOTO is taken together
// with its target, and anything else is left for ParseWords, as the returned position is still the
// one behind the bracket.
size_t CParseBlock::ParseIf(const char* text, size_t pos, int& status, bool afterThen)
{
    WordKind kind;
    char letter;
    size_t bracket = 0;
    pos = ReadCondition(text, pos, status, kIfThen, bracket);
    if (status != kOk)
        return pos;
    const size_t after = ClassifyWord(text, pos, kind, letter);
    if (kind == kWordGoto) {
        pos = ReadGotoTarget(text, after, status);
        w_.kind = afterThen ? kStmtThenIfGoto : kStmtIfGoto;
    } else {
        w_.kind = afterThen ? kStmtThenIf : kStmtBlockIf;
    }
    return pos;
}

// Serves ELSE as well: it sets the THEN kinds, and ParseWords changes them to the ELSE kinds
// afterwards.
size_t CParseBlock::ParseThen(const char* text, size_t pos, int& status)
{
    status = kOk;
    WordKind kind;
    char letter;
    const size_t start = SkipBlanks(text, pos);
    const size_t after = ClassifyWord(text, pos, kind, letter);
    switch (kind) {
    case kWordBracketOpen:
        w_.kind = kStmtThenAssign;
        return CopyBracket(text, start, statement_, status, true);
    case kWordVariable: {
        size_t end = start;
        // An assignment runs to the line's end or to a comment, blanks included.
        while (!EndsText(text[end]))
            ++end;
        statement_.assign(text + start, end - start);
        MakeUpper(statement_);
        w_.kind = kStmtThenAssign;
        return end;
    }
    case kWordIf:
        return ParseIf(text, after, status, true);
    case kWordGoto:
        w_.kind = kStmtThenGoto;
        return ReadGotoTarget(text, after, status);
    case kWordLetter:
    case kWordSequence:
    case kWordP:
        w_.kind = kStmtThenLetters;
        // Returns the start of the word, not its end, so that ParseWords reads it again as the
        // first word of an ordinary block.
        return start;
    default:
        status = kIfThen;
        return after;
    }
}

size_t CParseBlock::ParseWhile(const char* text, size_t pos, int& status)
{
    WordKind kind;
    char letter;
    size_t bracket = 0;
    pos = ReadCondition(text, pos, status, kWhileSyntax, bracket);
    if (status != kOk)
        return pos;
    // END evaluates the condition again from a copy of this size; a longer one is refused here,
    // where the loop begins, and not at its first END.
    if (statement_.size() > kMaxWhileCondition) {
        status = kWhileSyntax;
        return pos;
    }
    // The place of the condition in the line is kept along with the copy, which the next parsed
    // line overwrites.
    w_.whilePos = bracket;
    // 0 stands for a loop without DO; ENDWHILE sets the same 0, and END sets the number from 1 to
    // 3 that DO has.
    w_.target = 0;
    const size_t after = ClassifyWord(text, pos, kind, letter);
    if (kind == kWordDo) {
        double v = 0;
        pos = ReadInteger(text, after, v, status, true);
        if (status != kOk)
            return pos;
        // The range is checked on the double, because converting one that does not fit an int is
        // undefined.
        if (!(v >= 1 && v <= 3)) {
            status = kWhileSyntax;
            return pos;
        }
        w_.target = static_cast<int>(v);
    }
    w_.kind = kStmtWhile;
    return pos;
}

namespace {

// A line without a variable, an expression or a P word (a program name may be looked up by the
// control's kind) parses into the same words wherever and whenever it is read. Its length, or
// npos for any other line.
size_t AlikeLength(const char* text)
{
    const size_t length = std::strcspn(text, "#[Pp");
    return text[length] ? std::string::npos : length;
}

} // namespace

// Looks among the kept lines first. The same address is not enough, as other text may stand there
// by now, so the characters are compared too. Kept words also depend on lenient_ and veDialect_ as
// they were when the line was read, and hold only while those stay the same.
int CParseBlock::ParseLine(const char* text)
{
    const char* line = text ? text : "";
    for (const KeptLine& kept : kept_)
        if (kept.words.line == line && std::strcmp(kept.text.c_str(), line) == 0) {
            // Kept lines had no texts, so empty strings and the stored words together are the full
            // result.
            ClearTexts();
            w_ = kept.words;
            alike_ = true;
            return kOk;
        }
    alike_ = false;
    const int status = ParseWords(line);
    // A line read ahead is read again after the roll-back: its words are kept for then.
    if (status == kOk && IsJournaling() && !HasTexts()) {
        if (const size_t length = AlikeLength(line); length != std::string::npos) {
            KeptLine& kept = kept_[nextKept_];
            // The places are used in turn, so a new line takes the place of the oldest one.
            nextKept_ = (nextKept_ + 1) % kKeptLines;
            kept.text.assign(line, length);
            kept.words = w_;
            alike_ = true;
        }
    }
    return status;
}

// ParseLine never looks for a null line, as it puts "" in its place, so an entry with a null
// pointer cannot match.
void CParseBlock::ForgetKeptLines()
{
    for (KeptLine& kept : kept_)
        kept.words.line = nullptr;
}

// Reads the line from left to right. w_.kind guards the order: a statement is accepted while no
// other kind is set, so "N10 #1=2" is fine and "G1 #1=2" gives kAssignment. Settings made by
// earlier words count for later ones, as with G89 before H, M or P.
int CParseBlock::ParseWords(const char* text)
{
    ClearBlock();
    w_.line = text;
    if (veDialect_) {
        if (std::strncmp(text, "V.E.", 4) == 0) {
            ParseVeAssignment(text + 4);
            return kOk;
        }
        if (std::strncmp(text, "/L", 2) == 0 || text[0] == 'L') {
            // A lone "L" has no second character, so the end of the text is passed and not a
            // position beyond it.
            ParseVeLabel(text[0] && text[1] ? text + 2 : text + std::strlen(text));
            return kOk;
        }
    }
    size_t pos = 0;
    while (true) {
        WordKind kind;
        char letter;
        const size_t start = SkipBlanks(text, pos);
        // A G89 block gives its laser modes as characters: H= M? HB.
        const char modeLetter = NcUpper(text[start]);
        // Comes before ClassifyWord, which would take "HB" for an unknown word of two letters. The
        // test for a next character is needed because strchr also finds the NUL that ends its
        // list. "HB" sets modeH to 'B' and marks H present with value 0. G89 must stand earlier in
        // the line.
        if (w_.groups[9] == 89 && (modeLetter == 'H' || modeLetter == 'M') && text[start + 1] &&
            std::strchr("=>?Bb", text[start + 1])) {
            (modeLetter == 'H' ? w_.modeH : w_.modeM) = NcUpper(text[start + 1]);
            w_.present[Index(modeLetter)] = true;
            w_.value[Index(modeLetter)] = 0;
            pos = start + 2;
            continue;
        }
        // The wide reading takes a ";" as the start of a comment that runs to the end of the line,
        // as the common laser and plasma posts write it.
        if (lenient_ && text[start] == ';') {
            size_t end = start + 1;
            while (text[end] != '\0' && text[end] != '\n')
                ++end;
            SetComment(text + start + 1, end - start - 1);
            return kOk;
        }
        pos = ClassifyWord(text, pos, kind, letter);
        int status = kOk;
        switch (kind) {
        case kWordUnrecognised:
            if (!lenient_)
                return kSyntax;
            // Lenient reading passes over the word with its number and keeps the rest of the block.
            pos = SkipUnrecognisedWord(text, start, pos);
            break;
        // What follows a "%" or a "'" is not read.
        case kWordEnd:
        case kWordPercent:
        case kWordQuote:
            return kOk;
        case kWordProgramName:
            pos = ReadName(text, pos, programName_, status, false);
            break;
        case kWordCommentOpen: {
            const char* close = std::strchr(text + pos, ')');
            const char* newline = std::strchr(text + pos, '\n');
            // The first ")" closes the comment, so comments do not nest, and one on a later line
            // does not count.
            if (!close || (newline && newline < close))
                return kCommentSyntax;
            SetComment(text + pos, static_cast<size_t>(close - (text + pos)));
            pos = static_cast<size_t>(close - text) + 1;
            break;
        }
        case kWordCommentClose:
            return kCommentSyntax;
        case kWordBlockDelete:
            w_.blockDelete = true;
            break;
        case kWordSequence: {
            double v = 0;
            pos = ReadInteger(text, pos, v, status, true);
            // Whatever is wrong with the number, the status is kLineNumbering. The limit also
            // keeps the cast below within an int.
            if (status != kOk || v < 0 || v > kMaxSequenceNumber)
                return kLineNumbering;
            w_.sequence = static_cast<int>(v);
            break;
        }
        case kWordVariable: {
            if (w_.kind != kStmtNone)
                return kAssignment;
            // The statement is kept as written; what may follow it in the line is a comment.
            size_t end = start;
            while (!EndsText(text[end]))
                ++end;
            statement_.assign(text + start, end - start);
            w_.kind = kStmtAssign;
            pos = end;
            break;
        }
        case kWordIf:
            if (w_.kind != kStmtNone)
                return kIfThen;
            pos = ParseIf(text, pos, status, false);
            break;
        case kWordThen:
        case kWordElse: {
            if (w_.kind != kStmtNone)
                return kIfThen;
            pos = ParseThen(text, pos, status);
            // ParseThen has just set a THEN kind; each has an ELSE counterpart.
            if (kind == kWordElse && status == kOk) {
                switch (w_.kind) {
                case kStmtThenLetters:
                    w_.kind = kStmtElseLetters;
                    break;
                case kStmtThenGoto:
                    w_.kind = kStmtElseGoto;
                    break;
                case kStmtThenAssign:
                    w_.kind = kStmtElseAssign;
                    break;
                case kStmtThenIfGoto:
                    w_.kind = kStmtElseIfGoto;
                    break;
                case kStmtThenIf:
                    w_.kind = kStmtElseIf;
                    break;
                default:
                    break;
                }
            }
            break;
        }
        case kWordEndIf:
            if (w_.kind != kStmtNone)
                return kIfThen;
            w_.kind = kStmtEndIf;
            break;
        case kWordWhile:
            if (w_.kind != kStmtNone)
                return kWhileSyntax;
            pos = ParseWhile(text, pos, status);
            break;
        case kWordEndWhile:
            if (w_.kind != kStmtNone)
                return kWhileSyntax;
            w_.kind = kStmtEnd;
            w_.target = 0;
            break;
        case kWordGoto:
            if (w_.kind != kStmtNone)
                return kIllegalGoto;
            pos = ReadGotoTarget(text, pos, status);
            // A missing number is reported as a bad GOTO; other errors, such as one from an
            // expression, keep their own status.
            if (status == kSyntax)
                return kIllegalGoto;
            w_.kind = kStmtGoto;
            break;
        case kWordEndKeyword: {
            if (w_.kind != kStmtNone)
                return kWhileSyntax;
            double v = 0;
            pos = ReadInteger(text, pos, v, status, true);
            if (status != kOk)
                return status;
            if (!(v >= 1 && v <= 3))
                return kWhileSyntax;
            w_.target = static_cast<int>(v);
            w_.kind = kStmtEnd;
            break;
        }
        case kWordPort:
            // Nothing to plot: the port only carries the DPRNT texts.
            if (w_.kind == kStmtNone)
                w_.kind = kStmtBlock;
            break;
        case kWordDprnt:
            // ReadName keeps blanks inside the brackets, so the whole bracketed text arrives in
            // dprnt_.
            pos = ReadName(text, pos, dprnt_, status, false);
            w_.hasDprnt = true;
            if (w_.kind == kStmtNone)
                w_.kind = kStmtBlock;
            break;
        case kWordP:
            // Controls that read P as a number still take a library name after G89, which is
            // what the program writer gives them for processes from the library.
            if (IsProgramNameWord() ||
                (w_.groups[9] == 89 && std::isalpha(static_cast<unsigned char>(text[SkipBlanks(text, pos)])))) {
                // After G65 the P number may run straight into the first argument, so ReadName is
                // told to stop at the macro numbers.
                pos = ReadName(text, pos, pText_, status, w_.groups[12] == 65);
                w_.pPresent = true;
                w_.present[Index('P')] = true;
                // A P given by a variable or an expression is replaced by its value. The text is
                // emptied so that PNumber takes the value.
                if (status == kOk && !pText_.empty() && (pText_[0] == '#' || pText_[0] == '[')) {
                    double v = 0;
                    status = StatusOfEvalError(Evaluate(pText_, v));
                    w_.value[Index('P')] = v;
                    pText_.clear();
                    w_.pEvaluated = true;
                }
                break;
            }
            // ClassifyWord gives no letter for this kind, and the letter case below needs it.
            letter = 'P';
            [[fallthrough]];
        case kWordLetter:
            // G codes are allowed in a plain block and after THEN or ELSE; with another statement
            // in the line they are a syntax error.
            if (letter == 'G') {
                if (w_.kind == kStmtNone)
                    w_.kind = kStmtBlock;
                else if (w_.kind != kStmtBlock && w_.kind != kStmtThenLetters && w_.kind != kStmtElseLetters)
                    return kSyntax;
                double v = 0;
                // The code may be an expression, and a fraction is cut off: G[1.9] is G1. "G54.1"
                // reads as G54, and the ".1" left over is an unrecognised word.
                pos = ReadInteger(text, pos, v, status, false);
                if (status != kOk)
                    return status;
                int code = 0;
                const int group = TruncateToInt(v, code) ? GetModalGroup(code) : -1;
                // Lenient reading drops the unknown code and goes on with the next word.
                if (group < 0 && lenient_)
                    break;
                if (group < 0)
                    return RefuseGCode(v);
                // There is one slot for each group, so the later of two codes wins: "G0 G1" leaves
                // 1 in group 1.
                w_.groups[static_cast<size_t>(group)] = code;
                break;
            }
            if (w_.kind == kStmtNone)
                w_.kind = kStmtBlock;
            {
                double v = 0;
                pos = ReadReal(text, pos, v, status);
                w_.present[Index(letter)] = true;
                // A letter given twice keeps its last value.
                w_.value[Index(letter)] = v;
            }
            break;
        case kWordComma: {
            char r = 0;
            // A comma is accepted only before R, as in ",R0.5", the corner radius, which may not
            // be negative.
            pos = ClassifyWord(text, pos, kind, r);
            if (kind != kWordLetter || r != 'R')
                return kSyntax;
            double v = 0;
            pos = ReadReal(text, pos, v, status);
            if (status == kOk && v < 0)
                return kDataRange;
            w_.cornerRadius = v;
            break;
        }
        case kWordBracketOpen:
        case kWordBracketClose:
        case kWordDo:
        default:
            // Lenient reading ends the line here with the words found so far, unlike an
            // unrecognised word, which it passes over.
            return lenient_ ? kOk : kSyntax;
        }
        if (status != kOk)
            return status;
    }
}

// The value is dropped: an assignment does its work inside Evaluate.
int CParseBlock::EvaluateStatement(std::string_view text)
{
    double v = 0;
    return StatusOfEvalError(Evaluate(text, v));
}

int CParseBlock::EvaluateCondition(std::string_view text, bool& isTrue)
{
    double v = 0;
    const int status = StatusOfEvalError(Evaluate(text, v));
    // Values closer to 0 than 0.0001 count as false, so rounding left over from a subtraction does
    // not make a condition true. The flag is set on an error too, so the status has to be looked
    // at first.
    isTrue = std::fabs(v) >= 0.0001;
    return status;
}

// Finds which variable an assignment would change and what it holds now, without writing it. For
// "#[#1+2]=5" with #1 = 100, the left side is evaluated whole for the old value, and then "[#1+2]"
// behind the first '#' gives the number 102.
int CParseBlock::ResolveAssignmentTarget(std::string_view text, int& variable, double& oldValue)
{
    variable = -1;
    oldValue = 0.0;
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return kAssignment;
    const std::string_view left = text.substr(0, eq);
    int status = StatusOfEvalError(Evaluate(left, oldValue));
    if (status != kOk)
        return status;
    const size_t hash = left.find('#');
    if (hash == std::string_view::npos)
        return kAssignment;
    double number = 0;
    status = StatusOfEvalError(Evaluate(left.substr(hash + 1), number));
    if (status != kOk)
        return status;
    // Adding 0.5 before the cut rounds to the nearest number, so 101.9999999 gives 102 and not
    // 101.
    if (!TruncateToInt(number + 0.5, variable))
        return kDataRange;
    return kOk;
}

// Reads the N number that opens a line, past any "/" marks: "/N120 G1" gives 120 with blockDelete
// true. Without an N as the first word the result is -1. w_ is not touched, so lines can be
// searched while a parsed block is in use.
int CParseBlock::ReadLineSequenceNumber(const char* line, bool& blockDelete)
{
    blockDelete = false;
    if (!line)
        return -1;
    size_t pos = 0;
    WordKind kind;
    char letter;
    while (true) {
        pos = ClassifyWord(line, pos, kind, letter);
        if (kind != kWordBlockDelete)
            break;
        blockDelete = true;
    }
    if (kind != kWordSequence)
        return -1;
    double v = 0;
    int status = kOk;
    ReadInteger(line, pos, v, status, true);
    if (status != kOk || v < 0 || v > kMaxSequenceNumber)
        return -1;
    return static_cast<int>(v);
}

// Splits at the first "=": ` MODE = "A 1"` gives the name "MODE" and the value "A1", since blanks
// are removed inside the text as well as around it. Without a "=" the line counts as read but sets
// nothing, and hasVe stays false.
void CParseBlock::ParseVeAssignment(const char* text)
{
    const char* eq = std::strchr(text, '=');
    if (!eq)
        return;
    veName_ = RemoveChars(std::string_view(text, static_cast<size_t>(eq - text)), " \t");
    veValue_ = RemoveChars(eq + 1, " \t\"");
    w_.hasVe = true;
}

// A label may come out empty, so hasLabel is what tells that the line is one.
void CParseBlock::ParseVeLabel(const char* text)
{
    label_ = RemoveChars(text, " \t\"");
    w_.hasLabel = true;
}

#pragma once

#include "nc/interpreter/MathFunc.h"
#include "nc/interpreter/NcStatus.h"
#include "platform/CString.h"

#include <array>
#include <string>

// The block parser: one NC line into word values, modal-group G codes, a statement kind, the
// comment and the texts of names, conditions and assignments.
class CParseBlock : public CMathFunc {
public:
    static constexpr int kGroupCount = 18;
    // The copy of a WHILE condition that END evaluates again holds this many characters.
    static constexpr size_t kMaxWhileCondition = 127;

    enum StatementKind {
        kStmtNone,
        kStmtAssign,
        kStmtBlock,
        kStmtIfGoto,
        kStmtGoto,
        kStmtBlockIf,
        kStmtThenLetters,
        kStmtThenGoto,
        kStmtThenAssign,
        kStmtThenIfGoto,
        kStmtThenIf,
        kStmtElseLetters,
        kStmtElseGoto,
        kStmtElseAssign,
        kStmtElseIfGoto,
        kStmtElseIf,
        kStmtEndIf,
        kStmtWhile,
        kStmtEnd,
    };

    enum WordKind {
        kWordEnd,
        kWordVariable,
        kWordPercent,
        kWordQuote,
        kWordCommentOpen,
        kWordCommentClose,
        kWordBlockDelete,
        kWordProgramName,
        kWordSequence,
        kWordP,
        kWordBracketOpen,
        kWordBracketClose,
        kWordComma,
        kWordIf,
        kWordThen,
        kWordGoto,
        kWordWhile,
        kWordEndIf,
        kWordEndWhile,
        kWordElse,
        kWordEndKeyword,
        kWordDo,
        kWordDprnt,
        kWordPort, // POPEN or PCLOS: the control's output port for DPRNT opened or closed
        kWordLetter,
        kWordUnrecognised,
    };

    // Fills the block from one NUL-terminated line.
    int ParseLine(const char* text);

    // Readers of the statement level. Each takes the line and a position in it and returns the
    // position after what it read.
    size_t ClassifyWord(const char* text, size_t pos, WordKind& kind, char& letter) const;
    // The position after an unrecognised word that starts at `start` and whose letters end at
    // `end`, with the number that follows them.
    size_t SkipUnrecognisedWord(const char* text, size_t start, size_t end) const;
    size_t ReadName(const char* text, size_t pos, std::string& out, int& status, bool stopAtMacroNumber) const;
    size_t ReadReal(const char* text, size_t pos, double& value, int& status);
    // The value is truncated toward zero; the caller checks its range.
    size_t ReadInteger(const char* text, size_t pos, double& value, int& status, bool noExpressions);
    size_t ReadBracketExpression(const char* text, size_t pos, double& value, int& status);

    static int GetModalGroup(int g);
    int EvaluateStatement(std::string_view text);
    int EvaluateCondition(std::string_view text, bool& isTrue);
    int ResolveAssignmentTarget(std::string_view text, int& variable, double& oldValue);
    int ReadLineSequenceNumber(const char* line, bool& blockDelete);
    void ParseVeAssignment(const char* text);
    void ParseVeLabel(const char* text);

    // Evaluator errors as statuses.
    static int StatusOfEvalError(int error);

    virtual bool IsProgramNameWord() { return true; }

    // Run flags of the block parser.
    void SetLenientSyntax(bool on)
    {
        if (on != lenient_)
            ForgetKeptLines();
        lenient_ = on;
    }
    void SetVeDialect(bool on)
    {
        if (on != veDialect_)
            ForgetKeptLines();
        veDialect_ = on;
    }
    bool IsLenientSyntax() const { return lenient_; }
    // The G code that 7040 refused last: its status text names it.
    double InvalidGCode() const { return invalidGCode_; }

    // The parsed block.
    bool Has(char letter) const { return w_.present[Index(letter)]; }
    double Value(char letter) const { return w_.value[Index(letter)]; }
    void SetWord(char letter, double v)
    {
        w_.present[Index(letter)] = true;
        w_.value[Index(letter)] = v;
    }
    void ClearWord(char letter) { w_.present[Index(letter)] = false; }
    int Group(int g) const { return w_.groups[static_cast<size_t>(g)]; }
    void SetGroup(int g, int code) { w_.groups[static_cast<size_t>(g)] = code; }
    int SequenceNumber() const { return w_.sequence; }
    bool BlockDelete() const { return w_.blockDelete; }
    StatementKind Kind() const { return w_.kind; }
    int Target() const { return w_.target; }
    const std::string& StatementText() const { return statement_; }
    size_t WhileConditionPos() const { return w_.whilePos; }
    const std::string& ProgramName() const { return programName_; }
    // P given, as a name or as a number.
    bool HasP() const { return w_.pPresent || w_.present[Index('P')]; }
    const std::string& PText() const { return pText_; }
    // True when P was an expression, evaluated into its value.
    bool PEvaluated() const { return w_.pEvaluated; }
    // Makes the block name a program with its P word.
    void SetPText(std::string text)
    {
        pText_ = std::move(text);
        w_.pPresent = true;
    }
    // P as a number: its text read as a decimal number, else its value.
    double PNumber() const;
    const std::string& DprntText() const { return dprnt_; }
    bool HasDprnt() const { return w_.hasDprnt; }
    const std::string& Comment() const { return comment_; }
    bool HasPartName() const { return w_.hasPartName; }
    const CString& PartName() const { return partName_; }
    bool PartEnd() const { return w_.partEnd; }
    double CornerRadius() const { return w_.cornerRadius; }
    bool HasLabel() const { return w_.hasLabel; }
    const std::string& Label() const { return label_; }
    bool HasVeAssignment() const { return w_.hasVe; }
    const std::string& VeName() const { return veName_; }
    const std::string& VeValue() const { return veValue_; }
    const char* Line() const { return w_.line; }
    // The line read last while journaling reads the same when read again: no variables,
    // expressions, P words or texts.
    bool LineReadsAlike() const { return alike_; }
    // The laser-mode character of a G89 block's H or M word ('=', '>', '?' or 'B'), or 0.
    char LaserMode(char letter) const { return letter == 'H' ? w_.modeH : letter == 'M' ? w_.modeM : 0; }

protected:
    void ClearBlock();
    int RefuseGCode(double code)
    {
        invalidGCode_ = code;
        return tarnex::nc::kInvalidGCode;
    }

private:
    static size_t Index(char letter) { return static_cast<size_t>((letter & ~0x20) - 'A') % 26; }
    // A bracketed condition, copied upper-cased into the statement text; `noBracket` is the status
    // when the next word is not a bracket.
    size_t ReadCondition(const char* text, size_t pos, int& status, int noBracket, size_t& bracket);
    size_t ParseIf(const char* text, size_t pos, int& status, bool afterThen);
    size_t ParseThen(const char* text, size_t pos, int& status);
    size_t ParseWhile(const char* text, size_t pos, int& status);
    size_t CopyBracket(const char* text, size_t pos, std::string& out, int& status, bool upper) const;
    size_t ReadNumberText(const char* text, size_t pos, double& value, int& status, bool digitsOnly) const;
    size_t ReadGotoTarget(const char* text, size_t pos, int& status);
    void SetComment(const char* from, size_t length);
    int ParseWords(const char* text);
    void ClearTexts();
    void ForgetKeptLines();

    // The words and codes of a line, all but its texts: a look-ahead reads a line, rolls back and
    // reads it once more, and a line without texts is copied back from these.
    struct ParsedWords {
        std::array<bool, 26> present{};
        std::array<double, 26> value{};
        std::array<int, kGroupCount> groups{};
        int sequence = -1;
        bool blockDelete = false;
        StatementKind kind = kStmtNone;
        int target = -1;
        size_t whilePos = 0;
        bool pPresent = false;
        bool pEvaluated = false;
        bool hasDprnt = false;
        bool hasPartName = false;
        bool partEnd = false;
        double cornerRadius = 0.0;
        bool hasLabel = false;
        bool hasVe = false;
        const char* line = "";
        char modeH = 0;
        char modeM = 0;
    };
    // A line parsed while it will be read again, with its text.
    struct KeptLine {
        std::string text;
        ParsedWords words;
    };
    static constexpr size_t kKeptLines = 4;
    bool HasTexts() const;

    ParsedWords w_;
    std::string statement_;
    std::string programName_;
    std::string pText_;
    std::string dprnt_;
    std::string comment_;
    CString partName_;
    std::string label_;
    std::string veName_;
    std::string veValue_;
    bool lenient_ = false;
    bool veDialect_ = false;
    double invalidGCode_ = 0;
    bool alike_ = false;
    std::array<KeptLine, kKeptLines> kept_{};
    size_t nextKept_ = 0;
};

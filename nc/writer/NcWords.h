#pragma once

#include "nc/writer/NcEtchPasses.h"
#include "nc/writer/NcHeadState.h"
#include "nc/writer/NcLineEmitter.h"
#include "nc/writer/NcMacroLines.h"
#include "nc/writer/NcOutputBuffers.h"
#include "nc/writer/NcOutputModes.h"
#include "nc/writer/NcRunIdentity.h"
#include "nc/writer/NcSheetFacts.h"
#include "platform/CString.h"

#include <memory>
#include <string>

class CConfigData;
class CVector;

namespace tarnex::nc {

class INcDialectWriter;

// The macro variables of the cut feed, which F words may name, and of the etching run of a part (1
// while it etches).
inline constexpr int kFeedVariable = 148;
inline constexpr int kEtchPassVariable = 10;

// The words and moves every macro dialect builds its lines from, over the line emitter: G and M
// codes, moves and arcs from the head's last position, feeds, head and beam commands, subprogram
// calls and ends, labels and restart labels, DPRNT lines and the configured custom code. It keeps
// the head's state as the words go and reads the run's modes, the sheet facts the cutoffs' moves
// take and the etching run's feed mode.
class CNcWords final : public INcMacroLines {
public:
    struct CRecords {
        const CNcRunIdentity& Run;
        const CNcSheetFacts& Facts;
        const CNcOutputModes& Modes;
        const CNcEtchPasses& Passes;
        CNcHeadState& Head;
        // The labels of the piece being written and the arc class feeds.
        CNcOutputBuffers& Out;
        CNcLineEmitter& Emitter;
        // The run's control family, chosen anew for each run.
        const std::unique_ptr<INcDialectWriter>& Dialect;
    };
    CNcWords(const CConfigData& config, const CRecords& records);

    // --- the line ---
    int FlushLine() override;
    void AppendText(const CString& text, bool flush = false) override { emitter_.Append(text, flush); }
    // The bytes written to the current output so far.
    const std::string& CurrentText() const { return emitter_.Text(); }
    std::string FormatNumber(double value) const { return emitter_.Number(value); }
    // A value at the coordinate decimals, zeros kept; `sign` writes "+" before a positive one.
    CString Fixed(double value, bool sign = false) const { return emitter_.Fixed(value, sign); }
    void WriteBlockDelete() { emitter_.BlockDelete(); }
    void WriteComment(const CString& text, bool flush = true) override { emitter_.Comment(text, flush); }
    void WriteCommentBlock(const CString& text) { emitter_.CommentBlock(text); }
    void WriteLabel(int number) { emitter_.Label(number); }
    // A label a restart may jump to, once per line; the first one of a piece is jumped to over
    // what lies before it.
    void WriteRestartLabel(const CString& comment);
    // What the etching run of a part must not do is jumped over while #10 is 1.
    void BeginEtchSkip();
    void EndEtchSkip();

    // --- codes ---
    void WriteG(int code, bool flush = false) override;
    void WriteM(int code, bool flush = false);
    void WriteAbsolute(bool force = false);
    void WriteIncremental(bool force = false);
    void WriteProgramNumber(int number, bool flush) override;
    void WriteSubprogramCall(int number, int count, const CString& text);
    void WriteSubprogramEnd(const CString& text);
    void WriteDprnt(const CString& text);
    // The DPRNT line configured for `position`, its automatic text formatted with `arg`.
    void WriteDprntPosition(int position, const CString& arg);
    // The custom code configured for `position`, each of its lines a line of the program.
    void WriteCustomCode(int position);
    void WritePalletChange(bool flush = true);
    void WriteUnits(bool flush = true);
    void WriteDwell(double seconds, bool flush = true);
    void WriteHeadUp(bool flush = true);
    void WriteBeamOff(bool flush, bool m37);
    void WriteCancelCompensation(bool flush = false) override;
    // M135 left on between parts is switched off, with the cancel that waited for it.
    void EndSpeedGas();

    // --- moves ---
    void WriteMove(int g, double x, double y);
    void WriteArc(int kind, double x, double y, double cx, double cy);
    void SetLastPosition(double x, double y) { head_.LastX = x, head_.LastY = y; }
    double LastX() const { return head_.LastX; }
    double LastY() const { return head_.LastY; }
    double Units(double inches) const { return modes_.Inch ? inches : inches * 25.4; }

    // --- feeds ---
    void WriteFeed(int feed);
    // `mode` 0 the process feed, 1 a factor of it, 2 an explicit feed, 3 a factor of #148, 4 an
    // arc of `radius` at the feed of its radius class.
    void WriteFeedWord(int mode, int feed, double factor, double radius = -1);
    // Feed of an element: mode 0 the process feed, 1 a factor of it, 2 an explicit feed.
    int GetElementFeed(const CVector& element, bool keepExplicit, int& feed, double& factor) const;
    static int ElementFeed(int value, int cutFeed, bool keepExplicit, int& feed, double& factor);
    int FeedUnits(double feed) const;
    // Arc feeds as percentages of the cut feed, and by the variables of the arc radius classes.
    bool ArcFeedPercentages() const;
    bool ArcFeedByVariables() const;

private:
    const CConfigData& config_;
    const CNcRunIdentity& run_;
    const CNcSheetFacts& facts_;
    const CNcOutputModes& modes_;
    const CNcEtchPasses& passes_;
    CNcHeadState& head_;
    CNcOutputBuffers& out_;
    CNcLineEmitter& emitter_;
    const std::unique_ptr<INcDialectWriter>& dialect_;
};

} // namespace tarnex::nc

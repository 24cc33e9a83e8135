// The words and moves every dialect builds its lines from.
#include "nc/writer/CncWriter.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/writer/NcNumber.h"
#include "nc/writer/NcTextIds.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/TextEncoding.h"
#include "process/library/CutProcess.h"

#include <cmath>

using tarnex::kStatusSuccess;

namespace {
// Points closer than this on an axis count as the same there. WriteMove and WriteArc compare it
// with differences taken before Units() converts them, so the threshold does not change with the
// output units.
constexpr double kSamePoint = 0.0005;
constexpr int kFeedVariable = 148;
// Holds 1 during the etching run of a part subprogram and 0 during the cutting run; the jump from
// BeginEtchSkip tests it.
constexpr int kEtchPassVariable = 10;
constexpr int kEtchFeedVariable = 119;
constexpr int kEtchStartXVariable = 11;
constexpr int kEtchStartYVariable = 12;
} // namespace

int CCncWriter::FlushLine()
{
    emitter_.Flush();
    return kStatusSuccess;
}

void CCncWriter::BeginTextOutput()
{
    InitState();
    out_.Main = std::make_unique<CTempFile>();
    emitter_.SetOutput(&out_.Main->Contents);
}

void CCncWriter::WriteG(int code, bool flush) { AppendText(CString::Formatted(u"G%i", code), flush); }
void CCncWriter::WriteM(int code, bool flush) { AppendText(CString::Formatted(u"M%i", code), flush); }

// The distance mode stays in force on the control, so the word is written on a change or when
// forced. WriteMove and WriteArc read head_.Absolute to choose between positions and differences.
void CCncWriter::WriteAbsolute(bool force)
{
    if (!head_.Absolute || force)
        AppendText(u"G90");
    head_.Absolute = true;
}

void CCncWriter::WriteIncremental(bool force)
{
    if (head_.Absolute || force)
        AppendText(u"G91");
    head_.Absolute = false;
}

void CCncWriter::WriteProgramNumber(int number, bool flush) { AppendText(dialect_->ProgramNumber(number), flush); }

// Number 100 with a count of 3 gives M98 P100 L3; a count of 1 or less leaves the L word out. The
// comment shares the call's line because the flush comes last.
void CCncWriter::WriteSubprogramCall(int number, int count, const CString& text)
{
    AppendText(CString::Formatted(u"M98 P%i", number));
    if (count > 1)
        AppendText(CString::Formatted(u" L%i", count));
    if (!text.IsEmpty())
        WriteComment(text, false);
    FlushLine();
}

void CCncWriter::WriteSubprogramEnd(const CString& text)
{
    AppendText(u"M99");
    if (!text.IsEmpty())
        WriteComment(text, false);
    FlushLine();
}

// Opens a stretch that the etching run jumps over. The label number is read here but taken in
// EndEtchSkip, so no other label may be taken between the two calls, or the jump would name the
// wrong one.
void CCncWriter::BeginEtchSkip()
{
    FlushLine();
    AppendText(CString::Formatted(u"IF[#%iEQ1]GOTO%i", kEtchPassVariable, out_.NextLabel), true);
}

void CCncWriter::EndEtchSkip()
{
    FlushLine();
    WriteLabel(out_.NextLabel++);
}

// Calls the same subprogram twice, first to etch and then to cut. The variables set before each
// call make the one body behave differently: #148 carries the etch feed into its F words, and #10
// switches the skips from BeginEtchSkip.
void CCncWriter::WriteEtchAndCutCalls(int body)
{
    const bool incremental = modes_.PartSubprogram == 2;
    SetProcess(run_.Nest->NestParms->PvcProc, false, true);
    AppendText(CString::Formatted(u"#%i=#%i (FEEDRATE)", kFeedVariable, kEtchFeedVariable), true);
    AppendText(CString::Formatted(u"#%i=1 (ETCHING)", kEtchPassVariable), true);
    // An incremental body has no fixed origin to go back to, so the start position is kept in #11
    // and #12 and the cutting run begins from the same point.
    if (incremental) {
        AppendText(CString::Formatted(u"#%i=#5021", kEtchStartXVariable), true);
        AppendText(CString::Formatted(u"#%i=#5022", kEtchStartYVariable), true);
    }
    WriteSubprogramCall(body, 1, CString());
    WriteBeamOff(true, false);
    if (run_.Nest->NestParms->PvcHeadRaise)
        WriteHeadUp(true);
    // The cutting run must not skip what the etching run skipped.
    AppendText(CString::Formatted(u"#%i=0 (CUTTING)", kEtchPassVariable), true);
    if (incremental)
        AppendText(CString(u"G90") + modes_.RapidPrefix +
                       CString::Formatted(u"X#%iY#%i", kEtchStartXVariable, kEtchStartYVariable),
                   true);
    else
        AppendText(u"G0X0Y0", true);
    WriteSubprogramCall(body, 1, CString());
    WriteSubprogramEnd(NamesParts() ? CString(u"PART END") : CString());
}

int CCncWriter::BeginEtchingCopy()
{
    passes_.Pvc = tarnex::nc::NcPvcMode::InlineEtchingCopy;
    if (const int s = SetProcess(run_.Nest->NestParms->PvcProc, false, true); s != kStatusSuccess)
        return s;
    AppendText(CString::Formatted(u"#%i=#%i (ETCHING FEEDRATE)", kFeedVariable, kEtchFeedVariable), true);
    // The copy's first feed is written even when it equals the last one: its value is #148 now.
    head_.LastFeed = 0;
    return kStatusSuccess;
}

void CCncWriter::BeginCuttingCopy()
{
    passes_.Pvc = tarnex::nc::NcPvcMode::InlineCuttingCopy;
    WriteComment(u"CUT PART");
    // No real feed should equal the remembered one here, so the first F word of the cutting copy
    // is written again; the pass mode has changed and the same feed may now need another form of
    // word.
    head_.LastFeed = 0;
}

// Also writes the compensation cancel that WriteBeamOff put off, after M35. With speed gas off
// nothing is written and a pending cancel stays pending.
void CCncWriter::EndSpeedGas()
{
    if (!head_.SpeedGas)
        return;
    AppendText(u"M35", true);
    if (head_.PendingG40) {
        WriteCancelCompensation(true);
        head_.PendingG40 = false;
    }
}

// Two calls in a row give one label, because the emitter remembers that a label was just written.
// Until JumpWritten is set, a GOTO to the same number goes first; the number is advanced only when
// the label itself is written.
void CCncWriter::WriteRestartLabel(const CString& comment)
{
    if (emitter_.LabelWritten())
        return;
    if (!out_.JumpWritten) {
        FlushLine();
        AppendText(CString::Formatted(u"GOTO%i", out_.NextLabel));
        if (!comment.IsEmpty())
            WriteComment(comment, false);
        FlushLine();
        out_.JumpWritten = true;
    } else {
        FlushLine();
    }
    WriteLabel(out_.NextLabel++);
    emitter_.SetLabelWritten(true);
}

void CCncWriter::WriteCustomCode(int position)
{
    const CCustomCodeData& code = Config().CustomCodes[position];
    if (!code.Enabled || code.Code.IsEmpty())
        return;
    FlushLine();
    // The text may hold several lines; each ends with the program's line end.
    CString text = code.Code;
    text.Remove(u'\r');
    int start = 0;
    // The loop runs one step past the last character so that the final piece, which has no newline
    // after it, is written too: "A\nB" gives A at i = 1 and B at i = 3.
    for (int i = 0; i <= text.GetLength(); ++i) {
        if (i == text.GetLength() || text[i] == u'\n') {
            AppendText(text.Mid(start, i - start), true);
            start = i + 1;
        }
    }
}

void CCncWriter::WriteDprnt(const CString& text)
{
    CString upper = text;
    upper.MakeUpper();
    FlushLine();
    AppendText(CString::Formatted(u"DPRNT [%s]", upper), true);
}

void CCncWriter::WriteDprntPosition(int position, const CString& arg)
{
    const CDprntInfo& d = Config().Dprnt[position];
    if (!d.Enabled)
        return;
    if (!d.Auto) {
        WriteDprnt(d.Text);
        return;
    }
    // String table numbers by position, so a position with Auto set must lie from 0 to 5.
    static constexpr int kAutoTexts[6] = {666, 667, 668, 669, 670, 671};
    WriteDprnt(CString::Formatted(CString(tarnex::StringTableText(kAutoTexts[position])), arg));
}

void CCncWriter::WritePalletChange(bool flush)
{
    if (!Config().LowerPalletM43)
        AppendText(u"M50", flush);
}

void CCncWriter::WriteUnits(bool flush) { AppendText(modes_.Inch ? u"G20" : u"G21", flush); }

// The P word is in whole milliseconds, rounded to the nearest: 0.25 seconds gives G04P250.
void CCncWriter::WriteDwell(double seconds, bool flush)
{
    AppendText(CString::Formatted(u"G04P%i", static_cast<int>(seconds * 1000 + 0.5)), flush);
}

void CCncWriter::WriteHeadUp(bool flush) { AppendText(dialect_->HeadUpWord(Config(), modes_.Inch), flush); }

// Clearing the flag keeps a following WriteBeamOff from cancelling a second time.
void CCncWriter::WriteCancelCompensation(bool flush)
{
    WriteG(40, flush);
    head_.CompensationOn = false;
}

// M37 takes precedence over the speed gas word M135, which needs both the dialect and the
// configuration; otherwise M35 is written. Compensation that is still on is cancelled here or left
// pending.
void CCncWriter::WriteBeamOff(bool flush, bool m37)
{
    const CConfigData& c = Config();
    if (m37)
        AppendText(u"M37");
    else if (dialect_->HasSpeedGas() && c.SpeedGas)
        AppendText(u"M135");
    else
        AppendText(u"M35");
    if (head_.CompensationOn) {
        // The controls of types 14 and 15 take the cancel with the next path end.
        if (dialect_->DefersCompensationCancel()) {
            // The state already counts as off while the G40 itself waits for EndSpeedGas.
            head_.PendingG40 = true;
            head_.CompensationOn = false;
        } else {
            WriteCancelCompensation(false);
        }
    }
    if (flush)
        FlushLine();
}

// Works from the last position in head_, which must match where the head really is. From (1,2) to
// (1,5), a G1 writes just the Y word, 5 in absolute mode or 3 in incremental mode before unit
// conversion.
void CCncWriter::WriteMove(int g, double x, double y)
{
    const double dx = x - head_.LastX, dy = y - head_.LastY;
    bool writeX = true, writeY = true;
    if (!modes_.FullCoordinates) {
        if (std::fabs(dx) < kSamePoint && std::fabs(dy) < kSamePoint) {
            head_.LastX = x, head_.LastY = y;
            return;
        }
        // Cutting moves alone drop an unchanged axis; other moves that get this far name both.
        if (g == 1) {
            writeX = std::fabs(dx) >= kSamePoint;
            writeY = std::fabs(dy) >= kSamePoint;
        }
    }
    const double vx = Units(head_.Absolute ? x : dx), vy = Units(head_.Absolute ? y : dy);
    // A rapid in machine coordinates takes the family's words.
    if (g == 53)
        AppendText(modes_.RapidPrefix);
    else
        WriteG(g);
    if (writeX) {
        // Near the far end of equal sheets the position is written relative to variable #121, so
        // it follows the sheet length set there. With a common length of 120, x = 119.5 becomes
        // #121 with an offset of -0.5.
        if (head_.Absolute && head_.CutoffVariables && facts_.EqualSheets && x > facts_.CommonLength - 1)
            AppendText(CString::Formatted(u"X[#%i%s]", 121, Fixed(Units(x - facts_.CommonLength), true)));
        else
            AppendText(CString(u"X") + CString(FormatNumber(vx)));
    }
    if (writeY) {
        if (head_.Absolute && head_.CutoffVariables && facts_.EqualSheets && y > facts_.CommonWidth - 1)
            AppendText(CString::Formatted(u"Y[#%i%s]", 120, Fixed(Units(y - facts_.CommonWidth), true)));
        else
            AppendText(CString(u"Y") + CString(FormatNumber(vy)));
    }
    head_.LastX = x, head_.LastY = y;
}

void CCncWriter::WriteArc(int kind, double x, double y, double cx, double cy)
{
    const double dx = x - head_.LastX, dy = y - head_.LastY;
    const double i = Units(cx - head_.LastX), j = Units(cy - head_.LastY);
    WriteG(kind);
    auto word = [&](char16_t letter, double value, double relative) {
        if (modes_.FullCoordinates || std::fabs(relative) >= kSamePoint)
            AppendText(CString(letter) + CString(FormatNumber(value)));
    };
    word(u'X', Units(head_.Absolute ? x : dx), dx);
    word(u'Y', Units(head_.Absolute ? y : dy), dy);
    word(u'I', i, cx - head_.LastX);
    word(u'J', j, cy - head_.LastY);
    head_.LastX = x, head_.LastY = y;
}

// The percentage base comes from head_.CurrentProcess, so the caller sets that first; without a
// process the base is 0.
int CCncWriter::GetElementFeed(const CVector& element, bool keepExplicit, int& feed, double& factor) const
{
    const CCutProcess* process = ProcessOf(head_.CurrentProcess);
    return ElementFeed(element.F, process ? process->GetCutFeedrate() : 0, keepExplicit, feed, factor);
}

// Turns a stored feed into a feed, a factor and a mode for WriteFeedWord: 0 is the cut feed, 1 a
// share of it, 2 a number of its own. With a cut feed of 200, a value of 300 is held to 200 unless
// keepExplicit is set.
int CCncWriter::ElementFeed(int v, int cut, bool keepExplicit, int& feed, double& factor)
{
    int mode;
    factor = 1.0;
    if (v == 9999 || v <= -100) {
        feed = cut;
        mode = 0;
    } else if (v < 0) {
        // Values from -1 to -99 are percentages: -50 with a cut feed of 201 gives 100.5, rounded
        // to 101. The lower bound of 1 keeps a small share from becoming zero.
        factor = -v / 100.0;
        feed = std::max(1, static_cast<int>(cut * factor + 0.5));
        mode = 1;
    } else {
        feed = v;
        mode = 2;
        if (!keepExplicit && feed > cut) {
            feed = cut;
            mode = 0;
        }
    }
    // Callers that keep explicit feeds see just modes 1 and 2; the plain cut feed becomes a share
    // with factor 1.
    if (keepExplicit && mode == 0)
        mode = 1;
    return mode;
}

// Feeds are held in inches and truncated after conversion: 33 becomes 838 in millimetres.
int CCncWriter::FeedUnits(double feed) const { return static_cast<int>(modes_.Inch ? feed : feed * 25.4); }

// Modes 0 and 1 name #148 when feeds go by variable and a number otherwise. Mode 2 writes the
// number, mode 3 a share of #148 whatever the configuration, and mode 4 picks an arc class by
// radius.
void CCncWriter::WriteFeedWord(int mode, int feed, double factor, double radius)
{
    const CConfigData& c = Config();
    // Whole-part etching runs the same moves at the etch feed, so their F words name #148.
    const bool byVariable = c.FeedrateMode == 1 || c.FeedrateMode == 2 ||
                            passes_.Pvc == tarnex::nc::NcPvcMode::SubprogramRuns ||
                            passes_.Pvc == tarnex::nc::NcPvcMode::InlineEtchingCopy;
    if (mode == 4) {
        const bool percent = ArcFeedPercentages();
        const int variables[3] = {c.ArcFeedVariable1, c.ArcFeedVariable2, c.ArcFeedVariable3};
        const float limits[3] = {c.ArcFeedRadius1, c.ArcFeedRadius2, c.ArcFeedRadius3};
        // The first limit that holds the radius wins, so the limits need to rise. With 0.25, 0.5
        // and 1, a radius of 0.4 takes the second variable.
        for (size_t k = 0; k < 3; ++k)
            if (radius <= limits[k]) {
                const double value = percent ? factor : FeedUnits(feed);
                // Each class shares one variable, so the smallest value asked for is kept: 90, 70
                // and 80 leave 70. Zero means that no arc has used the class yet.
                if (out_.ArcClassFeeds[k] == 0 || value < out_.ArcClassFeeds[k])
                    out_.ArcClassFeeds[k] = value;
                AppendText(percent ? CString::Formatted(u"F[#%i*#%i]", kFeedVariable, variables[k])
                                   : CString::Formatted(u"F[#%i]", variables[k]));
                return;
            }
        AppendText(percent ? CString::Formatted(u"F[#%i*%.2f]", kFeedVariable, factor)
                           : CString::Formatted(u"F%i", FeedUnits(feed)));
        return;
    }
    if (mode == 3) {
        AppendText(CString::Formatted(u"F[#%i*%.2f]", kFeedVariable, factor));
        return;
    }
    if (mode == 0 && byVariable)
        AppendText(CString::Formatted(u"F#%i", kFeedVariable));
    else if (mode == 1 && byVariable)
        AppendText(CString::Formatted(u"F[#%i*%.2f]", kFeedVariable, factor));
    else
        AppendText(CString::Formatted(u"F%i", FeedUnits(feed)));
}

bool CCncWriter::ArcFeedPercentages() const { return Config().ArcFeedPercent && Config().FeedrateMode != 0; }

bool CCncWriter::ArcFeedByVariables() const { return Config().ArcFeedVariables && Config().FeedrateMode != 0; }

void CCncWriter::WriteFeed(int feed)
{
    if (feed == head_.LastFeed)
        return;
    head_.LastFeed = feed;
    WriteFeedWord(0, feed, 1.0);
    FlushLine();
}

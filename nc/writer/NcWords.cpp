// The words and moves every dialect builds its lines from.
#include "nc/writer/NcWords.h"

#include "config/ConfigData.h"
#include "nc/writer/NcDialectWriter.h"
#include "nc/writer/NcStatus.h"
#include "part/Vector.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "process/library/CutProcess.h"

#include <algorithm>
#include <cmath>

using tarnex::kStatusSuccess;

namespace tarnex::nc {

namespace {
// Compared with coordinate differences before Units converts them, so the tolerance is in inches
// whatever units the program is written in.
constexpr double kSamePoint = 0.0005;
} // namespace

// Every record is kept by reference and must outlive this object. The dialect is a reference to
// the owning pointer itself, so a family chosen later for another run is picked up without
// rebuilding this object.
CNcWords::CNcWords(const CConfigData& config, const CRecords& records)
    : config_(config), run_(records.Run), facts_(records.Facts), modes_(records.Modes), passes_(records.Passes),
      head_(records.Head), out_(records.Out), emitter_(records.Emitter), dialect_(records.Dialect)
{}

int CNcWords::FlushLine()
{
    emitter_.Flush();
    return kStatusSuccess;
}

void CNcWords::WriteG(int code, bool flush) { AppendText(CString::Formatted(u"G%i", code), flush); }

void CNcWords::WriteM(int code, bool flush) { AppendText(CString::Formatted(u"M%i", code), flush); }

// The word is left out when the head is already in this mode, unless forced. The flag must follow
// each G90 or G91, because WriteMove and WriteArc read it to choose between target coordinates and
// distances.
void CNcWords::WriteAbsolute(bool force)
{
    if (!head_.Absolute || force)
        AppendText(u"G90");
    head_.Absolute = true;
}

void CNcWords::WriteIncremental(bool force)
{
    if (head_.Absolute || force)
        AppendText(u"G91");
    head_.Absolute = false;
}

void CNcWords::WriteProgramNumber(int number, bool flush) { AppendText(dialect_->ProgramNumber(number), flush); }

// The L word appears only for repeats: number 12 with count 3 gives P12 and L3, while count 1
// gives P12 alone.
void CNcWords::WriteSubprogramCall(int number, int count, const CString& text)
{
    AppendText(CString::Formatted(u"M98 P%i", number));
    if (count > 1)
        AppendText(CString::Formatted(u" L%i", count));
    if (!text.IsEmpty())
        WriteComment(text, false);
    FlushLine();
}

void CNcWords::WriteSubprogramEnd(const CString& text)
{
    AppendText(u"M99");
    if (!text.IsEmpty())
        WriteComment(text, false);
    FlushLine();
}

// Uses the next label without advancing it, and EndEtchSkip then writes that same number. With 5
// as the next label, the jump is GOTO5, the closing label is 5, and 6 is next. Nothing between the
// two calls may take a label, so pairs cannot nest and WriteRestartLabel must stay outside them.
void CNcWords::BeginEtchSkip()
{
    FlushLine();
    AppendText(CString::Formatted(u"IF[#%iEQ1]GOTO%i", kEtchPassVariable, out_.NextLabel), true);
}

void CNcWords::EndEtchSkip()
{
    FlushLine();
    WriteLabel(out_.NextLabel++);
}

void CNcWords::EndSpeedGas()
{
    if (!head_.SpeedGas)
        return;
    AppendText(u"M35", true);
    // A cancel that WriteBeamOff postponed is written after M35, and the flag is cleared so that
    // it goes out once.
    if (head_.PendingG40) {
        WriteCancelCompensation(true);
        head_.PendingG40 = false;
    }
}

void CNcWords::WriteRestartLabel(const CString& comment)
{
    if (emitter_.LabelWritten())
        return;
    if (!out_.JumpWritten) {
        FlushLine();
        // The GOTO reads the label number and only the label written below advances it, so both
        // carry the same number.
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

void CNcWords::WriteCustomCode(int position)
{
    const CCustomCodeData& code = config_.CustomCodes[position];
    if (!code.Enabled || code.Code.IsEmpty())
        return;
    FlushLine();
    // The text may hold several lines; each ends with the program's line end.
    CString text = code.Code;
    // Removing carriage returns leaves the newline as the only separator, so text with either line
    // ending splits alike.
    text.Remove(u'\r');
    int start = 0;
    // Running one step past the last character writes a final line that has no newline after it.
    // For "A\nB" the pieces are "A" at index 1 and "B" at index 3.
    for (int i = 0; i <= text.GetLength(); ++i) {
        if (i == text.GetLength() || text[i] == u'\n') {
            AppendText(text.Mid(start, i - start), true);
            start = i + 1;
        }
    }
}

void CNcWords::WriteDprnt(const CString& text)
{
    CString upper = text;
    upper.MakeUpper();
    FlushLine();
    AppendText(CString::Formatted(u"DPRNT [%s]", upper), true);
}

void CNcWords::WriteDprntPosition(int position, const CString& arg)
{
    const CDprntInfo& d = config_.Dprnt[position];
    if (!d.Enabled)
        return;
    if (!d.Auto) {
        WriteDprnt(d.Text);
        return;
    }
    // Indexed by the position, so an automatic entry needs a position from 0 to 5.
    static constexpr int kAutoTexts[6] = {666, 667, 668, 669, 670, 671};
    WriteDprnt(CString::Formatted(CString(tarnex::StringTableText(kAutoTexts[position])), arg));
}

void CNcWords::WritePalletChange(bool flush)
{
    if (!config_.LowerPalletM43)
        AppendText(u"M50", flush);
}

void CNcWords::WriteUnits(bool flush) { AppendText(modes_.Inch ? u"G20" : u"G21", flush); }

void CNcWords::WriteDwell(double seconds, bool flush)
{
    // P is in whole milliseconds, rounded to the nearest for non-negative times: 0.25 seconds
    // gives P250.
    AppendText(CString::Formatted(u"G04P%i", static_cast<int>(seconds * 1000 + 0.5)), flush);
}

void CNcWords::WriteHeadUp(bool flush) { AppendText(dialect_->HeadUpWord(config_, modes_.Inch), flush); }

void CNcWords::WriteCancelCompensation(bool flush)
{
    WriteG(40, flush);
    head_.CompensationOn = false;
}

// A requested M37 takes precedence over the speed gas choice. M135 needs both a dialect that has
// it and the configuration switch; otherwise M35 is written.
void CNcWords::WriteBeamOff(bool flush, bool m37)
{
    const CConfigData& c = config_;
    if (m37)
        AppendText(u"M37");
    else if (dialect_->HasSpeedGas() && c.SpeedGas)
        AppendText(u"M135");
    else
        AppendText(u"M35");
    if (head_.CompensationOn) {
        // The controls of types 14 and 15 take the cancel with the next path end.
        if (dialect_->DefersCompensationCancel()) {
            head_.PendingG40 = true;
            // Cleared although G40 is still to come, so another beam-off does not cancel a second
            // time; PendingG40 now carries the debt.
            head_.CompensationOn = false;
        } else {
            WriteCancelCompensation(false);
        }
    }
    if (flush)
        FlushLine();
}

void CNcWords::WriteMove(int g, double x, double y)
{
    const double dx = x - head_.LastX, dy = y - head_.LastY;
    bool writeX = true, writeY = true;
    if (!modes_.FullCoordinates) {
        if (std::fabs(dx) < kSamePoint && std::fabs(dy) < kSamePoint) {
            head_.LastX = x, head_.LastY = y;
            return;
        }
        // Only a G1 may drop an unchanged axis; every other code writes both once the move is long
        // enough to be written at all.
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
        // Near or beyond the sheet's far edge, X is written as an offset from the length variable.
        // With a common length of 120, an x of 120.5 becomes the variable +0.5 in inches, and
        // 119.5 becomes the variable -0.5. The sign doubles as the operator in the expression.
        // This needs absolute mode, since the variable stands for a position on the sheet.
        if (head_.Absolute && head_.CutoffVariables && facts_.EqualSheets && x > facts_.CommonLength - 1)
            AppendText(
                CString::Formatted(u"X[#%i%s]", kSheetLengthVariable, Fixed(Units(x - facts_.CommonLength), true)));
        else
            AppendText(CString(u"X") + CString(FormatNumber(vx)));
    }
    if (writeY) {
        if (head_.Absolute && head_.CutoffVariables && facts_.EqualSheets && y > facts_.CommonWidth - 1)
            AppendText(
                CString::Formatted(u"Y[#%i%s]", kSheetWidthVariable, Fixed(Units(y - facts_.CommonWidth), true)));
        else
            AppendText(CString(u"Y") + CString(FormatNumber(vy)));
    }
    head_.LastX = x, head_.LastY = y;
}

void CNcWords::WriteArc(int kind, double x, double y, double cx, double cy)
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

int CNcWords::GetElementFeed(const CVector& element, bool keepExplicit, int& feed, double& factor) const
{
    const CCutProcess* process = ProcessOf(run_, head_.CurrentProcess);
    // Without a current process the cut feed counts as 0.
    return ElementFeed(element.F, process ? process->GetCutFeedrate() : 0, keepExplicit, feed, factor);
}

int CNcWords::ElementFeed(int v, int cut, bool keepExplicit, int& feed, double& factor)
{
    int mode;
    factor = 1.0;
    // Must come before the explicit branch, which would otherwise take 9999 as a real feed.
    if (v == 9999 || v <= -100) {
        feed = cut;
        mode = 0;
    } else if (v < 0) {
        factor = -v / 100.0;
        // Values from -99 to -1 are percentages: -50 of a cut feed of 201 gives 100.5, rounded to
        // 101. The floor of 1 keeps a small percentage of a slow feed from becoming 0.
        feed = std::max(1, static_cast<int>(cut * factor + 0.5));
        mode = 1;
    } else {
        feed = v;
        mode = 2;
        // An explicit feed above the cut feed falls back to the process feed unless the caller
        // keeps explicit feeds.
        if (!keepExplicit && feed > cut) {
            feed = cut;
            mode = 0;
        }
    }
    // Reached only from the first branch, where the factor is 1.0, so the feed stays the same and
    // is merely reported as a factor.
    if (keepExplicit && mode == 0)
        mode = 1;
    return mode;
}

// Metric feeds are truncated, not rounded: 33 becomes 838.2 and then 838.
int CNcWords::FeedUnits(double feed) const { return static_cast<int>(modes_.Inch ? feed : feed * 25.4); }

void CNcWords::WriteFeedWord(int mode, int feed, double factor, double radius)
{
    const CConfigData& c = config_;
    // Whole-part etching runs the same moves at the etch feed, so their F words name #148.
    const bool byVariable = c.FeedrateMode == 1 || c.FeedrateMode == 2 || passes_.Pvc == NcPvcMode::SubprogramRuns ||
                            passes_.Pvc == NcPvcMode::InlineEtchingCopy;
    if (mode == 4) {
        const bool percent = ArcFeedPercentages();
        const int variables[3] = {c.ArcFeedVariable1, c.ArcFeedVariable2, c.ArcFeedVariable3};
        const float limits[3] = {c.ArcFeedRadius1, c.ArcFeedRadius2, c.ArcFeedRadius3};
        // The first limit that holds the radius wins, so the three limits must ascend for each
        // class to be reachable.
        for (size_t k = 0; k < 3; ++k)
            if (radius <= limits[k]) {
                const double value = percent ? factor : FeedUnits(feed);
                // Zero means the class has no value yet; after that the smallest value seen is
                // kept, so one variable serves every arc of the class at its slowest. It holds a
                // factor with percentages, otherwise a feed in program units.
                if (out_.ArcClassFeeds[k] == 0 || value < out_.ArcClassFeeds[k])
                    out_.ArcClassFeeds[k] = value;
                AppendText(percent ? CString::Formatted(u"F[#%i*#%i]", kFeedVariable, variables[k])
                                   : CString::Formatted(u"F[#%i]", variables[k]));
                return;
            }
        // Arcs larger than all three limits belong to no class and carry their own factor or feed.
        AppendText(percent ? CString::Formatted(u"F[#%i*%.2f]", kFeedVariable, factor)
                           : CString::Formatted(u"F%i", FeedUnits(feed)));
        return;
    }
    if (mode == 3) {
        AppendText(CString::Formatted(u"F[#%i*%.2f]", kFeedVariable, factor));
        return;
    }
    // An explicit feed, mode 2, falls through to the literal F word even when feeds go by
    // variable.
    if (mode == 0 && byVariable)
        AppendText(CString::Formatted(u"F#%i", kFeedVariable));
    else if (mode == 1 && byVariable)
        AppendText(CString::Formatted(u"F[#%i*%.2f]", kFeedVariable, factor));
    else
        AppendText(CString::Formatted(u"F%i", FeedUnits(feed)));
}

bool CNcWords::ArcFeedPercentages() const { return config_.ArcFeedPercent && config_.FeedrateMode != 0; }

bool CNcWords::ArcFeedByVariables() const { return config_.ArcFeedVariables && config_.FeedrateMode != 0; }

void CNcWords::WriteFeed(int feed)
{
    // Compares the feed as passed in, before unit conversion, and writes nothing, not even a line
    // end, when it is unchanged.
    if (feed == head_.LastFeed)
        return;
    head_.LastFeed = feed;
    WriteFeedWord(0, feed, 1.0);
    FlushLine();
}

} // namespace tarnex::nc

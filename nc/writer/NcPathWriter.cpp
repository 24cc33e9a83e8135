// One feature of a placed part: the process change, approach and pierce, compensation, lead-in,
// the path with its arcs, ramps and micro-welds, the lead-out and the path end.
#include "nc/writer/NcPathWriter.h"

#include "config/ConfigData.h"
#include "nc/writer/NcDialectWriter.h"
#include "nc/writer/NcLineEmitter.h"
#include "nc/writer/NcWords.h"
#include "nc/writer/NcStatus.h"
#include "nc/writer/NcTextIds.h"
#include "nest/Nest.h"
#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "part/PartConstants.h"
#include "part/PartServices.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/Transform2D.h"
#include "process/library/CutProcess.h"

#include <algorithm>
#include <cmath>

using tarnex::kStatusSuccess;
using namespace tarnex::nc;

namespace {
// The program tests this macro variable to know which run it is in: 0 while it pierces, 1 while it
// cuts.
constexpr int kPierceFirstVariable = 118;
// Ramps write no piece that would come out shorter than this; a ramp that does not fit is reduced
// or left out.
constexpr double kMinPiece = 0.01;

// An arc's kind as placed: a mirror turns its direction round.
int PlacedKind(const CVector& v, const CTransform2D& t)
{
    // Lines, rapids and unmirrored arcs keep their kind. Only a mirrored placement swaps the two
    // arc directions, since the end and centre points are mirrored separately by the transform.
    if (!v.IsArc() || !t.Mirror())
        return v.G;
    return v.G == kClockwiseArc ? kCounterClockwiseArc : kClockwiseArc;
}
} // namespace

CNcPathWriter::CNcPathWriter(INcPathSteps& steps, const CRecords& records)
    : s_(steps), run_(records.Run), facts_(records.Facts), modes_(records.Modes), head_(records.Head),
      place_(records.Place), pierceFirst_(records.PierceFirst), passes_(records.Passes), out_(records.Out),
      emitter_(records.Emitter), dialect_(records.Dialect), words_(records.Words)
{}

std::string CNcPathWriter::FormatNumber(double value) const { return emitter_.Number(value); }

// Makes a process current and writes its lines. An index that is already current writes nothing
// unless forced, which callers need when the control's process may differ from the recorded one.
// An index without a process returns kNcAborted.
int CNcPathWriter::SetProcess(int index, bool forced, bool noFeed)
{
    const CConfigData& c = Config();
    if (index == head_.CurrentProcess && !forced)
        return kStatusSuccess;
    CCutProcess* process = s_.ProcessOf(index);
    if (!process)
        return kNcAborted;
    // Recorded only once the process is found, so a failed lookup leaves the head's state as it
    // was.
    head_.CurrentProcess = index;
    words_.FlushLine();
    // Mode 1 writes the process values out in up to three blocks, each only when its formatter
    // yields text. The other modes set variables first and then write the reference that follows
    // them.
    if (c.G89LineMode == 1) {
        CString block;
        if (process->FormatG89Block(block, Metric()) > 0)
            words_.AppendText(block, true);
        if (process->FormatG102Block(block, Metric()) > 0)
            words_.AppendText(block, true);
        if (process->FormatG103Block(block) > 0)
            words_.AppendText(block, true);
    } else {
        dialect_->WriteProcessVariables(words_, c, *process);
        CString reference;
        if (process->FormatG89Reference(reference) > 0)
            words_.AppendText(reference, true);
    }
    // Under whole-part etching #148 may still hold the etch feed, so each selection sets it.
    if (!noFeed && ((c.FeedrateMode == 1 && process->GetCutFeedrate() != head_.LastFeed) ||
                    passes_.Pvc >= NcPvcMode::SubprogramRuns)) {
        // LastFeed is not changed by this line, so the next element still compares its own feed
        // with the last F word and writes one if they differ.
        words_.AppendText(
            CString::Formatted(u"#%i=%i (FEEDRATE)", kFeedVariable, words_.FeedUnits(process->GetCutFeedrate())), true);
    }
    // Written after the process lines, so #200 takes whatever #2000 holds at that point.
    if (c.PostKerfVariable)
        words_.AppendText(CString::Formatted(u"#%i=#%i", 200, 2000), true);
    return kStatusSuccess;
}

// Selects the process the layout's first part begins with: that of its first feature, or of the
// outline when it has no features. An empty layout, or a part with neither, writes nothing and
// succeeds.
int CNcPathWriter::SelectLayoutProcess(const CNestLayout& layout)
{
    if (layout.InstanceLists.IsEmpty())
        return kStatusSuccess;
    const CPart* part = s_.FindPart(layout.InstanceLists.GetHead()->Part);
    if (!part)
        return kNcPartNotFound;
    const CPartFeature* first = part->Features.IsEmpty() ? part->Outline.get() : part->Features.GetHead();
    // Forced, so the process lines appear even when the same index is already current.
    return first ? SetProcess(first->GetProcessIndex(), true, false) : kStatusSuccess;
}

// Writes the pierce at the current point. In pierce-first cutting the same lines serve both runs:
// the pierce run makes the hole and jumps on to the next path, the cut run jumps over the pierce
// and goes on into the path.
int CNcPathWriter::WritePierce(const CPartFeature& feature)
{
    const CConfigData& c = Config();
    const auto& services = place_.Part ? place_.Part->Services() : tarnex::part::NeutralPartServices();
    // A piece of a split common line is pierced as an etch pierce.
    const bool t3 = feature.CommonLinePiece || feature.UsesPierceT3(services);
    // A common-line piece has already been taken as T3, so it must not count as T2 as well.
    const bool t2 = !feature.CommonLinePiece && feature.UsesPierceT2(services);
    words_.FlushLine();
    // The cut run jumps over the pierce to where the pierce run jumps away to the next path.
    const int cutStart = out_.NextLabel + pierceFirst_.LabelBases[0] - 1;
    // With NextLabel 12 and a first label base of 500, cutStart is 511: the cut run jumps to N511,
    // while the pierce run goes on to the pierce and later leaves by GOTO12.
    if (pierceFirst_.On)
        words_.AppendText(CString::Formatted(u"IF[#%iEQ1]GOTO%i", kPierceFirstVariable, cutStart), true);
    if (const CString code = dialect_->PierceCode(t2, t3, pierceFirst_.On, c); code.IsEmpty()) {
        // No pierce here: the cut run makes it.
    } else if (!dialect_->RepeatsPierceWithM25()) {
        words_.AppendText(code, true);
    } else if (code != CString(u"G84") || !c.UseM25 || head_.M25Count <= 0) {
        words_.AppendText(code, true);
        // The full code reloads the count of M25 repeats. With usage 2 and an interval of 5 the
        // count becomes 4, so one G84 is followed by four M25 before the next G84. With another
        // usage the count is so large that M25 goes on until a different code is needed.
        head_.M25Count = c.UseM25 ? (c.G84Usage == 2 ? c.G84Interval - 1 : 9999999) : 0;
    } else {
        words_.AppendText(u"M25", true);
        --head_.M25Count;
    }
    if (!pierceFirst_.On)
        return kStatusSuccess;
    // Both runs go on from the same label here, so the pierce run needs no jump and the cut run
    // gets no code to start cutting.
    if (feature.Opt & FeatureFlag::CentrePierce) {
        // A mark is only pierced: the cut run has nothing to do here.
        words_.WriteLabel(cutStart);
        words_.FlushLine();
        return kStatusSuccess;
    }
    if (!t3)
        words_.WriteBeamOff(true, false);
    if (run_.Nest->NestParms->PierceFirstRaise)
        words_.WriteHeadUp(true);
    // NextLabel is not advanced here. The jump finds its target only if the next label written is
    // this one, either as the restart label before the next pierce or as the label
    // WritePierceFirstEnd writes.
    words_.AppendText(CString::Formatted(u"GOTO%i", out_.NextLabel), true);
    words_.WriteLabel(cutStart);
    // Only the cut run reaches this line. It stands over a hole that is already pierced, so it
    // gets the dialect's cutting code instead of a pierce.
    words_.AppendText(dialect_->PierceFirstCutCode(), true);
    return kStatusSuccess;
}

// Opens a section that the control runs twice. With NextLabel 5 and label bases of 600 and 700 for
// the cut and pierce runs, it sets #118 to 0 and jumps to N705. The end of the section jumps back
// to N605, which sets #118 to 1 and runs on into N705. The returned 605 is the label that closing
// jump needs.
int CNcPathWriter::WritePierceFirstBlock()
{
    words_.FlushLine();
    const int pierceRun = out_.NextLabel + pierceFirst_.LabelBases[2];
    const int cutRun = out_.NextLabel + pierceFirst_.LabelBases[1];
    words_.AppendText(CString::Formatted(u"#%i=0(PIERCE)", kPierceFirstVariable), true);
    words_.AppendText(CString::Formatted(u"GOTO%i", pierceRun), true);
    words_.AppendText(CString::Formatted(u"N%i#%i=1(CUT)", cutRun, kPierceFirstVariable), true);
    // The stop lies between the cut label and the pierce label, so the first run jumps over it and
    // the machine halts once, after piercing and before cutting.
    if (run_.Nest->NestParms->PierceFirstM0)
        words_.AppendText(u"M0", true);
    // Both runs pass this label, so the coordinate mode is stated after it and does not depend on
    // where the jump came from.
    words_.WriteLabel(pierceRun);
    if (modes_.BetweenParts == 2)
        words_.WriteIncremental(true);
    else
        words_.WriteAbsolute(true);
    words_.FlushLine();
    // Each run reaches the section's first move from elsewhere: it is written with both axes.
    head_.LastX = head_.LastY = -999;
    return cutRun;
}

// Ends a section with the jump back alone: the pierce run returns to the cut label, the cut run
// falls through. Unlike WritePierceFirstEnd it writes no label and leaves NextLabel alone.
void CNcPathWriter::WritePierceFirstClose(int label)
{
    words_.AppendText(CString::Formatted(u"IF[#%iEQ0]GOTO%i", kPierceFirstVariable, label), true);
}

// Ends a section and writes the label that the last pierce's GOTO aims at. In the main program one
// conditional jump is enough. In a subprogram the pierce run may have a move to make first, so the
// test is turned round and the cut run jumps over those lines.
void CNcPathWriter::WritePierceFirstEnd(int label, bool inSubprogram, bool returnToOrigin)
{
    words_.FlushLine();
    if (!inSubprogram) {
        words_.AppendText(CString::Formatted(u"N%iIF[#%iEQ0]GOTO%i", out_.NextLabel, kPierceFirstVariable, label),
                          true);
    } else {
        // With NextLabel 12 and label 605 this gives N12IF[#118EQ1]GOTO13, and GOTO605 after it
        // for the pierce run. N13 is not written here: it is the next label after the increment
        // below, and the lines that follow must carry it.
        words_.AppendText(
            CString::Formatted(u"N%iIF[#%iEQ1]GOTO%i", out_.NextLabel, kPierceFirstVariable, out_.NextLabel + 1), true);
        if (returnToOrigin) {
            // The pierce run ends at its last pierce, not where the writer's last cut ended.
            head_.LastX = head_.LastY = -999;
            words_.WriteMove(0, 0, 0);
            words_.FlushLine();
        }
        words_.AppendText(CString::Formatted(u"GOTO%i", label), true);
    }
    // The label written above is used up; a second use would give the piece two equal labels.
    ++out_.NextLabel;
}

// Turns compensation on at the side where the waste lies. An outline cut clockwise and a hole cut
// counter-clockwise both take G41, left of the path; the opposite directions take G42.
void CNcPathWriter::WriteCompensation(const CPartFeature& feature, const CTransform2D& t)
{
    const CConfigData& c = Config();
    if (c.KerfCompensationOff)
        return;
    // The direction as placed: a mirror reverses it. An outline with CCW 0 is clockwise and gets
    // G41; the same outline mirrored runs counter-clockwise and gets G42.
    const bool clockwise = (feature.CCW == 0) != (t.Mirror() != 0);
    const bool left = feature.Outline ? clockwise : !clockwise;
    const int code = left ? 41 : 42;
    dialect_->WriteCompensationOn(words_, code, true, c);
    // WriteVectorLead reads this to restore the compensation after a gap, and WriteFeature reads
    // it to cancel the compensation after the path.
    head_.CompensationOn = true;
}

// Etches a full circle around a pierce point given in placed coordinates. The head goes to the
// circle's left side, runs once round with G03 and ends where it began. The feed comes from #119,
// so the process selection leaves its own feed line out.
void CNcPathWriter::WriteEtchHole(double x, double y)
{
    const CConfigData& c = Config();
    SetProcess(run_.Nest->NestParms->PvcProc, false, true);
    if (c.PartSubprograms && !run_.SinglePart) {
        if (modes_.PartSubprogram == 2)
            words_.WriteIncremental();
        else
            words_.WriteAbsolute();
    }
    // The X word holds a macro expression, so the text is put together here instead of by
    // WriteMove, and the incremental distances have to be worked out by hand.
    const double ex = head_.Absolute ? x : x - head_.LastX, ey = head_.Absolute ? y : y - head_.LastY;
    if (!c.KerfCompensationOff)
        words_.WriteCancelCompensation(false);
    // The start lies #118 to the left of the centre, and the arc's I#118 points back to that
    // centre. With x at 10 and #118 at 0.5 the circle starts at 9.5.
    words_.AppendText(CString::Formatted(u"G00X[%s - #%i]Y", CString(FormatNumber(Units(ex))), 118) +
                          CString(FormatNumber(Units(ey))),
                      true);
    words_.AppendText(u"G84", true);
    words_.AppendText(CString::Formatted(u"G03I#%iF#%i", 118, 119), true);
    words_.AppendText(u"M35", true);
    // The circle ran at the feed in #119, so the next element must write its own feed word
    // whatever was last recorded.
    head_.LastFeed = 0;
    // The head is back at the circle's left side, not at its centre. Incremental moves that follow
    // are measured from here, which requires #118 to equal half of EtchHoleDia.
    head_.LastX = x - run_.Nest->NestParms->EtchHoleDia / 2;
    head_.LastY = y;
}

// Puts the standoff words and M67 on one line and the dwell on the next. A negative dwell means
// the part's own M67Dwell, or 0 without a part. When the settings name a dwell variable, the dwell
// passed in is not used.
void CNcPathWriter::WriteHeadDown(bool m45, bool m68, double dwell)
{
    const CConfigData& c = Config();
    words_.AppendText(dialect_->StandoffWords(m45, m68, c));
    words_.AppendText(u"M67");
    words_.FlushLine();
    if (c.DwellVariableAfterM67)
        words_.AppendText(CString::Formatted(u"G04P#%i", c.DwellVariableNumber), true);
    else
        words_.WriteDwell(dwell >= 0 ? dwell : place_.Part ? place_.Part->M67Dwell : 0.f);
}

// Writes the codes an element carries after its motion block, which is flushed first so that they
// act at the element's end. M67 takes the M45 and M68 flags along with it; without M67 they are
// written by themselves. The element's dwell comes last.
void CNcPathWriter::WriteElementFlags(const CVector& element, const CPartFeature& feature)
{
    const CConfigData& c = Config();
    words_.FlushLine();
    if (element.Opts & VectorFlag::M67) {
        WriteHeadDown((element.Opts & VectorFlag::M45) != 0, (element.Opts & VectorFlag::M68) != 0);
    } else if (passes_.Pvc == NcPvcMode::InlineEtchingCopy) {
        // The etching copy keeps the head where the etch process has it.
    } else if (const CString words = dialect_->StandoffWords((element.Opts & VectorFlag::M45) != 0,
                                                             (element.Opts & VectorFlag::M68) != 0, c);
               !words.IsEmpty()) {
        // The etching run leaves out the lines between these two calls, so the standoff changes in
        // the cutting run only.
        if (passes_.Pvc == NcPvcMode::SubprogramRuns)
            words_.BeginEtchSkip();
        words_.AppendText(words, true);
        if (passes_.Pvc == NcPvcMode::SubprogramRuns)
            words_.EndEtchSkip();
    }
    if (element.Opts & VectorFlag::M36)
        words_.AppendText(u"M36", true);
    if (element.Opts & VectorFlag::M38)
        words_.AppendText(dialect_->M38Word(feature.M38P), true);
    if (dialect_->HasLocalProcessWords() && (element.Opts & VectorFlag::LocalG123))
        words_.AppendText(CString::Formatted(u"G123A%hiS%hi", int(element.TA), int(element.TS)), true);
    if (element.Dwell != 0)
        words_.WriteDwell(element.Dwell);
}

// Writes one block: the motion, an exact stop if asked for, and the feed word where it is needed.
// The feed can be taken from another element through feedFrom. Points are in part coordinates and
// are placed by the transform.
void CNcPathWriter::WriteElement(const CVector& element, double sx, double sy, const CTransform2D& t, bool leadIn,
                                 const CPartFeature& feature, const CVector* feedFrom)
{
    (void)sx, (void)sy;
    const CConfigData& c = Config();
    double x = 0, y = 0;
    t.Apply(element.X, element.Y, x, y);
    // A rapid takes no feed, so LastFeed stays as it was.
    if (element.G == kMoveElement) {
        words_.WriteMove(0, x, y);
        words_.FlushLine();
        return;
    }
    int feed = 0;
    double factor = 1;
    int mode = words_.GetElementFeed(feedFrom ? *feedFrom : element, false, feed, factor);
    double radius = -1;
    if (element.IsArc() && place_.Part) {
        // The larger of the configured tolerance and the run's override applies.
        const float tolerance = static_cast<float>(std::max(double(c.MinArcTolerance), facts_.ArcToleranceOverride));
        // The highest feed at which this arc keeps the tolerance; zero or less means no limit.
        const int limit = element.ArcFeedLimit(place_.Part->Services(), tolerance, place_.Part->ArcTol);
        radius = std::hypot(element.X - element.CX, element.Y - element.CY);
        if (words_.ArcFeedByVariables() && mode == 0) {
            // The feed of its radius class, which the program defines once.
            mode = 4;
            // The factor is how far the limit lowers the feed: with a feed of 400 and a limit of
            // 300 it is 0.75 and the feed becomes 300. Without an effective limit it stays 1.
            factor = 1;
            if (limit > 0 && limit < feed) {
                factor = double(limit) / feed;
                feed = limit;
            }
        } else if (words_.ArcFeedPercentages()) {
            // Here the factor is relative to the process's cutting feed, not to the element's own.
            // A feed of 300 under a process feed of 400 gives 0.75; without a process or a cutting
            // feed the factor is 1.
            mode = 3;
            if (limit > 0)
                feed = std::min(feed, limit);
            const CCutProcess* process = s_.ProcessOf(head_.CurrentProcess);
            const int cut = process ? process->GetCutFeedrate() : 0;
            factor = cut > 0 ? double(feed) / cut : 1.0;
        } else if (limit > 0 && limit < feed) {
            // Without variables or percentages the lowered feed is written as a plain value.
            mode = 2;
            feed = limit;
        }
    }
    if (element.IsArc()) {
        double cx = 0, cy = 0;
        t.Apply(element.CX, element.CY, cx, cy);
        words_.WriteArc(PlacedKind(element, t), x, y, cx, cy);
    } else {
        words_.WriteMove(1, x, y);
    }
    // G9 holds for its own block only, so it has to be added before the line is flushed.
    if (element.Opts & VectorFlag::ExactStop)
        words_.AppendText(u"G9");
    // A lead-in takes its feed from a variable, unless its mode is 0. LastFeed still records the
    // element's number, so the word is written again only when that number changes.
    if (leadIn && c.LeadInFeedVariable && mode != 0) {
        if (feed != head_.LastFeed) {
            head_.LastFeed = feed;
            words_.AppendText(CString::Formatted(u"F#%i", c.LeadInFeedVariableNumber));
        }
    } else if (feed != head_.LastFeed || mode >= 3) {
        // Modes 3 and 4 are written even when the feed is unchanged, because their word also
        // depends on the factor or the radius.
        head_.LastFeed = feed;
        words_.WriteFeedWord(mode, feed, factor, radius);
    }
    words_.FlushLine();
    (void)feature;
}

void CNcPathWriter::WriteRampStart(const CVector& element, double& sx, double& sy, const CTransform2D& t,
                                   const CRampSEData& ramp, const CPartFeature& feature)
{
    // Short pieces of the line from its start, each at its own feed value.
    const double ex = element.X, ey = element.Y;
    // The ramp may use at most half of the line, which leaves room for the rest and for an end
    // ramp on the same line. With a line of 10, three segments and a Length of 1, the pieces end
    // at 1, 2 and 3.
    const double length = std::hypot(ex - sx, ey - sy);
    int n = std::clamp<int>(ramp.NumSegments, 1, CRampSEData::kMaxSegments);
    const double half = length / 2;
    // Pieces that would come out too short are merged into one: half a length of 0.015 cannot hold
    // three pieces of 0.01.
    if (half < n * kMinPiece)
        n = 1;
    // Nothing is written for an arc or a very short line, and the start point stays where it was.
    if (half < kMinPiece || element.IsArc())
        return;
    const double segment = std::min(double(ramp.Length), half / n);
    for (int i = 1; i <= n; ++i) {
        const double f = segment * i / length;
        CVector piece(static_cast<float>(sx + (ex - sx) * f), static_cast<float>(sy + (ey - sy) * f));
        piece.G = kLineElement;
        const int value = ramp.GetValue(i);
        // F carries the unit in its sign: with FeedrateUnits 0 a value of 50 is stored as -50,
        // otherwise as 50.
        piece.F = static_cast<int16_t>(ramp.FeedrateUnits == 0 ? -value : value);
        WriteElement(piece, sx, sy, t, false, feature);
    }
    // The start moves up to the last piece's end only after the loop, since the pieces are
    // measured from the old start. WriteRampEnd then measures just what is left of the line.
    sx += (ex - sx) * segment * n / length;
    sy += (ey - sy) * segment * n / length;
}

// Splits the end of a line into pieces with their own feeds. It writes everything but the last
// piece, then changes the element's F so that the caller writes that piece as the element itself.
// It returns false and changes nothing for an arc or a line shorter than kMinPiece.
bool CNcPathWriter::WriteRampEnd(CVector& element, double& sx, double& sy, const CTransform2D& t,
                                 const CRampSEData& ramp, const CPartFeature& feature)
{
    if (element.IsArc())
        return false;
    const double ex = element.X, ey = element.Y;
    const double length = std::hypot(ex - sx, ey - sy);
    const int n = std::clamp<int>(ramp.NumSegments, 1, CRampSEData::kMaxSegments);
    if (length < kMinPiece)
        return false;
    const double segment = std::min(double(ramp.Length), length / n);
    // With a length of 10, three segments and a Length of 1 the body is 7: it is written at the
    // element's own feed, pieces follow to 8 and 9, and the caller cuts from 9 to 10. With a
    // Length of 5 the segments fill the whole line and no body is left.
    const double body = length - n * segment;
    double at = 0;
    if (body >= kMinPiece) {
        at = body;
        CVector piece(static_cast<float>(sx + (ex - sx) * at / length),
                      static_cast<float>(sy + (ey - sy) * at / length));
        piece.G = kLineElement;
        piece.F = element.F;
        WriteElement(piece, sx, sy, t, false, feature);
    }
    for (int i = 1; i < n; ++i) {
        at = body + segment * i;
        CVector piece(static_cast<float>(sx + (ex - sx) * at / length),
                      static_cast<float>(sy + (ey - sy) * at / length));
        piece.G = kLineElement;
        const int value = ramp.GetValue(i);
        piece.F = static_cast<int16_t>(ramp.FeedrateUnits == 0 ? -value : value);
        WriteElement(piece, sx, sy, t, false, feature);
    }
    // The element is the caller's copy, so the part's own vector keeps its feed.
    const int last = ramp.GetValue(n);
    element.F = static_cast<int16_t>(ramp.FeedrateUnits == 0 ? -last : last);
    return true;
}

// Welds after the side has been cut: it selects the weld process, goes to the weld's start and
// welds, then restores the cutting process and goes to the restart point. The path continues from
// there.
void CNcPathWriter::WriteMicroWeld(const CVector& element, const CPartFeature& feature, const CTransform2D& t)
{
    const CMicroWeldData& weld = *element.MicroWeld;
    // The etching run of a whole part etches over the weld.
    if (passes_.Pvc == NcPvcMode::InlineEtchingCopy)
        return;
    if (passes_.Pvc == NcPvcMode::SubprogramRuns)
        words_.BeginEtchSkip();
    words_.AppendText(u"M35", true);
    words_.WriteComment(u"Micro Weld");
    words_.AppendText(CString::Formatted(u"G89 P %s (Weld Library)", weld.WeldProcess), true);
    double x = 0, y = 0;
    t.Apply(weld.WeldStartX, weld.WeldStartY, x, y);
    words_.WriteMove(0, x, y);
    words_.FlushLine();
    words_.AppendText(u"G84T6", true);
    words_.AppendText(u"M35", true);
    // An element with its own process change is followed by that process, the others by the
    // feature's.
    const int process = (element.Opts & VectorFlag::ProcessChange) ? element.Process % tarnex::part::kProcessSlotCount
                                                                   : feature.GetProcessIndex();
    // Forced, because the weld's G89 line replaced the process on the control while CurrentProcess
    // still names the cutting process.
    SetProcess(process, true, false);
    t.Apply(weld.WeldRestartX, weld.WeldRestartY, x, y);
    words_.WriteMove(0, x, y);
    words_.FlushLine();
    words_.AppendText(u"G85", true);
    head_.LastFeed = 0;
    if (passes_.Pvc == NcPvcMode::SubprogramRuns)
        words_.EndEtchSkip();
}

// Writes a list of elements from a given start; the first failing status ends it. With path set
// the list is the feature's contour: its end is adjusted to the cut end point and its ramps are
// written. Leads are written without either.
int CNcPathWriter::WriteVectors(const CTypedPtrList<CVector>& list, double sx, double sy, const CTransform2D& t,
                                bool leadIn, const CPartFeature& feature, bool path)
{
    const auto& services = place_.Part ? place_.Part->Services() : tarnex::part::NeutralPartServices();
    float cutEndX = 0, cutEndY = 0;
    const int endCode = path ? feature.GetCutEndPoint(services, cutEndX, cutEndY, true) : 0;
    bool firstVector = true;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // A copy, since trimming the end and the ramps change its end point and feed.
        CVector element = *list.GetNext(pos);
        const CVector* next = pos ? list.GetAt(pos) : nullptr;
        const bool last = next == nullptr;
        if (next && element.IsContinuationOf(*next)) {
            sx = element.X, sy = element.Y;
            continue; // the next arc is written from here in one block
        }
        if (path && last) {
            // The end codes: -2 drops the last element, -1 stops it short at the cut end, 2 ends
            // it where the lead-out starts, and 1 leaves it whole and adds a line to the cut end
            // after the loop.
            if (endCode == -2)
                break;
            if (endCode == -1) {
                element.X = cutEndX;
                element.Y = cutEndY;
            } else if (endCode == 2) {
                element.X = feature.Lead.LeadOutStartX;
                element.Y = feature.Lead.LeadOutStartY;
            }
        }
        // The change comes before the element's motion, so the element is already cut with the new
        // process.
        if (element.Opts & VectorFlag::ProcessChange)
            if (const int s = SetProcess(element.Process % tarnex::part::kProcessSlotCount, false, false);
                s != kStatusSuccess)
                return s;
        if ((element.Opts & VectorFlag::Interruption) && element.LeadData) {
            // A gap in the path: the beam leaves by its lead-out and comes back by its lead-in.
            if (const int s = WriteVectorLead(feature, element, sx, sy, t, next != nullptr); s != kStatusSuccess)
                return s;
            // Cutting starts afresh after the gap, so the next element may get the start ramp
            // again. The gap element itself is never cut.
            firstVector = true;
            sx = element.X, sy = element.Y;
            continue;
        }
        if (path && firstVector && (feature.Opt & FeatureFlag::RampedStart) && feature.RampStart)
            WriteRampStart(element, sx, sy, t, *feature.RampStart, feature);
        // The path also ends before a gap, so the end ramp is written there as well as on the last
        // element.
        const bool rampEnd = path && (feature.Opt & FeatureFlag::RampedEnd) && feature.RampEnd &&
                             (last || (next && (next->Opts & VectorFlag::Interruption)));
        if (rampEnd)
            WriteRampEnd(element, sx, sy, t, *feature.RampEnd, feature);
        firstVector = false;
        if (element.G == kMoveElement) {
            // A rapid within the list moves to a new pierce: the beam goes off, the head moves,
            // and WritePierce starts the cut again.
            words_.WriteBeamOff(true, false);
            // The next pierce gets its own labels, and the pierce run continues here.
            if (pierceFirst_.On)
                words_.WriteRestartLabel(CString());
            WriteElement(element, sx, sy, t, false, feature);
            WritePierce(feature);
        } else if ((element.Opts & VectorFlag::MicroWeld) && element.MicroWeld) {
            // Controls without a weld library cut the welded side whole: leaving it out would
            // run the next move straight across the shape.
            WriteElement(element, sx, sy, t, leadIn, feature);
            if (dialect_->HasWeldLibrary()) {
                WriteMicroWeld(element, feature, t);
                firstVector = true;
            }
        } else {
            WriteElement(element, sx, sy, t, leadIn, feature);
        }
        WriteElementFlags(element, feature);
        sx = element.X, sy = element.Y;
        // Compensation held back by WriteFeature starts after the first lead-in element. Clearing
        // it makes this happen once.
        if (leadIn && head_.CompensateAfter.first) {
            WriteCompensation(*head_.CompensateAfter.first, *head_.CompensateAfter.second);
            head_.CompensateAfter = {};
        }
    }
    if (path && endCode == 1) {
        CVector tail(cutEndX, cutEndY);
        tail.G = kLineElement;
        WriteElement(tail, sx, sy, t, false, feature);
    }
    return kStatusSuccess;
}

// Writes the codes due between the lead-in and the path. M67 comes before M45 and M68, and M36
// before M38, so at most one of each group is written.
void CNcPathWriter::WriteAfterLeadIn(const CPartFeature& feature)
{
    const CConfigData& c = Config();
    if (feature.Opt & FeatureFlag::M67AfterLeadIn) {
        words_.AppendText(u"M67", true);
        words_.WriteDwell(place_.Part ? place_.Part->M67Dwell : 0);
    } else if (const CString words = dialect_->StandoffWords((feature.Opt & FeatureFlag::M45AfterLeadIn) != 0,
                                                             (feature.Opt & FeatureFlag::M68AfterLeadIn) != 0, c);
               !words.IsEmpty()) {
        words_.AppendText(words, true);
    }
    if (feature.Opt & FeatureFlag::M36AfterLeadIn)
        words_.AppendText(u"M36", true);
    else if (feature.Opt & FeatureFlag::M38AfterLeadIn)
        words_.AppendText(dialect_->M38Word(feature.M38P), true);
}

// Carries the path over a gap: lead-out, beam off, rapid to the lead-in's start, pierce,
// compensation, lead-in. When nothing of the path is left after the gap it stops after the rapid.
int CNcPathWriter::WriteVectorLead(const CPartFeature& feature, const CVector& gap, double sx, double sy,
                                   const CTransform2D& t, bool rest)
{
    const CLeadInOutData& lead = *gap.LeadData;
    if (const int s = WriteVectors(lead.LeadOut, sx, sy, t, false, feature, false); s != kStatusSuccess)
        return s;
    words_.FlushLine();
    // The rest of the path is cut with the compensation it was started with.
    const bool compensated = head_.CompensationOn;
    if (head_.CompensationOn && dialect_->DefersCompensationCancel())
        words_.WriteCancelCompensation(true);
    words_.WriteBeamOff(true, false);
    // A cancel put off by an earlier path is written once the beam is off.
    if (head_.PendingG40) {
        words_.WriteCancelCompensation(true);
        head_.PendingG40 = false;
    }
    // The label has to stand before the rapid: the pierce run jumps here from the pierce before
    // and needs the move to the next one.
    if (pierceFirst_.On)
        words_.WriteRestartLabel(CString());
    if (passes_.Pvc == NcPvcMode::VentHoles && rest) {
        double ex = 0, ey = 0;
        t.Apply(lead.LeadInStartX, lead.LeadInStartY, ex, ey);
        WriteEtchHole(ex, ey);
    }
    double px = 0, py = 0;
    t.Apply(lead.LeadInStartX, lead.LeadInStartY, px, py);
    words_.WriteMove(0, px, py);
    words_.FlushLine();
    if (!rest)
        return kStatusSuccess;
    WritePierce(feature);
    if (feature.Opt & FeatureFlag::M36AfterPierce)
        words_.AppendText(u"M36", true);
    else if (feature.Opt & FeatureFlag::M38AfterPierce)
        words_.AppendText(dialect_->M38Word(feature.M38P), true);
    // Restored after the pierce, so the lead-in is the first move made with it.
    if (compensated)
        WriteCompensation(feature, t);
    if (const int s = WriteVectors(lead.LeadIn, lead.LeadInStartX, lead.LeadInStartY, t, true, feature, false);
        s != kStatusSuccess)
        return s;
    words_.FlushLine();
    WriteAfterLeadIn(feature);
    return kStatusSuccess;
}

// Finds a point one kerf width from the path's start, at right angles to the first element. The
// vector list must not be empty. The point is in part coordinates, so a mirrored placement moves
// it to the proper side along with the path.
void CNcPathWriter::KerfLeadPoint(const CPartFeature& feature, double& x, double& y) const
{
    const CCutProcess* process = s_.ProcessOf(feature.GetProcessIndex());
    const double kerf = std::max(0.01, process ? process->GetKerfWidth() : 0.0);
    // The direction of the first element at the path's start: along a line, along the tangent of
    // an arc.
    const CVector& first = *feature.VectorList.GetHead();
    double dx = first.X - feature.X, dy = first.Y - feature.Y;
    if (first.IsArc()) {
        // The tangent is the radius turned a quarter: with a radius pointing along (1, 0) a
        // counter-clockwise arc starts along (0, 1), a clockwise one along (0, -1).
        const double rx = feature.X - first.CX, ry = feature.Y - first.CY;
        dx = first.G == kCounterClockwiseArc ? -ry : ry;
        dy = first.G == kCounterClockwiseArc ? rx : -rx;
    }
    const double length = std::hypot(dx, dy);
    x = feature.X, y = feature.Y;
    // A first element without length has no direction, so the start itself is returned.
    if (length < 1e-9)
        return;
    dx /= length, dy /= length;
    // Left of the cut for an outline cut clockwise and a hole cut counter-clockwise: the side the
    // compensation keeps the kerf on.
    const bool left = feature.Outline ? feature.CCW == 0 : feature.CCW != 0;
    // A counter-clockwise hole that starts at (0, 0) along X with a kerf of 0.2 gives (0, 0.2),
    // which lies inside the hole.
    x += (left ? -dy : dy) * kerf;
    y += (left ? dx : -dx) * kerf;
}

bool CNcPathWriter::SmartRapidsTo(const CPartFeature& feature, const CPartFeature* next) const
{
    // The rapid to the next path may run with the head down only into a closed path that pierces
    // at once.
    if (!next || next->IsExcluded() || next->Open || feature.Open || (next->Opt & FeatureFlag::NoTransitionTarget))
        return false;
    const CCutProcess* process = s_.ProcessOf(next->GetProcessIndex());
    // The small threshold lets a time of zero pass despite rounding, while 0.001 already counts as
    // a dwell. A path whose process is not found is accepted.
    return !process || (process->GetPrecutDwellTime() <= 0.0009 && process->GetPierceTime() <= 0.0009);
}

void CNcPathWriter::WriteSmartRapids(bool on)
{
    // The code is written only on a change, so the recorded state must match what the program last
    // said.
    if (on == head_.SmartRapids)
        return;
    words_.AppendText(on ? u"G121" : u"G120", true);
    head_.SmartRapids = on;
}

// Writes one path from its restart label to its compensation cancel. The order matters: the
// process is set before the rapid, the pierce follows the rapid, and compensation starts before
// the first cutting move, or after it where the dialect asks for that.
int CNcPathWriter::WriteFeature(const CPartFeature& feature, const CTransform2D& t, const CPartFeature* next)
{
    const CConfigData& c = Config();
    // Offset features stand in for the feature itself, which is then not written.
    if (feature.HasOffsetFeatures()) {
        for (const CPartFeature* offset : feature.OffsetFeatures)
            if (const int s = WriteFeature(*offset, t, next); s != kStatusSuccess)
                return s;
        return kStatusSuccess;
    }
    if (c.CommentFeatureSequence && (feature.Opt & FeatureFlag::Text) && feature.EtchText)
        words_.WriteComment(
            CString::Formatted(CString(tarnex::StringTableText(kTextEtchedText)), feature.EtchText->Text));
    if (modes_.LineNumbers) {
        words_.WriteRestartLabel(u"Goto Feature");
        // A restart may jump straight to this label, so the first cutting move has to bring its
        // own feed word.
        head_.LastFeed = 0;
    }
    const auto& services = place_.Part ? place_.Part->Services() : tarnex::part::NeutralPartServices();
    // Etching and text are pierced and cut in the cut run only, as are the paths that do not
    // pierce rapidly when only rapid pierces come first.
    struct PierceFirstRestore {
        bool& flag;
        bool saved;
        // Pierce-first may be switched off for this path alone; the destructor turns it back on at
        // every return, the failing ones included.
        ~PierceFirstRestore() { flag = saved; }
    } restore{pierceFirst_.On, pierceFirst_.On};
    if (pierceFirst_.On &&
        ((feature.Opt & FeatureFlag::Text) || feature.IsEtchProcess(services) ||
         (run_.Nest->NestParms->PierceFirstRapid && c.RapidPierce && !feature.UsesPierceT2(services)))) {
        // The pierce run jumps over the whole path to the next label. With the flag off, the
        // pierce is written in the ordinary way and gaps take no labels of their own, which would
        // use up the number this jump aims at.
        words_.AppendText(CString::Formatted(u"IF[#%iEQ0]GOTO%i", kPierceFirstVariable, out_.NextLabel), true);
        pierceFirst_.On = false;
    }
    if (const int s = WriteSlugCuts(feature, t); s != kStatusSuccess)
        return s;
    // A vent hole is etched around the pierce point of every path not itself etched; a common-line
    // piece pierces as an etch and needs none.
    if (passes_.Pvc == NcPvcMode::VentHoles && feature.GetProcessIndex() != run_.Nest->NestParms->PvcProc &&
        !(place_.InCommonLineGroup && (feature.CommonLinePiece || feature.UsesPierceT3(services)))) {
        double lx = feature.Lead.LeadIn.IsEmpty() ? feature.X : feature.Lead.LeadInStartX;
        double ly = feature.Lead.LeadIn.IsEmpty() ? feature.Y : feature.Lead.LeadInStartY;
        // A centre mark is pierced in the middle of its extents, so the hole is etched there:
        // extents from 2 to 6 give 4.
        if (feature.Opt & FeatureFlag::CentrePierce) {
            lx = (feature.Extents.MinX + feature.Extents.MaxX) / 2;
            ly = (feature.Extents.MinY + feature.Extents.MaxY) / 2;
        }
        double ex = 0, ey = 0;
        t.Apply(lx, ly, ex, ey);
        WriteEtchHole(ex, ey);
    }
    if (passes_.Pvc == NcPvcMode::InlineEtchingCopy) {
        // The etching copy stays in the etch process.
    } else if (passes_.Pvc == NcPvcMode::SubprogramRuns && feature.GetProcessIndex() != head_.CurrentProcess) {
        // The process change is left out of the etching run, which has to stay in its own process.
        words_.BeginEtchSkip();
        if (const int s = SetProcess(feature.GetProcessIndex(), false, false); s != kStatusSuccess)
            return s;
        words_.EndEtchSkip();
    } else if (const int s = SetProcess(feature.GetProcessIndex(), false, false); s != kStatusSuccess) {
        return s;
    }
    if (c.PartSubprograms && !run_.SinglePart) {
        if (modes_.PartSubprogram == 2)
            words_.WriteIncremental();
        else
            words_.WriteAbsolute();
    }
    const bool mark = (feature.Opt & FeatureFlag::CentrePierce) != 0;
    double lx = feature.Lead.LeadInStartX, ly = feature.Lead.LeadInStartY;
    if (feature.Lead.LeadIn.IsEmpty()) {
        lx = feature.X, ly = feature.Y;
    }
    // A mark ignores any lead-in and goes to the middle of its extents.
    if (mark) {
        lx = (feature.Extents.MinX + feature.Extents.MaxX) / 2;
        ly = (feature.Extents.MinY + feature.Extents.MaxY) / 2;
    }
    // Where the compensation cannot start on the path itself, a closed path without a lead-in is
    // entered from a point one kerf width beside its start.
    const bool kerfLead = dialect_->CompensatesFromBesideThePath() && !c.KerfCompensationOff &&
                          !place_.InCommonLineGroup && !feature.Open && !mark && feature.Lead.LeadIn.IsEmpty() &&
                          !feature.IsEtchProcess(services) && !feature.VectorList.IsEmpty();
    if (kerfLead)
        KerfLeadPoint(feature, lx, ly);
    double px = 0, py = 0;
    t.Apply(lx, ly, px, py);
    // The cancel goes with a rapid that really moves: without the side entry, a head already
    // within 0.0005 of the point gets none.
    if (dialect_->CompensatesFromBesideThePath() && !c.KerfCompensationOff &&
        (kerfLead || std::fabs(px - head_.LastX) > 0.0005 || std::fabs(py - head_.LastY) > 0.0005))
        words_.WriteCancelCompensation(false);
    words_.WriteMove(0, px, py);
    words_.FlushLine();
    WritePierce(feature);
    // M130 stays on from path to path, so it is written only when a path with the flag follows one
    // without, and M131 only when it is on and no longer wanted.
    if (c.SupportsNcMacros() && (feature.Opt & FeatureFlag::M130) && !head_.M130On) {
        words_.AppendText(u"M130", true);
        head_.M130On = true;
    } else if (head_.M130On && !(feature.Opt & FeatureFlag::M130)) {
        words_.AppendText(u"M131", true);
        head_.M130On = false;
    }
    if (feature.Opt & FeatureFlag::M36AfterPierce)
        words_.AppendText(u"M36", true);
    if (feature.Opt & FeatureFlag::M38AfterPierce)
        words_.AppendText(dialect_->M38Word(feature.M38P), true);
    // Decided here for the rapid that will leave this path, so it looks at the next feature.
    if (c.SmartRapids)
        WriteSmartRapids(SmartRapidsTo(feature, next));
    const bool etch = feature.IsEtchProcess(services);
    const bool closed = !feature.Open && !etch && !mark;
    // In pierce-first cutting a full-feature control (but type 14) starts its compensation after
    // the first lead-in move.
    const bool compensationAfterFirst = closed && pierceFirst_.On && dialect_->CompensatesAfterFirstLeadInMove() &&
                                        !feature.Lead.LeadIn.IsEmpty() && !c.KerfCompensationOff;
    // These point to this call's own arguments, so they must be used or cleared before it returns.
    if (compensationAfterFirst)
        head_.CompensateAfter = {&feature, &t};
    else if (closed)
        WriteCompensation(feature, t);
    else if (feature.Open && !etch && feature.CutterComp && !c.KerfCompensationOff) {
        // An open path has no inside, so its side comes from the feature: 1 gives G41, any other
        // value but 0 gives G42.
        const int code = feature.CutterComp == 1 ? 41 : 42;
        dialect_->WriteCompensationOn(words_, code, false, c);
        head_.CompensationOn = true;
    }
    if (mark) {
        words_.FlushLine();
        return kStatusSuccess;
    }
    // The short cut from the side point to the path's start gives the compensation a move to take
    // effect on.
    if (kerfLead) {
        CVector toStart(feature.X, feature.Y);
        toStart.G = kLineElement;
        WriteElement(toStart, lx, ly, t, false, feature);
    }
    // The lead-in, then the path from its start.
    if (!feature.Lead.LeadIn.IsEmpty()) {
        // Zero makes the first lead-in element write its feed variable; the second reset below
        // makes the path write its own feed instead of running on at the lead-in's.
        if (c.LeadInFeedVariable)
            head_.LastFeed = 0;
        if (const int s = WriteVectors(feature.Lead.LeadIn, lx, ly, t, true, feature, false); s != kStatusSuccess)
            return s;
        if (c.LeadInFeedVariable)
            head_.LastFeed = 0;
        // Dropped even if no lead-in element took it up, so that it cannot act on a later path.
        head_.CompensateAfter = {};
    }
    words_.FlushLine();
    WriteAfterLeadIn(feature);
    if (const int s = WriteVectors(feature.VectorList, feature.X, feature.Y, t, false, feature, true);
        s != kStatusSuccess)
        return s;
    float ex = 0, ey = 0;
    // A lead-out is cut only with code 2, when WriteVectors ended the path at the lead-out's
    // start; with other codes the cut does not end there.
    if (feature.GetCutEndPoint(services, ex, ey, true) == 2 && !feature.Lead.LeadOut.IsEmpty())
        if (const int s = WriteVectors(feature.Lead.LeadOut, feature.Lead.LeadOutStartX, feature.Lead.LeadOutStartY, t,
                                       false, feature, false);
            s != kStatusSuccess)
            return s;
    words_.FlushLine();
    if (dialect_->CancelsCompensationAfterPath() && head_.CompensationOn) {
        if (dialect_->DefersCompensationCancel()) {
            // The cancel is only noted here and written later, once the beam is off.
            // CompensationOn is cleared at once, so that it is not cancelled twice.
            head_.PendingG40 = true;
            head_.CompensationOn = false;
        } else {
            words_.WriteCancelCompensation(true);
        }
    }
    return kStatusSuccess;
}

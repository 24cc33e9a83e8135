// A sheet longer than the machine's X travel, cut in two material positions: the parts of the
// first position, a stop where the operator moves the sheet by the index distance, then the parts
// of the second position under the G55 work offset of that distance.
#include "nc/writer/NcRepositionWriter.h"

#include "config/ConfigData.h"
#include "nc/writer/NcStatus.h"
#include "nc/writer/NcText.h"
#include "nc/writer/NcWords.h"
#include "nest/Nest.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/Transform2D.h"
#include "process/library/CutProcess.h"

using tarnex::kStatusSuccess;

namespace tarnex::nc {

// All comments of a repositioned sheet go through here, so a change to how they are written
// reaches the operator's instructions as well as the headings.
void CNcRepositionWriter::Comment(const CString& text) { r_.Words.WriteComment(text, true); }

// The records are references, so a mode or head change made here reaches the sheet's writer at
// once; they and the steps object must outlive this writer.
CNcRepositionWriter::CNcRepositionWriter(INcRepositionSteps& steps, const CRecords& records) : s_(steps), r_(records) {}

void CNcRepositionWriter::WriteRuledComment(const CString& text)
{
    const CString rule(std::u16string(60, u'='));
    Comment(rule);
    Comment(text);
    Comment(rule);
}

// Hands the sheet's shift to the control as two variables, negated and in the program's units,
// then selects G55. In a metric program an x of 60 inches becomes 60 * 25.4 = 1524 and is written
// "#2502=-1524.00 (X OFFSET)". The operator's instructions in Write name 2502 and 2602 too, so
// both places must change together.
void CNcRepositionWriter::WriteOffsets(double x, double y)
{
    r_.Words.AppendText(u"G92X#5021Y#5022", true);
    // Adding 0 keeps an offset of nothing from reading "-0.000".
    const CString format = r_.Modes.Inch ? CString(u"#%i=%.3f (%s OFFSET)") : CString(u"#%i=%.2f (%s OFFSET)");
    r_.Words.AppendText(CString::Formatted(format, 2502, -Units(x) + 0.0, u"X"), true);
    r_.Words.AppendText(CString::Formatted(format, 2602, -Units(y) + 0.0, u"Y"), true);
    r_.Words.AppendText(u"G55", true);
}

// Each call marks one half of a cross whose halves share only the corner. With the corner at (10,
// 5) and a length of 2, the first position runs (10, 3), (10, 5), (12, 5) and the second (8, 5),
// (10, 5), (10, 7).
void CNcRepositionWriter::WriteReferenceLines(bool second)
{
    const CConfigData& c = s_.Config();
    WriteRuledComment(second ? u"Etch reference lines in second position" : u"Etch reference lines in first position");
    s_.SetProcess(c.RepoReferenceLineProcess, true, false);
    const CCutProcess* process = s_.ProcessOf(c.RepoReferenceLineProcess);
    // An L with its corner at the configured corner: up the Y side, then along X in the first
    // position; along X, then up Y in the second, so the two marks meet once the sheet is moved.
    const double x = c.RepoCornerX, y = c.RepoCornerY, l = c.RepoReferenceLineLength;
    if (second)
        r_.Words.WriteMove(0, x - l, y);
    else
        r_.Words.WriteMove(0, x, y - l);
    r_.Words.FlushLine();
    r_.Words.AppendText(u"G84", true);
    // A slot that holds no process gives a feed of 0 here; ProcessOf may return null, so the
    // pointer is tested before use.
    r_.Words.WriteFeed(process ? process->GetCutFeedrate() : 0);
    r_.Words.WriteMove(1, x, y);
    r_.Words.AppendText(u"G9", true);
    if (second)
        r_.Words.WriteMove(1, x, y + l);
    else
        r_.Words.WriteMove(1, x + l, y);
    r_.Words.FlushLine();
    r_.Words.AppendText(u"M35", true);
    r_.Words.AppendText(u"M42", true);
}

// A failed process change returns before any hole is written, with only the ruled comment already
// in the program.
int CNcRepositionWriter::WriteProbeHoles()
{
    const CConfigData& c = s_.Config();
    WriteRuledComment(u"Cut probe holes");
    if (const int s = s_.SetProcess(c.RepoProbeHoleProcess, true, false); s != kStatusSuccess)
        return s;
    const CCutProcess* process = s_.ProcessOf(c.RepoProbeHoleProcess);
    // Each hole is stored as centre X, centre Y and diameter, hence the halving of the third
    // value.
    for (const float* hole : {c.RefHole1, c.RefHole2}) {
        const double cx = hole[0], cy = hole[1], r = hole[2] / 2;
        // The cut starts on the circle's +X side. For a hole of {4, 6, 0.5} the radius is 0.25,
        // the rapid goes to (4.25, 6), and the arc about (4, 6) ends where it began, which makes
        // it a full circle.
        r_.Words.WriteMove(0, cx + r, cy);
        r_.Words.FlushLine();
        r_.Words.AppendText(u"G84", true);
        r_.Words.WriteFeed(process ? process->GetCutFeedrate() : 0);
        r_.Words.WriteArc(3, cx + r, cy, cx, cy);
        r_.Words.FlushLine();
        r_.Words.AppendText(u"M35", true);
        r_.Words.WriteHeadUp(true);
    }
    return kStatusSuccess;
}

// Writes the parts numbered `from` to from + count - 1 inline. A number without an instance is
// passed over, but an instance whose part cannot be found ends the writing with kNcPartNotFound.
int CNcRepositionWriter::WriteParts(CNestLayout& layout, int from, int count)
{
    for (int n = from; n < from + count; ++n) {
        CInstanceList* list = nullptr;
        CPartInstance* instance = layout.GetInstanceBySequence(n, &list);
        if (!instance || !list)
            continue;
        CPart* part = s_.FindPart(list->Part);
        if (!part)
            return kNcPartNotFound;
        // A part cut in both positions: this position's piece, placed on the sheet already.
        const CPartInstance* placed = instance;
        // SplitParts has already moved the pieces into sheet coordinates with the instance's
        // matrix; writing one with its real instance would place it a second time.
        const CPartInstance inPlace;
        if (const auto split = reposition_.SplitParts.find(instance); split != reposition_.SplitParts.end()) {
            part = split->second[from == 1 ? 0 : 1].get();
            placed = &inPlace;
            if (!part)
                continue;
        }
        // The place records the real instance even for a divided piece. This comes after the skip
        // above, so a position that holds nothing of the part gets no restart label for it.
        r_.Place.Instance = instance;
        r_.Words.WriteRestartLabel(u"Goto Part");
        r_.Words.FlushLine();
        r_.Words.WriteAbsolute(false);
        if (const int s = s_.WriteInlinePart(*part, *list, *placed); s != kStatusSuccess)
            return s;
    }
    return kStatusSuccess;
}

// Fills the map that WriteParts reads. Its keys are instance addresses, so the layout's instance
// lists must stay unchanged until Write is done. It writes no program text; pieces left by a call
// that failed halfway are cleared when the next call starts.
int CNcRepositionWriter::SplitParts(const CNestLayout& layout)
{
    const CConfigData& c = s_.Config();
    reposition_.SplitParts.clear();
    // The second position reaches from here on; the split line lies one inch inside the table's
    // end, which the first position reaches.
    const float lo = static_cast<float>(c.TravelMinX + layout.IndexDistance);
    const float hi = static_cast<float>(c.TravelMaxX);
    for (const CInstanceList* list : layout.InstanceLists)
        for (const CPartInstance* inst : list->Instances) {
            // Only an instance numbered in both sequences is cut in both positions. The others
            // stay out of the map, and WriteParts writes them whole.
            if (inst->Sequence < 1 || inst->Sequence2 < 1)
                continue;
            const CPart* part = s_.FindPart(list->Part);
            if (!part)
                return kNcPartNotFound;
            // Neither position reaches all of such a part: its outline can only be cut in pieces.
            if (!c.RepoAllowDividedPaths) {
                r_.Run.MessageStatus = kNcPartAcrossReposition;
                r_.Run.MessageText = CString::Formatted(TableText(kNcPartAcrossReposition), FileStemOf(part->FileName),
                                                        static_cast<int>(layout.Num));
                return kNcPartAcrossReposition;
            }
            const auto& services = part->Services();
            CTransform2D t;
            t.Set(1, inst->XMatrix, inst->YMatrix, inst->Angle, inst->Mirror);
            // Only the low piece begins as a full copy of the part. The high one begins empty and
            // gets its features and outline from `divide`.
            auto low = std::make_unique<CPart>(services);
            auto high = std::make_unique<CPart>(services);
            low->CopyTransformed(*part, t);
            for (CPart* piece : {low.get(), high.get()}) {
                // The high piece is not copied from the part, so a setting missing from this list
                // would keep its constructor's value there, and the two pieces of one part could
                // be written differently.
                piece->FileName = part->FileName;
                piece->Material = part->Material;
                piece->SetupLines = part->SetupLines;
                piece->BlendMode = part->BlendMode;
                piece->DoM67Dwell = part->DoM67Dwell;
                piece->M67Dwell = part->M67Dwell;
                piece->ArcTol = part->ArcTol;
            }
            // A path is divided into its pieces on either side; a closed path that stays on one
            // side goes to the side of the split line its middle lies on.
            const double line = hi - 1;
            // On return f holds the low side and h the high side, either possibly null. With
            // TravelMaxX at 100 the line is at 99: an undivided path from X 99.2 to 99.8 has its
            // middle at 99.5 and moves whole to h, while one from 20 to 30 stays in f.
            auto divide = [&](auto& f, auto& h) {
                h = f->SplitAtLine(services, lo, hi);
                if (!h && (f->Extents.MinX + f->Extents.MaxX) / 2 >= line)
                    std::swap(f, h);
                // A piece left without vectors is dropped, so the code below needs to test only
                // for null.
                if (f && f->VectorList.IsEmpty())
                    f.reset();
                if (h && h->VectorList.IsEmpty())
                    h.reset();
            };
            // The low features wait in a list of their own: put straight back into low->Features,
            // they would keep the loop below from ever finding it empty. Both sides keep the
            // features' order.
            CTypedPtrList<CPartFeature> lowFeatures;
            while (!low->Features.IsEmpty()) {
                std::unique_ptr<CPartFeature> f = low->Features.RemoveHead(), h;
                divide(f, h);
                if (h)
                    high->Features.AddTail(std::move(h));
                if (f)
                    lowFeatures.AddTail(std::move(f));
            }
            while (!lowFeatures.IsEmpty())
                low->Features.AddTail(lowFeatures.RemoveHead());
            if (low->Outline)
                divide(low->Outline, high->Outline);
            // A divided element keeps its micro-weld on the piece the weld lies on.
            auto keepWelds = [&](CPart& piece, bool highSide) {
                // The weld and its option bit go together, so that no vector claims a weld it has
                // lost. With the line at 99, a weld starting at exactly 99 stays on the high piece
                // and is cleared from the low one.
                auto clear = [&](CPartFeature& f) {
                    for (CVector* v : f.VectorList)
                        if (v->MicroWeld && (v->MicroWeld->WeldStartX >= line) != highSide) {
                            v->MicroWeld.reset();
                            v->Opts &= static_cast<uint16_t>(~VectorFlag::MicroWeld);
                        }
                };
                for (CPartFeature* f : piece.Features)
                    clear(*f);
                if (piece.Outline)
                    clear(*piece.Outline);
            };
            keepWelds(*low, false);
            keepWelds(*high, true);
            auto empty = [](const std::unique_ptr<CPart>& piece) {
                return piece->Features.IsEmpty() && !piece->Outline;
            };
            // A null piece is what tells WriteParts to pass over the part in that position.
            if (empty(low))
                low.reset();
            if (empty(high))
                high.reset();
            // The first position reaches the low side, unless the program begins at the index.
            auto& pieces = reposition_.SplitParts[inst];
            // Index 0 is the position cut first and index 1 the one cut second, whichever end of
            // the sheet that is: normally low then high, but high then low when the program begins
            // at the index.
            pieces[layout.BeginAtIndex ? 1 : 0] = std::move(low);
            pieces[layout.BeginAtIndex ? 0 : 1] = std::move(high);
        }
    return kStatusSuccess;
}

int CNcRepositionWriter::WritePositionParts(CNestLayout& layout, int from, int count, bool probeHoles)
{
    // In pierce-first cutting each position is its own section, so that the probe holes, the
    // reference lines and the stop come once, after both runs.
    const int label = r_.PierceFirst.On && !r_.PierceFirst.PerPart ? s_.WritePierceFirstBlock() : 0;
    // A failure here returns at once, leaving an opened pierce-first block without its close; the
    // caller gives up the sheet on that status.
    if (const int s = WriteParts(layout, from, count); s != kStatusSuccess)
        return s;
    if (r_.PierceFirst.On) {
        r_.Words.FlushLine();
        r_.Words.WriteLabel(r_.Out.NextLabel++); // later restart labels must not repeat it
        r_.Words.AppendText(u"M42", true);
        // Label 0 means no block was opened, so there is none to close. With pierce-first on, the
        // M42 stands before this close and the probe holes follow it; otherwise the M42 comes
        // after the probe holes.
        if (label)
            s_.WritePierceFirstClose(label);
    }
    if (probeHoles)
        if (const int s = WriteProbeHoles(); s != kStatusSuccess)
            return s;
    if (!r_.PierceFirst.On)
        r_.Words.AppendText(u"M42", true);
    return kStatusSuccess;
}

// Parts are divided before the first line is written, so a part that may not be divided leaves
// both the program and the modes as they were. After that come the first position, the stop, the
// new offset and the second position. A later failure restores the saved modes but does not take
// back lines already written.
int CNcRepositionWriter::Write(CNestLayout& layout, const CSheetEntry& sheet, int firstSheet)
{
    if (!layout.Reposition)
        return kNcInternalError;
    const CConfigData& c = s_.Config();
    const CNestParms& p = *r_.Run.Nest->NestParms;
    if (const int s = SplitParts(layout); s != kStatusSuccess)
        return s;
    const int decimals = r_.Modes.Inch ? 3 : 2;
    // The table text expects a number with a separate precision argument. Its placeholder is
    // changed to take finished text instead, so that 60 inches reads "60.000" in an inch program
    // and "1524.00" in a metric one.
    auto positionText = [&](int id, double x) {
        CString format = TableText(id);
        format.Replace(CString(u"%.*f"), CString(u"%s"));
        return CString::Formatted(format, CString::Formatted(decimals == 3 ? u"%.3f" : u"%.2f", Units(x)));
    };
    WriteRuledComment(positionText(745, layout.BeginAtIndex ? layout.IndexDistance : 0));
    // Both positions are cut in work coordinates set from the sheet's corner.
    const int savedPartMode = r_.Modes.PartSubprogram;
    const NcPvcMode savedPvc = r_.Passes.Pvc;
    r_.Modes.BetweenParts = 1;
    r_.Modes.PartSubprogram = 1;
    r_.Head.SpeedGas = false;
    r_.Head.DeferredHeadRaise = false;
    // The parts are written inline here, so an etching pass that relies on running subprograms is
    // replaced by the mode that writes an inline copy.
    if (r_.Passes.Pvc == NcPvcMode::SubprogramRuns)
        r_.Passes.Pvc = NcPvcMode::InlineEtchingCopy;
    // Each return from here on must go through this, or the next sheet would inherit the inline
    // part mode and the divided pieces. The between-parts mode and the two head flags are not put
    // back.
    auto restore = [&](int status) {
        r_.Modes.PartSubprogram = savedPartMode;
        r_.Passes.Pvc = savedPvc;
        reposition_.SplitParts.clear();
        return status;
    };
    if (const int s = s_.SelectLayoutProcess(layout); s != kStatusSuccess)
        return restore(s);
    r_.Words.WriteAbsolute(true);
    r_.Words.FlushLine();
    if (layout.BeginAtIndex)
        WriteOffsets(layout.IndexDistance, c.RepoIndexY);
    else
        r_.Words.AppendText(u"G92X#5021Y#5022", true);
    // Probing needs both the position's own switch and ProbeAlignMacro. Absolute mode is written
    // again afterwards because the moves that follow are given in sheet coordinates.
    auto probe = [&](bool on, int position) {
        if (!on || !c.ProbeAlignMacro)
            return kStatusSuccess;
        if (const int s = s_.AlignAndProbe(sheet, position); s != kStatusSuccess)
            return s;
        r_.Words.WriteAbsolute(true);
        r_.Words.FlushLine();
        return kStatusSuccess;
    };
    // At most one of these two is true, and neither without DivideSkeleton. Both positions follow
    // the same choice, each cutting its own cutoffs before or after its parts.
    const bool cutoffsFirst = p.DivideSkeleton && p.SkeletonSeq == 0;
    const bool cutoffsAfter = p.DivideSkeleton && p.SkeletonSeq != 0;
    // Decided once for both positions, since the second mark is of use only beside the first.
    const bool referenceLines = c.RepoEtchReferenceLines && !s_.UsesProbeMacros();
    if (const int s = probe(c.RepoProbeFirstPosition != 0, 1); s != kStatusSuccess)
        return restore(s);
    if (cutoffsFirst)
        if (const int s = s_.WriteSheetCutoffs(layout, sheet, 1); s != kStatusSuccess)
            return restore(s);
    if (const int s = WritePositionParts(layout, 1, layout.FirstPosParts, c.RepoCutProbeHoles != 0);
        s != kStatusSuccess)
        return restore(s);
    s_.WriteAfterParts();
    if (cutoffsAfter)
        if (const int s = s_.WriteSheetCutoffs(layout, sheet, 1); s != kStatusSuccess)
            return restore(s);
    if (referenceLines)
        WriteReferenceLines(false);
    // In mode 1 a pallet change is written on both sides of the reposition. Otherwise the head
    // goes to the index point of the current position and M0 stops the program for the operator.
    const bool loadFrame = c.RepositionMode == 1;
    if (loadFrame) {
        r_.Words.WritePalletChange(false);
        Comment(u"Before Reposition");
    } else {
        r_.Words.WriteMove(0, layout.BeginAtIndex ? layout.IndexDistance : 0, c.RepoIndexY);
        r_.Words.FlushLine();
        r_.Words.AppendText(u"M0", true);
    }
    WriteRuledComment(positionText(747, layout.BeginAtIndex ? 0 : layout.IndexDistance));
    // A restart after the sheet was moved begins here.
    const int restartAt = r_.Out.NextLabel;
    // The label's number was read just before this call so that the instructions below can name
    // it. It stands ahead of the offsets, so a restart from here sets them again.
    r_.Words.WriteRestartLabel(CString());
    r_.Words.FlushLine();
    // A program that began at the index set nonzero offsets for its first position, so zeros have
    // to be written here to cancel them.
    if (layout.BeginAtIndex)
        WriteOffsets(0, 0);
    else
        WriteOffsets(layout.IndexDistance, c.RepoIndexY);
    if (loadFrame) {
        r_.Words.WritePalletChange(false);
        Comment(u"After Reposition");
    }
    if (referenceLines) {
        WriteReferenceLines(true);
        // Brings the head to the second position's index point and stops, so that the two marks
        // can be compared before any part is cut there.
        r_.Words.WriteMove(0, layout.BeginAtIndex ? 0 : layout.IndexDistance, c.RepoIndexY);
        r_.Words.FlushLine();
        r_.Words.AppendText(u"M0", true);
        Comment(u"Check alignment of reference lines.");
        Comment(u"If alignment is OK, press Cycle Start to continue, otherwise:");
        Comment(u" - edit variable assignments 2502 and 2602 as needed above ");
        // Only a main program that calls sheets as subprograms has a goto line by sheet number; a
        // program of one sheet has no such choice to edit.
        if (!r_.Run.PerSheet && c.SheetSubprograms)
            Comment(CString::Formatted(u" - edit goto line in main program to sheet number %i", firstSheet));
        if (c.SheetSubprograms || !p.PierceFirst)
            Comment(CString::Formatted(u" - edit goto line at the beginning of sheet to line number %i", restartAt));
        else
            Comment(CString::Formatted(u" - edit goto line at the beginning of program to line number %i", restartAt));
        Comment(u" - reload, and restart program.");
        Comment(CString(std::u16string(60, u'=')));
    }
    if (const int s = probe(c.RepoProbeSecondPosition != 0, 2); s != kStatusSuccess)
        return restore(s);
    if (cutoffsFirst)
        if (const int s = s_.WriteSheetCutoffs(layout, sheet, 2); s != kStatusSuccess)
            return restore(s);
    // Numbering runs on from the first position: with 12 parts there and 5 here, the calls cover 1
    // to 12 and 13 to 17. Probe holes are cut in the first position only.
    if (const int s = WritePositionParts(layout, layout.FirstPosParts + 1, layout.SecondPosParts, false);
        s != kStatusSuccess)
        return restore(s);
    if (cutoffsAfter)
        if (const int s = s_.WriteSheetCutoffs(layout, sheet, 2); s != kStatusSuccess)
            return restore(s);
    // The run-time read-back adds the second position's sheet and the time to move the sheet.
    s_.MarkRepositioned(layout);
    return restore(kStatusSuccess);
}

} // namespace tarnex::nc

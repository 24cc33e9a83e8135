// A sheet longer than the machine's X travel, cut in two material positions: the parts of the
// first position, a stop where the operator moves the sheet by the index distance, then the parts
// of the second position under the G55 work offset of that distance.
#include "nc/writer/CncWriter.h"

#include "config/ConfigData.h"
#include "nc/writer/NcText.h"
#include "nest/Nest.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/Transform2D.h"
#include "process/library/CutProcess.h"

using tarnex::kStatusSuccess;
using namespace tarnex::nc;

void CCncWriter::WriteRuledComment(const CString& text)
{
    const CString rule(std::u16string(60, u'='));
    WriteComment(rule);
    WriteComment(text);
    WriteComment(rule);
}

void CCncWriter::WriteRepositionOffsets(double x, double y)
{
    AppendText(u"G92X#5021Y#5022", true);
    // Adding 0 keeps an offset of nothing from reading "-0.000".
    const CString format = modes_.Inch ? CString(u"#%i=%.3f (%s OFFSET)") : CString(u"#%i=%.2f (%s OFFSET)");
    AppendText(CString::Formatted(format, 2502, -Units(x) + 0.0, u"X"), true);
    AppendText(CString::Formatted(format, 2602, -Units(y) + 0.0, u"Y"), true);
    AppendText(u"G55", true);
}

void CCncWriter::WriteReferenceLines(bool second)
{
    const CConfigData& c = Config();
    WriteRuledComment(second ? u"Etch reference lines in second position" : u"Etch reference lines in first position");
    SetProcess(c.RepoReferenceLineProcess, true, false);
    const CCutProcess* process = ProcessOf(c.RepoReferenceLineProcess);
    // An L with its corner at the configured corner: up the Y side, then along X in the first
    // position; along X, then up Y in the second, so the two marks meet once the sheet is moved.
    const double x = c.RepoCornerX, y = c.RepoCornerY, l = c.RepoReferenceLineLength;
    if (second)
        WriteMove(0, x - l, y);
    else
        WriteMove(0, x, y - l);
    FlushLine();
    AppendText(u"G84", true);
    WriteFeed(process ? process->GetCutFeedrate() : 0);
    WriteMove(1, x, y);
    AppendText(u"G9", true);
    if (second)
        WriteMove(1, x, y + l);
    else
        WriteMove(1, x + l, y);
    FlushLine();
    AppendText(u"M35", true);
    AppendText(u"M42", true);
}

int CCncWriter::WriteProbeHoles()
{
    const CConfigData& c = Config();
    WriteRuledComment(u"Cut probe holes");
    if (const int s = SetProcess(c.RepoProbeHoleProcess, true, false); s != kStatusSuccess)
        return s;
    const CCutProcess* process = ProcessOf(c.RepoProbeHoleProcess);
    for (const float* hole : {c.RefHole1, c.RefHole2}) {
        const double cx = hole[0], cy = hole[1], r = hole[2] / 2;
        WriteMove(0, cx + r, cy);
        FlushLine();
        AppendText(u"G84", true);
        WriteFeed(process ? process->GetCutFeedrate() : 0);
        WriteArc(3, cx + r, cy, cx, cy);
        FlushLine();
        AppendText(u"M35", true);
        WriteHeadUp(true);
    }
    return kStatusSuccess;
}

int CCncWriter::WriteRepositionParts(CNestLayout& layout, int from, int count)
{
    for (int n = from; n < from + count; ++n) {
        CInstanceList* list = nullptr;
        CPartInstance* instance = layout.GetInstanceBySequence(n, &list);
        if (!instance || !list)
            continue;
        CPart* part = FindPart(list->Part);
        if (!part)
            return kNcPartNotFound;
        // A part cut in both positions: this position's piece, placed on the sheet already.
        const CPartInstance* placed = instance;
        const CPartInstance inPlace;
        if (const auto split = reposition_.SplitParts.find(instance); split != reposition_.SplitParts.end()) {
            part = split->second[from == 1 ? 0 : 1].get();
            placed = &inPlace;
            if (!part)
                continue;
        }
        place_.Instance = instance;
        WriteRestartLabel(u"Goto Part");
        FlushLine();
        WriteAbsolute();
        if (const int s = WriteInlinePart(*part, *list, *placed); s != kStatusSuccess)
            return s;
    }
    return kStatusSuccess;
}

int CCncWriter::SplitPartsAtReposition(const CNestLayout& layout)
{
    const CConfigData& c = Config();
    reposition_.SplitParts.clear();
    // The second position reaches from here on; the split line lies one inch inside the table's
    // end, which the first position reaches.
    const float lo = static_cast<float>(c.TravelMinX + layout.IndexDistance);
    const float hi = static_cast<float>(c.TravelMaxX);
    for (const CInstanceList* list : layout.InstanceLists)
        for (const CPartInstance* inst : list->Instances) {
            if (inst->Sequence < 1 || inst->Sequence2 < 1)
                continue;
            const CPart* part = FindPart(list->Part);
            if (!part)
                return kNcPartNotFound;
            // Neither position reaches all of such a part: its outline can only be cut in pieces.
            if (!c.RepoAllowDividedPaths) {
                run_.MessageStatus = kNcPartAcrossReposition;
                run_.MessageText = CString::Formatted(TableText(kNcPartAcrossReposition), FileStemOf(part->FileName),
                                                      static_cast<int>(layout.Num));
                return kNcPartAcrossReposition;
            }
            const auto& services = part->Services();
            CTransform2D t;
            t.Set(1, inst->XMatrix, inst->YMatrix, inst->Angle, inst->Mirror);
            auto low = std::make_unique<CPart>(services);
            auto high = std::make_unique<CPart>(services);
            low->CopyTransformed(*part, t);
            for (CPart* piece : {low.get(), high.get()}) {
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
            auto divide = [&](auto& f, auto& h) {
                h = f->SplitAtLine(services, lo, hi);
                if (!h && (f->Extents.MinX + f->Extents.MaxX) / 2 >= line)
                    std::swap(f, h);
                if (f && f->VectorList.IsEmpty())
                    f.reset();
                if (h && h->VectorList.IsEmpty())
                    h.reset();
            };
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
            if (empty(low))
                low.reset();
            if (empty(high))
                high.reset();
            // The first position reaches the low side, unless the program begins at the index.
            auto& pieces = reposition_.SplitParts[inst];
            pieces[layout.BeginAtIndex ? 1 : 0] = std::move(low);
            pieces[layout.BeginAtIndex ? 0 : 1] = std::move(high);
        }
    return kStatusSuccess;
}

int CCncWriter::WritePositionParts(CNestLayout& layout, int from, int count, bool probeHoles)
{
    // In pierce-first cutting each position is its own section, so that the probe holes, the
    // reference lines and the stop come once, after both runs.
    const int label = pierceFirst_.On && !pierceFirst_.PerPart ? WritePierceFirstBlock() : 0;
    if (const int s = WriteRepositionParts(layout, from, count); s != kStatusSuccess)
        return s;
    if (pierceFirst_.On) {
        FlushLine();
        WriteLabel(out_.NextLabel++); // later restart labels must not repeat it
        AppendText(u"M42", true);
        if (label)
            WritePierceFirstClose(label);
    }
    if (probeHoles)
        if (const int s = WriteProbeHoles(); s != kStatusSuccess)
            return s;
    if (!pierceFirst_.On)
        AppendText(u"M42", true);
    return kStatusSuccess;
}

int CCncWriter::WriteRepositionLayout(CNestLayout& layout, const CSheetEntry& sheet, int firstSheet)
{
    if (!layout.Reposition)
        return kNcInternalError;
    const CConfigData& c = Config();
    const CNestParms& p = *run_.Nest->NestParms;
    if (const int s = SplitPartsAtReposition(layout); s != kStatusSuccess)
        return s;
    const int decimals = modes_.Inch ? 3 : 2;
    auto positionText = [&](int id, double x) {
        CString format = TableText(id);
        format.Replace(CString(u"%.*f"), CString(u"%s"));
        return CString::Formatted(format, CString::Formatted(decimals == 3 ? u"%.3f" : u"%.2f", Units(x)));
    };
    WriteRuledComment(positionText(745, layout.BeginAtIndex ? layout.IndexDistance : 0));
    // Both positions are cut in work coordinates set from the sheet's corner.
    const int savedPartMode = modes_.PartSubprogram;
    const NcPvcMode savedPvc = passes_.Pvc;
    modes_.BetweenParts = 1;
    modes_.PartSubprogram = 1;
    head_.SpeedGas = false;
    head_.DeferredHeadRaise = false;
    if (passes_.Pvc == NcPvcMode::SubprogramRuns)
        passes_.Pvc = NcPvcMode::InlineEtchingCopy;
    auto restore = [&](int status) {
        modes_.PartSubprogram = savedPartMode;
        passes_.Pvc = savedPvc;
        reposition_.SplitParts.clear();
        return status;
    };
    if (const int s = SelectLayoutProcess(layout); s != kStatusSuccess)
        return restore(s);
    WriteAbsolute(true);
    FlushLine();
    if (layout.BeginAtIndex)
        WriteRepositionOffsets(layout.IndexDistance, c.RepoIndexY);
    else
        AppendText(u"G92X#5021Y#5022", true);
    auto probe = [&](bool on, int position) {
        if (!on || !c.ProbeAlignMacro)
            return kStatusSuccess;
        if (const int s = AlignAndProbe(sheet, position); s != kStatusSuccess)
            return s;
        WriteAbsolute(true);
        FlushLine();
        return kStatusSuccess;
    };
    const bool cutoffsFirst = p.DivideSkeleton && p.SkeletonSeq == 0;
    const bool cutoffsAfter = p.DivideSkeleton && p.SkeletonSeq != 0;
    const bool referenceLines = c.RepoEtchReferenceLines && !UsesProbeMacros();
    if (const int s = probe(c.RepoProbeFirstPosition != 0, 1); s != kStatusSuccess)
        return restore(s);
    if (cutoffsFirst)
        if (const int s = WriteSheetCutoffs(layout, sheet, 1); s != kStatusSuccess)
            return restore(s);
    if (const int s = WritePositionParts(layout, 1, layout.FirstPosParts, c.RepoCutProbeHoles != 0);
        s != kStatusSuccess)
        return restore(s);
    dialect_->WriteAfterParts(*this, c);
    if (cutoffsAfter)
        if (const int s = WriteSheetCutoffs(layout, sheet, 1); s != kStatusSuccess)
            return restore(s);
    if (referenceLines)
        WriteReferenceLines(false);
    const bool loadFrame = c.RepositionMode == 1;
    if (loadFrame) {
        WritePalletChange(false);
        WriteComment(u"Before Reposition");
    } else {
        WriteMove(0, layout.BeginAtIndex ? layout.IndexDistance : 0, c.RepoIndexY);
        FlushLine();
        AppendText(u"M0", true);
    }
    WriteRuledComment(positionText(747, layout.BeginAtIndex ? 0 : layout.IndexDistance));
    // A restart after the sheet was moved begins here.
    const int restartAt = out_.NextLabel;
    WriteRestartLabel(CString());
    FlushLine();
    if (layout.BeginAtIndex)
        WriteRepositionOffsets(0, 0);
    else
        WriteRepositionOffsets(layout.IndexDistance, c.RepoIndexY);
    if (loadFrame) {
        WritePalletChange(false);
        WriteComment(u"After Reposition");
    }
    if (referenceLines) {
        WriteReferenceLines(true);
        WriteMove(0, layout.BeginAtIndex ? 0 : layout.IndexDistance, c.RepoIndexY);
        FlushLine();
        AppendText(u"M0", true);
        WriteComment(u"Check alignment of reference lines.");
        WriteComment(u"If alignment is OK, press Cycle Start to continue, otherwise:");
        WriteComment(u" - edit variable assignments 2502 and 2602 as needed above ");
        if (!run_.PerSheet && c.SheetSubprograms)
            WriteComment(CString::Formatted(u" - edit goto line in main program to sheet number %i", firstSheet));
        if (c.SheetSubprograms || !p.PierceFirst)
            WriteComment(
                CString::Formatted(u" - edit goto line at the beginning of sheet to line number %i", restartAt));
        else
            WriteComment(
                CString::Formatted(u" - edit goto line at the beginning of program to line number %i", restartAt));
        WriteComment(u" - reload, and restart program.");
        WriteComment(CString(std::u16string(60, u'=')));
    }
    if (const int s = probe(c.RepoProbeSecondPosition != 0, 2); s != kStatusSuccess)
        return restore(s);
    if (cutoffsFirst)
        if (const int s = WriteSheetCutoffs(layout, sheet, 2); s != kStatusSuccess)
            return restore(s);
    if (const int s = WritePositionParts(layout, layout.FirstPosParts + 1, layout.SecondPosParts, false);
        s != kStatusSuccess)
        return restore(s);
    if (cutoffsAfter)
        if (const int s = WriteSheetCutoffs(layout, sheet, 2); s != kStatusSuccess)
            return restore(s);
    // The run-time read-back adds the second position's sheet and the time to move the sheet.
    SheetResultOf(layout).Repositioned = true;
    return restore(kStatusSuccess);
}

// The generic post of machine type 11: the configured texts around the program, the sheets, the
// parts and the cuts, and plain RS274 moves between them.
#include "nc/writer/CncWriter.h"
#include "nc/writer/NcDialectWriter.h"

#include "config/ConfigData.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "part/PartServices.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"
#include "process/library/CutProcess.h"

#include <algorithm>

using tarnex::kStatusSuccess;
using namespace tarnex::nc;

namespace {
// The generic post's text tables, in the configuration's order.
enum GenericText { kCutStart, kCutEnd, kPartStart, kPartEnd, kSheetStart, kSheetEnd, kProgramStart, kProgramEnd };

// Without a part or an outline this gives 0, so the text tables are still indexed, at their first
// entry.
int OutlineProcess(const CPart* part) { return part && part->Outline ? part->Outline->GetProcessIndex() : 0; }
} // namespace

// Writes a configured text one program line at a time, each under its own label when numbering is
// on. "A\r\nB" first becomes "A\r\nB\r\n"; the pieces are then "A" at 0 and "B" at 3, and the loop
// ends at 6. An empty text writes nothing, but a blank line inside a text still takes a label.
void CCncWriter::WriteTextBlock(const CString& text)
{
    if (text.IsEmpty())
        return;
    CString rest = text;
    // The loop counts on finding a line end after every piece: a Find that failed would give -1
    // and set the start back to 1.
    if (rest.GetLength() < 2 || rest.Right(2) != CString(u"\r\n"))
        rest += CString(u"\r\n");
    for (int start = 0; start < rest.GetLength();) {
        const int end = rest.Find(CString(u"\r\n"), start);
        const CString piece = rest.Mid(start, end - start);
        if (lineNumbers_)
            WriteLabel(labelCounter_++);
        AppendText(piece, true);
        start = end + 2;
    }
}

// Draws on the same counter as WriteTextBlock, so configured texts and moves are numbered in one
// sequence.
void CCncWriter::WriteGenericLabel()
{
    if (lineNumbers_)
        WriteLabel(labelCounter_++);
}

int tarnex::nc::CNcGenericWriter::WriteProgram(CCncWriter& writer, const CNcProgramPlan&) const
{
    return writer.WriteGenericProgram();
}

// Collects the program in fileText_, nesting sheet, part and cut texts inside the program's own.
// An error returns at once, leaving the text written so far without its closing blocks.
int CCncWriter::WriteGenericProgram()
{
    const CConfigData& c = Config();
    fileText_.clear();
    emitter_.SetOutput(&fileText_);
    absolute_ = c.GenericIncremental == 0;
    lineNumbers_ = c.LineNumbers != 0;
    auto firstPart = [&](const CNestLayout& layout) -> const CPart* {
        return layout.InstanceLists.IsEmpty() ? nullptr : FindPart(layout.InstanceLists.GetHead()->Part);
    };
    // The first part of the first sheet picks the program's start and end texts; each sheet's
    // texts are picked the same way from its own first part.
    const int p = sheetTable_.empty() ? 0 : OutlineProcess(firstPart(*sheetTable_.front().Layout));
    WriteTextBlock(c.GenericCodes[kProgramStart][p]);
    int step = 0;
    for (const CncSheetEntry& entry : sheetTable_) {
        CNestLayout& layout = *entry.Layout;
        const int q = OutlineProcess(firstPart(layout));
        WriteTextBlock(c.GenericCodes[kSheetStart][q]);
        if (!nest_->FindSheetEntry(layout.Sheet))
            return kNcSheetNotFound;
        // Instances go out in cutting sequence, not grouped by part, so the part is looked up
        // again for each one.
        for (const auto& [list, inst] : InstancesBySequence(layout)) {
            CPart* part = FindPart(list->Part);
            if (!part)
                return kNcPartNotFound;
            if (const int s = WriteGenericPart(*part, *inst); s != kStatusSuccess)
                return s;
        }
        if (c.ReturnHeadAfterSheet) {
            WriteGenericLabel();
            WriteMove(0, c.ReturnHeadX, c.ReturnHeadY);
            FlushLine();
        }
        WriteTextBlock(c.GenericCodes[kSheetEnd][q]);
        if (services_.Interaction)
            services_.Interaction->StepProgress(++step, {});
    }
    WriteTextBlock(c.GenericCodes[kProgramEnd][p]);
    return kStatusSuccess;
}

// Writes one placed copy of a part. The outline goes last, since cutting it frees the part from
// the sheet.
int CCncWriter::WriteGenericPart(CPart& part, const CPartInstance& instance)
{
    const CConfigData& c = Config();
    const int r = OutlineProcess(&part);
    WriteTextBlock(c.GenericCodes[kPartStart][r]);
    // WritePathMoves takes its part services from here, so this must be set before the first path
    // is written.
    currentPart_ = &part;
    CTransform2D t;
    t.Set(1, instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror);
    for (const CPartFeature* f : part.Features)
        if (const int s = WriteGenericPath(*f, t); s != kStatusSuccess)
            return s;
    if (part.Outline && !part.Outline->IsExcluded())
        if (const int s = WriteGenericPath(*part.Outline, t); s != kStatusSuccess)
            return s;
    WriteTextBlock(c.GenericCodes[kPartEnd][r]);
    return kStatusSuccess;
}

// The cut starts at the lead-in's start, or at the path's own point when there is no lead-in. A
// centre pierce overrides both: extents of 2 to 6 in X and 1 to 3 in Y give (4, 2), which is then
// placed on the sheet by the transform.
void CCncWriter::PlacedStart(const CPartFeature& path, const CTransform2D& t, double& x, double& y)
{
    double sx = path.Lead.LeadIn.IsEmpty() ? path.X : path.Lead.LeadInStartX;
    double sy = path.Lead.LeadIn.IsEmpty() ? path.Y : path.Lead.LeadInStartY;
    if (path.Opt & FeatureFlag::CentrePierce) {
        sx = (path.Extents.MinX + path.Extents.MaxX) / 2;
        sy = (path.Extents.MinY + path.Extents.MaxY) / 2;
    }
    t.Apply(sx, sy, x, y);
}

int CCncWriter::WriteGenericPath(const CPartFeature& path, const CTransform2D& t)
{
    const CConfigData& c = Config();
    // Offset features stand in for the path: they are written by recursion, and the path's own
    // geometry is not.
    if (path.HasOffsetFeatures()) {
        for (const CPartFeature* offset : path.OffsetFeatures)
            if (const int s = WriteGenericPath(*offset, t); s != kStatusSuccess)
                return s;
        return kStatusSuccess;
    }
    const int process = path.GetProcessIndex();
    // A centre pierce gets the rapid, the cut texts and the feed line, but no contour moves.
    const bool mark = (path.Opt & FeatureFlag::CentrePierce) != 0;
    double px = 0, py = 0;
    PlacedStart(path, t, px, py);
    WriteGenericLabel();
    WriteMove(0, px, py);
    FlushLine();
    WriteTextBlock(c.GenericCodes[kCutStart][process]);
    const CCutProcess* proc = ProcessOf(process);
    WriteGenericLabel();
    AppendText(CString::Formatted(u"F%i", FeedUnits(proc ? proc->GetCutFeedrate() : 0)), true);
    if (!mark)
        WritePathMoves(path, t,
                       [&](double x, double y) {
                           // A jump inside the path ends the cut, moves rapidly and starts the cut
                           // again, so the gap is not cut. The feed is not repeated, as F stays in
                           // force in RS274.
                           WriteTextBlock(c.GenericCodes[kCutEnd][process]);
                           WriteGenericLabel();
                           WriteMove(0, x, y);
                           FlushLine();
                           WriteTextBlock(c.GenericCodes[kCutStart][process]);
                       },
                       {});
    WriteTextBlock(c.GenericCodes[kCutEnd][process]);
    return kStatusSuccess;
}

// Writes lead-in, body and lead-out in that order. The caller supplies the rapid moves, because
// what has to surround a jump depends on the caller.
void CCncWriter::WritePathMoves(const CPartFeature& path, const CTransform2D& t,
                                const std::function<void(double, double)>& rapid,
                                const std::function<void()>& afterLeadIn)
{
    const auto& services = currentPart_ ? currentPart_->Services() : tarnex::part::NeutralPartServices();
    auto writeList = [&](const CTypedPtrList<CVector>& list, bool body, float endX, float endY, int endCode) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            // A copy, so that changing the end point below leaves the stored path as it was.
            CVector element = *list.GetNext(pos);
            const CVector* next = pos ? list.GetAt(pos) : nullptr;
            // A run of continued arcs is one arc.
            if (next && element.IsContinuationOf(*next))
                continue;
            // Only the body's last element is adjusted: code -2 drops it, -1 ends it at the given
            // point, and 2 ends it where the lead-out starts. The arc merging above never skips
            // this element, because it has no next.
            if (body && !next) {
                if (endCode == -2)
                    break;
                if (endCode == -1)
                    element.X = endX, element.Y = endY;
                else if (endCode == 2)
                    element.X = path.Lead.LeadOutStartX, element.Y = path.Lead.LeadOutStartY;
            }
            double x = 0, y = 0;
            t.Apply(element.X, element.Y, x, y);
            if (element.G == kMoveElement) {
                rapid(x, y);
                continue;
            }
            WriteGenericLabel();
            if (element.IsArc()) {
                double cx = 0, cy = 0;
                t.Apply(element.CX, element.CY, cx, cy);
                // Mirroring reverses an arc's sense: a clockwise element is written as 3 and any
                // other arc as 2. Unmirrored, the element's own code is used.
                const int kind = t.Mirror() ? (element.G == kClockwiseArc ? 3 : 2) : element.G;
                WriteArc(kind, x, y, cx, cy);
            } else {
                WriteMove(1, x, y);
            }
            FlushLine();
        }
    };
    float ex = 0, ey = 0;
    // The end point comes back in part coordinates, so it is compared with nothing on the sheet
    // and must still pass through the transform.
    const int endCode = path.GetCutEndPoint(services, ex, ey, true);
    writeList(path.Lead.LeadIn, false, 0, 0, 0);
    if (!path.Lead.LeadIn.IsEmpty() && afterLeadIn)
        afterLeadIn();
    writeList(path.VectorList, true, ex, ey, endCode);
    // Code 1 keeps the whole body and adds a straight cut to the end point. The lead-out is
    // written for code 2 alone, where the body was made to end at its start.
    if (endCode == 1) {
        double x = 0, y = 0;
        t.Apply(ex, ey, x, y);
        WriteGenericLabel();
        WriteMove(1, x, y);
        FlushLine();
    } else if (endCode == 2) {
        writeList(path.Lead.LeadOut, false, 0, 0, 0);
    }
}

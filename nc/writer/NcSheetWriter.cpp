// One sheet of the macro program: its comments and sheet codes, the skeleton cutoffs, and every
// placed part inline or as a call of its part subprogram.
#include "nc/writer/NcSheetWriter.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/writer/NcDialectWriter.h"
#include "nc/writer/NcLineEmitter.h"
#include "nc/writer/NcPathWriter.h"
#include "nc/writer/NcRunResult.h"
#include "nc/writer/NcSheetLocator.h"
#include "nc/writer/NcStatus.h"
#include "nc/writer/NcText.h"
#include "nc/writer/NcTextIds.h"
#include "nc/writer/NcWords.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "part/PartServices.h"
#include "platform/Interaction.h"
#include "platform/RoundedPi.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/Transform2D.h"
#include "process/library/CutProcess.h"

#include <algorithm>
#include <cmath>
#include <set>

using tarnex::kStatusSuccess;
namespace tarnex::nc {

namespace {
// The etching run of a part subprogram: its feed, and where an incremental part starts.
constexpr int kEtchFeedVariable = 119;
// These are numbers of macro variables, not coordinates. WriteEtchAndCutCalls stores the readings
// of #5021 and #5022 in them before the etching call and moves back to the stored point before the
// cutting call.
constexpr int kEtchStartXVariable = 11;
constexpr int kEtchStartYVariable = 12;
} // namespace

// Flattens the instance lists into one cutting order. The sort is stable, so equal sequence
// numbers keep their list order: sequences 3 and 1 in the first list and 1 in the second give the
// first list's 1, the second list's 1, then 3. The pairs point into the layout, which must outlive
// the result.
std::vector<CncPlacedInstance> InstancesBySequence(const CNestLayout& layout)
{
    std::vector<CncPlacedInstance> all;
    for (CInstanceList* list : layout.InstanceLists)
        for (CPartInstance* inst : list->Instances)
            all.push_back({list, inst});
    std::stable_sort(all.begin(), all.end(), [](const CncPlacedInstance& a, const CncPlacedInstance& b) {
        return a.Instance->Sequence < b.Instance->Sequence;
    });
    return all;
}

CNcSheetWriter::CNcSheetWriter(const CNcWriterServices& services, const CRecords& records, const CPieces& pieces)
    : services_(services), run_(records.Run), facts_(records.Facts), modes_(records.Modes), head_(records.Head),
      place_(records.Place), pierceFirst_(records.PierceFirst), passes_(records.Passes), out_(records.Out),
      locating_(records.Locating), emitter_(records.Emitter), dialect_(records.Dialect), words_(pieces.Words),
      path_(pieces.Path), locator_(pieces.Locator), results_(pieces.Results)
{}

const CConfigData& CNcSheetWriter::Config() const { return *services_.Config; }

// The record handed in with the services takes precedence; without one the configuration's own
// record serves. Both come back by reference, so a caller that changes the result changes the
// shared record.
CLaserReg& CNcSheetWriter::Settings() const
{
    return services_.Settings ? *services_.Settings : Config().SettingsRecord();
}

bool CNcSheetWriter::ReportsRunTimes() const
{
    // Report styles: 0 none, 2 XML and 3 CSV always hold run times, text and PDF when asked.
    const CConfigData& c = Config();
    // A single part reports no run times in any style. For example, style 2 gives true whatever
    // ReportRunTimes says, while style 1 gives true only when that option is set.
    return !run_.SinglePart && c.ReportStyle != 0 && (c.ReportStyle == 2 || c.ReportStyle == 3 || c.ReportRunTimes);
}

// Reports need the name comments to time the parts, so these are written even when the user did
// not ask for part names. WriteInlinePart and GetPartSubprogram both rely on this test for the
// opening comments and for the matching PART END.
bool CNcSheetWriter::NamesParts() const { return Config().CommentPartNames || ReportsRunTimes(); }

int CNcSheetWriter::SetProcess(int index, bool forced, bool noFeed) { return path_.SetProcess(index, forced, noFeed); }

int CNcSheetWriter::SelectLayoutProcess(const CNestLayout& layout) { return path_.SelectLayoutProcess(layout); }

int CNcSheetWriter::WriteFeature(const CPartFeature& feature, const CTransform2D& t, const CPartFeature* next)
{
    return path_.WriteFeature(feature, t, next);
}

int CNcSheetWriter::WritePierceFirstBlock() { return path_.WritePierceFirstBlock(); }

void CNcSheetWriter::WritePierceFirstClose(int label) { path_.WritePierceFirstClose(label); }

bool CNcSheetWriter::UsesProbeMacros() const { return locator_.UsesProbeMacros(); }

int CNcSheetWriter::AlignAndProbe(const CSheetEntry& sheet, int position)
{
    return locator_.AlignAndProbe(sheet, position);
}

CString CNcSheetWriter::CleanName(const CString& name) const { return FileStemOf(name); }

// The list may be null, in which case the name stands alone. An empty order or ID gives no line at
// all rather than a bare heading.
void CNcSheetWriter::WritePartIdComments(const CString& name, const CInstanceList* list)
{
    words_.WriteComment(CString(u"PART:") + CleanName(name));
    if (list && !list->Order.IsEmpty())
        words_.WriteComment(CString(u"ORDER:") + list->Order);
    if (list && !list->ID.IsEmpty())
        words_.WriteComment(CString(u"ID:") + list->ID);
}

// Moves the placements and cutoffs of the layout itself, not a copy, so WriteLayout calls it again
// with the opposite signs. With `edgeAware`, a cutoff end with a negative id lies on the sheet's
// edge and moves only across the cut, not along it. A vertical cut from (10, 0) to (10, 48) with
// both ends on edges, shifted by (0.5, 0.25), becomes (10.5, 0) to (10.5, 48).
void CNcSheetWriter::ShiftLayout(CNestLayout& layout, double dx, double dy, bool edgeAware)
{
    for (CInstanceList* list : layout.InstanceLists)
        for (CPartInstance* inst : list->Instances) {
            // The matrix position and the location are two records of the same placement and have
            // to move together, or the code that reads one would disagree with the code that reads
            // the other.
            inst->XMatrix += dx, inst->YMatrix += dy;
            inst->XLoc += dx, inst->YLoc += dy;
        }
    for (CCutoff* cut : layout.Cutoffs) {
        // The direction is taken before either end moves. Testing it again between the two moves
        // would compare a shifted start with an unshifted end and could take a vertical cut for a
        // horizontal one.
        const bool vertical = std::fabs(cut->StartX - cut->EndX) < 0.001;
        auto move = [&](float& x, float& y, int index) {
            const bool edge = edgeAware && index < 0;
            if (!edge || vertical)
                x = static_cast<float>(x + dx);
            if (!edge || !vertical)
                y = static_cast<float>(y + dy);
        };
        move(cut->StartX, cut->StartY, cut->Id1);
        move(cut->EndX, cut->EndY, cut->Id2);
    }
    // The shifts add up, so a located sheet with a slat offset holds the sum of both, and the
    // opposite calls bring it back. WriteCommonLineGroupBody needs this sum because the group's
    // shared pieces are not moved above.
    place_.ShiftX += dx, place_.ShiftY += dy;
}

// Up to two shifts are applied, the one for the far corner first and the slat offset second, and
// they are undone in reverse order. WriteLayoutBody has many early returns, so its status is kept
// and passed on only after the layout is back in place.
int CNcSheetWriter::WriteLayout(CNestLayout& layout, int repeats, int firstSheet, int position, bool slat, double dx,
                                double dy)
{
    // The layout is shifted only while its copy is written, whatever stops the writing.
    const CConfigData& c = Config();
    CSheetEntry* sheet = run_.Nest->FindSheetEntry(layout.Sheet);
    // The slat offsets move the layout only for a sheet that was found, and not for a single part.
    // The same flag guards both the shift and its reversal, so one cannot happen without the
    // other.
    const bool shifted = slat && !run_.SinglePart && sheet;
    // A sheet found by its far corner is cut from there.
    const bool located = !run_.SinglePart && sheet && c.LocateSheetAtMax && (c.EdgeDetectMacro || c.ProbeAlignMacro);
    double length = 0, width = 0;
    if (located) {
        // The outline of a remnant read from its nest file is loaded to measure it.
        if (sheet->Remnant && !sheet->Sheet)
            run_.Nest->LoadSheet(*sheet);
        CNcSheetLocator::SheetSize(*sheet, length, width);
    }
    // The layout moves by the sheet's size less the configured corner position. With LocateSheetX
    // at 120 and a sheet 96 long, the shift is -(120 - 96) = -24, so a part at X 30 is written at
    // X 6.
    const double lx = located ? -(c.LocateSheetX - length) : 0;
    const double ly = located ? -(c.LocateSheetY - width) : 0;
    if (located)
        ShiftLayout(layout, lx, ly, false);
    // The flag holds just while this layout is written. The sheet's etched ID writer receives the
    // same record, so it has to be set before the body runs and cleared after it.
    locating_.SheetLocated = located;
    if (shifted)
        ShiftLayout(layout, dx, dy, true);
    const int status = WriteLayoutBody(layout, repeats, firstSheet, position, slat, dx, dy);
    if (shifted)
        ShiftLayout(layout, -dx, -dy, true);
    if (located)
        ShiftLayout(layout, -lx, -ly, false);
    locating_.SheetLocated = false;
    return status;
}

// Writes the sheet's comments and codes, then takes one of three routes: a repositioned layout, a
// grid, or the ordinary walk over the placed parts. Each route that succeeds ends in FinishLayout;
// a failure returns its status at once. For the ordinary route the order is origin, cutoffs if
// they come first, etched ID, parts, then cutoffs if they come last.
int CNcSheetWriter::WriteLayoutBody(CNestLayout& layout, int repeats, int firstSheet, int position, bool slat,
                                    double dx, double dy)
{
    const CConfigData& c = Config();
    const CNestParms& p = *run_.Nest->NestParms;
    // Methods further down read the layout from here instead of taking it as an argument:
    // WriteCommonLineGroupBody searches it for its members and WritePartBody asks whether it is
    // repositioned. FinishLayout clears it.
    place_.Layout = &layout;
    if (!run_.SinglePart) {
        if (c.CommentSheetNumbers) {
            // One sheet subprogram stands for several equal sheets, so its comment gives a range:
            // firstSheet 3 with 4 repeats names sheets 3 to 6. Slat offsets make each copy
            // different, so a slat copy names its own sheet.
            if (c.SheetSubprograms && repeats > 1 && !slat)
                words_.WriteComment(
                    CString::Formatted(TableText(kTextSheetRange), firstSheet, firstSheet + repeats - 1));
            else
                words_.WriteComment(CString::Formatted(TableText(kTextSheet), firstSheet));
            words_.WriteComment(CString::Formatted(TableText(kTextLayout), position));
        }
        if (c.CommentSheetMaterial)
            words_.WriteComment(CString::Formatted(TableText(kTextSheetName), StripCopySuffix(layout.Sheet)));
        if (slat)
            words_.WriteComment(CString::Formatted(TableText(kTextSlatSaverOffsets), dx, dy));
        if (c.CommentPartQuantities) {
            words_.WriteComment(CString::Formatted(TableText(kTextPartsOnSheet), layout.CountInstances()));
            for (const CInstanceList* list : layout.InstanceLists) {
                words_.WriteComment(CString::Formatted(TableText(kTextPartCount), CleanName(list->Part),
                                                       static_cast<int>(list->Instances.GetCount())));
                if (!list->Order.IsEmpty())
                    words_.WriteComment(CString::Formatted(u"    Order - %s", list->Order));
            }
            // Filled in with the measured time once the program has been re-read.
            if (run_.PerSheet)
                words_.WriteComment(tarnex::nc::FormatRunTime(0));
        }
        if (!layout.Remnants.IsEmpty()) {
            words_.WriteComment(u" Creates Remnant");
            for (const CPartFeature* r : layout.Remnants) {
                // The extents are in inches whatever the output units. A remnant 10 by 20 is noted
                // as 10.000 in. x 20.000 in., or as 254.00 mm x 508.00 mm.
                const double width = std::fabs(r->Extents.MaxX - r->Extents.MinX);
                const double height = std::fabs(r->Extents.MaxY - r->Extents.MinY);
                words_.WriteComment(modes_.Inch
                                        ? CString::Formatted(u" %3.3f in. x %3.3f in.", width, height)
                                        : CString::Formatted(u" %4.2f mm x %4.2f mm", width * 25.4, height * 25.4));
            }
        }
    }
    // The comments above need just the sheet's name, but from here on its record is dereferenced
    // on each route, so an unknown sheet stops the writing before any sheet code goes out.
    const CSheetEntry* sheet = run_.Nest->FindSheetEntry(layout.Sheet);
    if (!sheet)
        return kNcSheetNotFound;
    if (!run_.SinglePart) {
        if (c.CommentClampZones && sheet->ClampsEnabled) {
            // The table's "%.*f" take the coordinate decimals, formatted here.
            CString format = TableText(kTextClampZone);
            format.Replace(CString(u"%.*f"), CString(u"%s"));
            // Numbers count the enabled zones, not their places in the list. With zones enabled,
            // disabled and enabled, the comments name zones 1 and 2.
            int number = 0;
            for (const CClampZone& z : sheet->ClampZones)
                if (z.Enabled)
                    words_.WriteComment(CString::Formatted(format, ++number, words_.Fixed(Units(z.XMin)),
                                                           words_.Fixed(Units(z.XMax)), words_.Fixed(Units(z.YMin)),
                                                           words_.Fixed(Units(z.YMax))));
        }
        words_.WriteCustomCode(2);
        words_.WriteDprntPosition(2, CString::Formatted(u"%i", firstSheet));
        if (!run_.PerSheet)
            words_.AppendText(u"M42", true);
        if (c.M50AtSheetStart)
            words_.WritePalletChange(true);
        // The two size variables are written only where cutoffs follow. A remnant gets none, in
        // step with WriteSheetCutoffs, which turns on the use of cutoff variables only for a sheet
        // that is not a remnant.
        if (p.DivideSkeleton && !facts_.EqualSheets && !sheet->Remnant && !layout.Cutoffs.IsEmpty()) {
            words_.AppendText(CString::Formatted(u"#%i=%s(SHEET WIDTH FOR CUTOFFS)", kSheetWidthVariable,
                                                 words_.Fixed(Units(sheet->Width))),
                              true);
            words_.AppendText(CString::Formatted(u"#%i=%s(SHEET LENGTH FOR CUTOFFS)", kSheetLengthVariable,
                                                 words_.Fixed(Units(sheet->Length))),
                              true);
        }
    }
    // The reposition writer takes over both positions, with their parts and cutoffs, so none of
    // the origin, etching or part steps below run for such a layout. It shares this writer's state
    // records, and only the closing codes are added here.
    if (layout.Reposition) {
        CNcRepositionWriter reposition(*this, {run_, pierceFirst_, modes_, passes_, head_, place_, out_, words_});
        if (const int s = reposition.Write(layout, *sheet, firstSheet); s != kStatusSuccess)
            return s;
        return FinishLayout(layout, firstSheet);
    }
    if (layout.GridNest && !run_.SinglePart) {
        if (const int s = WriteGridLayout(layout, *sheet); s != kStatusSuccess)
            return s;
        return FinishLayout(layout, firstSheet);
    }

    // Sequence 0 places the skeleton cutoffs before the parts; other values place them after. The
    // matching test further down uses the opposite condition, so the cutoffs are not written
    // twice.
    const bool cutoffsFirst = p.DivideSkeleton && p.SkeletonSeq == 0;
    if (run_.SinglePart) {
        words_.WriteAbsolute(true);
        words_.FlushLine();
        const CInstanceList* list = layout.InstanceLists.IsEmpty() ? nullptr : layout.InstanceLists.GetHead();
        const CPart* part = list ? FindPart(list->Part) : nullptr;
        if (!part)
            return kNcPartNotFound;
        // The outline decides the origin when neither edge detection nor probing sets it.
        // G92X#5021Y#5022 makes the work coordinates equal the machine's, while G92X0Y0 makes the
        // head's present place the zero. A part with a precut edge or an offset takes the first.
        const CPartFeature* outline = part->Outline.get();
        const bool marked = outline && outline->ContainsPrecutEdge();
        if (c.EdgeDetectMacro)
            locator_.WriteEdgeDetection(*sheet);
        else if (c.ProbeAlignMacro) {
            if (const int s = AlignAndProbe(*sheet); s != kStatusSuccess)
                return s;
        } else
            words_.AppendText(marked || part->IsOffsetNonZero() ? u"G92X#5021Y#5022" : u"G92X0Y0", true);
    } else if (!run_.Fixture && (c.EdgeDetectMacro || c.ProbeAlignMacro)) {
        // Edge detection or the probe establishes where the sheet lies, so this must come before
        // the cutoffs and parts. Edge detection wins when both are configured, and a fixture run
        // does not reach this branch.
        if (c.EdgeDetectMacro)
            locator_.WriteEdgeDetection(*sheet);
        else if (const int s = AlignAndProbe(*sheet); s != kStatusSuccess)
            return s;
        if (cutoffsFirst)
            if (const int s = WriteSheetCutoffs(layout, *sheet); s != kStatusSuccess)
                return s;
        head_.LastX = head_.LastY = 0;
        if (const int s = SelectLayoutProcess(layout); s != kStatusSuccess)
            return s;
        // Incremental moves between parts need a known starting point, so the head first goes to
        // the zero in absolute mode. The G90 is added as plain text, so the recorded mode is set
        // by hand; otherwise WriteIncremental could believe the mode unchanged.
        if (modes_.BetweenParts == 2) {
            words_.AppendText(u"G90G0X0Y0");
            head_.Absolute = true;
            words_.WriteIncremental(true);
            words_.FlushLine();
        } else {
            words_.WriteAbsolute(true);
            words_.FlushLine();
        }
    } else {
        // Cutoffs are written in sheet coordinates. With no locating step to set an origin, the
        // work coordinates are first made equal to the machine's.
        if (cutoffsFirst) {
            words_.AppendText(u"G92X#5021Y#5022", true);
            if (const int s = WriteSheetCutoffs(layout, *sheet); s != kStatusSuccess)
                return s;
        }
        if (modes_.BetweenParts == 2) {
            words_.AppendText(CString(u"G90") + modes_.RapidPrefix + CString(u"X0Y0"));
            head_.Absolute = true;
            words_.WriteIncremental(true);
            words_.FlushLine();
            head_.LastX = head_.LastY = 0;
        } else if (modes_.BetweenParts == 1) {
            // In mode 1 WriteInstance reaches the parts with G0, which works in work coordinates,
            // so these are made equal to the machine's. Mode 0 uses G53 moves, which go by machine
            // coordinates, and needs no such line.
            words_.WriteAbsolute(true);
            words_.FlushLine();
            words_.AppendText(u"G92X#5021Y#5022", true);
        } else {
            words_.WriteAbsolute(true);
            words_.FlushLine();
        }
    }
    // The sheet's ID is etched after the origin is set and before any part, so it does not fall
    // inside the pierce-first block or the etching and cutting passes that follow.
    if (p.EtchIDParms.Status)
        if (const int s = CNcSheetEtchIdWriter(*this, words_, run_, locating_, pierceFirst_).Write(firstSheet, layout);
            s != kStatusSuccess)
            return s;
    // Pierce-first cutting of the whole sheet: its parts are pierced, then cut.
    const int pierceFirstLabel = pierceFirst_.On && !pierceFirst_.PerPart ? WritePierceFirstBlock() : 0;
    // A common-line group is written as one unit where its first member comes; the walk skips the
    // others, and the part after a group needs no head raise of its own (the group ends raised).
    const auto groups = facts_.CommonLineGroups.find(&layout);
    // With etch-first passes the whole sheet is etched, then cut.
    for (passes_.Pass = passes_.EtchFirst ? 1 : 0; passes_.Pass <= (passes_.EtchFirst ? 2 : 0); ++passes_.Pass) {
        // Without etch-first the loop runs once with pass 0; with it, it runs with 1 and then 2.
        // InPass reads this number to choose the features, so the same walk serves the three
        // cases.
        WritePassComment();
        // A group is written once in each pass, so the set starts empty each time. Kept across
        // passes, it would make the cutting pass skip the groups that the etching pass had
        // written.
        std::set<const CNcCommonLineGroup*> groupsWritten;
        bool first = true;
        for (const CncPlacedInstance& placed : InstancesBySequence(layout)) {
            const CNcCommonLineGroup* group = nullptr;
            // Members are matched by instance address, not by part name, since the same part may
            // be placed both inside a group and on its own.
            if (groups != facts_.CommonLineGroups.end())
                for (const CNcCommonLineGroup& g : groups->second)
                    for (const CNcCommonLineMember& m : g.Members)
                        if (m.Instance == placed.Instance)
                            group = &g;
            if (group) {
                // The insertion succeeds only for the first member met. The group therefore takes
                // the place of its lowest-sequenced member, and the later members fall through to
                // the `continue`.
                if (groupsWritten.insert(group).second) {
                    // The group is reached like any other part: the head rises before the move to it.
                    if (!first && (head_.SpeedGas || head_.DeferredHeadRaise))
                        if (const CPart* part = FindPart(placed.List->Part)) {
                            double px = 0, py = 0;
                            PlacedReference(*part, placed.Instance->XMatrix, placed.Instance->YMatrix,
                                            placed.Instance->Angle, placed.Instance->Mirror, px, py);
                            WriteHeadRaiseBetweenParts(layout, px, py);
                        }
                    // Under inline etching the group is written in full twice, first with the
                    // etching process and feed, then with the cutting ones. The mode moves between
                    // the etching and cutting copy values, and both satisfy this test, so the next
                    // group or part is doubled as well.
                    if (passes_.Pvc >= NcPvcMode::InlineEtchingCopy) {
                        if (const int s = BeginEtchingCopy(); s != kStatusSuccess)
                            return s;
                        if (const int s = WriteCommonLineGroup(*group); s != kStatusSuccess)
                            return s;
                        BeginCuttingCopy();
                    }
                    if (const int s = WriteCommonLineGroup(*group); s != kStatusSuccess)
                        return s;
                }
                first = true;
                continue;
            }
            // A part with nothing to etch is left out of the etching pass altogether, which saves
            // the move to it. `first` keeps its value, so a head raise still depends on whether a
            // part was really written before.
            if (passes_.Pass == 1) {
                const CPart* part = FindPart(placed.List->Part);
                if (part && !part->HasEtchFeature())
                    continue;
            }
            if (const int s = WriteInstance(layout, *placed.List, *placed.Instance, first); s != kStatusSuccess)
                return s;
            first = false;
        }
        // The last part may leave its speed gas open, because WritePartBody leaves that decision
        // to the part that follows. At the end of a pass no part follows, so it is closed here.
        words_.EndSpeedGas();
    }
    // Zero lets each feature through InPass again. Left above 2, the number would make InPass
    // treat later features as belonging to a cutting pass.
    passes_.Pass = 0;
    // Where the pierce run's last jump lands when the parts are inline.
    if (pierceFirst_.On && (run_.SinglePart || !c.PartSubprograms)) {
        words_.FlushLine();
        words_.WriteLabel(out_.NextLabel++); // later restart labels must not repeat it
    }
    // This order matters: M42 ends the parts, the pierce-first block is closed next, and only then
    // may cutoffs follow, or they would fall inside the block that is run for piercing and again
    // for cutting.
    words_.AppendText(u"M42", true);
    if (pierceFirstLabel)
        WritePierceFirstClose(pierceFirstLabel);
    dialect_->WriteAfterParts(words_, c);
    if (p.DivideSkeleton && p.SkeletonSeq != 0)
        if (const int s = WriteSheetCutoffs(layout, *sheet); s != kStatusSuccess)
            return s;
    return FinishLayout(layout, firstSheet);
}

void CNcSheetWriter::WriteAfterParts() { dialect_->WriteAfterParts(words_, Config()); }

void CNcSheetWriter::MarkRepositioned(const CNestLayout& layout) { results_.SheetResultOf(layout).Repositioned = true; }

// Ends the sheet in one of two ways: a single part with an index setting moves on to the place of
// the next part, otherwise the head returns to its configured position if asked. Sheet-end codes
// follow the move, and the place record is cleared last because the codes before it still belong
// to this layout.
int CNcSheetWriter::FinishLayout(const CNestLayout& layout, int firstSheet)
{
    const CConfigData& c = Config();
    const CLaserReg& settings = Settings();
    if (run_.SinglePart && settings.SingleIndex) {
        const CInstanceList* list = layout.InstanceLists.GetHead();
        const CPartInstance* inst = list && !list->Instances.IsEmpty() ? list->Instances.GetHead() : nullptr;
        const double length = inst ? inst->Length : 0, height = inst ? inst->Height : 0;
        const double sp = settings.SingleSpacing;
        double x = 0, y = 0;
        // The index picks the direction: 1 is +X, 2 is +Y, 3 is -X and other nonzero values are
        // -Y. With a spacing of 0.5 and a part 12 long, index 1 moves by X 12.5 and index 3 by X
        // -12.5. A missing instance counts as size 0, which leaves the spacing alone.
        switch (settings.SingleIndex) {
        case 1:
            x = sp + length;
            break;
        case 2:
            y = sp + height;
            break;
        case 3:
            x = -(sp + length);
            break;
        default:
            y = -(sp + height);
            break;
        }
        words_.WriteComment(u"OFFSET FOR NEXT PART");
        words_.WriteMove(0, x, y);
        words_.FlushLine();
    } else if (c.ReturnHeadAfterSheet) {
        head_.LastX = head_.LastY = -999;
        words_.WriteAbsolute(true);
        words_.FlushLine();
        // G53 goes by machine coordinates, so the return position does not depend on the origin
        // that the parts or cutoffs left behind.
        words_.WriteMove(53, c.ReturnHeadX, c.ReturnHeadY);
        words_.FlushLine();
    }
    if (!run_.SinglePart) {
        if (c.M50AtSheetEnd)
            words_.WritePalletChange(true);
        words_.WriteDprntPosition(3, CString::Formatted(u"%i", firstSheet));
        words_.WriteCustomCode(3);
    }
    // The layout and its instances belong to the nest. Clearing the pointers keeps a later step
    // from using a sheet that is already finished.
    place_.Layout = nullptr;
    place_.Instance = nullptr;
    return kStatusSuccess;
}

// `clear` matters only in mode 3; the caller has already tested the move. Callers that cannot
// judge the move pass false and so get a plain raise in the automatic mode.
void CNcSheetWriter::WriteHeadRaise(int mode, bool clear)
{
    // The head-raise choices "All M47", "All M47 with block delete", "No M47", "Automatic M47":
    // automatic raises with the block-delete prefix where the move was found clear.
    if (mode == 2)
        return;
    // A line with the block-delete prefix is skipped while the operator's block-delete switch is
    // on. Mode 0, and mode 3 on a move not known to be clear, write the raise without it, so the
    // switch has no effect on them.
    if (mode == 1 || (mode == 3 && clear))
        words_.WriteBlockDelete();
    words_.WriteHeadUp(true);
}

// Writes the end of the previous part once the next one is known, since both the gas code and the
// raise depend on the way to it. The head's last recorded position must still be the previous
// part's. In automatic mode the clearance test runs only when a sequencing service exists; without
// it the move counts as not clear, except in the etching pass.
void CNcSheetWriter::WriteHeadRaiseBetweenParts(const CNestLayout& layout, double x, double y)
{
    const CConfigData& c = Config();
    const double distance = std::hypot(x - head_.LastX, y - head_.LastY);
    if (head_.SpeedGas) {
        // The comparison is strict. From (0, 0) to (6, 8) the distance is 10, so an override
        // distance of 10 gives M135 and one of 9 gives M35.
        words_.AppendText(distance > c.SpeedGasOverrideDistance ? u"M35" : u"M135", true);
        if (head_.PendingG40) {
            words_.WriteCancelCompensation(true);
            head_.PendingG40 = false;
        }
    }
    // A long move is raised whatever the head-raise mode says, even under the choice of no raises,
    // and without block delete, so the operator's switch cannot skip it.
    if (c.M47ForLongMoves && distance > c.M47MoveDistance) {
        words_.WriteHeadUp(true);
        return;
    }
    // The etching pass cuts nothing the head could hit: its raises may always be skipped.
    WriteHeadRaise(c.ExteriorZMode,
                   c.ExteriorZMode == 3 &&
                       (passes_.Pass == 1 ||
                        (services_.Sequencing && services_.Sequencing->TestPathClearance(
                                                     *run_.Nest, layout, head_.LastX, head_.LastY, x, y) == 1)));
}

// Gives the point on the sheet where the part's path begins: the start of the lead-in if there is
// one, else the outline's own start, else the part's origin. GetPartSubprogram takes the same
// point as the subprogram's zero, so a change to the choice here must be made there too, or called
// parts would land in the wrong place.
void CNcSheetWriter::PlacedReference(const CPart& part, double x, double y, double angle, int mirror, double& px,
                                     double& py)
{
    // The reference point of a part is its outline start.
    double rx = 0, ry = 0;
    if (part.Outline) {
        rx = part.Outline->Lead.LeadIn.IsEmpty() ? part.Outline->X : part.Outline->Lead.LeadInStartX;
        ry = part.Outline->Lead.LeadIn.IsEmpty() ? part.Outline->Y : part.Outline->Lead.LeadInStartY;
    }
    CTransform2D t;
    t.Set(1, x, y, angle, mirror);
    t.Apply(rx, ry, px, py);
}

// A grid layout is a set of cells, each holding one part repeated over columns and rows. The cells
// are written in sequence as macro calls, with the cutoffs before or after them by the same rule
// as on an ordinary sheet. Common-line groups and etching passes are not looked at here.
int CNcSheetWriter::WriteGridLayout(CNestLayout& layout, const CSheetEntry& sheet)
{
    const CConfigData& c = Config();
    const CNestParms& p = *run_.Nest->NestParms;
    if (p.DivideSkeleton && p.SkeletonSeq == 0) {
        words_.AppendText(u"G92X#5021Y#5022", true);
        if (const int s = WriteSheetCutoffs(layout, sheet); s != kStatusSuccess)
            return s;
    }
    struct Cell {
        CInstanceList* List;
        const CGridInstance* Grid;
    };
    std::vector<Cell> cells;
    for (CInstanceList* list : layout.InstanceLists)
        for (const CGridInstance* g : list->GridInstances)
            cells.push_back({list, g});
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.Grid->Sequence < b.Grid->Sequence; });
    const int pierceFirstLabel = pierceFirst_.On && !pierceFirst_.PerPart ? WritePierceFirstBlock() : 0;
    for (const Cell& cell : cells)
        if (const int s = WriteGridCell(*cell.List, *cell.Grid); s != kStatusSuccess)
            return s;
    words_.AppendText(u"M42", true);
    if (pierceFirstLabel)
        WritePierceFirstClose(pierceFirstLabel);
    dialect_->WriteAfterParts(words_, c);
    // Cutoffs after the parts, as on any sheet: a grid must not leave its skeleton uncut.
    if (p.DivideSkeleton && p.SkeletonSeq != 0)
        if (const int s = WriteSheetCutoffs(layout, sheet); s != kStatusSuccess)
            return s;
    return kStatusSuccess;
}

// Writes one macro call for a whole cell: the counts, the pitches, the first part's reference
// point, the rotation, and the subprogram to repeat.
int CNcSheetWriter::WriteGridCell(CInstanceList& list, const CGridInstance& cell)
{
    const CConfigData& c = Config();
    const CPart* part = FindPart(list.Part);
    if (!part)
        return kNcPartNotFound;
    // The cell's first placement stands for all of its parts: the macro repeats the subprogram
    // over the columns and rows.
    CPartInstance first;
    // This instance is a local one and belongs to no list. GetPartSubprogram uses its angle and
    // mirror for the key and the body, so cells with the same orientation can share a subprogram
    // although their positions differ.
    first.XMatrix = cell.FirstX;
    first.YMatrix = cell.FirstY;
    first.Angle = cell.Rotation;
    first.Mirror = cell.Mirror;
    // The subprogram is fetched before the call line is begun. A new one flushes the current line
    // and switches the output to its own buffer, which would split a line already started.
    int number = 0;
    if (const int s = GetPartSubprogram(list, first, number); s != kStatusSuccess)
        return s;
    if (c.MacroExecutor || modes_.LineNumbers)
        words_.WriteRestartLabel(CString());
    words_.FlushLine();
    words_.AppendText(dialect_->GridCallWord(c));
    double sx = 0, sy = 0;
    PlacedReference(*part, cell.FirstX, cell.FirstY, cell.Rotation, cell.Mirror, sx, sy);
    words_.AppendText(CString::Formatted(u"A%iB%i", static_cast<int>(cell.Cols), static_cast<int>(cell.Rows)));
    // The macro steps from one part's start to the next, so the spacing is added to the size. A
    // cell 10 wide with a space of 0.5 gives a pitch of 10.5, written as I10.500 in inches or
    // I266.70 in millimetres.
    const double pitchX = cell.Width + cell.HorzSpace, pitchY = cell.Height + cell.VertSpace;
    if (modes_.Inch)
        words_.AppendText(CString::Formatted(u"I%3.3fJ%3.3fX%3.3fY%3.3f", pitchX, pitchY, sx, sy));
    else
        words_.AppendText(
            CString::Formatted(u"I%4.2fJ%4.2fX%4.2fY%4.2f", pitchX * 25.4, pitchY * 25.4, sx * 25.4, sy * 25.4));
    // With slug cutting the subprogram is already written at its angle, so a rotation here would
    // turn the part twice. Otherwise R takes whole degrees: 89.6 becomes 90.
    const int r = run_.Nest->NestParms->SlugCutParms.Status ? 0 : RoundHalfAway(cell.Rotation);
    // In this form S and E name two labels around the subprogram call instead of the subprogram
    // itself. With the next label at 7 the line reads S7E8, so the two restart labels written
    // below have to get exactly those numbers; nothing that uses up a label may come between.
    if (dialect_->GridCallsBetweenLabels(c)) {
        words_.AppendText(CString::Formatted(u"S%iE%iR%iK0Z1", out_.NextLabel, out_.NextLabel + 1, r), true);
        emitter_.SetLabelWritten(false);
        words_.WriteRestartLabel(CString());
        words_.FlushLine();
        words_.AppendText(CString::Formatted(u"M98P%i", number), true);
        words_.AppendText(u"G109", true);
        emitter_.SetLabelWritten(false);
        words_.WriteRestartLabel(CString());
        words_.FlushLine();
    } else {
        // Here S carries the subprogram's number, for the macro to call directly.
        words_.AppendText(CString::Formatted(u"S%iR%iK0Z1", number, r), true);
    }
    emitter_.SetLabelWritten(false);
    return kStatusSuccess;
}

// Brings the head to one part and writes it. Inline parts go on to WriteInlinePart. For a
// subprogram the steps are move, set the origin, turn, call, then undo the turn and the origin, so
// that the next part starts from the sheet's own coordinates.
int CNcSheetWriter::WriteInstance(CNestLayout& layout, CInstanceList& list, CPartInstance& instance, bool first)
{
    const CConfigData& c = Config();
    CPart* part = FindPart(list.Part);
    if (!part)
        return kNcPartNotFound;
    place_.Instance = &instance;
    double px = 0, py = 0;
    PlacedReference(*part, instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror, px, py);
    // The raise belongs to the previous part and was held back until this part's reference point
    // was known. It has to come before the move below; the first part has nothing to finish.
    if (!first && (head_.SpeedGas || head_.DeferredHeadRaise))
        WriteHeadRaiseBetweenParts(layout, px, py);
    const bool subprograms = c.PartSubprograms && !run_.SinglePart;
    if (subprograms && modes_.LineNumbers)
        words_.WriteRestartLabel(u"Goto Part");
    if (modes_.BetweenParts == 2)
        words_.WriteIncremental();
    else
        words_.WriteAbsolute();
    if (!subprograms)
        return WriteInlinePart(*part, list, instance);
    // A call of the part subprogram at the part's reference point.
    dialect_->WriteBeforePartCall(words_, c);
    // Mode 0 goes to the part in machine coordinates, so an origin left by the previous part
    // cannot displace it. The other modes use G0 and depend on the origin or mode that
    // WriteLayoutBody set up.
    if (modes_.BetweenParts == 0) {
        words_.WriteMove(53, px, py);
    } else {
        words_.WriteMove(0, px, py);
    }
    words_.FlushLine();
    // The subprogram's coordinates start at the part's reference point, where the head now stands.
    // Mode 1 puts a local origin there with G52 from the current work position #5041 and #5042,
    // and mode 0 resets the work zero with G92. Mode 2 writes increments and needs no origin.
    if (modes_.PartSubprogram == 1) {
        if (dialect_->AbsoluteBeforeLocalOrigin())
            words_.AppendText(u"G90");
        words_.AppendText(u"G52X#5041Y#5042", true);
    } else if (modes_.PartSubprogram == 0) {
        words_.AppendText(u"G92X0Y0", true);
    }
    // Angles up to 0.1 degree are taken as no rotation. Slug cutting is left out because its
    // subprogram contains the rotated path already. The G68 angle is in whole degrees, so 44.6 is
    // written as R45.
    const bool rotated = std::fabs(instance.Angle) > 0.1 && !run_.Nest->NestParms->SlugCutParms.Status;
    if (rotated)
        words_.AppendText(CString::Formatted(u"G68X0Y0R%i", RoundHalfAway(instance.Angle)), true);
    int number = 0;
    if (const int s = GetPartSubprogram(list, instance, number); s != kStatusSuccess)
        return s;
    words_.AppendText(CString::Formatted(u"M98 P%i", number));
    if (c.CommentPartNames)
        words_.WriteComment(CleanName(list.Part), false);
    words_.FlushLine();
    // The rotation was set on top of the local origin, so it is cancelled first and the G52 offset
    // after it. Left active, either one would carry over to the next part.
    if (rotated)
        words_.AppendText(u"G69", true);
    if (modes_.PartSubprogram == 1)
        words_.AppendText(u"G52X0Y0", true);
    // The subprogram ends where the part's path ended, in work coordinates of the part.
    head_.LastX = px, head_.LastY = py;
    // GetPartSubprogram puts back the mode recorded before the call, but a subprogram of mode 0 or
    // 1 is written from an absolute start. The record is set here for the program that goes on
    // after the call.
    if (modes_.PartSubprogram != 2)
        head_.Absolute = true;
    return kStatusSuccess;
}

// Under inline etching the body is written twice, once for each copy. The name comments open
// before the first copy and PART END closes after the second, so both copies count as one part.
int CNcSheetWriter::WriteInlinePart(CPart& part, CInstanceList& list, const CPartInstance& instance)
{
    if (passes_.Pvc >= NcPvcMode::InlineEtchingCopy) {
        if (const int s = BeginEtchingCopy(); s != kStatusSuccess)
            return s;
        if (NamesParts())
            WritePartIdComments(list.Part, &list);
        if (const int s =
                WritePartBody(part, instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror, &list);
            s != kStatusSuccess)
            return s;
        // The etching copy's last path may have left speed gas open. It is ended before the mode
        // changes, so the cutting copy starts from a closed beam state.
        words_.EndSpeedGas();
        if (run_.Nest->NestParms->PvcHeadRaise)
            words_.WriteHeadUp(true);
        BeginCuttingCopy();
    } else if (NamesParts()) {
        WritePartIdComments(list.Part, &list);
    }
    const int s = WritePartBody(part, instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror, &list);
    if (s != kStatusSuccess)
        return s;
    if (NamesParts())
        words_.WriteComment(u"PART END");
    return kStatusSuccess;
}

// The body can return from several places, so the flag is set and cleared around it here and
// cannot stay on after a failure.
int CNcSheetWriter::WriteCommonLineGroup(const CNcCommonLineGroup& group)
{
    place_.InCommonLineGroup = true;
    const int status = WriteCommonLineGroupBody(group);
    place_.InCommonLineGroup = false;
    return status;
}

// Writes the members' inner features at their own placements, then the shared edges once each.
// With part subprograms the whole group goes into a subprogram of its own, called from the current
// output; the output and label counter are saved first and put back at the end.
int CNcSheetWriter::WriteCommonLineGroupBody(const CNcCommonLineGroup& group)
{
    const CConfigData& c = Config();
    // A member holds only its instance, so its part is found through the list that contains the
    // same address. A null result ends the group with the part-not-found status.
    auto partOf = [&](const CNcCommonLineMember& m) -> CPart* {
        for (const CInstanceList* list : place_.Layout->InstanceLists)
            for (const CPartInstance* inst : list->Instances)
                if (inst == m.Instance)
                    return FindPart(list->Part);
        return nullptr;
    };
    std::string* saved = emitter_.Output();
    const int savedLabel = out_.NextLabel;
    const bool subprogram = c.PartSubprograms && !run_.SinglePart;
    if (subprogram) {
        auto buffer = std::make_unique<CTempFile>();
        buffer->Name = u"Common Line";
        buffer->CommonLine = true;
        buffer->File = out_.PlanFile;
        buffer->ProgramNumber = out_.NextPartNumber;
        out_.Claim(out_.NextPartNumber);
        // The call is written while the output is still the calling program; the lines after the
        // switch go to the new buffer.
        words_.WriteSubprogramCall(buffer->ProgramNumber, 1, CString());
        emitter_.SetOutput(&buffer->Contents);
        words_.WriteProgramNumber(buffer->ProgramNumber, true);
        // Numbers above the dialect's limit start again at 1000. With a limit of 7999, for
        // instance, 7999 is followed by 1000.
        if (++out_.NextPartNumber > dialect_->MaxProgramNumber())
            out_.NextPartNumber = 1000;
        // The group is cut in sheet coordinates.
        words_.AppendText(u"G92X#5021Y#5022", true);
        // Labels count from 1 inside a subprogram, apart from the caller's. The caller's next
        // label was saved above and is put back when the group ends.
        out_.NextLabel = 1;
        out_.JumpWritten = false;
        // The emitter writes into the Contents of this buffer. Handing over the pointer does not
        // move the buffer itself, so the output stays valid even if the list of parts grows.
        out_.Parts.push_back(std::move(buffer));
    }
    WritePassComment();
    words_.WriteCustomCode(4);
    const int pierceFirstLabel = pierceFirst_.On && pierceFirst_.PerPart ? WritePierceFirstBlock() : 0;
    // Zero equals no real cutting feed, so the first path states its feed instead of relying on
    // what the calling program last wrote.
    head_.LastFeed = 0;
    // Used where the next path belongs to another member or is a shared edge: the head is raised
    // in full, without the interior mode or the clearance that WritePathEnd takes into account.
    auto endOfPath = [&](const CPartFeature& f) {
        words_.WriteBeamOff(true, (f.Opt & FeatureFlag::M37) != 0);
        words_.WriteHeadUp(true);
    };
    // The members' own paths first, placed by their instances; their outlines are the common-line
    // cuts.
    for (const CNcCommonLineMember& m : group.Members) {
        CPart* part = partOf(m);
        if (!part)
            return kNcPartNotFound;
        if (part->Features.IsEmpty())
            continue;
        place_.Part = part;
        place_.Instance = m.Instance;
        CTransform2D t;
        t.Set(1, m.Instance->XMatrix, m.Instance->YMatrix, m.Instance->Angle, m.Instance->Mirror);
        int number = 0;
        for (POSITION pos = part->Features.GetHeadPosition(); pos;) {
            const CPartFeature* f = part->Features.GetNext(pos);
            // Counted before the pass test, so a feature keeps the same number in the etching and
            // cutting passes and the comments match its place in the part's list.
            ++number;
            const CPartFeature* next = pos ? part->Features.GetAt(pos) : nullptr;
            if (!InPass(*f))
                continue;
            if (c.CommentFeatureSequence)
                words_.WriteComment(CString::Formatted(TableText(kTextFeatureNumber), number));
            if (const int s = WriteFeature(*f, t, next); s != kStatusSuccess)
                return s;
            if (next)
                WritePathEnd(*f, false);
            else
                endOfPath(*f);
            if (f->Opt & FeatureFlag::OptionalStop)
                words_.AppendText(u"M1", true);
        }
    }
    // Then the shared edges, once, in sheet coordinates (shifted with the layout); the etching pass
    // has none.
    CTransform2D identity;
    // The pieces are stored in sheet coordinates that ShiftLayout does not touch, so the layout's
    // shift is applied through this transform. With a slat offset of (0.5, 0), a shared edge at X
    // 10 is cut at X 10.5, in line with the shifted members.
    identity.Set(1, place_.ShiftX, place_.ShiftY, 0, 0);
    for (const CNcCommonLineMember& m : group.Members) {
        if (passes_.Pass == 1)
            break;
        CPart* part = partOf(m);
        if (!part)
            return kNcPartNotFound;
        // The part is set before its pieces are written, since shared code finds it here, and the
        // last one set also decides the blend end code below.
        place_.Part = part;
        for (const CPartFeature* piece : m.Pieces) {
            if (const int s = WriteFeature(*piece, identity, nullptr); s != kStatusSuccess)
                return s;
            endOfPath(*piece);
            if (piece->Opt & FeatureFlag::OptionalStop)
                words_.AppendText(u"M1", true);
        }
    }
    // M130 must not stay active past the group, as the code that follows expects it off and the
    // record has to agree with the control.
    if (head_.M130On) {
        words_.AppendText(u"M131", true);
        head_.M130On = false;
    }
    if (place_.Part)
        if (const CString end = dialect_->BlendEndCode(place_.Part->BlendMode); !end.IsEmpty())
            words_.AppendText(end, true);
    words_.WriteCustomCode(5);
    if (pierceFirstLabel)
        path_.WritePierceFirstEnd(pierceFirstLabel, subprogram, false);
    if (subprogram) {
        if (pierceFirst_.On) {
            words_.FlushLine();
            words_.WriteLabel(out_.NextLabel);
        }
        // The closing label above still uses the subprogram's own numbering, so the caller's
        // counter is put back only after it. The end of the subprogram is then written before the
        // output goes back to the caller.
        out_.NextLabel = savedLabel;
        words_.WriteSubprogramEnd(CString());
        emitter_.SetOutput(saved);
    }
    return kStatusSuccess;
}

// Returns the number of a subprogram that already holds this part in this form, or writes a new
// one. New text goes to a separate buffer while labels, position and mode are saved, so the
// calling program carries on as if nothing had been written between its lines.
int CNcSheetWriter::GetPartSubprogram(CInstanceList& list, const CPartInstance& instance, int& number)
{
    CPart* part = FindPart(list.Part);
    if (!part)
        return kNcPartNotFound;
    const CString key =
        PartSubprogramKey(list.Part, run_.Nest->NestParms->SlugCutParms.Status != 0, instance.Angle,
                          part->HasCounterText() ? out_.NextPartNumber : 0, instance.Mirror != 0, passes_.Pass == 1);
    // A part with counter text is not looked up, since each placement carries a different text.
    // Others are shared only when key, order and ID agree, because the order and ID are written as
    // comments inside the subprogram. Case is ignored in the three comparisons.
    if (!part->HasCounterText())
        for (const auto& b : out_.Parts)
            if (b->Name.EqualsNoCase(key) && b->Key2.EqualsNoCase(list.Order) && b->Key3.EqualsNoCase(list.ID)) {
                number = b->ProgramNumber;
                return kStatusSuccess;
            }
    auto buffer = std::make_unique<CTempFile>();
    buffer->Name = key;
    buffer->Key2 = list.Order;
    buffer->Key3 = list.ID;
    buffer->File = out_.PlanFile;
    buffer->ProgramNumber = out_.NextPartNumber;
    // The number is claimed and the counter moved on before the body is written, so a second
    // program started for the same part cannot receive the same number.
    out_.Claim(out_.NextPartNumber);
    if (++out_.NextPartNumber > dialect_->MaxProgramNumber())
        out_.NextPartNumber = 1000;
    results_.RecordListSubprogram(list, buffer->ProgramNumber);
    std::string* saved = emitter_.Output();
    // A line still in progress belongs to the caller. It must be flushed before the output
    // changes, or it would come out at the head of the subprogram.
    words_.FlushLine();
    emitter_.SetOutput(&buffer->Contents);
    // The name comments open the subprogram, so every call of it times the part.
    words_.WriteProgramNumber(buffer->ProgramNumber, !NamesParts());
    if (NamesParts())
        WritePartIdComments(list.Part, &list);
    // One buffer then holds two programs. If the part has number 1005 and the next free one is
    // 1006, program 1005 calls 1006 once for etching and once for cutting, and the body is written
    // under 1006. Callers still use 1005.
    if (passes_.Pvc == NcPvcMode::SubprogramRuns) {
        const int body = out_.NextPartNumber;
        out_.Claim(body);
        if (++out_.NextPartNumber > dialect_->MaxProgramNumber())
            out_.NextPartNumber = 1000;
        WriteEtchAndCutCalls(body);
        words_.WriteProgramNumber(body, true);
        // Both runs start from what the two calls leave, not from what the writer last wrote.
        head_.CurrentProcess = -1;
        head_.LastFeed = 0;
    }
    // These belong to the calling program. The body runs in its own coordinates with its own
    // labels, so they are kept here and put back after it, on failure too.
    const int savedLabel = out_.NextLabel;
    const bool savedJump = out_.JumpWritten;
    const double savedX = head_.LastX, savedY = head_.LastY;
    const bool savedAbsolute = head_.Absolute;
    // The subprogram starts with its own label 1 and with the head at its zero, because the caller
    // has moved to the reference point before the call.
    out_.NextLabel = 1;
    out_.JumpWritten = false;
    head_.LastX = head_.LastY = 0;
    // A shared subprogram may be reached from calls that left different processes active.
    // Forgetting the current one makes the body select its process itself.
    if (facts_.SeveralProcesses)
        head_.CurrentProcess = -1;
    // The part is written about its reference point: the subprogram's origin.
    double rx = 0, ry = 0;
    if (part->Outline) {
        rx = part->Outline->Lead.LeadIn.IsEmpty() ? part->Outline->X : part->Outline->Lead.LeadInStartX;
        ry = part->Outline->Lead.LeadIn.IsEmpty() ? part->Outline->Y : part->Outline->Lead.LeadInStartY;
    }
    // Gives where the reference point falls after mirroring and turning, so that the body can be
    // moved back by it onto zero. For a point (2, 1), mirrored and turned 90 degrees under slug
    // cutting, rx is -2, ox is -1 and oy is -2, so the body is placed at (1, 2). Without slug
    // cutting the angle is 0 here, as the call does the turning.
    if (instance.Mirror)
        rx = -rx;
    const double rad = (run_.Nest->NestParms->SlugCutParms.Status ? instance.Angle : 0) / tarnex::kDegreesPerRadian;
    const double ox = rx * std::cos(rad) - ry * std::sin(rad), oy = rx * std::sin(rad) + ry * std::cos(rad);
    head_.Absolute = modes_.PartSubprogram != 2;
    // Set just around the body: WritePartBody hands it to the end of the pierce-first block, which
    // is closed differently in a subprogram than inline.
    place_.InPartBody = true;
    const int s = WritePartBody(*part, -ox, -oy, run_.Nest->NestParms->SlugCutParms.Status ? instance.Angle : 0,
                                instance.Mirror, &list);
    place_.InPartBody = false;
    head_.LastX = savedX, head_.LastY = savedY;
    head_.Absolute = savedAbsolute;
    // The pierce run's last jump in the part lands at its end.
    if (s == kStatusSuccess && pierceFirst_.On) {
        words_.FlushLine();
        words_.WriteLabel(out_.NextLabel);
    }
    out_.NextLabel = savedLabel;
    out_.JumpWritten = savedJump;
    // The output goes back to the caller before the return, because the buffer it points to is
    // destroyed with this call.
    if (s != kStatusSuccess) {
        emitter_.SetOutput(saved);
        return s;
    }
    // A part run twice, etched then cut, ends once, after both runs.
    words_.WriteSubprogramEnd(NamesParts() && passes_.Pvc != NcPvcMode::SubprogramRuns ? CString(u"PART END")
                                                                                       : CString());
    emitter_.SetOutput(saved);
    // The buffer joins the list only when it is complete, so the search above cannot return a
    // subprogram whose writing failed.
    number = buffer->ProgramNumber;
    out_.Parts.push_back(std::move(buffer));
    return kStatusSuccess;
}

// Closes one feature before the move to the next: beam or gas off, a held-back compensation
// cancel, then the head raise. The distance and clearance of that move come from the feature
// itself, not from the head's position as between parts.
void CNcSheetWriter::WritePathEnd(const CPartFeature& feature, bool lastBeforeOutline)
{
    (void)lastBeforeOutline;
    const CConfigData& c = Config();
    const bool m37 = (feature.Opt & FeatureFlag::M37) != 0;
    if (dialect_->HasSpeedGas() && c.SpeedGas && c.SpeedGasOverride && !m37) {
        // The gas code stays on an open line so that the compensation cancel can share it, and the
        // flush then ends the line. A dialect that defers the cancel leaves it to the pending step
        // below.
        words_.AppendText(feature.HeadTravelDistance > c.SpeedGasOverrideDistance ? u"M35" : u"M135");
        if (head_.CompensationOn && !dialect_->DefersCompensationCancel())
            words_.WriteCancelCompensation(false);
        words_.FlushLine();
    } else {
        words_.WriteBeamOff(true, m37);
    }
    // Compensation held back during the cut is cancelled only after the beam or gas code, and the
    // flag is cleared so that it is not cancelled twice.
    if (head_.PendingG40) {
        words_.WriteCancelCompensation(true);
        head_.PendingG40 = false;
    }
    // As between parts, a long move gets an unconditional raise, and the interior mode is not
    // consulted.
    if (c.M47ForLongMoves && feature.HeadTravelDistance > c.M47MoveDistance) {
        words_.WriteHeadUp(true);
        return;
    }
    WriteHeadRaise(c.InteriorZMode, c.InteriorZMode == 3 && (feature.Opt & FeatureFlag::RapidClear));
}

// Writes one part at the given placement, both inline and inside a subprogram, where the placement
// brings the reference point to zero. The order is notes, pierce-first block, features, outline,
// head raise, closing codes. Features outside the current pass are left out.
int CNcSheetWriter::WritePartBody(CPart& part, double x, double y, double angle, int mirror, const CInstanceList* list)
{
    (void)list;
    const CConfigData& c = Config();
    // The shift turns and moves the coordinates to where the part was found, so it has to come
    // before any of its paths. For a fixture it is taken off again after the part.
    if ((run_.Fixture || run_.SinglePart) && run_.Nest->NestParms->VisionSystem)
        if (const int s = locator_.WriteVisionShift(part, x, y); s != kStatusSuccess)
            return s;
    WritePassComment();
    if (c.CommentPartNames) {
        if (mirror)
            words_.WriteComment(TableText(kTextMirrorImage));
        for (const CPartFeature* f : part.Features)
            if (f->HasTextCounter() && f->EtchText)
                words_.WriteComment(CString::Formatted(TableText(kTextIncrementingText), f->EtchText->Text));
    }
    if (c.CommentSetupNotes && !run_.SinglePart) {
        const CLaserReg& s = Settings();
        for (int i = 0; i < CPart::kSetupLineCount; ++i) {
            const CString& text = part.SetupLines[size_t(i)];
            // A note with text is written after its caption. An empty one appears only when blank
            // notes are wanted and the caption exists, so a bare line is not written.
            if (!text.IsEmpty() || (s.PrintBlankNotes && !s.SetupLines[i].IsEmpty()))
                words_.WriteComment(s.SetupLines[i] + CString(u" ") + text);
        }
    }
    words_.WriteCustomCode(4);
    words_.WriteDprntPosition(4, CleanName(part.FileName));
    // Pierce-first cutting part by part: each part is pierced, then cut; a part with nothing but
    // its outline is cut in one run.
    struct PierceFirstRestore {
        // The flag may be turned off below for this part alone. The destructor puts it back on
        // each way out, early returns included, so the next part is still pierced first.
        bool& flag;
        bool saved;
        ~PierceFirstRestore() { flag = saved; }
    } restore{pierceFirst_.On, pierceFirst_.On};
    int pierceFirstLabel = 0;
    if (pierceFirst_.On && pierceFirst_.PerPart) {
        if (part.Features.IsEmpty())
            pierceFirst_.On = false;
        else
            pierceFirstLabel = WritePierceFirstBlock();
    }
    // A next label of 1 means that no label has been used yet, as at the start of a subprogram.
    // The process is then forced, so that the program does not depend on what was active before
    // it. Passes and etching modes select their own process and are left out.
    if (out_.NextLabel == 1 && passes_.Pass == 0 && passes_.Pvc == NcPvcMode::None && !part.Features.IsEmpty())
        if (const int s = SetProcess(part.Features.GetHead()->GetProcessIndex(), true, false); s != kStatusSuccess)
            return s;
    head_.LastFeed = 0;
    // InPass asks this part for its services, so it must be set before the outline and the
    // features are tested below.
    place_.Part = &part;
    CTransform2D t;
    t.Set(1, x, y, angle, mirror);
    // Null when the outline is missing, excluded or not of this pass. The last feature then has no
    // path to look ahead to, and the outline section is skipped.
    const CPartFeature* outline =
        part.Outline && !part.Outline->IsExcluded() && InPass(*part.Outline) ? part.Outline.get() : nullptr;
    int number = 0;
    for (POSITION pos = part.Features.GetHeadPosition(); pos;) {
        const CPartFeature* f = part.Features.GetNext(pos);
        ++number;
        if (!InPass(*f))
            continue;
        // The look-ahead lets the path writer prepare for what follows; after the last feature in
        // the list that is the outline.
        const CPartFeature* next = pos ? part.Features.GetAt(pos) : outline;
        if (c.CommentFeatureSequence)
            words_.WriteComment(CString::Formatted(TableText(kTextFeatureNumber), number));
        if (const int s = WriteFeature(*f, t, next); s != kStatusSuccess)
            return s;
        WritePathEnd(*f, next == outline);
        if (f->Opt & FeatureFlag::OptionalStop)
            words_.AppendText(u"M1", true);
    }
    if (outline) {
        if (c.CommentFeatureSequence)
            words_.WriteComment(TableText(kTextPartOutline));
        if (const int s = WriteFeature(*outline, t, nullptr); s != kStatusSuccess)
            return s;
        // The dialect may close the outline in its own way. If it does not, the beam goes off
        // here, unless speed gas is active; then the next part, or the end of the pass, closes it.
        if (!dialect_->WriteOutlineEnd(words_, c) && !head_.SpeedGas)
            words_.WriteBeamOff(true, (outline->Opt & FeatureFlag::M37) != 0);
        if (outline->Opt & FeatureFlag::OptionalStop)
            words_.AppendText(u"M1", true);
    }
    if (head_.M130On) {
        words_.AppendText(u"M131", true);
        head_.M130On = false;
    }
    words_.WriteDprntPosition(5, CleanName(part.FileName));
    if (run_.Fixture) {
        // The head rises by the fixture's own distance after each of its parts.
        const double scale = modes_.Inch ? 1000 : 25400;
        // The distance is written without a decimal point, in thousandths of an inch or of a
        // millimetre, and rounded by adding a half. A raise of 0.25 inch gives P250 in inches and
        // P6350 in millimetres.
        words_.AppendText(CString::Formatted(u"M47P%i", static_cast<int>(run_.FixtureRaise * scale + 0.5)), true);
        if (run_.Nest->NestParms->VisionSystem) {
            words_.WriteComment(u" Remove Vision Shift ");
            words_.AppendText(u"G69", true);
            words_.AppendText(u"G92X#5021Y#5022", true);
        }
    } else if (!head_.SpeedGas && !head_.DeferredHeadRaise) {
        // Between parts the head is raised here unless the next part decides it (deferred).
        WriteHeadRaise(c.ExteriorZMode, false);
    }
    if (const CString end = dialect_->BlendEndCode(part.BlendMode); !end.IsEmpty())
        words_.AppendText(end, true);
    if (pierceFirstLabel)
        path_.WritePierceFirstEnd(pierceFirstLabel, place_.InPartBody, !(place_.Layout && place_.Layout->Reposition));
    words_.WriteCustomCode(5);
    return kStatusSuccess;
}

// Pass 0 takes each feature, pass 1 those with an etching process, and pass 2 the rest, so a
// feature falls in exactly one of the two passes. Before any part is set, neutral services answer
// the question.
bool CNcSheetWriter::InPass(const CPartFeature& feature) const
{
    const auto& services = place_.Part ? place_.Part->Services() : tarnex::part::NeutralPartServices();
    return passes_.Pass == 0 || (passes_.Pass == 1) == feature.IsEtchProcess(services);
}

void CNcSheetWriter::WritePassComment()
{
    if (passes_.Pass == 1)
        words_.WriteComment(u"Etching");
    else if (passes_.Pass == 2)
        words_.WriteComment(u"Cutting");
}

// Writes the skeleton cutoffs in their cutting order. `position` 0 takes the whole list; 1 and 2
// take the cuts numbered for that position of a repositioned sheet. It returns before writing
// anything when no cut remains, and it ends with its special modes switched off.
int CNcSheetWriter::WriteSheetCutoffs(CNestLayout& layout, const CSheetEntry& sheet, int position)
{
    const CConfigData& c = Config();
    const CNestParms& p = *run_.Nest->NestParms;
    // Cut order in the position written: the first position's numbers, or the second's.
    auto order = [&](const CCutoff* cut) { return position == 2 ? cut->SecondSeq : cut->Sequence; };
    std::vector<const CCutoff*> cutoffs;
    for (const CCutoff* cut : layout.Cutoffs)
        if (position == 0 || order(cut) >= 1)
            cutoffs.push_back(cut);
    if (cutoffs.empty())
        return kStatusSuccess;
    // The counter is moved ahead for this one label and then put back, so the parts' labels go on
    // as if the cutoffs had taken none.
    if (modes_.LineNumbers) {
        // A label of its own range, apart from the parts' labels.
        const int counter = out_.NextLabel;
        out_.NextLabel += dialect_->CutoffLabelOffset();
        words_.WriteRestartLabel(u"Goto Part");
        out_.NextLabel = counter;
    }
    words_.WriteComment(TableText(kTextSheetCutoffs));
    words_.WriteAbsolute(true);
    words_.FlushLine();
    // Before cutoffs that follow the parts, sequence 2 stops the program and sequence 3 writes two
    // M50 codes. A repositioned layout gets no M50 here.
    if (p.SkeletonSeq == 2)
        words_.AppendText(u"M0", true);
    else if (p.SkeletonSeq == 3 && !layout.Reposition) {
        words_.AppendText(u"M50", true);
        words_.AppendText(u"M50", true);
    }
    // A grid's cells and rotated part subprograms leave their own origin and rotation behind.
    if (layout.GridNest || (c.PartSubprograms && modes_.PartSubprogram == 0)) {
        words_.AppendText(u"G69", true);
        words_.AppendText(u"G92X#5021Y#5022", true);
    }
    // Written only when it is not already on, and the record is updated, so the M131 at the end is
    // given exactly when there is something to switch off.
    if (p.CutoffAntidive && c.SupportsNcMacros() && !head_.M130On) {
        words_.AppendText(u"M130", true);
        head_.M130On = true;
    }
    std::stable_sort(cutoffs.begin(), cutoffs.end(),
                     [&](const CCutoff* a, const CCutoff* b) { return order(a) < order(b); });
    // The raise may be skipped by block delete only when the cutoffs come before the parts and
    // neither end lies on the sheet's edge. The dialect's own raise word is preferred, with the
    // ordinary raise where it has none.
    auto headRaise = [&](const CCutoff& cut) {
        words_.AppendText(u"M35", true);
        if (!p.SkeletonSeq && cut.Id1 >= 0 && cut.Id2 >= 0)
            words_.WriteBlockDelete();
        if (const CString raise = dialect_->CutoffHeadUpWord(c, modes_.Inch); !raise.IsEmpty())
            words_.AppendText(raise, true);
        else
            words_.WriteHeadUp(true);
    };
    // Both the option and its ramp record must be present, because WriteCutoffCut dereferences the
    // record whenever it is told to ramp.
    const bool rampStart = p.CutoffRampStatus && p.CutoffRampStart;
    const bool rampEnd = p.CutoffRampEndStatus && p.CutoffRampEnd;
    // Under whole-part etching the cutoffs are etched first, then cut.
    for (int copy = passes_.Pvc >= NcPvcMode::SubprogramRuns ? 0 : 1; copy < 2; ++copy) {
        const bool etching = copy == 0;
        if (passes_.Pvc >= NcPvcMode::SubprogramRuns) {
            if (etching) {
                if (const int s = SetProcess(p.PvcProc, false, true); s != kStatusSuccess)
                    return s;
                words_.AppendText(CString::Formatted(u"#%i=#%i (ETCHING FEEDRATE)", 148, 119), true);
            }
            // Each copy names its feed again: #148 changes between them.
            head_.LastFeed = 0;
        }
        for (const CCutoff* cut : cutoffs) {
            // The etching copy uses one process throughout. In the cutting copy a cutoff's own
            // process counts, and a negative one means the process set for the whole skeleton.
            const int process = etching ? p.PvcProc : cut->Process < 0 ? p.SkeletonProc : cut->Process;
            double sx = cut->StartX, sy = cut->StartY, ex = cut->EndX, ey = cut->EndY;
            const bool edgeToEdge = cut->Id1 < 0 && cut->Id2 < 0;
            // A cut that begins on the edge and ends inside is turned round, so that it starts in
            // the material and runs out over the edge. A cut from (0, 10) to (5, 10) is then
            // written from X 5 to X 0. The mark 99999 at the far end rules this out.
            if (cut->Id1 < 0 && cut->Id2 >= 0 && cut->Id2 != 99999) {
                std::swap(sx, ex);
                std::swap(sy, ey);
            }
            const CCutProcess* proc = ProcessOf(process);
            const int feed = proc ? proc->GetCutFeedrate() : 0;
            if (edgeToEdge && !sheet.Remnant)
                head_.CutoffVariables = true;
            const double length = std::hypot(ex - sx, ey - sy);
            const double inset = cut->Id1 == -2 ? 2 * p.SheetEdgeDist : p.SheetEdgeDist;
            // For a cut from (0, 10) to (100, 10) with an inset of 2, the pierce is at (2, 10);
            // the first leg goes back to X 0, the head returns to X 2 and the second leg runs to X
            // 100. The length test leaves shorter cuts to the plain form below and keeps the
            // division away from zero.
            if (edgeToEdge && p.SheetEdgeDist > 0 && cut->Id1 != 99999 && length > inset) {
                // A cut from edge to edge is pierced inside the sheet, not on its edge: from there
                // back to the start edge, then on to the far edge.
                const double px = sx + (ex - sx) * inset / length, py = sy + (ey - sy) * inset / length;
                // The hole is etched before the process is set, so the cut's own process is the
                // last one selected before its pierce.
                if (passes_.Pvc == NcPvcMode::VentHoles)
                    path_.WriteEtchHole(px, py);
                if (const int s = SetProcess(process, false, false); s != kStatusSuccess)
                    return s;
                words_.WriteMove(0, px, py);
                words_.FlushLine();
                words_.AppendText(u"G84", true);
                // The first leg runs out over the edge and gets no end ramp; that is kept for the
                // second leg, which finishes the cut.
                WriteCutoffCut(sx, sy, feed, rampStart, false);
                headRaise(*cut);
                words_.WriteMove(0, px, py);
                words_.FlushLine();
                words_.AppendText(dialect_->CutoffRepierceCode(c), true);
                WriteCutoffCut(ex, ey, feed, rampStart, rampEnd);
                headRaise(*cut);
                continue;
            }
            if (passes_.Pvc == NcPvcMode::VentHoles && (edgeToEdge || p.SkeletonSeq == 0))
                path_.WriteEtchHole(sx, sy);
            if (const int s = SetProcess(process, false, false); s != kStatusSuccess)
                return s;
            words_.WriteMove(0, sx, sy);
            words_.FlushLine();
            // The pierce by the cutoff's T-code kind: a T3 pierce needs material at the far end.
            const bool farEndHeld = cut->Id2 != 99999;
            if (edgeToEdge)
                words_.AppendText(u"G84", true);
            else
                words_.AppendText(dialect_->CutoffPierceCode(cut->StartCut, farEndHeld, c), true);
            WriteCutoffCut(ex, ey, feed, rampStart, rampEnd);
            headRaise(*cut);
        }
    }
    head_.CutoffVariables = false;
    if (p.SkeletonSeq != 0)
        words_.AppendText(u"M42", true);
    if (head_.M130On) {
        words_.AppendText(u"M131", true);
        head_.M130On = false;
    }
    return kStatusSuccess;
}

// Cuts a straight line from the head's last recorded position to the given end, so the caller must
// already have moved to the start and pierced. The ramp setting decides whether the head goes down
// before or after the starting ramp.
void CNcSheetWriter::WriteCutoffCut(double ex, double ey, int feed, bool rampStart, bool rampEnd)
{
    const CNestParms& p = *run_.Nest->NestParms;
    auto headDown = [&]() {
        if (p.CutoffOptionalGas)
            path_.WriteHeadDown(p.CutoffOptionalStandoff != 0, false, p.CutoffM67Dwell ? p.CutoffM67DwellValue : 0.0);
        else if (p.CutoffOptionalStandoff)
            words_.AppendText(u"M45", true);
    };
    // The ramps are pieces of the cut's line at the feeds of their records.
    const CTransform2D identity;
    CPartFeature line;
    double sx = head_.LastX, sy = head_.LastY;
    CVector element(static_cast<float>(ex), static_cast<float>(ey));
    element.G = kLineElement;
    if (!p.CutoffRampFirst)
        headDown();
    if (rampStart)
        path_.WriteRampStart(element, sx, sy, identity, *p.CutoffRampStart, line);
    if (p.CutoffRampFirst)
        headDown();
    words_.WriteFeed(feed);
    // With an end ramp the remaining line is written as an element after the ramp has been worked
    // out. If no ramp is wanted or WriteRampEnd declines, a single G1 move goes to the end.
    if (rampEnd && path_.WriteRampEnd(element, sx, sy, identity, *p.CutoffRampEnd, line))
        path_.WriteElement(element, sx, sy, identity, false, line);
    else
        words_.WriteMove(1, ex, ey);
    words_.FlushLine();
}

// Writes the outer program of a part that is run twice. It sets the feed and the pass variable,
// calls the body for etching, closes the beam, changes the variable, goes back to the start and
// calls the same body for cutting. The body is written afterwards by GetPartSubprogram under the
// number given.
void CNcSheetWriter::WriteEtchAndCutCalls(int body)
{
    const bool incremental = modes_.PartSubprogram == 2;
    SetProcess(run_.Nest->NestParms->PvcProc, false, true);
    words_.AppendText(CString::Formatted(u"#%i=#%i (FEEDRATE)", kFeedVariable, kEtchFeedVariable), true);
    words_.AppendText(CString::Formatted(u"#%i=1 (ETCHING)", kEtchPassVariable), true);
    // An incremental body has no origin to return to, so the machine position at its start is
    // stored before the first call moves the head.
    if (incremental) {
        words_.AppendText(CString::Formatted(u"#%i=#5021", kEtchStartXVariable), true);
        words_.AppendText(CString::Formatted(u"#%i=#5022", kEtchStartYVariable), true);
    }
    words_.WriteSubprogramCall(body, 1, CString());
    words_.WriteBeamOff(true, false);
    if (run_.Nest->NestParms->PvcHeadRaise)
        words_.WriteHeadUp(true);
    // The cutting run must not skip what the etching run skipped.
    words_.AppendText(CString::Formatted(u"#%i=0 (CUTTING)", kEtchPassVariable), true);
    // The etching run ends somewhere on the part, and the cutting run must begin where the etching
    // run began. The stored position serves the incremental form; the others go to the
    // subprogram's own zero.
    if (incremental)
        words_.AppendText(CString(u"G90") + modes_.RapidPrefix +
                              CString::Formatted(u"X#%iY#%i", kEtchStartXVariable, kEtchStartYVariable),
                          true);
    else
        words_.AppendText(u"G0X0Y0", true);
    words_.WriteSubprogramCall(body, 1, CString());
    words_.WriteSubprogramEnd(NamesParts() ? CString(u"PART END") : CString());
}

// Must come before a copy of the paths and be matched by BeginCuttingCopy before the second one.
// The mode is changed first, so that the process is already selected as part of an etching copy.
int CNcSheetWriter::BeginEtchingCopy()
{
    passes_.Pvc = tarnex::nc::NcPvcMode::InlineEtchingCopy;
    if (const int s = SetProcess(run_.Nest->NestParms->PvcProc, false, true); s != kStatusSuccess)
        return s;
    words_.AppendText(CString::Formatted(u"#%i=#%i (ETCHING FEEDRATE)", kFeedVariable, kEtchFeedVariable), true);
    // The copy's first feed is written even when it equals the last one: its value is #148 now.
    head_.LastFeed = 0;
    return kStatusSuccess;
}

void CNcSheetWriter::BeginCuttingCopy()
{
    // The mode stays at this value after the copy. It still counts as inline etching in the
    // callers' tests, so the next part is again written as two copies.
    passes_.Pvc = tarnex::nc::NcPvcMode::InlineCuttingCopy;
    words_.WriteComment(u"CUT PART");
    head_.LastFeed = 0;
}

} // namespace tarnex::nc

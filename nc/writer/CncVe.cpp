// The "V.E." dialect of machine type 15: one program per sheet entry, framed by the control's own
// start and end programs, with the sheet in "V.E." variables, one labelled block per path and a
// technology call chosen by the kind and size of each path.
#include "nc/writer/CncWriter.h"
#include "nc/writer/NcDialectWriter.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/writer/NcText.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "part/PartServices.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/Transform2D.h"
#include "process/library/CutProcess.h"

#include <algorithm>

using tarnex::kStatusSuccess;
using namespace tarnex::nc;

namespace {
// Paths smaller than these areas (square inches) get the small and the medium hole technology.
constexpr double kSmallHoleArea = 0.122;
constexpr double kMediumHoleArea = 0.761;
} // namespace

// Puts the name in quotes after the call word, so L6 becomes /L "L6".
void CCncWriter::WriteVeCall(const char16_t* name) { AppendText(CString(u"/L \"") + name + CString(u"\""), true); }

// The plan argument is not needed, since WriteVeProgram takes the file paths from the writer's own
// plan_.
int tarnex::nc::CNcVeWriter::WriteProgram(CCncWriter& writer, const CNcProgramPlan&) const
{
    return writer.WriteVeProgram();
}

// Builds each program as header, sheet and closing calls in fileText_, stores a copy, and commits
// the copies together at the end. An error in any sheet returns before the commit, so no program
// file is changed.
int CCncWriter::WriteVeProgram()
{
    const CConfigData& c = Config();
    // The dialect always writes inches with three decimals, both axes on every move; the
    // configuration's own units stay as they are.
    inchOutput_ = true;
    emitter_.SetDecimals(3);
    fullCoordinates_ = true;
    lineNumbers_ = false;
    perSheet_ = true;
    // An empty sheet table counts as success and writes no file.
    if (sheetTable_.empty())
        return kStatusSuccess;
    const CNestLayout& firstLayout = *sheetTable_.front().Layout;
    // The header needs a real part for its process and size, so a first layout without instance
    // lists ends as part not found.
    const CPart* firstPart =
        firstLayout.InstanceLists.IsEmpty() ? nullptr : FindPart(firstLayout.InstanceLists.GetHead()->Part);
    if (!firstPart)
        return kNcPartNotFound;
    // A part without an outline falls back to process index 0.
    const int process = firstPart->Outline ? firstPart->Outline->GetProcessIndex() : 0;
    std::vector<std::pair<CString, std::string>> files;
    int firstSheet = 1, step = 0;
    // One program per sheet entry, named by the plan.
    for (size_t i = 0; i < sheetTable_.size() && i < plan_.Files.size(); ++i) {
        CNestLayout& layout = *sheetTable_[i].Layout;
        const int copies = std::max(1, static_cast<int>(layout.Copies));
        const CString& path = plan_.Files[i].Path;
        SheetResult(i).ProgramPaths = {path};
        fileText_.clear();
        // The emitter writes straight into fileText_, which is why the string is cleared for each
        // sheet and copied into files once complete.
        emitter_.SetOutput(&fileText_);
        absolute_ = true;
        // Path labels restart at 1 in every program; 0 is taken by the N0 block that the header
        // writes.
        labelCounter_ = 1;
        WriteVeHeader(process, firstLayout, *firstPart);
        // Pallet codes are left out for a single part and when the M43 pallet setting is on. The
        // start and end codes then have separate switches.
        const bool pallet = !singlePart_ && !c.LowerPalletM43;
        if (pallet && c.M50AtSheetStart)
            AppendText(u"M50", true);
        if (const int s = WriteVeSheet(layout, firstSheet); s != kStatusSuccess)
            return s;
        if (services_.Interaction)
            services_.Interaction->StepProgress(++step, {});
        WriteCustomCode(1);
        WriteVeCall(u"L0");
        AppendText(u"L PROGRAMEND.NC", true);
        if (pallet && c.M50AtSheetEnd)
            AppendText(u"M50", true);
        AppendText(u"M30", true);
        AppendText(u"%", true);
        files.emplace_back(path, fileText_);
        // Advances by the copies, so the sheet number in the comment counts physical sheets: after
        // an entry with 3 copies the next one starts at 4.
        firstSheet += copies;
    }
    // All sheets' programs are put in place together, or none of them.
    // Stop pressed under the progress window while the programs were built: none is written.
    if (StoppedByUser())
        return kNcAborted;
    if (!CommitFiles(files)) {
        messageStatus_ = kNcCannotCreateFile;
        messageText_ = TableText(kNcCannotCreateFile);
        return kNcCannotCreateFile;
    }
    return kStatusSuccess;
}

void CCncWriter::WriteVeHeader(int process, const CNestLayout& layout, const CPart& part)
{
    const CConfigData& c = Config();
    WriteComment(baseName_);
    WriteComment(CString::Formatted(u"CONFIGURATION - %s", c.Name));
    // Without a clock service the system clock supplies the date.
    WriteComment(FormatDate(services_.Clock ? services_.Clock->Now() : CSystemNcClock().Now(), false));
    WriteComment(CString(u"Material = ") + nest_->Material);
    const CCutProcess* proc = ProcessOf(process);
    // The process's own text wins over the nest's material name, which is used when there is no
    // process or its text is empty.
    const CString material = proc && !proc->entryText.IsEmpty() ? proc->entryText : nest_->Material;
    AppendText(CString::Formatted(u"V.E.MATERIAL = \"%s\"", material), true);
    AppendText(CString::Formatted(u"V.E.THICKNESS = %.3f", proc ? double(proc->record.Thickness) : 0.0), true);
    double width = layout.SheetLength, height = layout.SheetWidth, weight = 0;
    // A single part is described by its own extents and weight, since no sheet size applies to it.
    if (singlePart_) {
        width = part.GetSizeX(true);
        height = part.GetSizeY(true);
        weight = part.Weight(nest_->Material);
    } else {
        weight = c.GetProcessWeightFactor(nest_->Material) * layout.PartArea;
    }
    AppendText(CString::Formatted(u"V.E.X_SIZE = %.3f", width), true);
    AppendText(CString::Formatted(u"V.E.Y_SIZE = %.3f", height), true);
    AppendText(CString::Formatted(u"V.E.SHEET_WEIGHT = %.2f", weight), true);
    AppendText(u"V.E.UNIT = 1", true);
    AppendText(u"G90", true);
    WriteCustomCode(0);
    AppendText(u"L PROGRAMSTART.NC", true);
    // Entry point for a restart. The jump label is formed from V.E.R3, which WriteVePath sets to
    // the label of the block being cut: 0 goes on at N0 just below, 7 continues at N7. The start
    // program is called before the jump, so it runs in both cases.
    AppendText(u"P3=V.E.R3", true);
    AppendText(u"$GOTO NP3:", true);
    AppendText(u"N0:", true);
}

int CCncWriter::WriteVeSheet(CNestLayout& layout, int firstSheet)
{
    if (!singlePart_) {
        WriteComment(CString::Formatted(u"Sheet number - %i", firstSheet));
        WriteCustomCode(2);
    }
    // Only the presence of the sheet entry matters here; the entry itself is not used.
    if (!nest_->FindSheetEntry(layout.Sheet))
        return kNcSheetNotFound;
    // Parts are written in cutting sequence and numbered from 1 in that order, whatever list they
    // belong to.
    const std::vector<CncPlacedInstance> placed = InstancesBySequence(layout);
    int number = 0;
    for (const auto& [list, inst] : placed) {
        CPart* part = FindPart(list->Part);
        if (!part)
            return kNcPartNotFound;
        if (const int s = WriteVePart(*part, ++number, *inst); s != kStatusSuccess)
            return s;
    }
    if (!singlePart_) {
        WriteCustomCode(3);
        return kStatusSuccess;
    }
    const CLaserReg& settings = Settings();
    // Moves the head to where the next single part begins. Index 1 goes to +X, 2 to +Y, 3 to -X
    // and any other nonzero value to -Y; 0 writes no move. With a length of 10, a spacing of 0.5
    // and index 3, the move is X -10.5, Y 0.
    if (settings.SingleIndex && !placed.empty()) {
        const CPartInstance& inst = *placed.front().Instance;
        const double sp = settings.SingleSpacing;
        const double x = settings.SingleIndex == 1   ? inst.Length + sp
                         : settings.SingleIndex == 3 ? -(inst.Length + sp)
                                                     : 0;
        const double y = settings.SingleIndex == 2                                ? inst.Height + sp
                         : settings.SingleIndex == 1 || settings.SingleIndex == 3 ? 0
                                                                                  : -(inst.Height + sp);
        WriteComment(u"OFFSET FOR NEXT PART");
        WriteMove(0, x, y);
        FlushLine();
    }
    return kStatusSuccess;
}

int CCncWriter::WriteVePart(CPart& part, int number, const CPartInstance& instance)
{
    WriteComment(CString::Formatted(u"Part #%i", number));
    WriteComment(CString(u"PART:") + CleanName(part.FileName));
    AppendText(CString::Formatted(u"V.E.R4=%i", number), true);
    WriteCustomCode(4);
    // WriteVePath takes its part services from this member, so it must be set before the first
    // path.
    currentPart_ = &part;
    CTransform2D t;
    t.Set(1, instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror);
    // Inner features come before the outline, because the part may shift once its outline is cut
    // free.
    for (CPartFeature* f : part.Features) {
        if (const int s = WriteVePath(*f, t); s != kStatusSuccess)
            return s;
        // Refreshed only after the path is written, so a changed counter text shows up from the
        // next instance of the part on.
        if (f->HasTextCounter())
            f->RefreshTextCounter(part.Services());
    }
    if (part.Outline && !part.Outline->IsExcluded())
        if (const int s = WriteVePath(*part.Outline, t); s != kStatusSuccess)
            return s;
    WriteComment(u"PART END");
    WriteCustomCode(5);
    return kStatusSuccess;
}

int CCncWriter::WriteVePath(const CPartFeature& path, const CTransform2D& t)
{
    const CConfigData& c = Config();
    // Offset paths stand in for the path they belong to: each is written as a block with its own
    // label, and the original path is not cut.
    if (path.HasOffsetFeatures()) {
        for (const CPartFeature* offset : path.OffsetFeatures)
            if (const int s = WriteVePath(*offset, t); s != kStatusSuccess)
                return s;
        return kStatusSuccess;
    }
    const auto& services = currentPart_ ? currentPart_->Services() : tarnex::part::NeutralPartServices();
    // Refused before any output for this path, so no half-written block is left in the text.
    for (const CVector* element : path.VectorList)
        if ((element->Opts & VectorFlag::Interruption) && element->LeadData)
            return NotWritten(u"interrupted paths in the V.E. dialect");
    const bool etch = path.IsEtchProcess(services);
    // A centre pierce gets the positioning move and the technology call but no contour moves.
    const bool mark = (path.Opt & FeatureFlag::CentrePierce) != 0;
    double px = 0, py = 0;
    PlacedStart(path, t, px, py);
    const int label = labelCounter_++;
    AppendText(CString::Formatted(u"N%i:", label), true);
    WriteVeCall(etch ? u"L1" : u"L0");
    // Records the current block before the head moves, which gives the jump in the header its
    // target.
    AppendText(CString::Formatted(u"V.E.R3=%i", label), true);
    WriteMove(0, px, py);
    // The positioning move must stand on its own line ahead of the technology call.
    FlushLine();
    // Etching is decided first, whatever the area. A 0.3 inch circle has an area of 0.071 and gets
    // L2, a 0.5 inch circle with 0.196 gets L3, and a 1 inch circle with 0.785 gets L4. An area
    // equal to a limit belongs to the larger class.
    const char16_t* technology = etch                          ? u"L7"
                                 : path.Area < kSmallHoleArea  ? u"L2"
                                 : path.Area < kMediumHoleArea ? u"L3"
                                                               : u"L4";
    WriteVeCall(technology);
    if (!c.KerfCompensationOff && !etch) {
        // Mirroring reverses the direction of travel, so it flips the stored one. The kerf then
        // falls outside an outline and inside a hole: a clockwise outline gets G41, the same
        // outline mirrored gets G42, and a clockwise hole gets G42.
        const bool clockwise = (path.CCW == 0) != (t.Mirror() != 0);
        AppendText(path.Outline == clockwise ? u"G41" : u"G42", true);
    }
    if (!mark)
        WritePathMoves(
            path, t,
            [&](double x, double y) {
                // The cut is switched off before the rapid move to the next point, and the
                // technology is called again only after that move has been flushed.
                WriteVeCall(u"ZHSOFF");
                if (etch)
                    WriteVeCall(u"L1");
                WriteMove(0, x, y);
                FlushLine();
                WriteVeCall(etch ? u"L7" : u"L4");
            },
            [&]() { WriteVeCall(u"L6"); });
    // Closes every block, including a centre pierce that wrote no contour.
    WriteVeCall(u"ZHSOFF");
    return kStatusSuccess;
}

// The "V.E." dialect of machine type 15: one program per sheet entry, framed by the control's own
// start and end programs, with the sheet in "V.E." variables, one labelled block per path and a
// technology call chosen by the kind and size of each path.
#include "nc/writer/NcStatus.h"
#include "nc/writer/NcDialectWriter.h"
#include "nc/writer/NcLineEmitter.h"
#include "nc/writer/NcPlainPath.h"
#include "nc/writer/NcText.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "part/PartServices.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"
#include "process/library/CutProcess.h"

#include <algorithm>

using tarnex::kStatusSuccess;

namespace tarnex::nc {
namespace {

// Paths smaller than these areas (square inches) get the small and the medium hole technology.
constexpr double kSmallHoleArea = 0.122;
// Both limits are exclusive upper bounds. For round holes they correspond to diameters of about
// 0.394 and 0.984 inches.
constexpr double kMediumHoleArea = 0.761;

// The programs of one run, or one path of a part; `label` counts each program's path blocks.
class CVeProgram {
public:
    explicit CVeProgram(INcWriterContext& context)
        : context_(context), c_(context.Config()), emitter_(context.Emitter())
    {}

    int Write(const CNcProgramPlan& plan)
    {
        // The dialect always writes inches with three decimals, both axes on every move; the
        // configuration's own units stay as they are.
        context_.UseFullInchMoves(3);
        const std::vector<CncSheetEntry>& sheets = context_.Sheets();
        if (sheets.empty())
            return kStatusSuccess;
        CNest& nest = context_.Nest();
        const CNestLayout& firstLayout = *sheets.front().Layout;
        const CPart* firstPart =
            firstLayout.InstanceLists.IsEmpty() ? nullptr : nest.FindPart(firstLayout.InstanceLists.GetHead()->Part);
        if (!firstPart)
            return kNcPartNotFound;
        const int process = firstPart->Outline ? firstPart->Outline->GetProcessIndex() : 0;
        // The programs are gathered here and handed to SaveFiles together after the last sheet, so
        // an error on a later sheet returns before any of them is saved.
        std::vector<std::pair<CString, std::string>> files;
        int firstSheet = 1, step = 0;
        // One program per sheet entry, named by the plan.
        for (size_t i = 0; i < sheets.size() && i < plan.Files.size(); ++i) {
            CNestLayout& layout = *sheets[i].Layout;
            const int copies = std::max(1, static_cast<int>(layout.Copies));
            const CString& path = plan.Files[i].Path;
            context_.SetSheetFiles(i, {path});
            context_.BeginFile();
            context_.SetAbsolute(true);
            // Block numbers start again in each program. They begin at 1 because the header writes
            // N0 itself.
            label_ = 1;
            WriteHeader(process, firstLayout, *firstPart);
            const bool pallet = !context_.SinglePart() && !c_.LowerPalletM43;
            if (pallet && c_.M50AtSheetStart)
                emitter_.Append(u"M50", true);
            if (const int s = WriteSheet(layout, firstSheet); s != kStatusSuccess)
                return s;
            context_.StepProgress(++step);
            context_.WriteCustomCode(1);
            WriteCall(u"L0");
            emitter_.Append(u"L PROGRAMEND.NC", true);
            if (pallet && c_.M50AtSheetEnd)
                emitter_.Append(u"M50", true);
            emitter_.Append(u"M30", true);
            emitter_.Append(u"%", true);
            files.emplace_back(path, context_.FileText());
            // Layouts are numbered by physical sheets: if the first has 3 copies and the second 2,
            // their programs begin at sheets 1 and 4. A copy count below 1 counts as one.
            firstSheet += copies;
        }
        return context_.SaveFiles(files);
    }

    int WritePath(const CPart* part, const CPartFeature& path, const CTransform2D& t)
    {
        // A path with offset features is not written itself; its offsets are written in its place,
        // each through this same method with a block number of its own. The first failure ends the
        // rest.
        if (path.HasOffsetFeatures()) {
            for (const CPartFeature* offset : path.OffsetFeatures)
                if (const int s = WritePath(part, *offset, t); s != kStatusSuccess)
                    return s;
            return kStatusSuccess;
        }
        const auto& services = part ? part->Services() : tarnex::part::NeutralPartServices();
        const bool etch = path.IsEtchProcess(services);
        const bool mark = (path.Opt & FeatureFlag::CentrePierce) != 0;
        double px = 0, py = 0;
        PlacedStart(path, t, px, py);
        const int label = label_++;
        emitter_.Append(CString::Formatted(u"N%i:", label), true);
        WriteCall(etch ? u"L1" : u"L0");
        // The block stores its own number in V.E.R3, the variable the header's jump reads. After a
        // stop it therefore still names the last block begun, which is where a restart goes in; N
        // and R3 must carry the same number.
        emitter_.Append(CString::Formatted(u"V.E.R3=%i", label), true);
        context_.Move(0, px, py);
        emitter_.Flush();
        // Etching is decided before size, so a small etched path still gets L7. For cut paths the
        // area chooses: 0.1 gives L2, 0.5 gives L3 and 2.0 gives L4, outlines included.
        const char16_t* technology = etch                          ? u"L7"
                                     : path.Area < kSmallHoleArea  ? u"L2"
                                     : path.Area < kMediumHoleArea ? u"L3"
                                                                   : u"L4";
        WriteCall(technology);
        const bool compensated = !c_.KerfCompensationOff && !etch;
        // Mirroring reverses the direction of travel, so the two tests are combined as an
        // exclusive or. G41 offsets to the left and G42 to the right, which keeps the kerf outside
        // an outline and inside a hole: a clockwise outline gets G41, the same outline mirrored
        // gets G42, and a clockwise hole gets G42.
        const bool clockwise = (path.CCW == 0) != (t.Mirror() != 0);
        const char16_t* side = path.Outline == clockwise ? u"G41" : u"G42";
        if (compensated)
            emitter_.Append(side, true);
        // A gap in the path: out by its lead-out, the head up, a block of its own that a restart
        // can jump to, over to the gap's lead point and in again by its lead-in.
        const PlainInterruption gap = [&](const CVector& element, bool more) {
            // The pointer is used without a test, so an element passed to this handler must carry
            // lead data.
            const CLeadInOutData& lead = *element.LeadData;
            WritePlainLeadMoves(context_, lead.LeadOut, t, [&](const CVector& out) {
                WriteElementFlags(out, path, part);
                if (out.Dwell != 0)
                    emitter_.Append(CString::Formatted(u"G04P%i", static_cast<int>(out.Dwell * 1000 + 0.5)), true);
            });
            // Compensation is cancelled before the head leaves the contour and switched on again
            // just before the lead-in, so the rapid between them runs uncompensated.
            if (compensated)
                emitter_.Append(u"G40", true);
            WriteCall(u"ZHSOFF");
            // Gaps draw from the same counter as paths: a path at N3 with one gap uses N4 for the
            // gap, and the next path becomes N5. Labels therefore stay unique within a program.
            const int restart = label_++;
            emitter_.Append(CString::Formatted(u"N%i:", restart), true);
            WriteCall(u"L0");
            emitter_.Append(CString::Formatted(u"V.E.R3=%i", restart), true);
            double lx = 0, ly = 0;
            t.Apply(lead.LeadInStartX, lead.LeadInStartY, lx, ly);
            context_.Move(0, lx, ly);
            emitter_.Flush();
            if (more)
                WriteCall(u"L4");
            if (compensated)
                emitter_.Append(side, true);
            WritePlainLeadMoves(context_, lead.LeadIn, t);
            WriteCall(u"L6");
        };
        // A centre-pierced path gets its label, position and technology call, but no contour
        // moves. For the others, the first handler ends the current cut, moves to a new point and
        // repeats the technology call there. Etched paths get an empty interruption handler, so
        // the gap sequence above is not used for them.
        if (!mark)
            WritePlainPathMoves(
                context_, part, path, t, {},
                [&](double x, double y) {
                    WriteCall(u"ZHSOFF");
                    if (etch)
                        WriteCall(u"L1");
                    context_.Move(0, x, y);
                    emitter_.Flush();
                    WriteCall(etch ? u"L7" : u"L4");
                },
                [&]() { WriteCall(u"L6"); }, etch ? PlainInterruption() : gap);
        WriteCall(u"ZHSOFF");
        return kStatusSuccess;
    }

    void SetLabel(int label) { label_ = label; }

private:
    // Puts the name in quotes on a line of its own: L2 becomes /L "L2".
    void WriteCall(const char16_t* name) { emitter_.Append(CString(u"/L \"") + name + CString(u"\""), true); }

    // The words a lead-out element of a gap asks for at its end: the optional gas with its dwell,
    // the servo holds. This control has no stand-off words and no local process words.
    void WriteElementFlags(const CVector& element, const CPartFeature& path, const CPart* part)
    {
        // The dwell is either read by the control from a variable or written as a number, in
        // milliseconds rounded to the nearest: 0.25 seconds gives G04P250. Without a part the
        // number is 0.
        if (element.Opts & VectorFlag::M67) {
            emitter_.Append(u"M67", true);
            if (c_.DwellVariableAfterM67)
                emitter_.Append(CString::Formatted(u"G04P#%i", c_.DwellVariableNumber), true);
            else
                emitter_.Append(
                    CString::Formatted(u"G04P%i", static_cast<int>((part ? part->M67Dwell : 0.f) * 1000 + 0.5)), true);
        }
        if (element.Opts & VectorFlag::M36)
            emitter_.Append(u"M36", true);
        if (element.Opts & VectorFlag::M38)
            emitter_.Append(CString::Formatted(u"M38P%i", path.M38P), true);
    }

    void WriteHeader(int process, const CNestLayout& layout, const CPart& part)
    {
        const CNest& nest = context_.Nest();
        emitter_.Comment(context_.ProgramName());
        emitter_.Comment(CString::Formatted(u"CONFIGURATION - %s", c_.Name));
        emitter_.Comment(FormatDate(context_.Now(), false));
        emitter_.Comment(CString(u"Material = ") + nest.Material);
        // The process may be missing, or have no entry text. The nest's material then stands in
        // for the name, and a missing process gives thickness 0.
        const CCutProcess* proc = context_.PathProcess(process);
        const CString material = proc && !proc->entryText.IsEmpty() ? proc->entryText : nest.Material;
        emitter_.Append(CString::Formatted(u"V.E.MATERIAL = \"%s\"", material), true);
        emitter_.Append(CString::Formatted(u"V.E.THICKNESS = %.3f", proc ? double(proc->record.Thickness) : 0.0), true);
        // The sheet's length goes to X and its width to Y. A single-part program replaces both
        // with the part's own size, and takes the part's weight instead of the factor times the
        // part area.
        double width = layout.SheetLength, height = layout.SheetWidth, weight = 0;
        if (context_.SinglePart()) {
            width = part.GetSizeX(true);
            height = part.GetSizeY(true);
            weight = part.Weight(nest.Material);
        } else {
            weight = c_.GetProcessWeightFactor(nest.Material) * layout.PartArea;
        }
        emitter_.Append(CString::Formatted(u"V.E.X_SIZE = %.3f", width), true);
        emitter_.Append(CString::Formatted(u"V.E.Y_SIZE = %.3f", height), true);
        emitter_.Append(CString::Formatted(u"V.E.SHEET_WEIGHT = %.2f", weight), true);
        emitter_.Append(u"V.E.UNIT = 1", true);
        emitter_.Append(u"G90", true);
        context_.WriteCustomCode(0);
        emitter_.Append(u"L PROGRAMSTART.NC", true);
        // Restart entry: the stored block number is copied to P3 and the jump goes to the label of
        // that number. With 7 in V.E.R3 it lands on N7:, with 0 on the N0: just below. The start
        // program is called before the jump, so it also runs on a restart.
        emitter_.Append(u"P3=V.E.R3", true);
        emitter_.Append(u"$GOTO NP3:", true);
        emitter_.Append(u"N0:", true);
    }

    int WriteSheet(CNestLayout& layout, int firstSheet)
    {
        const bool single = context_.SinglePart();
        if (!single) {
            emitter_.Comment(CString::Formatted(u"Sheet number - %i", firstSheet));
            context_.WriteCustomCode(2);
        }
        CNest& nest = context_.Nest();
        if (!nest.FindSheetEntry(layout.Sheet))
            return kNcSheetNotFound;
        const std::vector<CncPlacedInstance> placed = InstancesBySequence(layout);
        // Counts placements in cutting order, not different parts: a part placed three times in a
        // row takes three consecutive numbers.
        int number = 0;
        for (const auto& [list, inst] : placed) {
            CPart* part = nest.FindPart(list->Part);
            if (!part)
                return kNcPartNotFound;
            if (const int s = WritePart(*part, ++number, *inst); s != kStatusSuccess)
                return s;
        }
        if (!single) {
            context_.WriteCustomCode(3);
            return kStatusSuccess;
        }
        const CLaserReg& settings = context_.Settings();
        if (settings.SingleIndex && !placed.empty()) {
            const CPartInstance& inst = *placed.front().Instance;
            const double sp = settings.SingleSpacing;
            // One axis moves and the other stays 0: index 1 goes to +X, 3 to -X, 2 to +Y and any
            // other non-zero value to -Y. With a length of 10 and a spacing of 0.5, index 3 gives
            // X -10.5, Y 0.
            const double x = settings.SingleIndex == 1   ? inst.Length + sp
                             : settings.SingleIndex == 3 ? -(inst.Length + sp)
                                                         : 0;
            const double y = settings.SingleIndex == 2                                ? inst.Height + sp
                             : settings.SingleIndex == 1 || settings.SingleIndex == 3 ? 0
                                                                                      : -(inst.Height + sp);
            emitter_.Comment(u"OFFSET FOR NEXT PART");
            context_.Move(0, x, y);
            emitter_.Flush();
        }
        return kStatusSuccess;
    }

    int WritePart(CPart& part, int number, const CPartInstance& instance)
    {
        emitter_.Comment(CString::Formatted(u"Part #%i", number));
        emitter_.Comment(CString(u"PART:") + FileStemOf(part.FileName));
        emitter_.Append(CString::Formatted(u"V.E.R4=%i", number), true);
        context_.WriteCustomCode(4);
        CTransform2D t;
        t.Set(1, instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror);
        // The features come before the outline because cutting the outline frees the part from the
        // sheet, and holes cut after that could be out of place. A text counter is refreshed once
        // its feature is written, so the next placement of the same part gets the refreshed text.
        for (CPartFeature* f : part.Features) {
            if (const int s = WritePath(&part, *f, t); s != kStatusSuccess)
                return s;
            if (f->HasTextCounter())
                f->RefreshTextCounter(part.Services());
        }
        if (part.Outline && !part.Outline->IsExcluded())
            if (const int s = WritePath(&part, *part.Outline, t); s != kStatusSuccess)
                return s;
        emitter_.Comment(u"PART END");
        context_.WriteCustomCode(5);
        return kStatusSuccess;
    }

    INcWriterContext& context_;
    const CConfigData& c_;
    CNcLineEmitter& emitter_;
    int label_ = 1;
};

} // namespace

int CNcVeWriter::WriteProgram(INcWriterContext& context, const CNcProgramPlan& plan) const
{
    // A new object for each run, so no label count carries over from an earlier one.
    return CVeProgram(context).Write(plan);
}

int CNcVeWriter::WritePath(INcWriterContext& context, const CPartFeature& path, const CTransform2D& t, int label) const
{
    // Writes one path outside a full program, with the caller's label in place of the count from
    // 1. No part is given, so neutral part services apply. A path with offsets or gaps uses
    // further labels after this one, and the advanced count is not handed back.
    CVeProgram program(context);
    program.SetLabel(label);
    return program.WritePath(nullptr, path, t);
}

} // namespace tarnex::nc

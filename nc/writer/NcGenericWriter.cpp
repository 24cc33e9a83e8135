// The generic post of machine type 11: the configured texts around the program, the sheets, the
// parts and the cuts, and plain RS274 moves between them.
#include "nc/writer/NcStatus.h"
#include "nc/writer/NcDialectWriter.h"
#include "nc/writer/NcLineEmitter.h"
#include "nc/writer/NcPlainPath.h"

#include "config/ConfigData.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"
#include "process/library/CutProcess.h"

#include <algorithm>

using tarnex::kStatusSuccess;

namespace tarnex::nc {
namespace {

// The generic post's text tables, in the configuration's order.
enum GenericText { kCutStart, kCutEnd, kPartStart, kPartEnd, kSheetStart, kSheetEnd, kProgramStart, kProgramEnd };

// The result is the column that picks a text in GenericCodes. A part that was not found, or one
// without an outline, falls back to process 0 instead of failing.
int OutlineProcess(const CPart* part) { return part && part->Outline ? part->Outline->GetProcessIndex() : 0; }

// One run of the generic post: its lines numbered when configured.
class CGenericProgram {
public:
    explicit CGenericProgram(INcWriterContext& context)
        : context_(context), c_(context.Config()), emitter_(context.Emitter()), lineNumbers_(c_.LineNumbers != 0)
    {}

    // The program texts follow the first sheet's first part, while the sheet texts follow each
    // layout's own first part. A failing status returns at once, so the sheet end and program end
    // texts are then not written.
    int Write()
    {
        context_.BeginFile();
        context_.SetAbsolute(c_.GenericIncremental == 0);
        CNest& nest = context_.Nest();
        auto firstPart = [&](const CNestLayout& layout) -> const CPart* {
            return layout.InstanceLists.IsEmpty() ? nullptr : nest.FindPart(layout.InstanceLists.GetHead()->Part);
        };
        const std::vector<CncSheetEntry>& sheets = context_.Sheets();
        const int p = sheets.empty() ? 0 : OutlineProcess(firstPart(*sheets.front().Layout));
        WriteTextBlock(c_.GenericCodes[kProgramStart][p]);
        int step = 0;
        for (const CncSheetEntry& entry : sheets) {
            CNestLayout& layout = *entry.Layout;
            const int q = OutlineProcess(firstPart(layout));
            // The entry itself is not used. The lookup only stops the run before any text of a
            // layout whose sheet is missing.
            if (!nest.FindSheetEntry(layout.Sheet))
                return kNcSheetNotFound;
            // The one program cuts the whole nest: a layout cut on several sheets is written for
            // each of them, between its sheet texts.
            for (int copy = 0; copy < std::max(1, static_cast<int>(layout.Copies)); ++copy) {
                // Everything from here to the sheet end text is repeated for each copy: Copies of
                // 3 writes it three times, and Copies of 0 still writes it once.
                WriteTextBlock(c_.GenericCodes[kSheetStart][q]);
                for (const auto& [list, inst] : InstancesBySequence(layout)) {
                    CPart* part = nest.FindPart(list->Part);
                    if (!part)
                        return kNcPartNotFound;
                    if (const int s = WritePart(*part, *inst); s != kStatusSuccess)
                        return s;
                }
                if (c_.ReturnHeadAfterSheet) {
                    WriteLabel();
                    context_.Move(0, c_.ReturnHeadX, c_.ReturnHeadY);
                    emitter_.Flush();
                }
                WriteTextBlock(c_.GenericCodes[kSheetEnd][q]);
            }
            context_.StepProgress(++step);
        }
        WriteTextBlock(c_.GenericCodes[kProgramEnd][p]);
        return kStatusSuccess;
    }

private:
    // The N word is left unflushed so that the next words join its line. Call it just before the
    // content of a line.
    void WriteLabel()
    {
        if (lineNumbers_)
            emitter_.Label(label_++);
    }

    // A configured text, each of its lines as a line of the program.
    void WriteTextBlock(const CString& text)
    {
        if (text.IsEmpty())
            return;
        CString rest = text;
        // With the closing line end added, Find below always has a match, so the loop ends. For
        // G90, line end, G21 the pieces start at 0 and 5, and the next start, 10, equals the
        // length.
        if (rest.GetLength() < 2 || rest.Right(2) != CString(u"\r\n"))
            rest += CString(u"\r\n");
        for (int start = 0; start < rest.GetLength();) {
            const int end = rest.Find(CString(u"\r\n"), start);
            const CString piece = rest.Mid(start, end - start);
            WriteLabel();
            // A blank line inside the text vanishes when numbering is off, because the emitter
            // drops empty lines; with numbering on it leaves a line holding just its N word.
            emitter_.Append(piece, true);
            start = end + 2;
        }
    }

    int WritePart(const CPart& part, const CPartInstance& instance)
    {
        const int r = OutlineProcess(&part);
        WriteTextBlock(c_.GenericCodes[kPartStart][r]);
        CTransform2D t;
        t.Set(1, instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror);
        // Features go before the outline, so they are cut while the part is still held by the
        // sheet.
        for (const CPartFeature* f : part.Features)
            WritePath(part, *f, t);
        // An excluded outline is not cut, though its process still chose the part texts above.
        if (part.Outline && !part.Outline->IsExcluded())
            WritePath(part, *part.Outline, t);
        WriteTextBlock(c_.GenericCodes[kPartEnd][r]);
        return kStatusSuccess;
    }

    void WritePath(const CPart& part, const CPartFeature& path, const CTransform2D& t)
    {
        // Offset features stand in for the path: they are written recursively, each with its own
        // process and start, and the path's own geometry is skipped.
        if (path.HasOffsetFeatures()) {
            for (const CPartFeature* offset : path.OffsetFeatures)
                WritePath(part, *offset, t);
            return;
        }
        const int process = path.GetProcessIndex();
        // A centre pierce gets the approach, the cut start text, the feed and the cut end text,
        // but no cutting moves.
        const bool mark = (path.Opt & FeatureFlag::CentrePierce) != 0;
        double px = 0, py = 0;
        PlacedStart(path, t, px, py);
        WriteLabel();
        context_.Move(0, px, py);
        emitter_.Flush();
        WriteTextBlock(c_.GenericCodes[kCutStart][process]);
        const CCutProcess* proc = context_.PathProcess(process);
        WriteLabel();
        // The feed stands on its own line after the cut start text; a process that is not found
        // gives a feed of 0.
        emitter_.Append(CString::Formatted(u"F%i", context_.FeedUnits(proc ? proc->GetCutFeedrate() : 0)), true);
        if (!mark)
            WritePlainPathMoves(
                context_, &part, path, t, [&]() { WriteLabel(); },
                [&](double x, double y) {
                    // This callback closes the cut, travels to the given point and starts the cut
                    // again. F is modal, so it is not repeated here.
                    WriteTextBlock(c_.GenericCodes[kCutEnd][process]);
                    WriteLabel();
                    context_.Move(0, x, y);
                    emitter_.Flush();
                    WriteTextBlock(c_.GenericCodes[kCutStart][process]);
                },
                {});
        WriteTextBlock(c_.GenericCodes[kCutEnd][process]);
    }

    INcWriterContext& context_;
    const CConfigData& c_;
    CNcLineEmitter& emitter_;
    const bool lineNumbers_;
    // Runs through the whole program without restarting at a sheet or part.
    int label_ = 1;
};

} // namespace

// The plan is not used. A fresh CGenericProgram for each call makes the labels start at 1 again.
int CNcGenericWriter::WriteProgram(INcWriterContext& context, const CNcProgramPlan&) const
{
    return CGenericProgram(context).Write();
}

} // namespace tarnex::nc

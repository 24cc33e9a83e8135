// The macro G-code program: header, sheets inline or as sheet subprograms, the end, and the order
// in which the buffers make the file.
#include "nc/writer/NcMacroProgramWriter.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/writer/NcDialectWriter.h"
#include "nc/writer/NcLineEmitter.h"
#include "nc/writer/NcPathWriter.h"
#include "nc/writer/NcRunResult.h"
#include "nc/writer/NcSheetLocator.h"
#include "nc/writer/NcSheetWriter.h"
#include "nc/writer/NcStatus.h"
#include "nc/writer/NcText.h"
#include "nc/writer/NcTextIds.h"
#include "nc/writer/NcWords.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/TextEncoding.h"
#include "process/library/CutProcess.h"

#include <cmath>

using tarnex::kStatusSuccess;
namespace tarnex::nc {

namespace {
constexpr const char16_t* kMonths[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                         u"July",    u"August",   u"September", u"October", u"November", u"December"};
} // namespace

// Hour 0 gives 12 AM, 12 gives 12 PM and 13 gives 01 PM. The month is clamped to 1 to 12 so that
// the index stays inside the table; a month of 0 prints January.
CString FormatDate(const CNcDateTime& t, bool period)
{
    const int hour12 = t.Hour % 12 == 0 ? 12 : t.Hour % 12;
    const CString month = kMonths[std::clamp(t.Month, 1, 12) - 1];
    return CString::Formatted(period ? u"%s %02i, %i   %02i.%02i %s" : u"%s %02i, %i   %02i:%02i %s", month, t.Day,
                              t.Year, hour12, t.Minute, t.Hour < 12 ? u"AM" : u"PM");
}

// The members are references into the run's records, so those must outlive this writer. Holding
// the dialect's unique_ptr by reference lets a dialect replaced later be seen here.
CNcMacroProgramWriter::CNcMacroProgramWriter(INcWriterContext& context, const CRecords& records, const CPieces& pieces)
    : context_(context), run_(records.Run), facts_(records.Facts), modes_(records.Modes), passes_(records.Passes),
      leadInFeed_(records.LeadInFeed), head_(records.Head), out_(records.Out), emitter_(records.Emitter),
      plan_(records.Plan), dialect_(records.Dialect), words_(pieces.Words), sheet_(pieces.Sheet), path_(pieces.Path),
      locator_(pieces.Locator), results_(pieces.Results)
{}

std::string CNcMacroProgramWriter::MainProgramText() const
{
    std::string text = out_.Main ? out_.Main->Contents : std::string();
    // An offset of 0 means that the header reserved no place. The size check keeps insert from
    // throwing on an offset past the end.
    if (!out_.Main || out_.Main->InsertionOffset == 0 || out_.Main->InsertionOffset > text.size())
        return text;
    const CConfigData& c = context_.Config();
    const bool percent = words_.ArcFeedPercentages();
    const int variables[3] = {c.ArcFeedVariable1, c.ArcFeedVariable2, c.ArcFeedVariable3};
    const float limits[3] = {c.ArcFeedRadius1, c.ArcFeedRadius2, c.ArcFeedRadius3};
    std::string lines;
    for (size_t k = 0; k < 3; ++k) {
        // An arc class whose feed is still 0 gets no definition line.
        if (out_.ArcClassFeeds[k] == 0)
            continue;
        CString line = percent
                           ? CString::Formatted(u"#%i=%.2f (FEEDRATE PERCENTAGE", variables[k], out_.ArcClassFeeds[k])
                           : CString::Formatted(u"#%i=%.0f (FEEDRATE", variables[k], out_.ArcClassFeeds[k]);
        // The radius limits are held in inches. In a metric program, variable 101 with feed 120
        // and limit 0.25 gives #101=120 (FEEDRATE FOR ARCS <= 6.35).
        line += modes_.Inch ? CString::Formatted(u" FOR ARCS <= %.3f)", double(limits[k]))
                            : CString::Formatted(u" FOR ARCS <= %.2f)", limits[k] * 25.4);
        // The text being extended already holds encoded bytes, so each line is encoded here before
        // it is inserted.
        lines += tarnex::EncodeWindows1252(line.Str()) + emitter_.LineEnd();
    }
    text.insert(out_.Main->InsertionOffset, lines);
    return text;
}

// The percent line goes straight to the file text, then output moves to a separate main buffer.
// That lets the main program be placed before or after its subprograms, and be patched with the
// arc feeds, once everything is written.
int CNcMacroProgramWriter::BeginProgramFile()
{
    out_.FileText.clear();
    emitter_.SetOutput(&out_.FileText);
    if (plan_.PercentLines)
        words_.AppendText(u"%", true);
    out_.Main = std::make_unique<CTempFile>();
    emitter_.SetOutput(&out_.Main->Contents);
    return WriteProgramHeader();
}

int CNcMacroProgramWriter::WriteMacroProgram()
{
    if (const int s = BeginProgramFile(); s != kStatusSuccess)
        return s;
    int firstSheet = 1;
    int step = 0;
    for (const CncSheetEntry& entry : facts_.Sheets) {
        if (const int s = WriteSheet(entry, firstSheet); s != kStatusSuccess)
            return s;
        // Sheet numbers count copies, not layouts: with copies 3 and 2, the layouts start at
        // sheets 1 and 4.
        firstSheet += entry.Layout->Copies;
        context_.StepProgress(++step);
    }
    if (!run_.SinglePart) {
        WriteProgramEnd();
    } else {
        words_.WriteCustomCode(1);
        const CLaserReg& s = context_.Settings();
        // M99 returns to the M98 call that the header writes for an indexed single part;
        // EndProgramMode asks for it as well. Otherwise M30 ends the program.
        words_.AppendText((s.SingleIndex && !s.SingleUnlimited) || s.EndProgramMode ? u"M99" : u"M30", true);
    }
    // Words still in the line belong to the main buffer, so they are flushed before the output
    // changes.
    words_.FlushLine();
    emitter_.SetOutput(&out_.FileText);
    auto append = [&](CTempFile& buffer) { out_.FileText += buffer.Contents; };
    if (plan_.MainFirst) {
        out_.FileText += MainProgramText();
        // Releasing the main buffer here also keeps the later check from appending it a second
        // time.
        out_.Main.reset();
    }
    if (!run_.SinglePart)
        for (auto& b : out_.Sheets)
            append(*b);
    for (auto& b : out_.Parts)
        append(*b);
    if (out_.Main) {
        out_.FileText += MainProgramText();
        out_.Main.reset();
    }
    out_.Sheets.clear();
    out_.Parts.clear();
    // Output has pointed at the file text since the buffers were joined, so this line closes the
    // file.
    if (plan_.PercentLines)
        words_.AppendText(u"%", true);
    return kStatusSuccess;
}

int CNcMacroProgramWriter::WriteProgramHeader()
{
    const CConfigData& c = context_.Config();
    CLaserReg& s = context_.Settings();
    if (run_.SinglePart) {
        // The counter lives in the settings, so the next single part takes the next number. Once
        // it passes the dialect's highest number it starts again at 1.
        const int number = s.NcSinglePartNumber++;
        words_.WriteProgramNumber(number, false);
        if (c.CommentProgramName)
            words_.WriteComment(run_.BaseName);
        else
            words_.FlushLine();
        if (s.NcSinglePartNumber > dialect_->MaxProgramNumber())
            s.NcSinglePartNumber = 1;
        if (c.CommentSetupNotes && !run_.Nest->LoadedParts.IsEmpty()) {
            const CPart& part = *run_.Nest->LoadedParts.GetHead();
            for (int i = 0; i < CPart::kSetupLineCount; ++i) {
                const CString& text = part.SetupLines[size_t(i)];
                const CString& label = s.SetupLines[i];
                // An empty note is printed only where blank notes are wanted and its label has
                // text.
                if (!text.IsEmpty() || (s.PrintBlankNotes && !label.IsEmpty()))
                    words_.WriteComment(label + CString(u" ") + text);
            }
        }
    } else if (!dialect_->WriteProgramNumberLine(words_, c, s, run_.BaseName) && c.CommentProgramName) {
        // The dialect's number line is tried first, even when name comments are off. The name
        // becomes a comment of its own only where that call returned false.
        words_.WriteComment(run_.BaseName);
    }
    words_.WriteComment(CString::Formatted(u"CONFIGURATION - %s", c.Name));
    if (c.CommentDateTime) {
        words_.WriteComment(FormatDate(context_.Now(), !dialect_->DateTimeColon()));
    }
    if (c.CommentSheetMaterial)
        words_.WriteComment(TableText(kTextMaterial) + run_.Nest->Material);
    words_.WriteCommentBlock(run_.ExtraComments);
    for (int i = 0; i < 3; ++i)
        if (c.CommentUserLineOn[i])
            words_.WriteComment(c.CommentUserLine[i]);
    words_.WriteCustomCode(0);
    if (c.LowerPalletM43) {
        words_.WriteComment(TableText(kTextPalletsDisabled));
        words_.AppendText(u"M43", true);
    }
    for (const CString* init : {&s.NcInitString1, &s.NcInitString2, &s.NcInitString3})
        if (!init->IsEmpty())
            words_.AppendText(*init, true);
    dialect_->WriteSetupCodes(words_, c);
    words_.WriteUnits(true);
    // The value is written in thousandths, rounded to the nearest whole number: 0.25 becomes 250.
    if (c.DwellVariableAfterM67 && facts_.M67Dwell > 0)
        words_.AppendText(CString::Formatted(u"#%i=%i (DWELL AFTER M67)", c.DwellVariableNumber,
                                             static_cast<int>(facts_.M67Dwell * 1000 + 0.5)),
                          true);
    // One pair of variables serves the whole program, so it is defined only where the sheets share
    // a size.
    if (facts_.EqualSheets) {
        words_.AppendText(CString::Formatted(u"#%i=%s(SHEET WIDTH FOR CUTOFFS)", kSheetWidthVariable,
                                             words_.Fixed(Units(facts_.CommonWidth))),
                          true);
        words_.AppendText(CString::Formatted(u"#%i=%s(SHEET LENGTH FOR CUTOFFS)", kSheetLengthVariable,
                                             words_.Fixed(Units(facts_.CommonLength))),
                          true);
    }
    // A single variable can stand for the lead-in feeds only if one was recorded and no other
    // differs from it. It is appended without a flush so that the comment below joins its line.
    if (c.LeadInFeedVariable && leadInFeed_.Set && !leadInFeed_.Differ && leadInFeed_.Mode == 2) {
        words_.AppendText(
            CString::Formatted(u"#%i=%i", c.LeadInFeedVariableNumber, words_.FeedUnits(leadInFeed_.Value)));
        words_.WriteComment(u"Lead in feedrate");
    }
    // The arc feeds are known only once the program is written: their definitions go in here.
    if (c.ArcFeedVariables && out_.Main && emitter_.Output() == &out_.Main->Contents) {
        words_.FlushLine();
        out_.Main->InsertionOffset = out_.Main->Contents.size();
    }
    // The calls follow the reserved place, so the arc feed definitions stand before them in the
    // finished program.
    if (const int status = locator_.WriteCalibrationCalls(); status != kStatusSuccess)
        return status;
    dialect_->WriteStartCodes(words_, c);
    if (passes_.Pvc == NcPvcMode::VentHoles) {
        CString radius = TableText(kTextPvcHoleRadius);
        // The radius is passed as text already formatted by Fixed, so the table's number
        // placeholder has to become a string one. Left as it was, it would read a precision and a
        // double that are not passed.
        radius.Replace(CString(u"%.*f"), CString(u"%s"));
        words_.AppendText(CString::Formatted(radius, 118, words_.Fixed(Units(run_.Nest->NestParms->EtchHoleDia / 2))),
                          true);
    }
    if (passes_.Pvc != NcPvcMode::None) {
        // A PVC process that is not found gives a feed of 0.
        const CCutProcess* pvc = tarnex::nc::ProcessOf(run_, run_.Nest->NestParms->PvcProc);
        words_.AppendText(
            CString::Formatted(TableText(kTextPvcFeedrate), 119, words_.FeedUnits(pvc ? pvc->GetCutFeedrate() : 0)),
            true);
    }
    words_.WriteDprntPosition(0, run_.BaseName);
    words_.AppendText(u"M42", true);
    // With M50AtSheetStart also on, the header writes no pallet change.
    if (c.M50AtProgramStart && !c.M50AtSheetStart)
        words_.WritePalletChange(true);
    if (run_.SinglePart && s.SingleIndex && !s.SingleUnlimited) {
        // The counter has already moved past the main program's number. If the main program is 12,
        // it calls 13 with M98 and ends with M30; then program 13 opens in the same buffer to hold
        // the part, and the counter is left at 14.
        const int number = s.NcSinglePartNumber;
        words_.AppendText(CString::Formatted(u"M98 P%i L%i", number, s.SingleNumber), true);
        words_.AppendText(u"M42", true);
        words_.AppendText(u"M30", true);
        s.NcSinglePartNumber++;
        words_.WriteProgramNumber(number, true);
    }
    return kStatusSuccess;
}

// With sheet subprograms on, and not for a single part, the layout goes into buffers of its own
// and the main program gets calls. Otherwise each copy is written inline. firstSheet is the number
// of the layout's first copy.
int CNcMacroProgramWriter::WriteSheet(const CncSheetEntry& entry, int firstSheet)
{
    const CConfigData& c = context_.Config();
    CNestLayout& layout = *entry.Layout;
    const int copies = std::max(1, static_cast<int>(layout.Copies));
    // Copies of a sheet cut with the slat saver are each shifted a little further, by the plan's step.
    const size_t index = static_cast<size_t>(&entry - facts_.Sheets.data());
    const bool planned = index < plan_.Sheets.size();
    const double dx = planned ? plan_.Sheets[index].StepX : 0, dy = planned ? plan_.Sheets[index].StepY : 0;
    const bool slat = dx != 0 || dy != 0;
    if (!c.SheetSubprograms && firstSheet != 1)
        words_.WriteRestartLabel(u"Start of sheet");
    if (!facts_.SeveralProcesses || c.EdgeDetectMacro)
        if (const int s = path_.SelectLayoutProcess(layout); s != kStatusSuccess)
            return s;
    if (c.SheetSubprograms && !run_.SinglePart) {
        // Counter text differs from copy to copy, so one such part in the layout means that its
        // copies cannot share a subprogram.
        bool counters = false;
        for (const CInstanceList* list : layout.InstanceLists)
            if (const CPart* part = tarnex::nc::FindPart(run_, list->Part); part && part->HasCounterText())
                counters = true;
        // Either this or the repeats below is 1, and their product is the number of copies. Four
        // plain copies make one subprogram run four times; with counters or a slat step they make
        // four subprograms run once each.
        const int subprograms = counters || slat ? copies : 1;
        bool restartable = modes_.LineNumbers;
        for (const CncSheetEntry& other : facts_.Sheets)
            if (other.Layout->Reposition)
                restartable = true;
        const int repeats = counters || slat ? 1 : copies;
        for (int k = 0; k < subprograms; ++k) {
            const int number = out_.NextSheetNumber;
            const int sheet = firstSheet + k;
            if (restartable) {
                // A restart may begin at any sheet: one labelled call per sheet.
                for (int j = 0; j < repeats; ++j) {
                    words_.WriteRestartLabel(u"Goto Sheet");
                    words_.WriteSubprogramCall(
                        number, 1,
                        c.CommentSheetNumbers ? CString::Formatted(TableText(kTextSheet), sheet + j) : CString());
                }
            } else {
                CString text;
                // The range includes both ends: sheet 3 with 4 repeats reads 3 to 6.
                if (c.CommentSheetNumbers)
                    text = repeats > 1 ? CString::Formatted(TableText(kTextSheetRange), sheet, sheet + repeats - 1)
                                       : CString::Formatted(TableText(kTextSheet), sheet);
                words_.WriteSubprogramCall(number, repeats, text);
            }
            auto buffer = std::make_unique<CTempFile>();
            buffer->Name = CString::Formatted(u"%i", number);
            buffer->ProgramNumber = number;
            out_.Claim(number);
            layout.RunState = number;
            std::string* saved = emitter_.Output();
            // The call belongs to the caller's text, so it is flushed before the output moves to
            // the subprogram's buffer.
            words_.FlushLine();
            emitter_.SetOutput(&buffer->Contents);
            words_.WriteProgramNumber(number, true);
            // Labels start at 1 inside each subprogram. The caller's next label and jump flag are
            // put back afterwards so that its own numbering goes on unbroken.
            const int savedLabel = out_.NextLabel;
            const bool savedJump = out_.JumpWritten;
            out_.NextLabel = 1;
            out_.JumpWritten = false;
            // Copy k is shifted by k steps, so the first stays in place: a step of 0.5 gives 0,
            // 0.5 and 1.0.
            const int s = sheet_.WriteLayout(layout, repeats, sheet, entry.Position, slat, k * dx, k * dy);
            if (s != kStatusSuccess) {
                // The buffer is destroyed on return, so the emitter must stop pointing into it.
                emitter_.SetOutput(saved);
                return s;
            }
            out_.NextLabel = savedLabel;
            out_.JumpWritten = savedJump;
            words_.WriteSubprogramEnd({});
            // Only the pointer moves, not the buffer, so the emitter's output stays valid until it
            // is restored below.
            out_.Sheets.push_back(std::move(buffer));
            // Sheet subprogram numbers go back to 100 after 999.
            if (++out_.NextSheetNumber > 999)
                out_.NextSheetNumber = 100;
            emitter_.SetOutput(saved);
        }
        return kStatusSuccess;
    }
    // Inline sheets have no call to repeat them, so each copy is written out in full with its own
    // sheet number and shift.
    for (int k = 0; k < copies; ++k)
        if (const int s = sheet_.WriteLayout(layout, 1, firstSheet + k, entry.Position, slat, k * dx, k * dy);
            s != kStatusSuccess)
            return s;
    return kStatusSuccess;
}

// Used for nests only; a single part ends in WriteMacroProgram. Custom code 1 comes before M30
// because nothing after M30 would run.
int CNcMacroProgramWriter::WriteProgramEnd()
{
    const CConfigData& c = context_.Config();
    words_.AppendText(u"M42", true);
    // Mirrors the header: with M50AtSheetEnd also on, no pallet change is written here.
    if (c.M50AtProgramEnd && !c.M50AtSheetEnd)
        words_.WritePalletChange(true);
    words_.WriteDprntPosition(1, run_.BaseName);
    dialect_->WriteEndCodes(words_, c);
    words_.WriteCustomCode(1);
    words_.AppendText(u"M30", true);
    return kStatusSuccess;
}

} // namespace tarnex::nc

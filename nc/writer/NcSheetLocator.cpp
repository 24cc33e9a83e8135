// Finding the sheet on the table before it is cut: the edge-detection macros, the probe's
// alignment to two reference holes, their calibration calls in the program header, and the vision
// system's search for a part's two location features.
#include "nc/writer/NcSheetLocator.h"

#include "config/ConfigData.h"
#include "nc/writer/NcLineEmitter.h"
#include "nc/writer/NcStatus.h"
#include "nc/writer/NcText.h"
#include "nc/writer/NcWords.h"
#include "nc/writer/NcWriterServices.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "platform/StatusCodes.h"

#include <algorithm>
#include <array>
#include <cmath>

using tarnex::kStatusSuccess;

namespace tarnex::nc {

CNcSheetLocator::CNcSheetLocator(INcLocateSteps& steps, const CRecords& records) : s_(steps), r_(records) {}

bool CNcSheetLocator::UsesProbeMacros() const { return Config().UsesOpticalProbe(); }

// Callers pass inches; Units converts them to the program's unit before the number is formatted,
// so a value already converted must not be passed.
CString CNcSheetLocator::LengthWord(double inches) const { return CString(r_.Emitter.Number(Units(inches))); }

int CNcSheetLocator::WriteVisionShift(const CPart& part, double x, double y)
{
    // Both features are needed. Without them the reason is left in the run's message and no line
    // is written, so the caller must stop on the status.
    if (!part.Location1 || !part.Location2) {
        r_.Run.MessageStatus = kNcNoLocationFeatures;
        r_.Run.MessageText = TableText(kNcNoLocationFeatures);
        return kNcNoLocationFeatures;
    }
    WriteVisionLocate(part, x, y);
    return kStatusSuccess;
}

void CNcSheetLocator::WriteVisionLocate(const CPart& part, double x, double y)
{
    // A round feature is given by its diameter, any other by its area, in output units.
    auto size = [&](int round, float value) {
        return round ? LengthWord(value) : CString(r_.Emitter.Number(Units(Units(value))));
    };
    // Only a LocHole value of 1 counts as round. The macro gets the raw value in E and K, and D
    // and J tell it how to read the size: 0 for a diameter, 1 for an area.
    const int round1 = part.LocHole1 == 1, round2 = part.LocHole2 == 1;
    // The shift x, y is added to both centres, which moves the features with the part but does not
    // turn them.
    CString line = CString(u"G65 P9731 A") + LengthWord(part.LocCenter1X + x) + CString(u" B") +
                   LengthWord(part.LocCenter1Y + y) + CString::Formatted(u" E%i ", part.LocHole1);
    line += CString::Formatted(u"D%i C", round1 ? 0 : 1) + size(round1, part.LocDiaArea1) + CString(u" ");
    line += CString(u"X") + LengthWord(part.LocCenter2X + x) + CString(u" Y") + LengthWord(part.LocCenter2Y + y) +
            CString::Formatted(u" K%i ", part.LocHole2);
    line += CString::Formatted(u"J%i I", round2 ? 0 : 1) + size(round2, part.LocDiaArea2);
    line += CString(u"T") + LengthWord(part.LocTolerance);
    r_.Words.AppendText(line, true);
    // The macro moves the head on its own; the part selects its process again.
    r_.Head.CurrentProcess = -1;
}

// Gives the sheet's size in X and Y. The outline's extents are used only when both are positive;
// otherwise the entry's own length and width stand in.
void CNcSheetLocator::SheetSize(const CSheetEntry& sheet, double& x, double& y)
{
    // A remnant is as large as its own outline, not as the sheet it was cut from.
    if (sheet.Sheet) {
        float minX, minY, maxX, maxY, width, height;
        sheet.Sheet->GetExtents(minX, minY, maxX, maxY, width, height);
        if (width > 0 && height > 0) {
            x = width, y = height;
            return;
        }
    }
    x = sheet.Length, y = sheet.Width;
}

// Gives the U and V words that tell a macro where the sheet's origin lies when the sheet is placed
// against the far corner, or an empty string when it is not. With the corner at 120, 60 and a
// sheet of 96 by 48, U is 24 and V is 12 before conversion. A single part gets zeros for both.
CString CNcSheetLocator::LocateOffsets(const CSheetEntry& sheet) const
{
    const CConfigData& c = Config();
    if (!c.LocateSheetAtMax)
        return {};
    double length = 0, width = 0;
    SheetSize(sheet, length, width);
    const double u = r_.Run.SinglePart ? 0 : c.LocateSheetX - length;
    const double v = r_.Run.SinglePart ? 0 : c.LocateSheetY - width;
    return CString(u"U") + LengthWord(u) + CString(u"V") + LengthWord(v);
}

// Writes one macro call whose arguments depend on the device. The optical probe's P9725 gets only
// X and the offsets, while P9712 also gets Y and the configured arguments, unless a single part is
// run.
void CNcSheetLocator::WriteEdgeDetection(const CSheetEntry& sheet)
{
    const CConfigData& c = Config();
    const bool macros = UsesProbeMacros();
    double length = 0, width = 0;
    SheetSize(sheet, length, width);
    // The sign of a length tells P9712 the direction of measuring; the probe's macro is always
    // given positive sizes.
    const double x = !macros && c.EdgeArgNegX ? -length : length;
    const double y = !macros && c.EdgeArgNegY ? -width : width;
    CString line = CString::Formatted(u"G65P%i X", macros ? 9725 : 9712) + LengthWord(x);
    if (!macros && !r_.Run.SinglePart) {
        line += CString(u"Y") + LengthWord(y);
        // Values under 0.001 inch are left out, so the macro sees the argument as not given rather
        // than as zero.
        auto optional = [&](char16_t letter, double value) {
            if (std::fabs(value) >= 0.001)
                line += CString(std::u16string(1, letter)) + LengthWord(value);
        };
        for (int i = 0; i < 5; ++i)
            optional(u"ABCDE"[i], c.EdgeArgsABCDE[i]);
        if (c.EdgeArgI != 0)
            line += CString::Formatted(u"I%i", c.EdgeArgI);
        if (c.EdgeArgJ != 0)
            line += CString::Formatted(u"J%i", c.EdgeArgJ);
        // With the sheet at the far corner, LocateOffsets adds U and V at the end of this line.
        // Writing the configured ones too would put each letter in the block twice.
        if (!c.LocateSheetAtMax) {
            optional(u'U', c.EdgeArgsUVW[0]);
            optional(u'V', c.EdgeArgsUVW[1]);
        }
        optional(u'W', c.EdgeArgsUVW[2]);
    }
    r_.Words.AppendText(line + LocateOffsets(sheet), true);
    // After the macro no process counts as selected, so the next cut selects its own again.
    r_.Head.CurrentProcess = -1;
}

// The calibration cuts with the layout's process at the feed the control holds in #148.
int CNcSheetLocator::SelectCalibrationProcess()
{
    // Relies on Place.Layout, which WriteCalibrationCalls sets for the time of the call. Without a
    // layout only the feed is written.
    if (r_.Place.Layout)
        if (const int s = s_.SelectLayoutProcess(*r_.Place.Layout); s != kStatusSuccess)
            return s;
    r_.Words.AppendText(u"F#148", true);
    return kStatusSuccess;
}

// Writes a two-stage calibration. On the first run the program cuts a hole and stops at M00, so
// that the operator can measure it and edit C and D. After the G76 and M00 blocks are deleted, the
// restarted program goes on to P9720, which probes the hole.
int CNcSheetLocator::WriteProbeHoleMeasure(const CSheetEntry& sheet)
{
    const CConfigData& c = Config();
    if (const int s = SelectCalibrationProcess(); s != kStatusSuccess)
        return s;
    r_.Words.AppendText(u"G92X#5021Y#5022", true);
    // The same words go into the cut and into the probe call, so that the probe looks for the hole
    // where it was cut. C and D there are the nominal values, which the operator replaces by the
    // measured ones.
    const CString x = LengthWord(c.CalibHole[0]), y = LengthWord(c.CalibHole[1]);
    const CString cw = LengthWord(c.CalibHoleC), d = LengthWord(c.CalibHole[2]);
    r_.Words.AppendText(CString(u"G76X") + x + CString(u"Y") + y + CString(u"I") + cw + CString(u"J") + d, true);
    r_.Words.AppendText(u"M00 (MEASURE HOLE AND EDIT P9720 C AND D)", true);
    r_.Words.AppendText(u"(THEN DELETE G76 AND M00 BLOCKS)", true);
    r_.Words.AppendText(u"(AND RESTART THE PROGRAM)", true);
    // Adding 0.5 before the cast rounds to the nearest whole number: a feed of 10.5 inches becomes
    // 266.7 in metric and is written as F267.
    const int feed = static_cast<int>((r_.Modes.Inch ? c.CalibFeedrate : c.CalibFeedrate * 25.4) + 0.5);
    r_.Words.AppendText(CString(u"G65P9720 X") + x + CString(u"Y") + y + CString(u"C") + cw + CString(u"D") + d +
                            CString::Formatted(u"F%iZ%i", feed, c.CalibRaiseProbe ? 1 : -1) + LocateOffsets(sheet),
                        true);
    return kStatusSuccess;
}

// With the optical probe there is no edge to calibrate by P9700, so the hole measurement takes its
// place, as it does in WriteProbeCalibration.
int CNcSheetLocator::WriteEdgeCalibration(const CSheetEntry& sheet)
{
    const CConfigData& c = Config();
    if (UsesProbeMacros())
        return WriteProbeHoleMeasure(sheet);
    if (const int s = SelectCalibrationProcess(); s != kStatusSuccess)
        return s;
    CString line = u"G65P9700 ";
    // The order of the letters fixes which entry of EdgeCalibArgs goes to which argument: entry 0
    // is A, entry 4 is F and entry 6 is Y.
    for (int i = 0; i < 7; ++i)
        line += CString(std::u16string(1, u"ABCDFXY"[i])) + LengthWord(c.EdgeCalibArgs[i]);
    r_.Words.AppendText(line + LocateOffsets(sheet), true);
    return kStatusSuccess;
}

int CNcSheetLocator::WriteProbeCalibration(const CSheetEntry& sheet)
{
    const CConfigData& c = Config();
    if (UsesProbeMacros())
        return WriteProbeHoleMeasure(sheet);
    if (const int s = SelectCalibrationProcess(); s != kStatusSuccess)
        return s;
    r_.Words.AppendText(CString(u"G106X") + LengthWord(c.CalibHole[0]) + CString(u"Y") + LengthWord(c.CalibHole[1]) +
                            CString(u"D") + LengthWord(c.CalibHole[2]),
                        true);
    return kStatusSuccess;
}

// The two holes go into the same letters for both forms of the call: A, B and C for the first, X,
// Y and D for the second. Only the P9730 form carries the Z word and the far-corner words.
void CNcSheetLocator::WriteProbeAlign(const CSheetEntry& sheet, const float (&hole1)[3], const float (&hole2)[3])
{
    const CConfigData& c = Config();
    const bool macros = UsesProbeMacros();
    CString line = macros ? CString::Formatted(u"G65P9730 Z%i", c.AlignRaiseProbe ? 1 : -1) : CString(u"G107");
    line += CString(u"A") + LengthWord(hole1[0]) + CString(u"B") + LengthWord(hole1[1]) + CString(u"C") +
            LengthWord(hole1[2]) + CString(u"X") + LengthWord(hole2[0]) + CString(u"Y") + LengthWord(hole2[1]) +
            CString(u"D") + LengthWord(hole2[2]);
    // With the corner at 120, 60 and a sheet of 96 by 48, a turned sheet is given the corner
    // itself, U120 V60 R180. A sheet that is not turned gets its origin instead, U24 V12 R0.
    if (macros && c.LocateSheetAtMax) {
        double u = c.LocateSheetX, v = c.LocateSheetY;
        int r = 180;
        if (!c.RotateSheet) {
            double length = 0, width = 0;
            SheetSize(sheet, length, width);
            u = r_.Run.SinglePart ? 0 : c.LocateSheetX - length;
            v = r_.Run.SinglePart ? 0 : c.LocateSheetY - width;
            r = 0;
        }
        line += CString(u"U") + LengthWord(u) + CString(u"V") + LengthWord(v) + CString::Formatted(u"R%i", r);
    }
    r_.Words.AppendText(line, true);
    r_.Head.CurrentProcess = -1;
}

// Must run before the writing, since AlignAndProbe only looks up what is stored here. Old answers
// are dropped first, so none outlives the run it was given for, even when nothing is asked this
// time.
int CNcSheetLocator::AskProbeHoles(INcHoleAlignment* alignment)
{
    // The hole-alignment window shows each layout as it is drawn, before the program moves it.
    const CConfigData& c = Config();
    r_.Locating.ProbeHoles.clear();
    if (!c.ProbeAlignMacro || r_.Run.Fixture)
        return kStatusSuccess;
    for (const CncSheetEntry& entry : r_.Facts.Sheets) {
        const CNestLayout& layout = *entry.Layout;
        std::vector<int> positions;
        // A repositioned layout can be asked about twice, once for each position that is probed.
        // Any other is asked about once, as position 0, unless the edge macro finds the sheet or
        // it is a grid nest outside a single-part run.
        if (layout.Reposition) {
            if (c.RepoProbeFirstPosition)
                positions.push_back(1);
            if (c.RepoProbeSecondPosition)
                positions.push_back(2);
        } else if (!c.EdgeDetectMacro && !(layout.GridNest && !r_.Run.SinglePart)) {
            positions.push_back(0);
        }
        for (int position : positions) {
            std::array<float, 6> holes{};
            float hole1[3], hole2[3];
            // Each question starts from the configured holes, not from the answer for the previous
            // layout. Without an alignment service these values are stored as they are.
            std::copy(c.RefHole1, c.RefHole1 + 3, hole1);
            std::copy(c.RefHole2, c.RefHole2 + 3, hole2);
            // A refusal ends the whole run with kNcAborted; the holes of the layouts before it
            // stay stored.
            if (alignment && !alignment->AlignHoles(*r_.Run.Nest, layout, hole1, hole2))
                return kNcAborted;
            std::copy(hole1, hole1 + 3, holes.begin());
            std::copy(hole2, hole2 + 3, holes.begin() + 3);
            r_.Locating.ProbeHoles[{&layout, position}] = holes;
        }
    }
    return kStatusSuccess;
}

int CNcSheetLocator::AlignAndProbe(const CSheetEntry& sheet, int position)
{
    // The reference holes the user confirmed or picked for this layout before the writing began;
    // the writing asks nothing, so a position that was not asked keeps the configured holes.
    const CConfigData& c = Config();
    float hole1[3], hole2[3];
    std::copy(c.RefHole1, c.RefHole1 + 3, hole1);
    std::copy(c.RefHole2, c.RefHole2 + 3, hole2);
    // The key is the layout's address together with the position, so Place.Layout must point to
    // the same layout object that was asked about, not to a copy of it.
    if (const auto found = r_.Locating.ProbeHoles.find({r_.Place.Layout, position});
        found != r_.Locating.ProbeHoles.end()) {
        std::copy(found->second.begin(), found->second.begin() + 3, hole1);
        std::copy(found->second.begin() + 3, found->second.end(), hole2);
    }
    WriteProbeAlign(sheet, hole1, hole2);
    return kStatusSuccess;
}

// Writes at most one calibration, chosen by the macro in use and its own switch. A nest without
// layouts or without a matching sheet entry gets none, and that is not an error.
int CNcSheetLocator::WriteCalibrationCalls()
{
    const CConfigData& c = Config();
    if (!c.EdgeDetectMacro && !c.ProbeAlignMacro)
        return kStatusSuccess;
    // The calls measure on the first sheet of the program.
    CNestLayout* layout = r_.Run.Nest->LayoutList.IsEmpty() ? nullptr : r_.Run.Nest->LayoutList.GetHead();
    const CSheetEntry* sheet = layout ? r_.Run.Nest->FindSheetEntry(layout->Sheet) : nullptr;
    if (!sheet)
        return kStatusSuccess;
    // The calibration selects its process through Place.Layout, so the first layout is put there
    // for the call and the former one is restored whatever the status.
    CNestLayout* before = r_.Place.Layout;
    r_.Place.Layout = layout;
    int status = kStatusSuccess;
    if (c.EdgeDetectMacro) {
        // The edge macro goes by EdgeDetectCalibration, but with the optical probe
        // ProbeCalibration decides instead. When both macros are on, the edge branch is taken and
        // the probe branch is skipped.
        if ((c.EdgeDetectCalibration && !UsesProbeMacros()) || (UsesProbeMacros() && c.ProbeCalibration))
            status = WriteEdgeCalibration(*sheet);
    } else if (c.ProbeCalibration) {
        status = WriteProbeCalibration(*sheet);
    }
    r_.Place.Layout = before;
    return status;
}

} // namespace tarnex::nc

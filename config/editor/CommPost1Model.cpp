/*
 * Holds the first page of common posting options and describes it as form rows bound to the
 * model's members. LoadFromConfig and StoreToConfig copy between members and configuration, and
 * the rules in between adjust what the choices allow. Through functions set on the editor, other
 * pages can ask whether macro positioning is available and read or replace the six options a
 * sorter dictates. In return this page asks the editor whether a sorter is on and what the
 * machine's travel limits are.
 */
#include "config/editor/CommPost1Model.h"

#include "platform/FormRow.h"

namespace tarnex::config {

namespace {

// Makes a row for a head return coordinate. Its range is exact, but no Min or Max is given here,
// because the limits depend on the machine; RefreshLimits finds the row by its id and sets them.
CFormRow Position(int id, const CString& label, float* member, std::function<bool()> enabled)
{
    return CFormRow{.Id = id,
                    .Label = label,
                    .Kind = FormKind::Float,
                    .Member = member,
                    .Units = FormUnits::Length,
                    .Range = FormRange::Exact,
                    .DecimalsInch = 1,
                    .DecimalsMm = 0,
                    .Enabled = std::move(enabled)};
}

} // namespace

// The rows and the functions given to the editor hold addresses inside this object, so it must not
// move while they are in use.
CCommPost1Model::CCommPost1Model(CConfigEditorModel& editor) : editor_(editor)
{
    const std::vector<CString> zModes = {u"All M47", u"All M47 with block delete", u"No M47", u"Automatic M47"};
    // Calls the editor each time a row's state is asked, so the rows follow the sorter boxes.
    // SorterInterfaceOn is set by the CCfgPrefsModel constructor and must be there before the
    // first such question.
    const auto sorterOff = [this] { return !editor_.SorterInterfaceOn(); };
    rows_ = {
        RadioRow(kIdBetweenParts, u"Between Parts:", &BetweenPartsCoords,
                 {u"Absolute (G90) with machine coordinate system (G53).",
                  u"Absolute (G90) with work coordinate system (G92).", u"Incremental (G91)"}),
        RadioRow(kIdWithinParts, u"Within Part Subprograms:", &PartSubprogramCoords,
                 {u"Absolute (G90) with work coordinate system (G92).",
                  u"Absolute (G90) with work coordinate system (G52).", u"Incremental (G91)"},
                 {3040, 3072, 3073}, [this] { return PartSubprograms != 0; }),
        CheckRow(3074, u"Begin main program with M50", &M50AtProgramStart, sorterOff),
        CheckRow(3075, u"End main program with M50", &M50AtProgramEnd, sorterOff),
        CheckRow(3076, u"Begin each sheet with M50", &M50AtSheetStart, sorterOff),
        CheckRow(3085, u"End each sheet with M50", &M50AtSheetEnd, sorterOff),
        RadioRow(kIdPostUnits, u"Posted units:", &PostUnits, {u"Inch (G20)", u"Metric (G21)"}),
        RadioRow(kIdAccuracy, u"Posted accuracy:", &PostAccuracy, AccuracyLabels()),
        CFormRow{.Id = 3046,
                 .Label = u"Interior paths:",
                 .Kind = FormKind::Combo,
                 .Member = &InteriorZMode,
                 .Choices = zModes},
        CFormRow{.Id = 3047,
                 .Label = u"Exterior paths:",
                 .Kind = FormKind::Combo,
                 .Member = &ExteriorZMode,
                 .Choices = zModes},
        CheckRow(3077, u"Always use M47 if move distance", &M47ForLongMoves),
        CFormRow{.Id = kIdM47Distance,
                 .Label = u"is greater than ",
                 .Kind = FormKind::Float,
                 .Member = &M47MoveDistance,
                 .Units = FormUnits::Length,
                 .DecimalsInch = 2,
                 .DecimalsMm = 1,
                 .Enabled = [this] { return M47ForLongMoves != 0; }},
        CheckRow(3079, u"Ignore head raise penalty when sequencing", &IgnoreHeadRaisePenalty),
        CheckRow(kIdPartSubprograms, u"Part subprograms", &PartSubprograms),
        CheckRow(kIdGridMacro, u"Grid Macro", &GridMacro, [this] { return PartSubprograms != 0; }),
        CheckRow(3087, u"Part subs start at (Xmin, YMin)", &PartSubsAtMin,
                 [this] { return PartSubprograms != 0 && GridMacro != 0; }),
        CheckRow(kIdSheetSubprograms, u"Sheet subprograms", &SheetSubprograms, sorterOff),
        CheckRow(kIdOneFilePerSheet, u"One file per sheet", &OneFilePerSheet,
                 [this] { return !editor_.SorterInterfaceOn() && SheetSubprograms != 0; }),
        CheckRow(3210, u"Custom sheet order", &CustomSheetOrder),
        RadioRow(3051, u"Order:", &SheetOrderDecreasing, {u"Increasing", u"Decreasing"}, {},
                 [this] { return CustomSheetOrder != 0; }),
        RadioRow(3053, u"Criteria:", &SheetOrderCriterion, {u"Number of parts", u"Utilization", u"Average part area"},
                 {3053, 3089, 3084}, [this] { return CustomSheetOrder != 0; }),
        CheckRow(kIdReturnHead, u"Return head after each sheet", &ReturnHeadAfterSheet),
        Position(kIdReturnX, u"X Pos:", &ReturnHeadX, [this] { return ReturnHeadAfterSheet != 0; }),
        Position(kIdReturnY, u"Y Pos:", &ReturnHeadY, [this] { return ReturnHeadAfterSheet != 0; }),
    };
    // Has to follow the building of the rows: loading ends with RefreshLimits, which would find
    // nothing to update in an empty list. It also replaces the accuracy texts, which were made
    // above while PostUnits was still 0, by those of the loaded units.
    LoadFromConfig(editor_.Work());
    editor_.SetPageModel(ConfigPage::CommPost1, this);
    editor_.MacroPositioningAvailable = [this] { return MacroPositioningAvailable(); };
    // This order is a contract with the setter below and with the sorter's fixed set in
    // CCfgPrefsModel. There 1, 1, 0, 0, 0, 0 means one file and one subprogram per sheet and no
    // M50.
    editor_.GetSorterOptions = [this] {
        return CConfigEditorModel::SorterOptions{OneFilePerSheet, SheetSubprograms, M50AtProgramStart,
                                                 M50AtProgramEnd, M50AtSheetStart,  M50AtSheetEnd};
    };
    // Changes the page's members only; the configuration gets the new values at the next
    // StoreToConfig.
    editor_.SetSorterOptions = [this](const CConfigEditorModel::SorterOptions& o) {
        OneFilePerSheet = o[0];
        SheetSubprograms = o[1];
        M50AtProgramStart = o[2];
        M50AtProgramEnd = o[3];
        M50AtSheetStart = o[4];
        M50AtSheetEnd = o[5];
    };
}

// Updates the rows in place, finding them by id, so their order in the list is free. Needed after
// the machine's travel changes, and after PostUnits changes because the accuracy texts depend on
// it.
void CCommPost1Model::RefreshLimits()
{
    const CConfigEditorModel::Travel travel = editor_.TravelLimits();
    for (CFormRow& row : rows_) {
        if (row.Id == kIdReturnX) {
            row.Min = travel.minX;
            row.Max = travel.maxX;
        } else if (row.Id == kIdReturnY) {
            row.Min = travel.minY;
            row.Max = travel.maxY;
        } else if (row.Id == kIdAccuracy) {
            row.Choices = AccuracyLabels();
        }
    }
}

void CCommPost1Model::OnCoordsChanged()
{
    // Index 1 between parts and index 0 within parts both stand for G92, so the subprograms move
    // to index 1, G52. Nothing moves them back when the choice between parts changes again.
    if (BetweenPartsCoords == 1 && PartSubprogramCoords == 0)
        PartSubprogramCoords = 1;
}

bool CCommPost1Model::MacroPositioningAvailable() const
{
    // With machine coordinates (G53) between parts the subprogram settings no longer matter.
    if (BetweenPartsCoords == 0)
        return false;
    // Without part subprograms positioning is available. With them it takes incremental
    // coordinates (2) and no grid macro: coordinates 2 with GridMacro 0 gives true, while
    // GridMacro 1 or coordinates 1 gives false.
    return !(PartSubprograms != 0 && (PartSubprogramCoords != 2 || GridMacro != 0));
}

void CCommPost1Model::ApplyMacroRule()
{
    // The function may be unset, in which case nothing happens. It is called every time
    // positioning is found unavailable, not just on the change, so it must bear repeated calls.
    if (!MacroPositioningAvailable() && editor_.MacroPositioningLost)
        editor_.MacroPositioningLost();
}

std::vector<CString> CCommPost1Model::AccuracyLabels() const
{
    // Both unit systems offer two steps, so the index in PostAccuracy stays valid when the units
    // change, though its meaning does not: index 1 is 0.001 mm here and 0.0001 inch below.
    if (PostUnits == 1)
        return {u"0.01", u"0.001"};
    return {u"0.001", u"0.0001"};
}

// Takes the values as stored; neither OnCoordsChanged nor ApplyMacroRule runs here, so the caller
// has to apply those rules.
void CCommPost1Model::LoadFromConfig(const CConfigData& c)
{
    BetweenPartsCoords = c.BetweenPartsCoords;
    PartSubprogramCoords = c.PartSubprogramCoords;
    M50AtProgramStart = c.M50AtProgramStart;
    M50AtProgramEnd = c.M50AtProgramEnd;
    M50AtSheetStart = c.M50AtSheetStart;
    M50AtSheetEnd = c.M50AtSheetEnd;
    // The configuration keeps a flag that is nonzero for inch, while the buttons count from inch =
    // 0, so the value is turned round here and back again in StoreToConfig.
    PostUnits = c.PostInch != 0 ? 0 : 1;
    PostAccuracy = c.PostAccuracy;
    InteriorZMode = c.InteriorZMode;
    ExteriorZMode = c.ExteriorZMode;
    M47ForLongMoves = c.M47ForLongMoves;
    M47MoveDistance = c.M47MoveDistance;
    IgnoreHeadRaisePenalty = c.IgnoreHeadRaisePenalty;
    PartSubprograms = c.PartSubprograms;
    GridMacro = c.GridMacro;
    PartSubsAtMin = c.PartSubsAtMin;
    SheetSubprograms = c.SheetSubprograms;
    OneFilePerSheet = c.OneFilePerSheet;
    CustomSheetOrder = c.CustomSheetOrder;
    SheetOrderDecreasing = c.SheetOrderDecreasing;
    SheetOrderCriterion = c.SheetOrderCriterion;
    ReturnHeadAfterSheet = c.ReturnHeadAfterSheet;
    ReturnHeadX = c.ReturnHeadX;
    ReturnHeadY = c.ReturnHeadY;
    // Comes last because the accuracy texts are chosen from the PostUnits just loaded.
    RefreshLimits();
}

void CCommPost1Model::StoreToConfig(CConfigData& c)
{
    c.BetweenPartsCoords = BetweenPartsCoords;
    c.PartSubprogramCoords = PartSubprogramCoords;
    c.M50AtProgramStart = M50AtProgramStart;
    c.M50AtProgramEnd = M50AtProgramEnd;
    c.M50AtSheetStart = M50AtSheetStart;
    c.M50AtSheetEnd = M50AtSheetEnd;
    // Metric, index 1, becomes 0. A loaded inch flag other than 0 or 1 comes back as 1.
    c.PostInch = PostUnits == 0 ? 1 : 0;
    c.PostAccuracy = PostAccuracy;
    c.InteriorZMode = InteriorZMode;
    c.ExteriorZMode = ExteriorZMode;
    c.M47ForLongMoves = M47ForLongMoves;
    c.M47MoveDistance = M47MoveDistance;
    c.IgnoreHeadRaisePenalty = IgnoreHeadRaisePenalty;
    c.PartSubprograms = PartSubprograms;
    c.GridMacro = GridMacro;
    c.PartSubsAtMin = PartSubsAtMin;
    c.SheetSubprograms = SheetSubprograms;
    c.OneFilePerSheet = OneFilePerSheet;
    c.CustomSheetOrder = CustomSheetOrder;
    c.SheetOrderDecreasing = SheetOrderDecreasing;
    c.SheetOrderCriterion = SheetOrderCriterion;
    c.ReturnHeadAfterSheet = ReturnHeadAfterSheet;
    c.ReturnHeadX = ReturnHeadX;
    c.ReturnHeadY = ReturnHeadY;
}

} // namespace tarnex::config

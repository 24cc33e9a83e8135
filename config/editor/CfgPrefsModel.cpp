/*
 * Holds the values of the preferences page, describes them as form rows and moves them between the
 * page and the configuration. The rows point straight at the model's members, so an edit lands
 * there and reaches the configuration only through StoreToConfig. The model also tells the editor
 * whether a sorter interface is on. When that changes, OnSorterChanged swaps six posting options
 * that belong to CCommPost1Model, reaching them through functions which that model sets on the
 * editor, so both models must exist by then.
 */
#include "config/editor/CfgPrefsModel.h"

#include "platform/FormRow.h"

#include <algorithm>
#include <iterator>

namespace tarnex::config {

namespace {

// The options a sorter needs: one file and one subprogram per sheet, no pallet changes.
constexpr CConfigEditorModel::SorterOptions kForSorter = {1, 1, 0, 0, 0, 0};

} // namespace

// The rows keep addresses of this object's members, and their conditions and the editor's function
// keep `this`. The model must therefore stay at one address for as long as the rows or the editor
// are in use. The conditions read the members whenever they are called, so a changed box takes
// effect without rebuilding the rows.
CCfgPrefsModel::CCfgPrefsModel(CConfigEditorModel& editor) : editor_(editor)
{
    // Asked once, for the decimals of the hole area row; loading and storing ask again for their
    // own conversion factor.
    const bool inches = editor_.Inches();
    CFormRow accuracy{.Id = kIdAccuracy,
                      .Label = u"Conversion accuracy:",
                      .Kind = FormKind::Float,
                      .Member = &ConversionAccuracy,
                      .Range = FormRange::Exact,
                      .Min = 0.001,
                      .Max = 0.999,
                      .Enabled = [this] { return ConvertSplines != 0; }};
    // An area: converted here with the square of the factor, so the row has no units.
    CFormRow holeArea{.Id = kIdHoleArea,
                      .Label = u"Minimum hole area:",
                      .Kind = FormKind::Float,
                      .Member = &MinHoleAreaShown,
                      .DecimalsInch = inches ? 3 : 1};
    CFormRow buffer{.Id = 3036,
                    .Label = u"Buffer zone:",
                    .Kind = FormKind::Float,
                    .Member = &AvoidanceBufferZone,
                    .Units = FormUnits::Length,
                    .DecimalsMm = 3};
    CFormRow sections{.Id = kIdSections,
                      .Label = u"Number of sections:",
                      .Kind = FormKind::Int,
                      .Member = &AvoidanceSections,
                      .Range = FormRange::Exact,
                      .Min = 1,
                      .Max = 150};
    // The member holds the index of the choice: 1 opens the line offset below, 2 the arc offset,
    // and 0 or 3 leave both closed.
    CFormRow location{.Id = kIdLeadInLocation,
                      .Label = u"Preferred Lead In Location:",
                      .Kind = FormKind::Radio,
                      .Member = &PreferredLeadInLocation,
                      .Choices = {u"Automatic", u"Nearest Line", u"Nearest Arc", u"Nearest Intersection"}};
    // Makes the two lead-in offset rows, which differ in id, member and condition. The label stays
    // empty here and is set after the list is built.
    auto offset = [](int id, float* member, std::function<bool()> enabled) {
        return CFormRow{.Id = id,
                        .Label = {},
                        .Kind = FormKind::Float,
                        .Member = member,
                        .Units = FormUnits::Length,
                        .Range = FormRange::Exact,
                        .Min = 0.01,
                        .Max = 9.99,
                        .DecimalsMm = 3,
                        .Enabled = std::move(enabled)};
    };
    CFormRow utilization{.Id = 3293,
                         .Label = u"Material Utilization Calculations:",
                         .Kind = FormKind::Radio,
                         .Member = &UtilizationAreaMode,
                         .Choices = {u"Use true area of parts", u"Ignore area of internal features",
                                     u"Use simple rectangular area of parts"}};
    rows_ = {
        CheckRow(3232, u"Use same directory for CAD, part, nest, and NC files", &OneFolderForAll),
        CheckRow(3234, u"Ignore outline lead in when nesting", &IgnoreOutlineLeadInNesting),
        CheckRow(3250, u"Ignore lead in when calculating part size", &IgnoreLeadInPartSize),
        CheckRow(kIdConvertSplines, u"Convert splines and ellipses to arcs", &ConvertSplines),
        accuracy,
        CheckRow(kIdTovel, u"Interface with KORVANE Tovel", &TovelInterface),
        CheckRow(kIdSorter, u"Interface with ASTES4 Sort (Tovel-300)", &SorterInterface),
        CheckRow(3238, u"Ignore cutter compensation when plotting NC code.", &PlotIgnoresCutterComp),
        CheckRow(3239, u"Use G85 (or G84 T3) for etched features.", &EtchWithG85),
        CheckRow(3236, u"Sort part editing functions.", &SortPartEditFunctions),
        CheckRow(3241, u"Ignore text entities in CAD files", &IgnoreCadText),
        CheckRow(3242, u"Use alternate nest view printing method", &AltNestPrinting),
        CheckRow(3243, u"Display order number column", &ShowOrderNumberColumn),
        CheckRow(3244, u"Check for overlapping parts before generating NC", &CheckOverlapBeforeNc),
        CheckRow(3245, u"Append date/time to default filenames", &AppendDateTimeToNames),
        CheckRow(3251, u"Remember print orientation for each file type", &RememberPrintOrientation),
        CheckRow(3252, u"Determine inch/metric from drawing extents", &UnitsFromDrawingExtents),
        CheckRow(3255, u"Nest parts without outlines", &NestWithoutOutlines),
        CheckRow(3256, u"Allow window maximize", &AllowWindowMaximize),
        holeArea,
        buffer,
        sections,
        CheckRow(3240, u"Process etched features first", &EtchFeaturesFirst),
        location,
        offset(kIdLineOffset, &LeadInLineOffset, [this] { return PreferredLeadInLocation == 1; }),
        offset(kIdArcOffset, &LeadInArcOffset, [this] { return PreferredLeadInLocation == 2; }),
        utilization,
        CheckRow(3253, u"Include sheet boundaries in calculations", &UtilizationIncludesBorders),
        CheckRow(kIdPlaySounds, u"Play Sounds", &PlaySounds),
    };
    // 24 and 25 are the positions of the two offset rows in the list above, counted from 0. A row
    // inserted or removed before them must shift these numbers, or the labels land on other rows.
    rows_[24].Label = u"Nearest Line:";
    rows_[25].Label = u"Nearest Arc:";
    // Fills the members the rows already point at, and sets sorterWasOn_ before a box can change.
    LoadFromConfig(editor_.Work());
    editor_.SetPageModel(ConfigPage::Preferences, this);
    // The answer comes from the boxes as they stand on the page, not from the stored
    // configuration, so CCommPost1Model's rows close as soon as a box is ticked.
    editor_.SorterInterfaceOn = [this] { return TovelInterface != 0 || SorterInterface != 0; };
}

// Acts on the change of "either box on", not on each box. The options pass through the editor's
// GetSorterOptions and SetSorterOptions, which the CCommPost1Model constructor sets.
void CCfgPrefsModel::OnSorterChanged()
{
    const bool on = TovelInterface != 0 || SorterInterface != 0;
    // With Tovel already on, ticking the second box leaves `on` true and ends here. Without this
    // test the second tick would save the sorter's own values 1, 1, 0, 0, 0, 0 over the user's
    // options, and those could not come back.
    if (on == sorterWasOn_)
        return;
    sorterWasOn_ = on;
    if (on) {
        // Must run before the options are set, since it keeps what they were. The six come in the
        // order CCommPost1Model uses: one file per sheet, sheet subprograms, then M50 at program
        // start, program end, sheet start and sheet end.
        SorterSavedOptions = editor_.GetSorterOptions();
        editor_.SetSorterOptions(kForSorter);
    } else {
        // The saved options are also part of the configuration, so they can come back even when
        // the sorter was switched on in an earlier session.
        editor_.SetSorterOptions(SorterSavedOptions);
    }
}

// Replaces every value on the page, including edits not yet stored. It sets the sorter state
// directly and does not go through OnSorterChanged, so loading leaves the posting options alone.
void CCfgPrefsModel::LoadFromConfig(const CConfigData& c)
{
    // Millimetres per inch, used here for the area alone; the lengths are copied as they are, and
    // their rows carry length units instead.
    const double factor = editor_.Inches() ? 1.0 : 25.4;
    OneFolderForAll = c.OneFolderForAll;
    IgnoreOutlineLeadInNesting = c.IgnoreOutlineLeadInNesting;
    IgnoreLeadInPartSize = c.IgnoreLeadInPartSize;
    ConvertSplines = c.ConvertSplines;
    ConversionAccuracy = c.ConversionAccuracy;
    TovelInterface = c.TovelInterface;
    SorterInterface = c.SorterInterface;
    PlotIgnoresCutterComp = c.PlotIgnoresCutterComp;
    EtchWithG85 = c.EtchWithG85;
    SortPartEditFunctions = c.SortPartEditFunctions;
    IgnoreCadText = c.IgnoreCadText;
    AltNestPrinting = c.AltNestPrinting;
    ShowOrderNumberColumn = c.ShowOrderNumberColumn;
    CheckOverlapBeforeNc = c.CheckOverlapBeforeNc;
    AppendDateTimeToNames = c.AppendDateTimeToNames;
    RememberPrintOrientation = c.RememberPrintOrientation;
    UnitsFromDrawingExtents = c.UnitsFromDrawingExtents;
    NestWithoutOutlines = c.NestWithoutOutlines;
    AllowWindowMaximize = c.AllowWindowMaximize;
    // An area needs the factor twice: 0.01 square inch shows as 0.01 * 25.4 * 25.4 = 6.4516 square
    // millimetres.
    MinHoleAreaShown = static_cast<float>(c.MinHoleArea * factor * factor);
    // Keeps the exact pair of stored and shown value, so that StoreToConfig can recognise an
    // untouched area by comparing the shown one.
    holeAreaAsLoaded_ = {c.MinHoleArea, MinHoleAreaShown};
    AvoidanceBufferZone = c.AvoidanceBufferZone;
    AvoidanceSections = c.AvoidanceSections;
    EtchFeaturesFirst = c.EtchFeaturesFirst;
    PreferredLeadInLocation = c.PreferredLeadInLocation;
    LeadInLineOffset = c.LeadInLineOffset;
    LeadInArcOffset = c.LeadInArcOffset;
    UtilizationAreaMode = c.UtilizationAreaMode;
    UtilizationIncludesBorders = c.UtilizationIncludesBorders;
    PlaySounds = c.PlaySounds;
    // Copies the whole configuration array, so the model's array must be at least as long; the
    // same holds for the three sorter arrays below.
    std::copy(std::begin(c.SorterSavedOptions), std::end(c.SorterSavedOptions), SorterSavedOptions.begin());
    // Takes the loaded boxes as the starting state. If it stayed false for a configuration with a
    // sorter on, the next box change would count as switching on and overwrite the saved options.
    sorterWasOn_ = TovelInterface != 0 || SorterInterface != 0;
    // Both sound arrays run in the order nesting, conversion, NC; StoreToConfig relies on the same
    // indices.
    Sounds.On = {c.NestDoneSoundOn, c.ConvertDoneSoundOn, c.NcDoneSoundOn};
    Sounds.File = {c.NestDoneSoundFile, c.ConvertDoneSoundFile, c.NcDoneSoundFile};
    std::copy(std::begin(c.SorterFolders), std::end(c.SorterFolders), SorterFolders.begin());
    std::copy(std::begin(c.SorterMaterialNames), std::end(c.SorterMaterialNames), SorterMaterialNames.begin());
    std::copy(std::begin(c.SorterMaterialCodes), std::end(c.SorterMaterialCodes), SorterMaterialCodes.begin());
}

// Writes the page's values into `c` without checking ranges; the limits are stated in the rows
// only.
void CCfgPrefsModel::StoreToConfig(CConfigData& c)
{
    // The shown area is in the units of the last load, so a changed area converts back correctly
    // only while the editor still reports those units.
    const double factor = editor_.Inches() ? 1.0 : 25.4;
    c.OneFolderForAll = OneFolderForAll;
    c.IgnoreOutlineLeadInNesting = IgnoreOutlineLeadInNesting;
    c.IgnoreLeadInPartSize = IgnoreLeadInPartSize;
    c.ConvertSplines = ConvertSplines;
    c.ConversionAccuracy = ConversionAccuracy;
    c.TovelInterface = TovelInterface;
    c.SorterInterface = SorterInterface;
    c.PlotIgnoresCutterComp = PlotIgnoresCutterComp;
    c.EtchWithG85 = EtchWithG85;
    c.SortPartEditFunctions = SortPartEditFunctions;
    c.IgnoreCadText = IgnoreCadText;
    c.AltNestPrinting = AltNestPrinting;
    c.ShowOrderNumberColumn = ShowOrderNumberColumn;
    c.CheckOverlapBeforeNc = CheckOverlapBeforeNc;
    c.AppendDateTimeToNames = AppendDateTimeToNames;
    c.RememberPrintOrientation = RememberPrintOrientation;
    c.UnitsFromDrawingExtents = UnitsFromDrawingExtents;
    c.NestWithoutOutlines = NestWithoutOutlines;
    c.AllowWindowMaximize = AllowWindowMaximize;
    // An area nobody changed goes back as it was read: the square of the factor and back drifts.
    c.MinHoleArea = MinHoleAreaShown == holeAreaAsLoaded_.second
                        ? holeAreaAsLoaded_.first
                        : static_cast<float>(MinHoleAreaShown / (factor * factor));
    c.AvoidanceBufferZone = AvoidanceBufferZone;
    c.AvoidanceSections = AvoidanceSections;
    c.EtchFeaturesFirst = EtchFeaturesFirst;
    c.PreferredLeadInLocation = PreferredLeadInLocation;
    c.LeadInLineOffset = LeadInLineOffset;
    c.LeadInArcOffset = LeadInArcOffset;
    c.UtilizationAreaMode = UtilizationAreaMode;
    c.UtilizationIncludesBorders = UtilizationIncludesBorders;
    c.PlaySounds = PlaySounds;
    // Stored even while no sorter is on, so the last saved set survives until the next switch-on
    // replaces it.
    std::copy(SorterSavedOptions.begin(), SorterSavedOptions.end(), std::begin(c.SorterSavedOptions));
    c.NestDoneSoundOn = Sounds.On[0];
    c.ConvertDoneSoundOn = Sounds.On[1];
    c.NcDoneSoundOn = Sounds.On[2];
    c.NestDoneSoundFile = Sounds.File[0];
    c.ConvertDoneSoundFile = Sounds.File[1];
    c.NcDoneSoundFile = Sounds.File[2];
    std::copy(SorterFolders.begin(), SorterFolders.end(), std::begin(c.SorterFolders));
    std::copy(SorterMaterialNames.begin(), SorterMaterialNames.end(), std::begin(c.SorterMaterialNames));
    std::copy(SorterMaterialCodes.begin(), SorterMaterialCodes.end(), std::begin(c.SorterMaterialCodes));
}

} // namespace tarnex::config

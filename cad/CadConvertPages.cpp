/*
 * Builds the rows of the general, advanced and lead pages of the default part properties, and of
 * the small property dialogs opened from the advanced page. Rows hold pointers into the data they
 * edit, and many of their show and enable rules read the same data or the page model again
 * whenever they are called, so record and model must outlive the rows. The three pages bind to the
 * shared record directly, so an edit lands there at once. The feature dialogs bind to a private
 * copy, which reaches the record through Apply. Choices, limits and units are worked out while the
 * rows are built, so a change in what they depend on needs a new call of Rows.
 */
#include "cad/CadConvertPages.h"

#include "cad/CadBatch.h"
#include "config/ConfigData.h"
#include "config/MachineType.h"

namespace tarnex::cad {

namespace {

// The flag is an int32_t, so the rules elsewhere test it against 0. Without `shown` the row
// carries an empty function, which means it has no show rule of its own.
CFormRow Check(int id, const char16_t* label, int32_t* member, std::function<bool()> shown = {})
{
    return CFormRow{
        .Id = id, .Label = CString(label), .Kind = FormKind::Check, .Member = member, .Shown = std::move(shown)};
}

// Leaves the row's kind at its default and marks the value as a length. Callers add decimals or a
// show rule to the returned row afterwards.
CFormRow Length(int id, const char16_t* label, float* member, double min, double max)
{
    return CFormRow{.Id = id,
                    .Label = CString(label),
                    .Member = member,
                    .Units = FormUnits::Length,
                    .Range = FormRange::Exact,
                    .Min = min,
                    .Max = max};
}

// For plain integers such as angles: no unit is set, so the limits are in the number's own terms.
CFormRow Whole(int id, const char16_t* label, int32_t* member, double min, double max)
{
    return CFormRow{.Id = id,
                    .Label = CString(label),
                    .Kind = FormKind::Int,
                    .Member = member,
                    .Range = FormRange::Exact,
                    .Min = min,
                    .Max = max};
}

// Machine type 3 has the second bank of processes and the options of its own.
bool IsType3(const CConfigData& config) { return IsMachine(config.MachineType, MachineKind::RV10_160i); }

} // namespace

// `drawingLayers` may be null, as it is for a batch; LayerRows then works from the record alone.
CGeneralPageModel::CGeneralPageModel(CDefaultPartProps& props, const CConfigData& config,
                                     const CTypedPtrList<CLayerItem>* drawingLayers)
    : props_(props), config_(config), drawingLayers_(drawingLayers)
{}

bool CGeneralPageModel::ArcToleranceShown() const { return !config_.IsRV70OrKVFiberControl(); }

// Gives the larger of the configured minimum and 0.0001, so a configuration holding 0 still yields
// a positive limit. For example 0 gives 0.0001, while 0.002 is used as it is.
float CGeneralPageModel::ArcToleranceMinimum() const
{
    return config_.MinArcTolerance > 0.0001f ? config_.MinArcTolerance : 0.0001f;
}

std::vector<CFormRow> CGeneralPageModel::Rows()
{
    // The record keeps the position in this list, not the angle: RotationIndex 3 is 30 degrees and
    // 6 is 90. Inserting or reordering entries would change the meaning of values already stored.
    std::vector<CString> rotations;
    for (const char16_t* r : {u"0", u"5", u"10", u"30", u"45", u"60", u"90", u"120", u"180"})
        rotations.emplace_back(r);
    // The lower limit is read from the configuration now, whereas the show rule set below asks
    // again each time it is called. Four decimals in inches are needed to enter the smallest
    // limit, 0.0001, and the largest, 9.9999.
    CFormRow arc = Length(kArcTolerance, u"Arc tolerance:", &props_.ArcTolerance, ArcToleranceMinimum(), 9.9999);
    arc.DecimalsInch = 4;
    arc.DecimalsMm = 3;
    arc.Shown = [this] { return ArcToleranceShown(); };
    return {
        CFormRow{.Id = kGrain,
                 .Label = CString(u"Grain direction:"),
                 .Kind = FormKind::Combo,
                 .Member = &props_.Grain,
                 .Choices = {CString(u"X"), CString(u"Y"), CString(u"None")}},
        CFormRow{.Id = kRotation,
                 .Label = CString(u"Rotation angle:"),
                 .Kind = FormKind::Combo,
                 .Member = &props_.RotationIndex,
                 .Choices = rotations},
        arc,
        Check(kMirror, u"Allow mirror image", &props_.MirrorImage),
        Check(kAutoPair, u"Auto pair", &props_.AutoPair),
        Check(kCommonLine, u"Common line", &props_.CommonLine),
        Check(kIntCcw, u"Interior paths CCW", &props_.IntCCW),
        Check(kExtCcw, u"Exterior paths CCW", &props_.ExtCCW),
    };
}

std::vector<CLayerItem*> CGeneralPageModel::LayerRows()
{
    // With a drawing, FillLayerRows combines its layers with the record's; without one, the rows
    // are the record's own layers in list order. The pointers in that second case are to the
    // record's items, not copies, so the list must be fetched again after Insert or Delete.
    if (drawingLayers_)
        return FillLayerRows(props_, *drawingLayers_);
    std::vector<CLayerItem*> rows;
    for (CLayerItem* row : props_.Layers)
        rows.push_back(row);
    return rows;
}

CString CGeneralPageModel::OtherLayersText() const
{
    // ProcessNames is read only for 0 to 11. Other numbers, such as 12 or -1, give an empty text
    // instead of reading outside the names.
    const int p = props_.ProcessIdx;
    return p >= 0 && p < 12 ? config_.ProcessNames[p] : CString();
}

CLayerItem* CGeneralPageModel::Insert() { return InsertLayerRow(props_); }

bool CGeneralPageModel::Delete(const CLayerItem* row) { return DeleteLayerRow(props_, row); }

CAdvancedPageModel::CAdvancedPageModel(CDefaultPartProps& props, const CConfigData& config)
    : props_(props), config_(config)
{
    // Without rapid pierce the combo has just items 0 and 1, so a stored 2 would select an item
    // that is not there. It falls back to 0, the normal start, and this changes the record as soon
    // as the page model is made.
    if (!config_.RapidPierce && props_.StartOfCut > 1)
        props_.StartOfCut = 0;
}

bool CAdvancedPageModel::FullFeature() const { return config_.IsFullFeatureControl(); }

std::vector<CString> CAdvancedPageModel::StartOfCutChoices() const
{
    // The position is the value stored in StartOfCut: 0 normal, 1 no pierce, 2 rapid pierce. The
    // second item changes its wording with the control but keeps its number, and the optional item
    // must stay last so that the others do not shift.
    std::vector<CString> items{CString(u"G84 (Normal)")};
    items.emplace_back(FullFeature() ? u"G85 (No Pierce)" : u"G84 T3 (No Pierce)");
    if (config_.RapidPierce)
        items.emplace_back(u"G84 T2 (Rapid Pierce)");
    return items;
}

std::vector<CFormRow> CAdvancedPageModel::Rows()
{
    // Both rules capture the model and look at the configuration on each call, so the rows must
    // not be used after the model is gone.
    const auto type3 = [this] { return IsType3(config_); };
    const auto fullOr3 = [this] { return IsType3(config_) || FullFeature(); };
    return {
        Check(kCornerRadius, u"Corner Radius", &props_.CornerRadiusStatus),
        Check(kExactStop, u"Exact Stop", &props_.ExactStopStatus),
        Check(kRampedStart, u"Ramped Start", &props_.RampedStartStatus),
        Check(kRampedEnd, u"Ramped End", &props_.RampedEndStatus),
        Check(kCornerRamping, u"Corner Ramping", &props_.CornerRampStatus),
        Check(kAutoTab, u"Auto Tabbing", &props_.AutoTab),
        Check(kCornerLoop, u"Corner Looping", &props_.CornerLoop),
        Check(kZHold, u"Z-Axis Servo Hold", &props_.ZHoldStatus),
        Check(kM37, u"End cut with M37", &props_.M37),
        Check(kAntidive, u"Antidive disabled (M130)", &props_.AntidiveDisable, fullOr3),
        Check(kOptGas, u"Optional Gas (M67)", &props_.OptGasStatus),
        Check(kOptStandoff, u"Optional Standoff (M45)", &props_.OptStandoff, fullOr3),
        Check(kDynamicGas, u"Dynamic Assist Gas (M68)", &props_.DynamicGas, type3),
        CFormRow{.Id = kStartOfCut,
                 .Label = CString(u"Start of cut:"),
                 .Kind = FormKind::Combo,
                 .Member = &props_.StartOfCut,
                 .Choices = StartOfCutChoices()},
    };
}

const std::vector<CAdvancedPageModel::CButton>& CAdvancedPageModel::PropertyButtons()
{
    // Pairs each properties button with the check box that governs it. A button added here also
    // needs a case in ButtonEnabled, or it stays disabled. The table is built on the first call
    // and lives until the program ends, so the returned reference stays valid.
    static const std::vector<CButton> buttons = {
        {kCornerRadiusProps, kCornerRadius},
        {kExactStopProps, kExactStop},
        {kRampedStartProps, kRampedStart},
        {kRampedEndProps, kRampedEnd},
        {kCornerRampProps, kCornerRamping},
        {kAutoTabProps, kAutoTab},
        {kCornerLoopProps, kCornerLoop},
        {kZHoldProps, kZHold},
        {kOptGasProps, kOptGas},
    };
    return buttons;
}

bool CAdvancedPageModel::ButtonEnabled(int button) const
{
    // The answer comes from the record, not from the check box on screen, so a click must be
    // stored before this is asked. An unknown id counts as disabled.
    switch (button) {
    case kCornerRadiusProps:
        return props_.CornerRadiusStatus != 0;
    case kExactStopProps:
        return props_.ExactStopStatus != 0;
    case kRampedStartProps:
        return props_.RampedStartStatus != 0;
    case kRampedEndProps:
        return props_.RampedEndStatus != 0;
    case kCornerRampProps:
        return props_.CornerRampStatus != 0;
    case kAutoTabProps:
        return props_.AutoTab != 0;
    case kCornerLoopProps:
        return props_.CornerLoop != 0;
    case kZHoldProps:
        return props_.ZHoldStatus != 0;
    case kOptGasProps:
        return props_.OptGasStatus != 0;
    default:
        return false;
    }
}

bool CAdvancedPageModel::EditAutoTabbing(const std::function<bool(CAutoTabValues&)>& autoTab,
                                         const std::function<bool(CTabValues&)>& tabEdit)
{
    // The values are given by position, so their order must match the fields of CAutoTabValues:
    // path, type, direction, nominal distance, minimum distance.
    CAutoTabValues a{props_.AutoTabPath, props_.AutoTabType, props_.AutoTabDirection, props_.AutoTabNomDist,
                     props_.AutoTabMinDist};
    // Refusing the first dialog leaves the record untouched, and the second one is not opened.
    if (!autoTab(a))
        return false;
    // Stored before the second dialog opens, so these values stay even if that one is cancelled.
    props_.AutoTabPath = a.Path;
    props_.AutoTabType = a.Type;
    props_.AutoTabDirection = a.Direction;
    props_.AutoTabNomDist = a.NominalDistance;
    props_.AutoTabMinDist = a.MinimumDistance;
    CTabValues t;
    t.TabLength = props_.TabLength;
    t.Lead = props_.TabLead;
    t.InheritLead = props_.TabInheritLead;
    t.FullFeature = FullFeature();
    // Without a full feature control the second dialog starts from type 0 whatever the record
    // holds. Accepting it writes back the type that the dialog leaves in `t`.
    t.TabType = t.FullFeature ? props_.TabType : 0;
    t.WeldOffset = props_.WeldOffset;
    t.WeldDistance = props_.WeldDistance;
    t.WeldProcess = props_.WeldProcess;
    // Still true, because the values of the first dialog are already in the record and the caller
    // has a change to deal with.
    if (!tabEdit(t))
        return true;
    props_.TabLead = t.Lead;
    props_.TabLength = t.TabLength;
    props_.TabType = t.TabType;
    props_.WeldOffset = t.WeldOffset;
    props_.WeldDistance = t.WeldDistance;
    props_.WeldProcess = t.WeldProcess;
    props_.TabInheritLead = t.InheritLead;
    return true;
}

std::vector<CFormRow> CLeadPageModel::Rows()
{
    // All lead rows and their rules refer to the one lead that Lead() returns now. Rows built
    // earlier keep pointing at that lead, so they must be built again when another lead is to be
    // edited.
    CDefaultLead& lead = Lead();
    const auto standardIn = [&lead] { return lead.LICustom == 0; };
    const auto customIn = [&lead] { return lead.LICustom != 0; };
    const auto standardOut = [&lead] { return lead.LOCustom == 0; };
    const auto customOut = [&lead] { return lead.LOCustom != 0; };
    // Mode 1 is the second radio choice, "%": the feedrate then has no unit and must lie between 1
    // and 100. In any other mode it is shown as a feed, without a range check. Switching the radio
    // does not alter rows already built.
    const bool percent = lead.LIFeedMode == 1;
    CFormRow feed{.Id = kInFeed,
                  .Label = CString(u"Feedrate:"),
                  .Kind = FormKind::Int,
                  .Member = &lead.LIFeed,
                  .Units = percent ? FormUnits::None : FormUnits::Feed,
                  .Range = percent ? FormRange::Exact : FormRange::None,
                  .Min = 1,
                  .Max = 100,
                  .Shown = standardIn};
    CFormRow inLength = Length(kInLength, u"Length:", &lead.LILength, 0, 9.999);
    inLength.Shown = standardIn;
    CFormRow inAngle = Whole(kInAngle, u"Angle:", &lead.LIAngle, 0, 180);
    inAngle.Shown = standardIn;
    // Unlike the lead in, whose length starts at 0, the lead out also accepts negative lengths,
    // down to -9.999.
    CFormRow outLength = Length(kOutLength, u"Length:", &lead.LOLength, -9.999, 9.999);
    outLength.Shown = standardOut;
    CFormRow outAngle = Whole(kOutAngle, u"Angle:", &lead.LOAngle, 0, 180);
    outAngle.Shown = standardOut;
    std::vector<CFormRow> rows;
    // Takes the rows by value so that it can move them on, stamps the group on each and appends
    // them. The order of the calls below is therefore the order of the boxes in the result.
    const auto box = [&rows](const char16_t* group, std::vector<CFormRow> of) {
        for (CFormRow& row : of) {
            row.Group = group;
            rows.push_back(std::move(row));
        }
    };
    box(kGroupWhich, {Check(kSameLeads, u"Use same values for interior and exterior features", &props_.SameLeads),
                      CFormRow{.Id = kWhichLead,
                               .Kind = FormKind::Combo,
                               .Member = &props_.WhichLead,
                               .Choices = {CString(u"Interior features"), CString(u"Exterior feature")},
                               .Enabled = [this] { return WhichLeadEnabled(); }}});
    // The custom check box has no show rule, so the user can always switch back. With LICustom at
    // 0 the length, angle, feed and exact stop rows appear; otherwise the name takes their place.
    // The lead out box works the same way with LOCustom.
    box(kGroupLeadIn, {Check(kCustomIn, u"Custom Lead In", &lead.LICustom), inLength, inAngle, feed,
                       CFormRow{.Id = kFeedValue,
                                .Kind = FormKind::Radio,
                                .Member = &lead.LIFeedMode,
                                .Choices = {FeedValueCaption(), CString(u"%")},
                                .ChoiceIds = {kFeedValue, kFeedPercent},
                                .Shown = standardIn},
                       Check(kInExactStop, u"Exact Stop", &lead.LIExactStop, standardIn),
                       CFormRow{.Id = kInName,
                                .Label = CString(u"Lead in name:"),
                                .Kind = FormKind::Text,
                                .Member = &lead.LIName,
                                .Shown = customIn}});
    box(kGroupLeadOut, {Check(kCustomOut, u"Custom Lead Out", &lead.LOCustom), outLength, outAngle,
                        CFormRow{.Id = kOutName,
                                 .Label = CString(u"Lead out name:"),
                                 .Kind = FormKind::Text,
                                 .Member = &lead.LOName,
                                 .Shown = customOut}});
    return rows;
}

// `values_` is a copy taken at construction. Cancelling therefore needs no undo: the model is
// dropped without a call to Apply.
CFeaturePropsModel::CFeaturePropsModel(Kind kind, CDefaultPartProps& props, bool fullFeature)
    : kind_(kind), props_(props), values_(props), fullFeature_(fullFeature)
{}

int CFeaturePropsModel::DialogId() const
{
    // Each feature has a dialog of its own; 0 comes back only for a kind that has no case here.
    switch (kind_) {
    case Kind::CornerRadius:
        return 248;
    case Kind::ExactStop:
        return 249;
    case Kind::CornerRamp:
        return 250;
    case Kind::ZHold:
        return 251;
    case Kind::OptGas:
        return 252;
    case Kind::CornerLoop:
        return 1722;
    }
    return 0;
}

CString CFeaturePropsModel::Caption() const
{
    switch (kind_) {
    case Kind::CornerRadius:
        return CString(u"Corner Radius Properties");
    case Kind::ExactStop:
        return CString(u"Exact Stop Properties");
    case Kind::CornerRamp:
        return CString(u"Corner Ramp Properties");
    case Kind::ZHold:
        return CString(u"Z Axis Servo Hold Properties");
    case Kind::OptGas:
        return CString(u"Optional Gas Properties");
    case Kind::CornerLoop:
        return CString(u"Corner Loop Properties");
    }
    return {};
}

std::vector<CFormRow> CFeaturePropsModel::Rows()
{
    // The rows point into the model's copy, not the record, and the enable rules below hold a
    // reference to it. The model must stay alive and in place while the rows are in use.
    DefaultPartPropsValues& v = values_;
    switch (kind_) {
    case Kind::CornerRadius:
        return {Length(kCrRadius, u"Radius:", &v.CornerRadius, 0.01, 9.99),
                Whole(kCrMaxAngle, u"Max angle:", &v.CornerRadiusMaxAngle, 1, 179),
                Length(kCrMinLength, u"Min length:", &v.CornerRadiusMinLength, 0.01, 9.99)};
    case Kind::ExactStop:
        // Clearing the box only disables the angle; its number is kept and Apply still stores it.
        return {Check(kEsUseMaxAngle, u"Maximum angle", &v.ExactStopUseMaxAngle),
                CFormRow{.Id = kEsMaxAngle, .Kind = FormKind::Int, .Member = &v.ExactStopMaxAngle, .Enabled = [&v] {
                             return v.ExactStopUseMaxAngle != 0;
                         }}};
    case Kind::CornerRamp:
        return {Check(kCrampUseMaxAngle, u"Maximum angle", &v.CornerRampUseMaxAngle),
                CFormRow{.Id = kCrampMaxAngle, .Kind = FormKind::Int, .Member = &v.CornerRampMaxAngle, .Enabled = [&v] {
                             return v.CornerRampUseMaxAngle != 0;
                         }}};
    case Kind::ZHold: {
        // Copied into a local so that the show rule holds the value itself and needs no access to
        // the model.
        const bool full = fullFeature_;
        // ZHoldM38 is the position of the radio choice: 0 for M36, 1 for M38. The P value can be
        // edited only with M38, and it appears only on a full feature control, so both conditions
        // must hold before a user can change it.
        return {CFormRow{.Id = kZhM36,
                         .Kind = FormKind::Radio,
                         .Member = &v.ZHoldM38,
                         .Choices = {CString(u"M36"), CString(u"M38")},
                         .ChoiceIds = {kZhM36, kZhM38}},
                CFormRow{.Id = kZhPValue,
                         .Label = CString(u"P"),
                         .Kind = FormKind::Int,
                         .Member = &v.ZHoldPValue,
                         .Enabled = [&v] { return v.ZHoldM38 == 1; },
                         .Shown = [full] { return full; }},
                CFormRow{.Id = kZhAfterPierce,
                         .Kind = FormKind::Radio,
                         .Member = &v.ZHoldLeadin,
                         .Choices = {CString(u"After pierce"), CString(u"After lead in")},
                         .ChoiceIds = {kZhAfterPierce, kZhAfterLeadIn}}};
    }
    case Kind::OptGas:
        // The time is in seconds, so it has no length unit and uses three decimals in both inch
        // and metric display, enough for the smallest value, 0.001.
        return {Check(kOgDwell, u"Dwell after M67", &v.OptGasDwell),
                CFormRow{.Id = kOgTime,
                         .Label = CString(u"sec."),
                         .Member = &v.OptGasTime,
                         .Range = FormRange::Exact,
                         .Min = 0.001,
                         .Max = 99.99,
                         .DecimalsInch = 3,
                         .DecimalsMm = 3,
                         .Enabled = [&v] { return v.OptGasDwell != 0; }}};
    case Kind::CornerLoop:
        return {Length(kClRadius, u"Radius:", &v.CLRadius, 0.01, 1.0),
                Whole(kClMaxAngle, u"Max angle:", &v.CLAngle, 1, 175)};
    }
    return {};
}

void CFeaturePropsModel::Apply()
{
    // Writes back just the fields of this feature. Copying the whole of `values_` would overwrite
    // anything else changed in the record since the model was made. No limits are checked here, so
    // call it after the rows' values have passed.
    const DefaultPartPropsValues& v = values_;
    switch (kind_) {
    case Kind::CornerRadius:
        props_.CornerRadius = v.CornerRadius;
        props_.CornerRadiusMaxAngle = v.CornerRadiusMaxAngle;
        props_.CornerRadiusMinLength = v.CornerRadiusMinLength;
        break;
    case Kind::ExactStop:
        props_.ExactStopUseMaxAngle = v.ExactStopUseMaxAngle;
        props_.ExactStopMaxAngle = v.ExactStopMaxAngle;
        break;
    case Kind::CornerRamp:
        props_.CornerRampUseMaxAngle = v.CornerRampUseMaxAngle;
        props_.CornerRampMaxAngle = v.CornerRampMaxAngle;
        // RampIn and RampOut have no rows in this dialog's list but belong to the same feature, so
        // changes made to them in the copy are stored together with the angle.
        props_.RampIn.Copy(v.RampIn);
        props_.RampOut.Copy(v.RampOut);
        break;
    case Kind::ZHold:
        props_.ZHoldM38 = v.ZHoldM38;
        props_.ZHoldPValue = v.ZHoldPValue;
        props_.ZHoldLeadin = v.ZHoldLeadin;
        break;
    case Kind::OptGas:
        props_.OptGasDwell = v.OptGasDwell;
        props_.OptGasTime = v.OptGasTime;
        break;
    case Kind::CornerLoop:
        props_.CLRadius = v.CLRadius;
        props_.CLAngle = v.CLAngle;
        break;
    }
}

} // namespace tarnex::cad

/*
 * Keeps the machine page's values in members that stand between the configuration and the rows
 * showing them. The constructor builds rows that point at those members, loads the working copy
 * and gives the editor callbacks, through which other pages read the machine type, table size and
 * travel limits or ask for new arc defaults. A new type or table size replaces the values that
 * depend on it, while LoadFromConfig takes the stored ones as they are. The table size is held
 * once in tableSize_ and mirrored into one index for each of three lists.
 */
#include "config/editor/MachCfgModel.h"

#include "config/MachineType.h"
#include "config/editor/ConfigSets.h"

#include <cmath>

namespace tarnex::config {

namespace {

// Millimetres per inch for a metric display, otherwise 1. Inch values are multiplied by it to be
// shown and divided by it to be stored.
double Factor(bool inches) { return inches ? 1.0 : 25.4; }

} // namespace

CMachCfgModel::CMachCfgModel(CConfigEditorModel& editor) : editor_(editor)
{
    BuildRows();
    LoadFromConfig(editor_.Work());
    // The editor keeps this pointer, and the callbacks below capture it too, so the model must
    // stay at one address for as long as the editor may use them.
    editor_.SetPageModel(ConfigPage::Machine, this);
    editor_.MachineType = [this] { return machineType_; };
    editor_.TableSize = [this] { return tableSize_; };
    editor_.ArcDefaultsChanged = [this] { SetDefaultArcParms(); };
    editor_.TravelLimits = [this] {
        return CConfigEditorModel::Travel{travelMinX_, travelMaxX_, travelMinY_, travelMaxY_};
    };
}

void CMachCfgModel::BuildRows()
{
    std::vector<CString> types;
    for (int t = 0; t < kMachineTypeCount; ++t)
        types.push_back(MachineTypeName(t));
    // Types 14 to 17 hide the arc rows, but their members are still loaded and stored, so the
    // values survive a visit to such a type.
    const auto arcShown = [this] { return ArcParmsShown(); };
    CFormRow type{.Id = kIdType, .Label = u"Type:", .Kind = FormKind::Combo, .Member = &machineType_};
    type.Choices = types;
    CFormRow size{.Id = kIdTableSize, .Label = u"Table size:", .Kind = FormKind::Combo, .Member = &sizeList_};
    size.Choices = {u"4 x 8", u"5 x 10", u"6 x 12", u"8 x 20", u"Other"};
    // RV70 and KVFiber machines use the two lists below, whose indexes stand for other sizes than
    // the ones here.
    size.Shown = [this] {
        return !IsMachine(machineType_, MachineKind::RV70) && !IsMachine(machineType_, MachineKind::KVFiber);
    };
    CFormRow size14{.Id = kIdTableSize14, .Label = u"Table size:", .Kind = FormKind::Combo, .Member = &size14List_};
    size14.Choices = {u"3015", u"4020"};
    size14.Shown = [this] { return IsMachine(machineType_, MachineKind::RV70); };
    CFormRow size15{.Id = kIdTableSize15, .Label = u"Table size:", .Kind = FormKind::Combo, .Member = &size15List_};
    size15.Choices = {u"3015", u"4020", u"Other"};
    size15.Shown = [this] { return IsMachine(machineType_, MachineKind::KVFiber); };
    rows_ = {type, size, size14, size15};
    for (CFormRow& row : rows_)
        row.Group = kGroupMachine;
    // This table and travelLabels are read with the same index, so their orders must match.
    const std::pair<int, float*> travel[] = {
        {kIdMinX, &travelMinX_}, {kIdMaxX, &travelMaxX_}, {kIdMinY, &travelMinY_}, {kIdMaxY, &travelMaxY_}};
    const char16_t* travelLabels[] = {u"Min X:", u"Max X:", u"Min Y:", u"Max Y:"};
    for (int i = 0; i < 4; ++i)
        rows_.push_back(CFormRow{.Id = travel[i].first,
                                 .Label = travelLabels[i],
                                 .Kind = FormKind::Float,
                                 .Member = travel[i].second,
                                 .Units = FormUnits::Length,
                                 .Group = kGroupTravel});
    rows_.push_back(CFormRow{.Id = kIdFeedConstant,
                             .Label = u"Feedrate constant:",
                             .Kind = FormKind::Int,
                             .Member = &feedConstant_,
                             .Range = FormRange::Exact,
                             .Min = 1,
                             .Max = 99999,
                             .Shown = arcShown,
                             .Group = kGroupArc});
    rows_.push_back(CFormRow{.Id = kIdTolerance,
                             .Label = u"To:",
                             .Kind = FormKind::Float,
                             .Member = &tolerance_,
                             .Units = FormUnits::Length,
                             .DecimalsInch = 5,
                             .DecimalsMm = 4,
                             .Shown = arcShown,
                             .Group = kGroupArc});
    // Shown as the whole part of the stored value times the factor, so converted here.
    rows_.push_back(CFormRow{.Id = kIdMinArcFeed,
                             .Label = u"Min. arc feedrate:",
                             .Kind = FormKind::Int,
                             .Member = &minArcFeedShown_,
                             .Range = FormRange::Exact,
                             .Min = 1,
                             .Max = 9999,
                             .Shown = arcShown,
                             .Group = kGroupArc});
    rows_.push_back(CFormRow{.Id = kIdNoEtchSlowdown,
                             .Label = u"Don't slow down etching",
                             .Kind = FormKind::Check,
                             .Member = &noEtchSlowdown_,
                             .Shown = arcShown,
                             .Group = kGroupArc});
    CFormRow repo{
        .Id = kIdRepositioning, .Label = u"Repositioning:", .Kind = FormKind::Combo, .Member = &repositionMode_};
    repo.Choices = {u"None", u"Manual (in load frame)", u"Manual (in main frame)"};
    repo.Shown = [this] { return RepositioningShown(); };
    repo.Enabled = [this] { return RepositioningEnabled(); };
    repo.Group = kGroupRepositioning;
    rows_.push_back(repo);
}

void CMachCfgModel::LoadFromConfig(const CConfigData& config)
{
    machineType_ = config.MachineType;
    tableSize_ = config.TableSize;
    travelMinX_ = config.TravelMinX;
    travelMaxX_ = config.TravelMaxX;
    travelMinY_ = config.TravelMinY;
    travelMaxY_ = config.TravelMaxY;
    feedConstant_ = config.ArcFeedrateConstant;
    tolerance_ = config.ArcToleranceOffset;
    // The cast cuts the fraction: a stored 31 is 787.4 in millimetres and shows as 787.
    minArcFeedShown_ = static_cast<int>(config.MinArcFeedrate * Factor(editor_.Inches()));
    noEtchSlowdown_ = config.NoEtchSlowdown;
    repositionMode_ = config.RepositionMode;
    for (size_t i = 0; i < zones_.size(); ++i)
        zones_[i] = config.ClampZones[i];
    Folder = config.ConfigFolder;
    Repo = RepoValues::From(config);
    // The list indexes are derived from tableSize_ and not stored, so they are refreshed once it
    // has its new value.
    ShowTableSize();
}

void CMachCfgModel::StoreToConfig(CConfigData& config)
{
    config.MachineType = machineType_;
    config.TableSize = tableSize_;
    config.TravelMinX = travelMinX_;
    config.TravelMaxX = travelMaxX_;
    config.TravelMinY = travelMinY_;
    config.TravelMaxY = travelMaxY_;
    config.ArcFeedrateConstant = feedConstant_;
    config.ArcToleranceOffset = tolerance_;
    // Adding 0.5 rounds to the nearest whole number and makes up for the fraction cut at load: 787
    // / 25.4 + 0.5 is about 31.48 and stores 31 again. Without it 30.98 would become 30, and the
    // feedrate would change without an edit.
    config.MinArcFeedrate = static_cast<int32_t>(minArcFeedShown_ / Factor(editor_.Inches()) + 0.5);
    config.NoEtchSlowdown = noEtchSlowdown_;
    config.RepositionMode = repositionMode_;
    for (size_t i = 0; i < zones_.size(); ++i)
        config.ClampZones[i] = zones_[i];
    config.ConfigFolder = Folder;
    Repo.To(config);
}

// Sets the index of each list, hidden ones included. The first list uses the size itself as its
// index. The second knows only sizes 1 and 2 and falls back to its first entry. The third maps 1,
// 2 and 4 to its three entries and has no selection for the rest, so size 3 gives 3, 0 and -1.
void CMachCfgModel::ShowTableSize()
{
    sizeList_ = tableSize_;
    size14List_ = tableSize_ == 2 ? 1 : 0;
    size15List_ = tableSize_ == 1 ? 0 : tableSize_ == 2 ? 1 : tableSize_ == 4 ? 2 : -1;
}

// Replaces the feedrate constant and the tolerance, hand-entered values included, and leaves the
// minimum arc feedrate alone. It also runs through the editor's ArcDefaultsChanged when the
// fast-pack choice changes.
void CMachCfgModel::SetDefaultArcParms()
{
    // Both members are in inches: the rows convert them for display.
    const ArcParms p = DefaultArcParms(machineType_, editor_.LookAheadControl(), editor_.FastPackMachine(), tableSize_);
    feedConstant_ = p.feedrateConstant;
    tolerance_ = static_cast<float>(p.toleranceOffset);
}

void CMachCfgModel::OnMachineTypeChanged()
{
    // The row has already written the new type into machineType_, so the old one has to come from
    // the editor. If both are equal the user picked the same entry again, and the defaults must
    // not overwrite edited values.
    const int oldType = editor_.ShownType();
    if (oldType == machineType_)
        return;
    SetDefaultArcParms();
    editor_.ChangeMachineType(oldType, machineType_);
    editor_.FillTimeStudyDefaults(machineType_, tableSize_);
    // An RV20Sm does not keep feed-rate mode 2, which falls back to 0. Both callbacks are tested
    // because they may not have been set.
    if (IsMachine(machineType_, MachineKind::RV20Sm) && editor_.FeedrateMode && editor_.FeedrateMode() == 2 &&
        editor_.SetFeedrateMode)
        editor_.SetFeedrateMode(0);
    editor_.SetModified(true);
}

void CMachCfgModel::OnTableSizeChanged(int listId)
{
    // Only the list that changed is read, because the same index means different sizes: index 1 is
    // size 1 in the first list but size 2 in the other two. An id that matches no list leaves the
    // size alone, and the method returns without touching the defaults.
    int size = tableSize_;
    if (listId == kIdTableSize)
        size = sizeList_;
    else if (listId == kIdTableSize14)
        size = size14List_ == 1 ? 2 : 1;
    else if (listId == kIdTableSize15)
        size = size15List_ == 0 ? 1 : size15List_ == 1 ? 2 : 4;
    if (size == tableSize_)
        return;
    tableSize_ = size;
    // Brings the other two lists into line: picking 4020 in the third list gives size 2, which the
    // first list shows as 6 x 12.
    ShowTableSize();
    ApplyTableSize();
}

void CMachCfgModel::ApplyTableSize()
{
    SetDefaultArcParms();
    // Limits typed by hand are lost here, so this must run only when the size has really changed.
    // tableSize_ has to hold the new size already, since the arc, travel and time-study defaults
    // are all looked up with it.
    const TravelLimits limits = DefaultTravelLimits(machineType_, tableSize_);
    travelMinX_ = static_cast<float>(limits.minX);
    travelMinY_ = static_cast<float>(limits.minY);
    travelMaxX_ = static_cast<float>(limits.maxX);
    travelMaxY_ = static_cast<float>(limits.maxY);
    editor_.FillTimeStudyDefaults(machineType_, tableSize_);
    editor_.SetModified(true);
}

CString CMachCfgModel::TravelCaption() const
{
    return editor_.Inches() ? u"Travel Limits (in.)" : u"Travel Limits (mm.)";
}

CString CMachCfgModel::ClampCaption() const
{
    return editor_.Inches() ? u"Default Clamp Zones (in.)" : u"Default Clamp Zones (mm.)";
}

} // namespace tarnex::config

#include "config/editor/TimeStudyModels.h"

#include "platform/FormRow.h"
#include "platform/Interaction.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarnex::config {

namespace {

constexpr int kNonContact[4] = {380, 320, 415, 580};
constexpr int kContact[4] = {540, 300, 750, 1000};
constexpr int kOlderNonContact[4] = {500, 275, 525, 850};
constexpr int kOlderContact[4] = {590, 275, 850, 1125};
// Elements of a Z set in the order of the four edits.
constexpr int kZElement[4] = {0, 1, 3, 2};

void Copy4(const int (&from)[4], int (&to)[4]) { std::copy(std::begin(from), std::end(from), std::begin(to)); }

CFormRow Accel(int id, const CString& label, float* member)
{
    return CFormRow{.Id = id, .Label = label, .Kind = FormKind::Float, .Member = member, .DecimalsInch = 2};
}

} // namespace

CTimeStudyPageModel::CTimeStudyPageModel(CConfigEditorModel& editor, ConfigPage page) : editor_(editor)
{
    editor_.SetPageModel(page, this);
}

void CTimeStudyPageModel::AddRow(CFormRow row, const CString& unitText)
{
    if (!unitText.IsEmpty())
        unitTexts_.emplace_back(row.Id, unitText);
    rows_.push_back(std::move(row));
}

void CTimeStudyPageModel::AddTime(int id, const CString& label, int* member)
{
    AddRow(WholeRow(id, label, member), u"ms");
}

void CTimeStudyPageModel::AddZRows()
{
    AddTime(kIdZFull, u"Z up full (M42):", &z_[0]);
    AddTime(kIdZPartial, u"Z up partial (M47):", &z_[1]);
    AddTime(kIdZDownFull, u"Z down from full up:\n(M41 after a M42)", &z_[2]);
    AddTime(kIdZDownPartial, u"Z down from partial:\n(M41 after a M47)", &z_[3]);
}

void CTimeStudyPageModel::LoadCommon(const CConfigData& config)
{
    Copy4(config.NonContactZ, nonContact_);
    Copy4(config.ContactZ, contact_);
    headType_ = config.HeadType;
    ShowZ();
}

void CTimeStudyPageModel::StoreCommon(CConfigData& config)
{
    TakeShownZ();
    config.HeadType = headType_;
    Copy4(nonContact_, config.NonContactZ);
    Copy4(contact_, config.ContactZ);
}

void CTimeStudyPageModel::TakeShownZ()
{
    int* set = shownHeadType_ == 0 ? contact_ : nonContact_;
    for (int i = 0; i < 4; ++i)
        set[kZElement[i]] = z_[i];
}

void CTimeStudyPageModel::ShowZ()
{
    shownHeadType_ = headType_;
    const int* set = headType_ == 0 ? contact_ : nonContact_;
    for (int i = 0; i < 4; ++i)
        z_[i] = set[kZElement[i]];
}

void CTimeStudyPageModel::OnHeadTypeChanged()
{
    if (headType_ == shownHeadType_)
        return;
    TakeShownZ();
    ShowZ();
}

bool CTimeStudyPageModel::RestoreDefaults()
{
    if (!editor_.Interaction().AskYesNo(u"Restore time study constants to default values?", false))
        return false;
    editor_.Work().ResetTimeStudy();
    LoadFromConfig(editor_.Work());
    editor_.SetModified(true);
    return true;
}

CTimeStudyModel::CTimeStudyModel(CConfigEditorModel& editor) : CTimeStudyPageModel(editor, ConfigPage::TimeStudy)
{
    AddRow(WholeRow(kIdRapidSpeed, u"Rapid speed:", &RapidSpeed, FormUnits::Feed));
    AddRow(Accel(3161, u"Rapid acc/dec:", &RapidAccel), u"g");
    AddRow(Accel(3172, u"Contouring acc/dec:", &ContourAccel), u"g");
    AddRow(WholeRow(3169, u"Max cutting jerk:", &MaxCuttingJerk), u"in/sec³");
    AddRow(WholeRow(3171, u"Rapids (G00) jerk:", &RapidJerk), u"in/sec³");
    AddRow(WholeRow(3174, u"Smart rapids jerk:", &SmartRapidJerk), u"in/sec³");
    CFormRow head{.Id = kIdHeadType, .Label = u"Head type:", .Kind = FormKind::Combo, .Member = &headType_};
    head.Choices = {u"Contact", u"Non-contact"};
    AddRow(head);
    AddZRows();
    AddTime(3173, u"Standoff change time:", &StandoffChangeTime);
    AddTime(3179, u"High standoff  time:", &HighStandoffTime);
    AddRow(WholeRow(3176, u"Pallet exchange time:", &PalletExchangeTime), u"sec.");
    AddTime(3167, u"Shutter open time:", &ShutterOpenTime);
    AddTime(3168, u"Assist gas time:", &AssistGasTime);
    AddTime(3180, u"Gas purge time:", &GasPurgeTime);
    AddTime(3175, u"Focus change time:", &FocusChangeTime);
    AddTime(3178, u"Beam size change time:", &BeamSizeChangeTime);
    AddRow(CheckRow(3153, u"Speed gas", &SpeedGasTiming));
    AddRow(CheckRow(3170, u"Block delete", &BlockDeleteTiming));
    AddRow(CheckRow(3223, u"Fast short rapids", &FastShortRapids));
    AddRow(CheckRow(3222, u"Enhanced move diagnostic display", &EnhancedMoveDiagnostics));
    LoadFromConfig(editor.Work());
}

void CTimeStudyModel::LoadFromConfig(const CConfigData& c)
{
    RapidSpeed = c.RapidSpeed;
    RapidAccel = c.RapidAccel;
    ContourAccel = c.ContourAccel;
    MaxCuttingJerk = c.MaxCuttingJerk;
    RapidJerk = c.RapidJerk;
    SmartRapidJerk = c.SmartRapidJerk;
    StandoffChangeTime = c.StandoffChangeTime;
    HighStandoffTime = c.HighStandoffTime;
    PalletExchangeTime = c.PalletExchangeTime;
    ShutterOpenTime = c.ShutterOpenTime;
    AssistGasTime = c.AssistGasTime;
    GasPurgeTime = c.GasPurgeTime;
    FocusChangeTime = c.FocusChangeTime;
    BeamSizeChangeTime = c.BeamSizeChangeTime;
    SpeedGasTiming = c.SpeedGasTiming;
    BlockDeleteTiming = c.BlockDeleteTiming;
    FastShortRapids = c.FastShortRapids;
    EnhancedMoveDiagnostics = c.EnhancedMoveDiagnostics;
    LoadCommon(c);
}

void CTimeStudyModel::StoreToConfig(CConfigData& c)
{
    c.RapidSpeed = RapidSpeed;
    c.RapidAccel = RapidAccel;
    c.ContourAccel = ContourAccel;
    c.MaxCuttingJerk = MaxCuttingJerk;
    c.RapidJerk = RapidJerk;
    c.SmartRapidJerk = SmartRapidJerk;
    c.StandoffChangeTime = StandoffChangeTime;
    c.HighStandoffTime = HighStandoffTime;
    c.PalletExchangeTime = PalletExchangeTime;
    c.ShutterOpenTime = ShutterOpenTime;
    c.AssistGasTime = AssistGasTime;
    c.GasPurgeTime = GasPurgeTime;
    c.FocusChangeTime = FocusChangeTime;
    c.BeamSizeChangeTime = BeamSizeChangeTime;
    c.SpeedGasTiming = SpeedGasTiming;
    c.BlockDeleteTiming = BlockDeleteTiming;
    c.FastShortRapids = FastShortRapids;
    c.EnhancedMoveDiagnostics = EnhancedMoveDiagnostics;
    StoreCommon(c);
}

void CTimeStudyModel::SetDefaultsFor(int type, int size, int fastPack)
{
    auto row = [this](int rs, float ra, float ca, int mj, int rj, int sj) {
        RapidSpeed = rs;
        RapidAccel = ra;
        ContourAccel = ca;
        MaxCuttingJerk = mj;
        RapidJerk = rj;
        SmartRapidJerk = sj;
    };
    const auto bySize = [size](float s0, float s1, float other) { return size == 0 ? s0 : size == 1 ? s1 : other; };
    if (type == 6 || type == 8)
        row(size == 0 ? 1600 : size == 1 ? 1400 : 1200, 0.5f, 0.1f, 1000, 3000, 2000);
    else if (size == 3)
        row(6000, 1.0f, 1.0f, 18000, 8000, 8000);
    else if (type == 9 || type == 10)
        row(7200, bySize(1.8f, 1.5f, 1.3f), bySize(1.8f, 1.65f, 1.5f), 24000, 18000, 18000);
    else if (fastPack)
        row(7200, 1.5f, bySize(1.8f, 1.65f, 1.5f), 24000, 18000, 18000);
    else {
        const float a = bySize(1.2f, 1.1f, 1.0f);
        row(6000, a, a, 18000, 8000, 8000);
    }
    AssistGasTime = 100;
    BlockDeleteTiming = 1;
    headType_ = 1;
    SpeedGasTiming = EnhancedMoveDiagnostics = FastShortRapids = 0;
    ShutterOpenTime = 375;
    StandoffChangeTime = 250;
    HighStandoffTime = 230;
    GasPurgeTime = 2000;
    FocusChangeTime = 220;
    BeamSizeChangeTime = 1600;
    PalletExchangeTime = 15;
    std::copy(std::begin(kNonContact), std::end(kNonContact), nonContact_);
    std::copy(std::begin(kContact), std::end(kContact), contact_);
    ShowZ();
}

CFanucTimesModel::CFanucTimesModel(CConfigEditorModel& editor) : CTimeStudyPageModel(editor, ConfigPage::FanucTimes)
{
    const auto clamping = [this] { return ArcRadiusClamping != 0; };
    AddRow(WholeRow(kIdRapidSpeed, u"Rapid speed:", &RapidSpeed, FormUnits::Feed));
    AddTime(3161, u"Rapid accel time:", &RapidAccelTime);
    AddTime(3167, u"Shutter open time:", &ShutterOpenTime);
    AddTime(3178, u"M25 time:", &M25Time);
    AddTime(3171, u"G89 time:", &G89Time);
    AddTime(3172, u"G84 time:", &G84Time);
    CFormRow head{.Id = kIdHeadType, .Label = u"Head type:", .Kind = FormKind::Combo, .Member = &headType_};
    head.Choices = {u"Contact", u"Non-contact"};
    AddRow(head);
    AddZRows();
    AddTime(3169, u"Cutting accel time:", &CuttingAccelTime);
    AddTime(3173, u"Standoff change time:", &StandoffChangeTime);
    AddRow(WholeRow(3176, u"Pallet exchange time:", &PalletExchangeTime), u"sec.");
    AddRow(CheckRow(kIdArcClamping, u"Feedrate clamping by arc radius", &ArcRadiusClamping));
    CFormRow maxFeed = WholeRow(kIdClampMaxFeed, u"Max feedrate for radius R:", &ArcClampMaxFeed, FormUnits::Feed);
    maxFeed.Enabled = clamping;
    AddRow(maxFeed);
    AddRow(CFormRow{.Id = kIdClampRadius,
                    .Label = u"Arc radius (R):",
                    .Kind = FormKind::Float,
                    .Member = &ArcClampRadius,
                    .Units = FormUnits::Length,
                    .Enabled = clamping});
    CFormRow minFeed = WholeRow(kIdClampMinFeed, u"Min. clamping feedrate:", &ArcClampMinFeed, FormUnits::Feed);
    minFeed.Enabled = clamping;
    AddRow(minFeed);
    AddTime(3174, u"Before interpolation time:", &BeforeInterpolationTime);
    AddTime(3175, u"After interpolation time:", &AfterInterpolationTime);
    AddRow(CheckRow(3170, u"Block delete", &BlockDeleteTiming));
    LoadFromConfig(editor.Work());
}

void CFanucTimesModel::LoadFromConfig(const CConfigData& c)
{
    RapidSpeed = c.RapidSpeed;
    RapidAccelTime = c.RapidAccelTime;
    ShutterOpenTime = c.ShutterOpenTime;
    M25Time = c.M25Time;
    G89Time = c.G89Time;
    G84Time = c.G84Time;
    CuttingAccelTime = c.CuttingAccelTime;
    StandoffChangeTime = c.StandoffChangeTime;
    PalletExchangeTime = c.PalletExchangeTime;
    ArcRadiusClamping = c.ArcRadiusClamping;
    ArcClampMaxFeed = c.ArcClampMaxFeed;
    ArcClampMinFeed = c.ArcClampMinFeed;
    ArcClampRadius = c.ArcClampRadius;
    BeforeInterpolationTime = c.BeforeInterpolationTime;
    AfterInterpolationTime = c.AfterInterpolationTime;
    BlockDeleteTiming = c.BlockDeleteTiming;
    LoadCommon(c);
}

void CFanucTimesModel::StoreToConfig(CConfigData& c)
{
    c.RapidSpeed = RapidSpeed;
    c.RapidAccelTime = RapidAccelTime;
    c.ShutterOpenTime = ShutterOpenTime;
    c.M25Time = M25Time;
    c.G89Time = G89Time;
    c.G84Time = G84Time;
    c.CuttingAccelTime = CuttingAccelTime;
    c.StandoffChangeTime = StandoffChangeTime;
    c.PalletExchangeTime = PalletExchangeTime;
    c.ArcRadiusClamping = ArcRadiusClamping;
    c.ArcClampMaxFeed = ArcClampMaxFeed;
    c.ArcClampMinFeed = ArcClampMinFeed;
    c.ArcClampRadius = ArcClampRadius;
    c.BeforeInterpolationTime = BeforeInterpolationTime;
    c.AfterInterpolationTime = AfterInterpolationTime;
    c.BlockDeleteTiming = BlockDeleteTiming;
    StoreCommon(c);
}

void CFanucTimesModel::SetDefaultsFor(int type, int size, int)
{
    BeforeInterpolationTime = size == 0 || size == 1 ? 96 : 112;
    RapidSpeed = size == 0 ? 1600 : size == 1 ? 1400 : 1200;
    const bool rv30 = type == 2 || type == 4;
    ShutterOpenTime = rv30 ? 375 : 800;
    G89Time = rv30 ? 850 : 1150;
    G84Time = rv30 ? 295 : 390;
    CuttingAccelTime = 96;
    AfterInterpolationTime = 24;
    RapidAccelTime = 144;
    M25Time = 230;
    StandoffChangeTime = 350;
    PalletExchangeTime = 15;
    BlockDeleteTiming = 1;
    headType_ = 1;
    ArcRadiusClamping = 0;
    ArcClampMaxFeed = 100;
    ArcClampMinFeed = 40;
    ArcClampRadius = 0.1f;
    std::copy(std::begin(kOlderNonContact), std::end(kOlderNonContact), nonContact_);
    std::copy(std::begin(kOlderContact), std::end(kOlderContact), contact_);
    ShowZ();
}

CRV70TimeStudyModel::CRV70TimeStudyModel(CConfigEditorModel& editor)
    : CTimeStudyPageModel(editor, ConfigPage::RV70TimeStudy)
{
    AddRow(WholeRow(kIdRapidSpeed, u"Rapid speed:", &RapidSpeed, FormUnits::Feed));
    AddRow(Accel(3161, u"Rapid acc/dec:", &RapidAccel), u"g");
    AddRow(Accel(3172, u"Contouring acc/dec:", &ContourAccel), u"g");
    // A ramp time of 0 would divide the jerk by zero.
    CFormRow contourRamp = WholeRow(kIdContourRamp, u"Contouring ramp time:\n(P-AXIS-00195)", &ContourRampTime);
    contourRamp.Range = FormRange::Exact;
    contourRamp.Min = 1;
    contourRamp.Max = 99999;
    AddRow(contourRamp, u"ms");
    CFormRow rapidRamp = WholeRow(kIdRapidRamp, u"Rapid ramp time:\n(P-AXIS-00200)", &RapidRampTime);
    rapidRamp.Range = FormRange::Exact;
    rapidRamp.Min = 1;
    rapidRamp.Max = 99999;
    AddRow(rapidRamp, u"ms");
    AddZRows();
    AddTime(3173, u"Standoff change time:", &StandoffChangeTime);
    AddTime(3179, u"High standoff  time:", &HighStandoffTime);
    AddRow(WholeRow(3176, u"Pallet exchange time:", &PalletExchangeTime), u"sec.");
    AddTime(3168, u"Assist gas time:", &AssistGasTime);
    AddTime(3180, u"Gas purge time:", &GasPurgeTime);
    AddTime(3175, u"Focus change time:", &FocusChangeTime);
    AddRow(CheckRow(3153, u"Speed gas", &SpeedGasTiming));
    AddRow(CheckRow(3170, u"Block delete", &BlockDeleteTiming));
    AddRow(CheckRow(3222, u"Enhanced move diagnostic display", &EnhancedMoveDiagnostics));
    LoadFromConfig(editor.Work());
}

void CRV70TimeStudyModel::LoadFromConfig(const CConfigData& c)
{
    RapidSpeed = c.RapidSpeed;
    RapidAccel = c.RapidAccel;
    ContourAccel = c.ContourAccel;
    ContourRampTime = c.ContourRampTime;
    RapidRampTime = c.RapidRampTime;
    StandoffChangeTime = c.StandoffChangeTime;
    HighStandoffTime = c.HighStandoffTime;
    PalletExchangeTime = c.PalletExchangeTime;
    AssistGasTime = c.AssistGasTime;
    GasPurgeTime = c.GasPurgeTime;
    FocusChangeTime = c.FocusChangeTime;
    SpeedGasTiming = c.SpeedGasTiming;
    BlockDeleteTiming = c.BlockDeleteTiming;
    EnhancedMoveDiagnostics = c.EnhancedMoveDiagnostics;
    // Only the non-contact set is shown.
    LoadCommon(c);
    headType_ = 1;
    ShowZ();
}

void CRV70TimeStudyModel::StoreToConfig(CConfigData& c)
{
    c.RapidSpeed = RapidSpeed;
    c.RapidAccel = RapidAccel;
    c.ContourAccel = ContourAccel;
    c.ContourRampTime = ContourRampTime;
    c.RapidRampTime = RapidRampTime;
    c.StandoffChangeTime = StandoffChangeTime;
    c.HighStandoffTime = HighStandoffTime;
    c.PalletExchangeTime = PalletExchangeTime;
    c.AssistGasTime = AssistGasTime;
    c.GasPurgeTime = GasPurgeTime;
    c.FocusChangeTime = FocusChangeTime;
    c.SpeedGasTiming = SpeedGasTiming;
    c.BlockDeleteTiming = BlockDeleteTiming;
    c.EnhancedMoveDiagnostics = EnhancedMoveDiagnostics;
    TakeShownZ();
    Copy4(nonContact_, c.NonContactZ);
    if (RapidRampTime > 0)
        c.RapidJerk = static_cast<int32_t>(RapidAccel * 386.09 / (RapidRampTime / 1000.0));
}

void CRV70TimeStudyModel::SetDefaultsFor(int, int, int)
{
    RapidSpeed = 4724;
    RapidAccel = ContourAccel = 1.5f;
    ContourRampTime = RapidRampTime = 50;
    AssistGasTime = 100;
    BlockDeleteTiming = 1;
    SpeedGasTiming = EnhancedMoveDiagnostics = 0;
    StandoffChangeTime = 250;
    HighStandoffTime = 230;
    GasPurgeTime = 2000;
    FocusChangeTime = 220;
    PalletExchangeTime = 15;
    std::copy(std::begin(kNonContact), std::end(kNonContact), nonContact_);
    headType_ = 1;
    ShowZ();
}

} // namespace tarnex::config

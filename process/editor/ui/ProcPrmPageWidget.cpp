#include "process/editor/ui/ProcPrmPageWidget.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "platform/draw/DrawSurface.h"
#include "platform/ui/DataExchange.h"
#include "process/editor/PageToolTips.h"
#include "process/editor/ProcPrmDocument.h"
#include "process/editor/ProcPrmGraphs.h"
#include "process/editor/ProcPrmSheetModel.h"
#include "process/library/NozzleList.h"
#include "process/library/ProcPrmData.h"
#include "platform/ui/QtText.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnex::process::ui {

namespace {

constexpr int kIdNotes = 8037, kIdPierceMode = 8160, kIdFeedrate = 8004;
constexpr int kIdFabricGrid = 8086, kIdRampGrid = 8078, kIdLens = 8155, kIdNozzle = 8157;
constexpr int kIdDpcCheck = 8008, kIdDagCheck = 8016, kIdOptionCheck = 8092, kIdGraphView = 8115;

const char16_t* PierceModeName(int mode)
{
    static const char16_t* const kNames[] = {u"No pierce",  u"Fixed dwell time", u"Ramped power", u"Adaptive",
                                             u"Micro Weld", u"Precision Pierce", u"Clean Pierce"};
    return mode >= 0 && mode < 7 ? kNames[mode] : u"";
}

// A page tip as rich text: its title line in bold, the body in lines no wider than 400 pixels.
QString ToolTipHtml(const CString& tip)
{
    const QString text = Q(tip);
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    const QString title = end < 0 ? QString() : text.left(end);
    const QString body = end < 0 ? text : text.mid(end + 1);
    QString html = QStringLiteral("<table width=\"400\"><tr><td>");
    if (!title.isEmpty())
        html += QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b><br>");
    html += body.toHtmlEscaped()
                .replace(QLatin1Char('\r'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html + QStringLiteral("</td></tr></table>");
}

CString LengthUnit(const CPageUnits& u) { return CString(u.IsMetric() ? u"mm." : u"in."); }
CString FeedUnit(const CPageUnits& u) { return CString(u.IsMetric() ? u"mm/min." : u"IPM"); }
CString PressureUnit(const CPageUnits& u) { return CString(u.IsMetric() ? u"kPa." : u"PSI"); }

// A graph of a page, drawn from the page's values; a click reads the page first, so the graph
// shows what was typed.
class CPageGraph : public QWidget {
public:
    using Draw = std::function<void(draw::CDrawSurface&, const QRect&)>;
    CPageGraph(CProcPrmPageWidget& page, int id, Draw draw, int height = 150)
        : QWidget(&page), page_(page), draw_(std::move(draw))
    {
        setObjectName(QStringLiteral("id%1").arg(id));
        setProperty("pageGraph", true);
        setMinimumSize(360, height);
        setMaximumHeight(height);
        setToolTip(QStringLiteral("Click to redraw the graph"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        draw::CDrawSurface surface(painter);
        surface.SetMapping(1.0, 0, 0, false);
        draw_(surface, rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && page_.UpdateData(true))
            update();
    }

private:
    CProcPrmPageWidget& page_;
    Draw draw_;
};

} // namespace

CProcPrmPageWidget::CProcPrmPageWidget(ProcPage kind, CProcPrmSheetModel& sheet, QWidget* parent)
    : CPropertyPageBase(0, Q(PageCaption(kind)), parent), kind_(kind), sheet_(sheet)
{
    setObjectName(QStringLiteral("page%1").arg(int(kind)));
    fields_ = Fields();
    if (kind_ == ProcPage::Cut)
        BindCutTab();
    Build();
}

std::vector<CPageField> CProcPrmPageWidget::Fields()
{
    CProcPrmSheetModel& s = sheet_;
    const CProcPrmData& r = s.Record();
    const CConfigData& cfg = r.Config();
    const bool fiber = cfg.IsFiberControl();
    const bool rv10 = IsRv10StyleCode(r.laserCode);
    const std::vector<CString> ports = {CString(u"Port 1"), CString(u"Port 2")};
    std::vector<CPageField> f;
    switch (kind_) {
    case ProcPage::Pierce: {
        CPiercePage& p = s.Pierce;
        const auto length = [&p] { return LengthUnit(p.Units); };
        const auto active = [&p] { return p.Mode > 0; };
        f.push_back({kIdPierceMode, CString(u"Pierce mode:"), &p.Mode});
        f.push_back({8001, CString(u"Laser power:"), &p.Power, 0, [] { return CString(u"Watts"); }, active});
        f.push_back(
            {8003, CString(u"Frequency:"), &p.Frequency, 0, [] { return CString(u"Hz."); },
             [&p, rv10] { return p.Mode > 0 && !(rv10 && p.Mode == kPierceRamped) && p.Mode != kPierceAdaptive; }});
        f.push_back(
            {8005, CString(u"Duty cycle:"), &p.Duty, 0, [] { return CString(u"%"); },
             [&p, rv10] { return p.Mode > 0 && !(rv10 && p.Mode == kPierceRamped) && p.Mode != kPierceAdaptive; }});
        f.push_back({8002, CString(u"Pierce dwell:"), &p.Dwell, 2, [] { return CString(u"sec."); },
                     [&p] { return p.Mode > 0 && p.Mode != 6 && p.Mode != kPierceRamped; }});
        // In ramped power the dwell is the ramp's time, shown only.
        f.push_back({8049,
                     CString(u"Pierce dwell:"),
                     &rampedDwell_,
                     2,
                     [] { return CString(u"sec."); },
                     [&p] { return p.Mode == kPierceRamped; },
                     {},
                     true});
        f.push_back({8006, CString(u"Ramp from:"), &p.StandOffFrom, 3, length, active});
        f.push_back({8009, CString(u"Ramp to:"), &p.StandOffTo, 3, length,
                     [&p, rv10] { return p.Mode > 0 && p.Mode != 6 && !rv10; }});
        f.push_back({8119, CString(u"Z hold distance:"), &p.ZHold, 1, length,
                     [&p, rv10] { return p.Mode != 6 && p.Mode != kPierceMicroWeld && !rv10; }});
        if (cfg.UseGasNames)
            f.push_back({8157, CString(u"Assist gas:"), &p.AssistGas, 0, {}, active});
        else
            f.push_back({8157, CString(u"Assist gas:"), &p.GasPort, 0, {}, active, ports});
        if (fiber)
            f.push_back({8017, CString(u"Pressure:"), &p.Pressure, 1, [&p] { return PressureUnit(p.Units); }, active});
        else
            f.push_back(
                {8017, CString(u"Pressure:"), &p.PressureWhole, 0, [&p] { return PressureUnit(p.Units); }, active});
        f.push_back({8007, CString(u"Part coolant"), &p.PartCoolant, 0, {}, [&p, &s, &cfg] {
                         return p.Mode > 0 && p.Mode != kPierceMicroWeld && !IsRV40FiberOrPrcMachine(cfg) &&
                                !s.IsLayeredFabric();
                     }});
        f.push_back({8041, CString(u"Superpulse"), &p.Superpulse, 0, {}, [&p, &r] {
                         return r.GetLibraryFamily() == 1 && p.Mode > 0;
                     }});
        f.push_back({8296, CString(cfg.Raruze ? u"Beam profile:" : u"Beam size:"), &p.BeamSize, 0, {}, [&p, &cfg] {
                         return (cfg.IsRV40Control() || IsMachine(cfg.MachineType, MachineKind::RV50Prc) ||
                                 cfg.Raruze) &&
                                p.Mode > 0;
                     }});
        // Precision pierce: a final pulse after the initial one.
        const auto seconds = [] { return CString(u"sec."); };
        const auto precision = [&p] { return p.Mode == 5; };
        f.push_back({8058, CString(u"Final dwell:"), &p.FinalDwell, 2, seconds, precision});
        f.push_back({8004, CString(u"Beam OFF time:"), &p.BeamOffTime, 2, seconds, precision});
        f.push_back(
            {8051, CString(u"Final frequency:"), &p.FinalFrequency, 0, [] { return CString(u"Hz."); }, precision});
        f.push_back({8055, CString(u"Final duty cycle:"), &p.FinalDuty, 0, [] { return CString(u"%"); }, precision});
        // The process monitor's pierce-thru detection.
        const auto monitor = [&p, &r] { return p.IsProcessMonitorMode(r); };
        const auto detecting = [&p, monitor] { return monitor() && p.DetectThru; };
        const bool head = cfg.VeviduvoHead != 0;
        f.push_back({8164, CString(u"Detect pierce-thru"), &p.DetectThru, 0, {}, monitor});
        f.push_back({8169,
                     CString(u"Nozzle type:"),
                     &p.ThruLevel,
                     0,
                     {},
                     [detecting, head] { return detecting() && !head; },
                     {CString(u"Low light nozzle"), CString(u"Medium light nozzle"), CString(u"High light nozzle")}});
        f.push_back({8166, CString(u"Pierce-thru check time:"), &p.CheckTime, 2, seconds, detecting});
        f.push_back({8175, CString(u"Maximum pierce dwell:"), &maxDwell_, 2, seconds, detecting, {}, true});
        f.push_back({8282, CString(u"Pierce-thru threshold:"), &p.ThruThreshold, 0, {}, [detecting, head] {
                         return detecting() && head;
                     }});
        f.push_back({8285, CString(u"Adaptive pierce threshold:"), &p.AdaptiveThreshold, 0, {}, [monitor, head, &p] {
                         return monitor() && head && p.Mode == kPierceAdaptive;
                     }});
        // The dwell and pulse rows are named by the mode.
        for (CPageField& field : f) {
            if (field.Id == 8002)
                field.LabelOf = [&p, detecting] {
                    return CString(p.Mode == 5                  ? u"Initial dwell:"
                                   : p.Mode == kPierceMicroWeld ? u"Weld time:"
                                   : detecting()                ? u"Typical dwell:"
                                                                : u"Pierce dwell:");
                };
            else if (field.Id == 8003)
                field.LabelOf = [&p] { return CString(p.Mode == 5 ? u"Initial frequency:" : u"Frequency:"); };
            else if (field.Id == 8005)
                field.LabelOf = [&p] { return CString(p.Mode == 5 ? u"Initial duty cycle:" : u"Duty cycle:"); };
        }
        break;
    }
    case ProcPage::RapidPierce: {
        CRapidPiercePage& p = s.RapidPierce;
        f.push_back({8001, CString(u"Laser power:"), &p.Power, 0, [] { return CString(u"Watts"); }});
        f.push_back({8003, CString(u"Frequency:"), &p.Frequency, 0, [] { return CString(u"Hz."); }, {}, {}, true});
        f.push_back({8005, CString(u"Duty cycle:"), &p.Duty, 0, [] { return CString(u"%"); }, {}, {}, true});
        f.push_back({8006, CString(u"Nozzle standoff:"), &p.StandOff, 3, [&p] { return LengthUnit(p.Units); }});
        // The rapid pierce uses the pierce page's gas, shown here only.
        if (cfg.UseGasNames)
            f.push_back({8157, CString(u"Assist gas:"), &p.AssistGas, 0, {}, {}, {}, true});
        else
            f.push_back({8157, CString(u"Assist gas:"), &p.GasPort, 0, {}, {}, ports, true});
        f.push_back({8002, CString(u"Pierce time:"), &p.Time, 2, [] { return CString(u"sec."); }});
        f.push_back({8031, CString(u"Cool time:"), &p.CoolTime, 2, [] { return CString(u"sec."); }});
        f.push_back({8034, CString(u"Air blast off time:"), &p.BlastOffTime, 2, [] { return CString(u"sec."); }});
        f.push_back({8033, CString(u"Air blast on time:"), &p.BlastOnTime, 2, [] { return CString(u"sec."); }});
        if (fiber)
            f.push_back({8017, CString(u"Pressure:"), &p.Pressure, 1, [&p] { return PressureUnit(p.Units); }});
        else
            f.push_back({8017, CString(u"Pressure:"), &p.PressureWhole, 0, [&p] { return PressureUnit(p.Units); }});
        break;
    }
    case ProcPage::Cut: {
        CCutPage& c = s.Cut;
        const auto length = [&c] { return LengthUnit(c.Units); };
        const auto pressure = [&c] { return PressureUnit(c.Units); };
        const auto notFabric = [&s] { return !s.IsLayeredFabric(); };
        f.push_back({8001, CString(u"Laser power:"), &c.Power, 0, [] { return CString(u"Watts"); }, notFabric});
        f.push_back({8003, CString(u"Frequency:"), &c.Frequency, 0, [] { return CString(u"Hz."); }});
        f.push_back({8005, CString(u"Duty cycle:"), &c.Duty, 0, [] { return CString(u"%"); }});
        f.push_back({kIdFeedrate, CString(u"Feedrate:"), &c.Feedrate, 0, [&c] { return FeedUnit(c.Units); },
                     [&s, &r] { return !s.IsLayeredFabric() && r.laserCode != 1; }});
        f.push_back({8002, CString(u"Pre-cut dwell:"), &c.PrecutDwell, 2, [] { return CString(u"sec."); }});
        f.push_back({8011, CString(u"Kerf width:"), &c.Kerf, 4, length});
        f.push_back({8292, CString(u"Material thickness:"), &c.Thickness, 3, length});
        f.push_back({8006, CString(u"Standoff:"), &c.StandOff, 3, length});
        f.push_back({8038, CString(u"Optional (M45):"), &c.OptionalStandOff, 3, length});
        if (cfg.UseGasNames)
            f.push_back({8157, CString(u"Assist gas:"), &c.AssistGas});
        else
            f.push_back({8157, CString(u"Assist gas:"), &c.GasPort, 0, {}, {}, ports});
        const auto pressure1Shown = [&s, &c, rv10] {
            return !s.IsLayeredFabric() && (!c.DynamicAssistGas || (rv10 && s.Focus.DagMode == 1));
        };
        const auto pressure2Shown = [&c, rv10] { return !c.DynamicAssistGas || rv10; };
        if (fiber) {
            f.push_back({8147, CString(u"Pressure 1:"), &c.Pressure1, 1, pressure, pressure1Shown});
            f.push_back({8010, CString(u"Pressure 2 (optional, M67):"), &c.Pressure2, 1, pressure, pressure2Shown});
        } else {
            f.push_back({8147, CString(u"Pressure 1:"), &c.Pressure1Whole, 0, pressure, pressure1Shown});
            f.push_back(
                {8010, CString(u"Pressure 2 (optional, M67):"), &c.Pressure2Whole, 0, pressure, pressure2Shown});
        }
        if (rv10)
            f.push_back({8040, CString(u"Power burst length:"), &c.BurstLength, 0, [] { return CString(u"%"); }});
        else
            f.push_back({8040, CString(u"Power burst time:"), &c.BurstTime, 2, [] { return CString(u"sec."); }});
        f.push_back({kIdDpcCheck, CString(u"Dynamic Power Control"), &c.DynamicPowerControl});
        f.push_back({8041, CString(u"DPC feedrate %:"), &c.DpcPercent, 0, [] { return CString(u"%"); },
                     [&c] { return c.DynamicPowerControl; }});
        const int family = r.GetLibraryFamily();
        f.push_back({kIdDagCheck, CString(u"Dynamic Assist Gas"), &c.DynamicAssistGas, 0, {}, [family] {
                         return family != 5 && family != 6;
                     }});
        const CutOption option = CutOptionOf(r);
        const char16_t* caption = option == CutOption::Superpulse      ? u"Superpulse:"
                                  : option == CutOption::LayeredFabric ? u"Layered fabric"
                                                                       : u"Part coolant:";
        f.push_back(
            {kIdOptionCheck, CString(caption), &c.OptionCheck, 0, {}, [option] { return option != CutOption::None; }});
        f.push_back({8291, CString(u"Use height-sensing system (HSS)"), &c.UseHss, 0, {}, [&cfg] {
                         return cfg.VeviduvoHead != 0;
                     }});
        f.push_back({8296, CString(cfg.Raruze ? u"Beam profile:" : u"Beam size:"), &c.BeamProfile, 0, {}, [&cfg] {
                         return cfg.IsRV40Control() || IsMachine(cfg.MachineType, MachineKind::RV50Prc) || cfg.Raruze;
                     }});
        // The process monitor's loss-of-cut detection.
        const bool head = cfg.VeviduvoHead != 0;
        const bool monitor = cfg.ProcessMonitor && !rv10;
        const auto detecting = [&c, monitor] { return monitor && c.LossOfCut; };
        f.push_back(
            {8289, CString(u"Process monitor gain:"), &c.Gain, 0, {}, [monitor, head] { return monitor && head; }});
        f.push_back({8172, CString(u"Loss of Cut Detection"), &c.LossOfCut, 0, {}, [monitor] { return monitor; }});
        f.push_back(
            {8174,
             CString(u"Light intensity:"),
             &c.LightLevel,
             0,
             {},
             [detecting, head] { return detecting() && !head; },
             {CString(u"Low light intensity"), CString(u"Medium light intensity"), CString(u"High light intensity")}});
        f.push_back({8286, CString(u"Loss of cut threshold:"), &c.Threshold, 0, {}, [detecting, head] {
                         return detecting() && head;
                     }});
        if (fiber && head)
            f.push_back({8339, CString(u"Response time:"), &c.Response, 0, [] { return CString(u"ms."); }, detecting});
        else
            f.push_back({8175,
                         CString(u"Response time:"),
                         &c.Response,
                         0,
                         {},
                         detecting,
                         {CString(u"Fast response time"), CString(u"Slow response time")}});
        break;
    }
    case ProcPage::Focus: {
        CFocusPage& p = s.Focus;
        const auto length = [&p] { return LengthUnit(p.Units); };
        const bool table = cfg.IsFullFeatureControl() && !rv10;
        const auto shown = [table] { return table; };
        const auto cutShown = [table, &s] { return table && !s.IsMicroWeldMode(); };
        f.push_back({8109, CString(u"Pierce focus, near field:"), &p.PierceNear, 3, length, shown});
        f.push_back({8110, CString(u"Pierce focus, far field:"), &p.PierceFar, 3, length, shown});
        f.push_back({8129, CString(u"Ramp:"), &p.Ramp, 3, length, shown});
        f.push_back({8099, CString(u"Cut focus, near field:"), &p.CutNear, 3, length, cutShown});
        f.push_back({8114, CString(u"Cut focus, far field:"), &p.CutFar, 3, length, cutShown});
        f.push_back({kIdLens, CString(u"Focusing lens:"), &p.Lens});
        f.push_back({kIdNozzle, CString(u"Nozzle tip:"), &p.Nozzle});
        break;
    }
    case ProcPage::FocusSingle: {
        CFocusSinglePage& p = s.FocusSingle;
        const auto length = [&p] { return LengthUnit(p.Units); };
        const bool table = cfg.IsFullFeatureControl() && !rv10;
        f.push_back({8183, CString(u"Ramp From:"), &p.RampFrom, 3, length, [table] { return table; }});
        f.push_back({8182, CString(u"Ramp To:"), &p.RampTo, 3, length, [table] { return table; }});
        f.push_back({8181, CString(u"Cut Focus:"), &p.CutFocus, 3, length,
                     [table, &s] { return table && !s.IsMicroWeldMode(); }});
        f.push_back({kIdLens, CString(u"Focusing lens:"), &p.Lens, 0, {}, [table, &cfg] {
                         return table && !cfg.VeviduvoHead;
                     }});
        f.push_back({kIdNozzle, CString(u"Nozzle tip:"), &p.Nozzle});
        break;
    }
    case ProcPage::Aux: {
        CAuxPage& p = s.Aux;
        const auto length = [&p] { return LengthUnit(p.Units); };
        const auto shown = [&p] { return p.CustomEdgeDetect; };
        f.push_back({8317, CString(u"Custom edge of sheet detection"), &p.CustomEdgeDetect});
        f.push_back({8319, CString(u"Scan X:"), &p.ScanX, 3, length, shown});
        f.push_back({8318, CString(u"Scan Y:"), &p.ScanY, 3, length, shown});
        f.push_back({8320, CString(u"Threshold X:"), &p.ThresholdX, 3, length, shown});
        f.push_back({8321, CString(u"Threshold Y:"), &p.ThresholdY, 3, length, shown});
        break;
    }
    case ProcPage::RampRv10: {
        CRampRv10Page& p = s.RampRv10;
        const auto seconds = [] { return CString(u"sec."); };
        f.push_back({8026, CString(u"Start frequency:"), &p.StartFrequency, 0, [] { return CString(u"Hz."); }});
        f.push_back({8027, CString(u"Start duty cycle:"), &p.StartDuty, 0, [] { return CString(u"%"); }});
        f.push_back({8030, CString(u"End frequency:"), &p.EndFrequency, 0, [] { return CString(u"Hz."); }});
        f.push_back({8029, CString(u"End duty cycle:"), &p.EndDuty, 0, [] { return CString(u"%"); }});
        f.push_back({8028, CString(u"Ramp time:"), &p.RampTime, 2, seconds});
        f.push_back({8032, CString(u"Hold time:"), &p.HoldTime, 2, seconds});
        f.push_back({8031, CString(u"Cool time:"), &p.CoolTime, 2, seconds});
        break;
    }
    case ProcPage::DynPower: {
        CDynPowerPage& p = s.DynPower;
        const bool rows = CDynPowerPage::HasFrequencyRows(cfg);
        f.push_back({8035,
                     CString(u"DPC feedrate:"),
                     &p.Feedrate,
                     0,
                     [&p] { return FeedUnit(p.Units); },
                     [&s] { return !s.IsLayeredFabric(); },
                     {},
                     true});
        f.push_back({8036, CString(rows ? u"DPC duty cycle, minimum:" : u"DPC minimum duty:"), &p.MinPower, 0,
                     [] { return CString(u"%"); }});
        f.push_back({8338, CString(u"DPC duty cycle, maximum:"), &p.MaxPower, 0, [] { return CString(u"%"); },
                     [rows] { return rows; }});
        f.push_back({8301, CString(u"Frequency, minimum:"), &p.MinFrequency, 0, [] { return CString(u"Hz."); },
                     [rows] { return rows; }});
        f.push_back({8336, CString(u"Frequency, maximum:"), &p.MaxFrequency, 0, [] { return CString(u"Hz."); },
                     [rows] { return rows; }});
        break;
    }
    case ProcPage::Notes:
        f.push_back({kIdNotes, CString(u"Process Parameter Notes"), &s.Notes.Notes});
        break;
    default:
        break;
    }
    return f;
}

void CProcPrmPageWidget::Rebuild()
{
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    delete layout();
    fields_ = Fields();
    if (kind_ == ProcPage::Cut)
        BindCutTab();
    Build();
    Refresh();
}

void CProcPrmPageWidget::Build()
{
    auto* outer = new QVBoxLayout(this);
    if (kind_ == ProcPage::Notes) {
        outer->addWidget(new QLabel(QStringLiteral("Process Parameter Notes"), this));
        auto* edit = new QPlainTextEdit(this);
        AddControl(kIdNotes, edit);
        outer->addWidget(edit, 1);
        QObject::connect(edit, &QPlainTextEdit::textChanged, this, [this] {
            if (!filling_)
                SetModified(true);
        });
        return;
    }
    if (kind_ == ProcPage::RampRv20) {
        outer->addWidget(new QLabel(QStringLiteral("Ramped Pierce Parameters (G84 or G84 T4)"), this));
        auto* table = new QTableWidget(0, 3, this);
        AddControl(kIdRampGrid, table);
        table->setHorizontalHeaderLabels(
            {QStringLiteral("Step\nNum."), QStringLiteral("Time\n(sec.)"), QStringLiteral("Power\n(%)")});
        table->verticalHeader()->hide();
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        outer->addWidget(table, 1);
        outer->addWidget(new CPageGraph(*this, 8079, [this](draw::CDrawSurface& surface, const QRect& frame) {
            DrawStepRampGraph(surface, frame, sheet_.RampRv20);
        }));
        auto* buttons = new QHBoxLayout;
        auto* add = new QPushButton(QStringLiteral("Add Step"), this);
        auto* remove = new QPushButton(QStringLiteral("Delete Step"), this);
        AddControl(8080, add);
        AddControl(8081, remove);
        buttons->addWidget(add);
        buttons->addWidget(remove);
        buttons->addStretch(1);
        outer->addLayout(buttons);
        const auto currentRow = [table] { return table->currentRow() < 0 ? 0 : table->currentRow() + 1; };
        QObject::connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            if (filling_ || item->column() == 0)
                return;
            const CPageCheck check =
                sheet_.RampRv20.SetCell(item->row() + 1, item->column(), CString(item->text().toStdU16String()));
            if (!check.Passed())
                sheet_.Document().Interaction().ShowMessage(check.Message, MessageKind::warning);
            else
                SetModified(true);
            filling_ = true;
            item->setText(Q(sheet_.RampRv20.CellText(item->row() + 1, item->column())));
            filling_ = false;
            if (auto* graph = findChild<QWidget*>(QStringLiteral("id8079")))
                graph->update();
        });
        QObject::connect(table, &QTableWidget::currentCellChanged, this, [this] { UpdateControls(); });
        QObject::connect(add, &QPushButton::clicked, this, [this, currentRow] {
            if (sheet_.RampRv20.AddStep(currentRow())) {
                SetModified(true);
                Refresh();
            }
        });
        QObject::connect(remove, &QPushButton::clicked, this, [this, table, currentRow] {
            if (const int row = sheet_.RampRv20.DeleteStep(currentRow())) {
                SetModified(true);
                Refresh();
                table->setCurrentCell(row - 1, 1);
            }
        });
        return;
    }
    if (kind_ == ProcPage::Fabric) {
        outer->addWidget(new QLabel(QStringLiteral("Layered Fabric Parameters"), this));
        auto* table = new QTableWidget(kFabricLayers, 3, this);
        AddControl(kIdFabricGrid, table);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        outer->addWidget(table, 1);
        QObject::connect(table, &QTableWidget::itemChanged, this, [this, table](QTableWidgetItem* item) {
            if (filling_)
                return;
            const int row = item->row() + 1, column = item->column() + 1;
            const CPageCheck check =
                sheet_.Fabric.SetCell(sheet_.Record(), row, column, CString(item->text().toStdU16String()));
            if (!check.Passed())
                sheet_.Document().Interaction().ShowMessage(check.Message, MessageKind::warning);
            else
                SetModified(true);
            filling_ = true;
            item->setText(QString::number(sheet_.Fabric.Cell(row, column)));
            filling_ = false;
            (void)table;
        });
        return;
    }
    if (kind_ == ProcPage::Cut && IsRv10StyleCode(sheet_.Record().laserCode)) {
        // RV-10 style records have a second set of power, frequency, duty and feed on "Aux.".
        auto* tabs = new QTabBar(this);
        tabs->setObjectName(QStringLiteral("id8118"));
        tabs->addTab(QStringLiteral("Main"));
        tabs->addTab(QStringLiteral("Aux."));
        outer->addWidget(tabs);
        QObject::connect(tabs, &QTabBar::currentChanged, this, [this, tabs](int tab) {
            if (filling_ || tab == sheet_.Cut.Tab)
                return;
            // The values of the tab that is left are checked first; a refusal keeps it.
            if (!UpdateData(true)) {
                filling_ = true;
                tabs->setCurrentIndex(sheet_.Cut.Tab);
                filling_ = false;
                return;
            }
            sheet_.Cut.Tab = tab;
            BindCutTab();
            Refresh();
        });
    }
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    outer->addStretch(1);
    for (const CPageField& field : fields_)
        AddField(*grid, field);
    grid->setColumnStretch(3, 1);
    if (kind_ == ProcPage::RapidPierce) {
        auto* chart = new CPageGraph(*this, 8084, [this](draw::CDrawSurface& surface, const QRect& frame) {
            DrawRapidPierceChart(surface, frame, sheet_.RapidPierce);
        });
        outer->insertWidget(1, chart);
    }
    if (kind_ == ProcPage::Pierce)
        BuildBeamOnSlider(*outer);
    if (kind_ == ProcPage::RampRv10)
        outer->insertWidget(1, new CPageGraph(*this, 8084, [this](draw::CDrawSurface& surface, const QRect& frame) {
                                DrawTwoPointRampGraph(surface, frame, sheet_.RampRv10);
                            }));
    if (kind_ == ProcPage::Focus)
        BuildFocusGraph(*outer);
    if (kind_ == ProcPage::DynPower)
        BuildDpcGraphs(*outer);
}

void CProcPrmPageWidget::BuildBeamOnSlider(QVBoxLayout& outer)
{
    // Adaptive piercing: the beam's ON time of each pulse, in tenths of a millisecond.
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("group8170"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(box);
    caption->setObjectName(QStringLiteral("caption8170"));
    auto* slider = new QSlider(Qt::Horizontal, box);
    slider->setRange(2, 150);
    slider->setSingleStep(2);
    slider->setPageStep(10);
    slider->setMinimumWidth(240);
    AddControl(8170, slider);
    grid->addWidget(caption, 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Smaller pierce hole"), box), 1, 0);
    grid->addWidget(slider, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Faster pierce"), box), 1, 2);
    grid->setColumnStretch(3, 1);
    outer.insertWidget(outer.count() - 1, box);
    QObject::connect(slider, &QSlider::valueChanged, this, [this, caption](int position) {
        caption->setText(QString::asprintf("Beam ON time:  %.1f mSec.", position / 10.0));
        if (filling_)
            return;
        sheet_.Pierce.BeamOnTime = position / 10.0;
        SetModified(true);
    });
}

void CProcPrmPageWidget::BuildFocusGraph(QVBoxLayout& outer)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Graph view:"), this);
    label->setObjectName(QStringLiteral("label%1").arg(kIdGraphView));
    auto* views = new QComboBox(this);
    views->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    views->setMinimumContentsLength(20);
    label->setBuddy(views);
    AddControl(kIdGraphView, views);
    row->addWidget(label);
    row->addWidget(views);
    row->addStretch(1);
    outer.insertLayout(outer.count() - 1, row);
    auto* graph = new CPageGraph(*this, 8103, [this](draw::CDrawSurface& surface, const QRect& frame) {
        DrawFocusGraph(surface, frame, sheet_.Focus, sheet_);
    });
    outer.insertWidget(outer.count() - 1, graph);
    QObject::connect(views, QOverload<int>::of(&QComboBox::activated), this, [this, views, graph](int index) {
        const int previous = sheet_.Focus.GraphView;
        // The page is read first, so that the graph shows what was typed; a refusal keeps the view.
        if (!UpdateData(true)) {
            views->setCurrentIndex(views->findData(previous));
            return;
        }
        sheet_.Focus.GraphView = views->itemData(index).toInt();
        graph->update();
    });
}

void CProcPrmPageWidget::BuildDpcGraphs(QVBoxLayout& outer)
{
    outer.insertWidget(outer.count() - 1,
                       new CPageGraph(*this, 8057, [this](draw::CDrawSurface& surface, const QRect& frame) {
                           DrawDpcGraph(surface, frame, sheet_);
                       }));
    auto* group = new QGroupBox(QStringLiteral("Pulse data"), this);
    group->setObjectName(QStringLiteral("id8307"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("At feedrate:"), group), 0, 0);
    auto* zero = new QRadioButton(QStringLiteral("Zero"), group);
    auto* atFeed = new QRadioButton(group);
    AddControl(8062, zero);
    AddControl(8063, atFeed);
    grid->addWidget(zero, 0, 1);
    grid->addWidget(atFeed, 0, 2);
    const std::pair<int, const char*> rows[] = {
        {8003, "Frequency:"}, {8005, "Duty cycle:"}, {8065, "On time:"}, {8066, "Off time:"}};
    const char* units[] = {"Hz.", "%", "mSec.", "mSec."};
    int r = 1;
    for (const auto& [id, text] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(text), group), r, 0);
        auto* value = new QLabel(group);
        value->setObjectName(QStringLiteral("id%1").arg(id));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, r, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(units[r - 1]), group), r, 2);
        ++r;
    }
    auto* pulse = new CPageGraph(
        *this, 8067,
        [this](draw::CDrawSurface& surface, const QRect& frame) { DrawPulseGraph(surface, frame, PulseData()); }, 60);
    pulse->setMinimumWidth(200);
    grid->addWidget(pulse, 0, 3, r, 1);
    grid->setColumnStretch(3, 1);
    outer.insertWidget(outer.count() - 1, group);
    for (QRadioButton* radio : {zero, atFeed})
        QObject::connect(radio, &QRadioButton::clicked, this, [this, zero] {
            // The page is read with validation; the pulse shown is for the feed now chosen.
            if (!UpdateData(true))
                return;
            sheet_.DynPower.PulseFeed = zero->isChecked() ? 0 : 1;
            ShowPulseData();
        });
}

CPulseData CProcPrmPageWidget::PulseData() const
{
    const CProcPrmData& r = sheet_.Record();
    return DpcPulseData(r.laserCode, sheet_.Cut.Frequency, sheet_.Cut.Duty, sheet_.DynPower.MinPower,
                        sheet_.DynPower.PulseFeed);
}

void CProcPrmPageWidget::ShowPulseData()
{
    auto* group = findChild<QWidget*>(QStringLiteral("id8307"));
    if (!group)
        return;
    // Without pulse data on these controls the group is not shown at all.
    group->setVisible(!CDynPowerPage::HasFrequencyRows(sheet_.Record().Config()));
    const CPulseData pulse = PulseData();
    // The second choice names the feed the data is for: a stroke's feed on a layered-fabric sheet.
    const uint32_t feed = sheet_.IsLayeredFabric() ? uint32_t(sheet_.Fabric.Cell(1, 2)) : sheet_.DynPower.Feedrate;
    ControlAs<QRadioButton>(8063)->setText(QString::number(feed));
    ControlAs<QRadioButton>(8062)->setChecked(sheet_.DynPower.PulseFeed == 0);
    ControlAs<QRadioButton>(8063)->setChecked(sheet_.DynPower.PulseFeed != 0);
    findChild<QLabel*>(QStringLiteral("id8003"))->setText(QString::number(pulse.Frequency));
    findChild<QLabel*>(QStringLiteral("id8005"))->setText(QString::number(pulse.Duty));
    findChild<QLabel*>(QStringLiteral("id8065"))->setText(QString::asprintf("%3.3f", pulse.OnTime));
    findChild<QLabel*>(QStringLiteral("id8066"))->setText(QString::asprintf("%3.3f", pulse.OffTime));
    if (auto* pulseFrame = findChild<QWidget*>(QStringLiteral("id8067")))
        pulseFrame->update();
}

void CProcPrmPageWidget::AddField(QGridLayout& grid, const CPageField& field)
{
    const int row = grid.rowCount();
    QWidget* control = nullptr;
    if (std::holds_alternative<bool*>(field.Member)) {
        auto* box = new QCheckBox(Q(field.Label), this);
        box->setObjectName(QStringLiteral("label%1").arg(field.Id));
        control = box;
        grid.addWidget(box, row, 0, 1, 2);
        AddControl(field.Id, box);
        const int id = field.Id;
        if (id == kIdDpcCheck || id == kIdDagCheck || id == kIdOptionCheck)
            QObject::connect(box, &QCheckBox::clicked, this, [this, id] { OnCheckClicked(id); });
        else
            WatchChanges(id, [this] {
                UpdateData(true);
                UpdateControls();
            });
        return;
    }
    auto* label = new QLabel(Q(field.Label), this);
    label->setObjectName(QStringLiteral("label%1").arg(field.Id));
    grid.addWidget(label, row, 0);
    if (field.Id == kIdPierceMode || !field.Choices.empty() || IsFocusList(field.Id) || IsGasList(field.Id)) {
        auto* combo = new QComboBox(this);
        // Wide enough for a nozzle name to be read, not guessed.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(22);
        for (const CString& choice : field.Choices)
            combo->addItem(Q(choice));
        if (IsGasList(field.Id))
            for (int gas = kGasOxygen; gas <= kGasOther; ++gas)
                combo->addItem(Q(FormatGasName(gas)), gas);
        combo->setEnabled(!field.ReadOnly);
        control = combo;
    } else {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(field.ReadOnly);
        edit->setEnabled(!field.ReadOnly);
        control = edit;
    }
    label->setBuddy(control);
    grid.addWidget(control, row, 1);
    AddControl(field.Id, control);
    if (field.Unit) {
        auto* unit = new QLabel(Q(field.Unit()), this);
        unit->setObjectName(QStringLiteral("units%1").arg(field.Id));
        grid.addWidget(unit, row, 2);
    }
    if (field.Id == kIdPierceMode) {
        auto* combo = static_cast<QComboBox*>(control);
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, combo](int index) {
            const int mode = combo->itemData(index).toInt();
            if (mode == sheet_.Pierce.Mode)
                return;
            if (sheet_.Pierce.ChangeMode(mode, sheet_))
                sheet_.RebuildPages(ProcPage::Pierce);
            Refresh();
        });
        return;
    }
    WatchChanges(field.Id);
    if (field.Id == kIdFeedrate && kind_ == ProcPage::Cut) {
        auto* edit = static_cast<QLineEdit*>(control);
        QObject::connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            bool ok = false;
            const int typed = edit->text().toInt(&ok);
            if (!ok || typed < 0)
                return;
            const uint32_t rounded = sheet_.Cut.LeaveFeedrate(uint32_t(typed));
            if (int(rounded) != typed)
                edit->setText(QString::number(rounded));
        });
    }
}

void CProcPrmPageWidget::BindCutTab()
{
    CCutPage& c = sheet_.Cut;
    const bool aux = c.Tab == 1;
    for (CPageField& field : fields_) {
        if (field.Id == 8001)
            field.Member = aux ? &c.AuxPower : &c.Power;
        else if (field.Id == 8003)
            field.Member = aux ? &c.AuxFrequency : &c.Frequency;
        else if (field.Id == 8005)
            field.Member = aux ? &c.AuxDuty : &c.Duty;
        else if (field.Id == kIdFeedrate)
            field.Member = aux ? &c.AuxFeedrate : &c.Feedrate;
    }
}

bool CProcPrmPageWidget::IsGasList(int id) const
{
    return id == kIdNozzle && sheet_.Record().Config().UseGasNames &&
           (kind_ == ProcPage::Pierce || kind_ == ProcPage::Cut || kind_ == ProcPage::RapidPierce);
}

bool CProcPrmPageWidget::IsFocusList(int id) const
{
    return (kind_ == ProcPage::Focus || kind_ == ProcPage::FocusSingle) && (id == kIdLens || id == kIdNozzle);
}

// The lens and nozzle lists of the focus pages, filled for the page's values as they are shown.
void CProcPrmPageWidget::ExchangeFocusList(tarnex::ui::CDataExchange& dx, const CPageField& field)
{
    auto* combo = static_cast<QComboBox*>(dx.PrepareCtrl(field.Id));
    const bool single = kind_ == ProcPage::FocusSingle;
    // A list left as it was shown keeps its value, also one the list does not hold.
    if (dx.SaveAndValidate && tarnex::ui::ShowsExchangedValue(combo))
        return;
    if (field.Id == kIdLens) {
        int& lens = single ? sheet_.FocusSingle.Lens : sheet_.Focus.Lens;
        if (dx.SaveAndValidate) {
            if (combo->currentIndex() >= 0)
                lens = combo->currentData().toInt();
        } else {
            const bool metric = single ? sheet_.FocusSingle.Units.IsMetric() : sheet_.Focus.Units.IsMetric();
            combo->clear();
            for (const auto& [text, index] : LensChoices(sheet_.Record(), metric))
                combo->addItem(Q(text), index);
            combo->setCurrentIndex(combo->findData(lens));
        }
        tarnex::ui::MarkExchanged(combo);
        return;
    }
    CString& nozzle = single ? sheet_.FocusSingle.Nozzle : sheet_.Focus.Nozzle;
    if (dx.SaveAndValidate) {
        nozzle = combo->currentIndex() < 0 ? CString() : CString(combo->currentText().toStdU16String());
    } else {
        const CNozzleChoices choices = NozzleChoices(TheNozzleList().names, nozzle);
        combo->clear();
        for (const CString& name : choices.Names)
            combo->addItem(Q(name));
        combo->setCurrentIndex(choices.Selected);
    }
    tarnex::ui::MarkExchanged(combo);
}

void CProcPrmPageWidget::OnCheckClicked(int id)
{
    auto* box = ControlAs<QCheckBox>(id);
    const bool on = box->isChecked();
    // The page is read with the check as it was; a refusal undoes the click.
    box->setChecked(!on);
    if (!UpdateData(true))
        return;
    CPageCheck check;
    if (id == kIdDpcCheck)
        check = sheet_.Cut.SetDynamicPowerControl(on, sheet_);
    else if (id == kIdDagCheck)
        check = sheet_.Cut.SetDynamicAssistGas(on, sheet_);
    else
        check = sheet_.Cut.SetOptionCheck(on, sheet_);
    if (!check.Passed())
        return;
    Refresh();
    box->setFocus();
}

void CProcPrmPageWidget::OnSetActive()
{
    sheet_.Activated(kind_);
    filling_ = true;
    CPropertyPageBase::OnSetActive();
    filling_ = false;
    Refresh();
}

void CProcPrmPageWidget::Refresh()
{
    filling_ = true;
    if (auto* slider = ControlAs<QSlider>(8170)) {
        const int position = int(std::lround(sheet_.Pierce.BeamOnTime * 10));
        slider->setValue(position);
        // The caption follows a value that did not move the slider, too.
        if (auto* caption = findChild<QLabel*>(QStringLiteral("caption8170")))
            caption->setText(QString::asprintf("Beam ON time:  %.1f mSec.", slider->value() / 10.0));
    }
    rampedDwell_ = sheet_.RampedDwell();
    maxDwell_ = 2 * (sheet_.Pierce.Mode == 5 ? sheet_.Pierce.FinalDwell : sheet_.Pierce.Dwell);
    if (auto* tabs = findChild<QTabBar*>(QStringLiteral("id8118")))
        tabs->setCurrentIndex(sheet_.Cut.Tab);
    UpdateData(false);
    if (auto* table = ControlAs<QTableWidget>(kIdRampGrid)) {
        const CRampRv20Page& ramp = sheet_.RampRv20;
        const int current = table->currentRow();
        table->setRowCount(ramp.RowCount());
        for (int row = 1; row <= ramp.RowCount(); ++row) {
            const bool cool = row == ramp.RowCount();
            auto* number = new QTableWidgetItem(cool ? QStringLiteral("Cool") : QString::number(row - 1));
            number->setFlags(number->flags() & ~Qt::ItemIsEditable);
            table->setItem(row - 1, 0, number);
            for (int column = 1; column <= 2; ++column) {
                auto* item = new QTableWidgetItem(Q(ramp.CellText(row, column)));
                if (ramp.IsReadOnly(row, column))
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                table->setItem(row - 1, column, item);
            }
        }
        if (current >= 0 && current < table->rowCount())
            table->setCurrentCell(current, table->currentColumn() < 0 ? 1 : table->currentColumn());
    }
    if (auto* table = ControlAs<QTableWidget>(kIdFabricGrid)) {
        const CPageUnits& u = sheet_.Fabric.Units;
        table->setHorizontalHeaderLabels({QStringLiteral("Power\n(W.)"),
                                          QStringLiteral("Feedrate\n(%1)").arg(Q(FeedUnit(u))),
                                          QStringLiteral("Assist Gas\n(%1)").arg(Q(PressureUnit(u)))});
        for (int row = 1; row <= kFabricLayers; ++row)
            for (int column = 1; column <= 3; ++column)
                table->setItem(row - 1, column - 1,
                               new QTableWidgetItem(QString::number(sheet_.Fabric.Cell(row, column))));
    }
    filling_ = false;
    for (const CPageField& field : fields_)
        if (field.Unit)
            if (auto* unit = findChild<QLabel*>(QStringLiteral("units%1").arg(field.Id)))
                unit->setText(Q(field.Unit()));
    if (auto* views = ControlAs<QComboBox>(kIdGraphView)) {
        views->clear();
        for (const auto& [text, view] : sheet_.Focus.GraphViews(sheet_))
            views->addItem(Q(text), view);
        views->setCurrentIndex(views->findData(sheet_.Focus.GraphView));
    }
    UpdateControls();
    ShowPulseData();
    for (QWidget* graph : findChildren<QWidget*>())
        if (graph->property("pageGraph").toBool())
            graph->update();
}

void CProcPrmPageWidget::UpdateControls()
{
    if (kind_ == ProcPage::Focus) {
        const bool graph = CFocusPage::HasGraph(sheet_);
        for (const QString& name : {QStringLiteral("id8103"), QStringLiteral("label%1").arg(kIdGraphView)})
            if (auto* w = findChild<QWidget*>(name))
                w->setVisible(graph);
        if (QWidget* views = Control(kIdGraphView))
            views->setVisible(graph);
    }
    if (auto* table = ControlAs<QTableWidget>(kIdRampGrid)) {
        const int row = table->currentRow() < 0 ? 0 : table->currentRow() + 1;
        Control(8080)->setEnabled(sheet_.RampRv20.CanAddStep());
        Control(8081)->setEnabled(sheet_.RampRv20.CanDeleteStep(row));
    }
    for (const CPageField& field : fields_) {
        const bool shown = !field.Shown || field.Shown();
        if (QWidget* control = Control(field.Id))
            control->setVisible(shown);
        for (const QString& name : {QStringLiteral("label%1"), QStringLiteral("units%1")})
            if (auto* w = findChild<QWidget*>(name.arg(field.Id)))
                w->setVisible(shown);
        if (field.LabelOf)
            if (auto* label = findChild<QLabel*>(QStringLiteral("label%1").arg(field.Id)))
                label->setText(Q(field.LabelOf()));
    }
    // Adaptive piercing always detects pierce-thru, with the beam's ON time on the slider.
    if (kind_ == ProcPage::Pierce) {
        if (QWidget* detect = Control(8164))
            detect->setEnabled(sheet_.Pierce.Mode != kPierceAdaptive);
        if (auto* box = findChild<QWidget*>(QStringLiteral("group8170")))
            box->setVisible(sheet_.Pierce.IsProcessMonitorMode(sheet_.Record()) &&
                            sheet_.Pierce.Mode == kPierceAdaptive);
    }
    ShowToolTips();
}

void CProcPrmPageWidget::ShowToolTips()
{
    CPageToolTips tips;
    if (kind_ == ProcPage::Pierce)
        tips = PierceToolTips(sheet_.Pierce, sheet_);
    else if (kind_ == ProcPage::Cut)
        tips = CutToolTips(sheet_.Cut, sheet_);
    for (const CPageField& field : fields_)
        if (QWidget* control = Control(field.Id))
            control->setToolTip({});
    for (const auto& [id, text] : tips)
        if (QWidget* control = Control(id))
            control->setToolTip(ToolTipHtml(text));
    if (auto* table = ControlAs<QTableWidget>(kIdFabricGrid))
        for (int column = 1; column <= 3; ++column)
            if (QTableWidgetItem* header = table->horizontalHeaderItem(column - 1))
                header->setToolTip(Q(FabricHeaderToolTip(column, sheet_.Fabric.Units)));
}

void CProcPrmPageWidget::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    using tarnex::ui::CDataExchange;
    for (const CPageField& field : fields_) {
        if (IsFocusList(field.Id)) {
            ExchangeFocusList(dx, field);
            continue;
        }
        if (IsGasList(field.Id)) {
            // The gas names carry their codes; no row chosen is no gas.
            auto* combo = static_cast<QComboBox*>(dx.PrepareCtrl(field.Id));
            int& gas = *std::get<int*>(field.Member);
            if (!dx.SaveAndValidate)
                combo->setCurrentIndex(combo->findData(gas));
            else if (!tarnex::ui::ShowsExchangedValue(combo))
                gas = combo->currentIndex() < 0 ? kGasUnset : combo->currentData().toInt();
            tarnex::ui::MarkExchanged(combo);
            continue;
        }
        if (field.Id == kIdPierceMode) {
            auto* combo = static_cast<QComboBox*>(dx.PrepareCtrl(field.Id));
            if (!dx.SaveAndValidate) {
                combo->clear();
                for (int mode = 0; mode <= 6; ++mode)
                    if (CPiercePage::IsModeOffered(mode, sheet_) || mode == sheet_.Pierce.Mode)
                        combo->addItem(QString::fromStdU16String(PierceModeName(mode)), mode);
                combo->setCurrentIndex(combo->findData(sheet_.Pierce.Mode));
            }
            continue;
        }
        std::visit(
            [&](auto* member) {
                using T = std::remove_pointer_t<decltype(member)>;
                if constexpr (std::is_same_v<T, float>) {
                    tarnex::ui::DDX_TextFloatFmt(dx, field.Id, *member, field.Decimals);
                } else if constexpr (std::is_same_v<T, uint32_t>) {
                    int value = int(*member);
                    tarnex::ui::DDX_Text(dx, field.Id, value);
                    // A negative number wraps to a value far above any limit, which the check refuses.
                    *member = uint32_t(value);
                } else if constexpr (std::is_same_v<T, int>) {
                    if (field.Choices.empty())
                        tarnex::ui::DDX_Text(dx, field.Id, *member);
                    else
                        tarnex::ui::DDX_CBIndex(dx, field.Id, *member);
                } else if constexpr (std::is_same_v<T, bool>) {
                    int value = *member ? 1 : 0;
                    tarnex::ui::DDX_Check(dx, field.Id, value);
                    *member = value != 0;
                } else {
                    if (auto* notes = qobject_cast<QPlainTextEdit*>(dx.PrepareCtrl(field.Id))) {
                        // The record keeps its line breaks as "\r\n"; the edit shows them as lines.
                        if (dx.SaveAndValidate)
                            *member = CString(notes->toPlainText()
                                                  .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                                                  .toStdU16String());
                        else
                            notes->setPlainText(Q(*member).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                    } else {
                        tarnex::ui::DDX_Text(dx, field.Id, *member);
                    }
                }
            },
            field.Member);
    }
    if (!dx.SaveAndValidate)
        return;
    const CPageCheck check = sheet_.CheckPage(kind_, false);
    if (check.Passed())
        return;
    if (Control(check.Id))
        dx.PrepareCtrl(check.Id);
    dx.Message(check.Message, MessageKind::warning);
    dx.Fail();
}

} // namespace tarnex::process::ui

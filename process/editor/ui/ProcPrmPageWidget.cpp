/*
 * Shows one page of a process library as controls and carries values between them and the shared
 * sheet model. A table of rows says which label, control and model member belong together;
 * building walks it once to make the controls, and the data exchange walks it again in either
 * direction. Showing runs from the model through the exchange into the controls, then sets
 * visibility, labels, tips and graphs; storing writes the members first and then has the sheet
 * check the page. Handlers store the page before they act on a change that depends on other
 * values, and give up when it is refused. A flag raised while the code fills controls keeps those
 * writes from counting as the user's edits.
 */
#include "process/editor/ui/ProcPrmPageWidget.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "platform/draw/DrawSurface.h"
#include "platform/ui/DataExchange.h"
#include "process/editor/PageToolTips.h"
#include "process/editor/ProcPrmDocument.h"
#include "process/editor/ProcPrmGraphs.h"
#include "process/editor/ProcPrmPageFields.h"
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

constexpr int kIdFabricGrid = 8086, kIdRampGrid = 8078, kIdGraphView = 8115;

// The mode is the index into the table, so mode 2 is "Ramped power" and mode 6 "Clean Pierce". A
// number outside 0 to 6 gives an empty text instead of reading past the table.
const char16_t* PierceModeName(int mode)
{
    // The order is fixed by the stored mode numbers. Another name also needs a higher bound in the
    // return below and in the loop of DoDataExchange that fills the mode list.
    static const char16_t* const kNames[] = {u"No pierce",  u"Fixed dwell time", u"Ramped power", u"Adaptive",
                                             u"Micro Weld", u"Precision Pierce", u"Clean Pierce"};
    return mode >= 0 && mode < 7 ? kNames[mode] : u"";
}

// A page tip as rich text: its title line in bold, the body in lines no wider than 400 pixels.
QString ToolTipHtml(const CString& tip)
{
    const QString text = Q(tip);
    // The first line break parts title and body. A tip without one has no title, and its whole
    // text becomes the body.
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    const QString title = end < 0 ? QString() : text.left(end);
    const QString body = end < 0 ? text : text.mid(end + 1);
    QString html = QStringLiteral("<table width=\"400\"><tr><td>");
    if (!title.isEmpty())
        html += QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b><br>");
    // Escaping comes before the line breaks are replaced; the other way round the inserted tags
    // would be escaped and appear as text. A body of "x\r\ny" ends as x, a space, a break and y.
    html += body.toHtmlEscaped()
                .replace(QLatin1Char('\r'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html + QStringLiteral("</td></tr></table>");
}

// A graph of a page, drawn from the page's values; a click reads the page first, so the graph
// shows what was typed.
class CPageGraph : public QWidget {
public:
    using Draw = std::function<void(draw::CDrawSurface&, const QRect&)>;
    // The one height serves as least and greatest, so the graph keeps it while its width can grow
    // from 360 pixels. The draw function runs at each paint and reads the model then; it may hold
    // the page's pointer because the graph is a child of the page and goes with it.
    CPageGraph(CProcPrmPageWidget& page, int id, Draw draw, int height = 150)
        : QWidget(&page), page_(page), draw_(std::move(draw))
    {
        // The name lets a handler redraw this one graph, as the ramp grid does with id8079. The
        // property lets Refresh pick out the graphs among the page's widgets without knowing their
        // ids.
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
        // Reading the page moves the typed values into the model, from which the graph is drawn.
        // When the page refuses, the old picture stays.
        if (event->button() == Qt::LeftButton && page_.UpdateData(true))
            update();
    }

private:
    CProcPrmPageWidget& page_;
    Draw draw_;
};

} // namespace

// The steps depend on each other: the rows must exist before the cut rows can be bound, Build
// makes a control for each row, and UpdateControls looks those controls up. No values are filled
// in here; that happens in Refresh, when the page is activated.
CProcPrmPageWidget::CProcPrmPageWidget(ProcPage kind, CProcPrmSheetModel& sheet, QWidget* parent)
    : CPropertyPageBase(0, Q(PageCaption(kind)), parent), kind_(kind), sheet_(sheet)
{
    setObjectName(QStringLiteral("page%1").arg(int(kind)));
    fields_ = PageFields(kind_, sheet_, shown_);
    if (kind_ == ProcPage::Cut)
        BindCutTab();
    Build();
    // The rows the page's rules hide are hidden before it is first shown: else the window's least
    // size counts every row of every page and the window outgrows the screen.
    UpdateControls();
}

void CProcPrmPageWidget::Rebuild()
{
    // Direct children are enough, since deleting a widget deletes what is inside it. A list with
    // deeper widgets too would hold pointers to ones already gone by the time the loop reached
    // them.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    // The old layout has to go before Build makes a new one, because Qt does not install a second
    // layout on a widget that still has one.
    delete layout();
    // The rows are asked for again because they can differ for the record as it is now. Fresh rows
    // lose the tab binding, so the cut page binds them once more before its controls are made.
    fields_ = PageFields(kind_, sheet_, shown_);
    if (kind_ == ProcPage::Cut)
        BindCutTab();
    Build();
    Refresh();
}

// Notes, the RV-20 ramp and the fabric page have layouts of their own and return early. The other
// pages share the grid of rows, with their graphs and groups put around it afterwards.
void CProcPrmPageWidget::Build()
{
    auto* outer = new QVBoxLayout(this);
    if (kind_ == ProcPage::Notes) {
        outer->addWidget(new QLabel(QStringLiteral("Process Parameter Notes"), this));
        auto* edit = new QPlainTextEdit(this);
        AddControl(kPageIdNotes, edit);
        outer->addWidget(edit, 1);
        // Setting the text from the record raises this signal too, so without the test of filling_
        // merely showing the notes would mark the page as modified.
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
        // The model counts rows from 1 and the table from 0. The third table row gives 3, and no
        // current row, which the table reports as -1, gives 0.
        const auto currentRow = [table] { return table->currentRow() < 0 ? 0 : table->currentRow() + 1; };
        // A cell goes into the model as soon as it is edited, not at the next reading of the page.
        // Column 0 holds the step's number and is no value. The row is shifted by one for the
        // model, but the column is not, because column 0 is taken by that number.
        QObject::connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            if (filling_ || item->column() == 0)
                return;
            const CPageCheck check =
                sheet_.RampRv20.SetCell(item->row() + 1, item->column(), CString(item->text().toStdU16String()));
            if (!check.Passed())
                sheet_.Document().Interaction().ShowMessage(check.Message, MessageKind::warning);
            else
                SetModified(true);
            // The cell is rewritten from the model whether the entry was taken or not: a refused
            // one falls back to the stored value, an accepted one appears in the model's format.
            // The flag stops this setText from entering the handler again.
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
            // The result is the row to select next, counted from 1, or 0 when nothing was deleted.
            // Refresh comes before the selection since it refills the table; a result of 3 then
            // selects table row 2.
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
            // Here the three columns are values, so both row and column are shifted by one: the
            // top left cell is row 1, column 1 in the model.
            const int row = item->row() + 1, column = item->column() + 1;
            const CPageCheck check =
                sheet_.Fabric.SetCell(sheet_.Record(), row, column, CString(item->text().toStdU16String()));
            if (!check.Passed())
                sheet_.Document().Interaction().ShowMessage(check.Message, MessageKind::warning);
            else
                SetModified(true);
            // As in the ramp grid, the stored number replaces what was typed, which takes back a
            // refused entry, and the flag keeps the rewrite from being handled as another edit.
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
        // The signal is connected after the tabs are added, as adding the first one already
        // changes the current tab. When it arrives the bar has moved, but Cut.Tab and the bound
        // rows still belong to the tab being left, so the reading below stores the typed values in
        // the right set.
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
            // The rows must be bound to the new tab before Refresh shows them; otherwise the new
            // tab would display the values of the old one.
            sheet_.Cut.Tab = tab;
            BindCutTab();
            Refresh();
        });
    }
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    // The stretch is the last item and keeps the rows at the top. The builders below insert at
    // count() - 1, just before it, so what they add follows the rows in the order of the calls.
    outer->addStretch(1);
    for (const CFormRow& field : fields_)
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
    // Positions are tenths of a millisecond: 2 to 150 stands for 0.2 to 15.0 ms, an arrow key
    // moves by 0.2 and a page step by 1.0.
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
    // The caption is set before the flag is tested, so it also follows a move made by Refresh. The
    // model is written for the user's moves alone; a stored time outside the slider's range is
    // therefore not replaced just by being shown.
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
    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling
    // the list in Refresh does not lead here.
    QObject::connect(views, QOverload<int>::of(&QComboBox::activated), this, [this, views, graph](int index) {
        const int previous = sheet_.Focus.GraphView;
        // The page is read first, so that the graph shows what was typed; a refusal keeps the view.
        if (!UpdateData(true)) {
            views->setCurrentIndex(views->findData(previous));
            return;
        }
        // The view's number is kept as item data and the row is not used, because the views on
        // offer depend on the sheet and the same view can stand in different rows.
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
        // These labels are given a name and are not registered as controls; ShowPulseData finds
        // them by that name. They show computed results, so nothing is read back from them.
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
    // After the loop r is 5: it began at 1 and went up once for each of the four values. The pulse
    // graph thus spans rows 0 to 4, beside the feed buttons and the values.
    grid->addWidget(pulse, 0, 3, r, 1);
    grid->setColumnStretch(3, 1);
    outer.insertWidget(outer.count() - 1, group);
    // The clicked signal is used because ShowPulseData sets the buttons itself; setChecked does
    // not raise it, so the handler is not entered again.
    for (QRadioButton* radio : {zero, atFeed})
        QObject::connect(radio, &QRadioButton::clicked, this, [this, zero] {
            // The page is read with validation; the pulse shown is for the feed now chosen.
            if (!UpdateData(true))
                return;
            sheet_.DynPower.PulseFeed = zero->isChecked() ? 0 : 1;
            ShowPulseData();
        });
}

// Takes the frequency and duty of the cut page's main set, also while its "Aux." tab is chosen.
// The values come from the model, so typed text counts once the page has been read.
CPulseData CProcPrmPageWidget::PulseData() const
{
    const CProcPrmData& r = sheet_.Record();
    return DpcPulseData(r.laserCode, sheet_.Cut.Frequency, sheet_.Cut.Duty, sheet_.DynPower.MinPower,
                        sheet_.DynPower.PulseFeed);
}

void CProcPrmPageWidget::ShowPulseData()
{
    // Refresh calls this on whatever page it runs. The group is built for the dynamic power page
    // together with both buttons and the value labels, so finding it here is what allows the
    // lookups below to go without null tests.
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

void CProcPrmPageWidget::AddField(QGridLayout& grid, const CFormRow& field)
{
    // The row is taken once, before anything is added, because adding the control makes the grid
    // report one row more and the unit label has to land beside its control.
    const int row = grid.rowCount();
    QWidget* control = nullptr;
    if (field.Kind == FormKind::Check) {
        auto* box = new QCheckBox(Q(field.Label), this);
        box->setObjectName(QStringLiteral("label%1").arg(field.Id));
        control = box;
        grid.addWidget(box, row, 0, 1, 2);
        AddControl(field.Id, box);
        const int id = field.Id;
        // These three go through model calls that can refuse and can change other values, so
        // OnCheckClicked handles them and is able to undo the click. Other checks are stored at
        // once, and then the visible rows are worked out again.
        if (id == kPageIdDpcCheck || id == kPageIdDagCheck || id == kPageIdOptionCheck)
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
    // The tests choose a list or an edit box. Gas names and fixed choices are filled in here once;
    // the pierce modes and the focus lists stay empty until the exchange fills them, since their
    // content depends on the page's values.
    if (field.Id == kPageIdPierceMode || field.Kind == FormKind::Combo || IsFocusList(field.Id) ||
        IsGasList(field.Id)) {
        auto* combo = new QComboBox(this);
        // Wide enough for a nozzle name to be read, not guessed.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(22);
        for (const CString& choice : field.Choices)
            combo->addItem(Q(choice));
        // The gas code travels as item data, so the row a gas stands in does not have to equal its
        // code.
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
    if (field.UnitText) {
        auto* unit = new QLabel(Q(field.UnitText()), this);
        unit->setObjectName(QStringLiteral("units%1").arg(field.Id));
        grid.addWidget(unit, row, 2);
    }
    if (field.Id == kPageIdPierceMode) {
        auto* combo = static_cast<QComboBox*>(control);
        // The mode is applied to the model at once, which is why the exchange does not store this
        // list and the row returns before WatchChanges. Choosing the current mode again does
        // nothing. Refresh runs whatever ChangeMode returns, so the list ends on the mode the
        // model really holds.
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
    if (field.Id == kPageIdFeedrate && kind_ == ProcPage::Cut) {
        auto* edit = static_cast<QLineEdit*>(control);
        // Leaving the box replaces the typed feed by the one the model settles on: if 123 is typed
        // and 120 comes back, the box shows 120. Text that is no whole number, or is negative, is
        // left as it is for the reading of the page to deal with.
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

// Points the four rows that exist twice at the set of the chosen tab, while the controls stay the
// same. It has to run after the rows are made anew and after each change of tab, before the next
// exchange; otherwise values typed on one tab would be stored in the other's set.
void CProcPrmPageWidget::BindCutTab()
{
    CCutPage& c = sheet_.Cut;
    // Tab 1 is "Aux.", the second one added in Build. Any other value means the main set.
    const bool aux = c.Tab == 1;
    for (CFormRow& field : fields_) {
        if (field.Id == 8001)
            field.Member = aux ? &c.AuxPower : &c.Power;
        else if (field.Id == 8003)
            field.Member = aux ? &c.AuxFrequency : &c.Frequency;
        else if (field.Id == 8005)
            field.Member = aux ? &c.AuxDuty : &c.Duty;
        else if (field.Id == kPageIdFeedrate)
            field.Member = aux ? &c.AuxFeedrate : &c.Feedrate;
    }
}

bool CProcPrmPageWidget::IsGasList(int id) const
{
    // The row with the nozzle's id holds a gas code on these three pages and becomes a list of
    // names when the configuration asks for them. Without that setting it remains a plain number
    // box.
    return id == kPageIdNozzle && sheet_.Record().Config().UseGasNames &&
           (kind_ == ProcPage::Pierce || kind_ == ProcPage::Cut || kind_ == ProcPage::RapidPierce);
}

bool CProcPrmPageWidget::IsFocusList(int id) const
{
    // The same nozzle id means a nozzle name on these two pages. The kinds here and in IsGasList
    // do not overlap, so a row cannot count as both.
    return (kind_ == ProcPage::Focus || kind_ == ProcPage::FocusSingle) && (id == kPageIdLens || id == kPageIdNozzle);
}

// The lens and nozzle lists of the focus pages, filled for the page's values as they are shown.
void CProcPrmPageWidget::ExchangeFocusList(tarnex::ui::CDataExchange& dx, const CFormRow& field)
{
    auto* combo = static_cast<QComboBox*>(dx.PrepareCtrl(field.Id));
    const bool single = kind_ == ProcPage::FocusSingle;
    // A list left as it was shown keeps its value, also one the list does not hold.
    if (dx.SaveAndValidate && tarnex::ui::ShowsExchangedValue(combo))
        return;
    if (field.Id == kPageIdLens) {
        int& lens = single ? sheet_.FocusSingle.Lens : sheet_.Focus.Lens;
        if (dx.SaveAndValidate) {
            // With no row chosen the lens stays as it was, so a lens missing from the list is not
            // overwritten by the -1 of an empty choice.
            if (combo->currentIndex() >= 0)
                lens = combo->currentData().toInt();
        } else {
            const bool metric = single ? sheet_.FocusSingle.Units.IsMetric() : sheet_.Focus.Units.IsMetric();
            // The list is filled anew at each showing, as its texts depend on the record and on
            // the units. The selection follows by lens index, not by row, and ends empty when the
            // lens is not listed.
            combo->clear();
            for (const auto& [text, index] : LensChoices(sheet_.Record(), metric))
                combo->addItem(Q(text), index);
            combo->setCurrentIndex(combo->findData(lens));
        }
        // Notes what the list shows now, so that the next reading can tell an untouched list from
        // a changed one. It is needed after storing as well as after filling.
        tarnex::ui::MarkExchanged(combo);
        return;
    }
    CString& nozzle = single ? sheet_.FocusSingle.Nozzle : sheet_.Focus.Nozzle;
    if (dx.SaveAndValidate) {
        // Nozzles are stored by their name, so the text itself is the value; no chosen row stores
        // an empty name.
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
    if (id == kPageIdDpcCheck)
        check = sheet_.Cut.SetDynamicPowerControl(on, sheet_);
    else if (id == kPageIdDagCheck)
        check = sheet_.Cut.SetDynamicAssistGas(on, sheet_);
    else
        check = sheet_.Cut.SetOptionCheck(on, sheet_);
    // A refused change leaves the box in its earlier state, to which it was set back above. After
    // a change that passed, Refresh shows the check from the model together with whatever else
    // changed.
    if (!check.Passed())
        return;
    Refresh();
    box->setFocus();
}

void CProcPrmPageWidget::OnSetActive()
{
    // The sheet is told first, so what it changes for this page is already in the model when
    // Refresh shows it. The flag covers the base call because controls it fills must not pass for
    // edits.
    sheet_.Activated(kind_);
    filling_ = true;
    CPropertyPageBase::OnSetActive();
    filling_ = false;
    Refresh();
}

void CProcPrmPageWidget::Refresh()
{
    // From here to the end of the tables, controls change by the code's hand. The transfer goes
    // from model to controls, so typed text that has not been stored is overwritten; callers that
    // need it read the page beforehand.
    filling_ = true;
    if (auto* slider = ControlAs<QSlider>(8170)) {
        // Rounds to the nearest tenth: 3.76 ms becomes position 38, where plain truncation would
        // give 37.
        const int position = int(std::lround(sheet_.Pierce.BeamOnTime * 10));
        slider->setValue(position);
        // The caption follows a value that did not move the slider, too.
        if (auto* caption = findChild<QLabel*>(QStringLiteral("caption8170")))
            caption->setText(QString::asprintf("Beam ON time:  %.1f mSec.", slider->value() / 10.0));
    }
    shown_.Update(sheet_);
    if (auto* tabs = findChild<QTabBar*>(QStringLiteral("id8118")))
        tabs->setCurrentIndex(sheet_.Cut.Tab);
    UpdateData(false);
    if (auto* table = ControlAs<QTableWidget>(kIdRampGrid)) {
        const CRampRv20Page& ramp = sheet_.RampRv20;
        // Refilling replaces the items, so the current row is remembered and selected again below
        // if the table still has it after a deletion.
        const int current = table->currentRow();
        table->setRowCount(ramp.RowCount());
        for (int row = 1; row <= ramp.RowCount(); ++row) {
            // The last row is the cooling step and has a word in place of a number. With five rows
            // the first column reads 0, 1, 2, 3 and "Cool".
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
    for (const CFormRow& field : fields_)
        if (field.UnitText)
            if (auto* unit = findChild<QLabel*>(QStringLiteral("units%1").arg(field.Id)))
                unit->setText(Q(field.UnitText()));
    if (auto* views = ControlAs<QComboBox>(kIdGraphView)) {
        // The views on offer can change with the sheet, so the list is rebuilt and the current
        // view searched by its number. If it is no longer offered, no row is selected.
        views->clear();
        for (const auto& [text, view] : sheet_.Focus.GraphViews(sheet_))
            views->addItem(Q(text), view);
        views->setCurrentIndex(views->findData(sheet_.Focus.GraphView));
    }
    UpdateControls();
    ShowPulseData();
    // The search goes through nested widgets too, because the pulse graph sits inside its group
    // and not directly on the page.
    for (QWidget* graph : findChildren<QWidget*>())
        if (graph->property("pageGraph").toBool())
            graph->update();
}

// Changes visibility, enabled state, labels and tips but no values, so it can run while the user
// is typing without losing text. It works from the model, so a change matters here once it has
// been stored.
void CProcPrmPageWidget::UpdateControls()
{
    if (kind_ == ProcPage::Focus) {
        const bool graph = CFocusPage::HasGraph(sheet_);
        // The graph and the caption of its list are looked up by name, since they are not
        // registered as controls; the list itself is, and is reached through Control.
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
    for (const CFormRow& field : fields_) {
        const bool shown = field.IsShown();
        if (QWidget* control = Control(field.Id))
            control->setVisible(shown);
        for (const QString& name : {QStringLiteral("label%1"), QStringLiteral("units%1")})
            if (auto* w = findChild<QWidget*>(name.arg(field.Id)))
                w->setVisible(shown);
        // Some rows have a label that depends on other values; it is asked for again at each
        // update. Rows without such a function keep the text they were built with.
        if (field.LabelOf)
            if (auto* label = findChild<QLabel*>(QStringLiteral("label%1").arg(field.Id)))
                label->setText(Q(field.LabelOf()));
    }
    // Adaptive piercing always detects pierce-thru, with the beam's ON time on the slider.
    if (kind_ == ProcPage::Pierce) {
        if (QWidget* detect = Control(8164))
            detect->setEnabled(sheet_.Pierce.Mode != kPierceAdaptive);
        // The whole box is hidden and not just the slider, so that its caption and the texts at
        // both ends go with it. Both conditions must hold: the record's process monitor and the
        // adaptive mode.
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
    // Old tips are cleared first, because the lists made above name just the controls that have a
    // tip now; one that lost its tip would otherwise keep the outdated text.
    for (const CFormRow& field : fields_)
        if (QWidget* control = Control(field.Id))
            control->setToolTip({});
    for (const auto& [id, text] : tips)
        if (QWidget* control = Control(id))
            control->setToolTip(ToolTipHtml(text));
    // The constructor gets here before Refresh has set the column headings, so a heading may still
    // be missing and is then skipped.
    if (auto* table = ControlAs<QTableWidget>(kIdFabricGrid))
        for (int column = 1; column <= 3; ++column)
            if (QTableWidgetItem* header = table->horizontalHeaderItem(column - 1))
                header->setToolTip(Q(FabricHeaderToolTip(column, sheet_.Fabric.Units)));
}

void CProcPrmPageWidget::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    using tarnex::ui::CDataExchange;
    // One walk serves both directions, as SaveAndValidate decides. Rows whose control does not
    // simply show the member as text are handled first and skip the general transfer below.
    for (const CFormRow& field : fields_) {
        if (IsFocusList(field.Id)) {
            ExchangeFocusList(dx, field);
            continue;
        }
        if (IsGasList(field.Id)) {
            // The gas names carry their codes; no row chosen is no gas.
            auto* combo = static_cast<QComboBox*>(dx.PrepareCtrl(field.Id));
            // The row must be bound to an int member; std::get throws for any other kind.
            int& gas = *std::get<int*>(field.Member);
            if (!dx.SaveAndValidate)
                combo->setCurrentIndex(combo->findData(gas));
            else if (!tarnex::ui::ShowsExchangedValue(combo))
                gas = combo->currentIndex() < 0 ? kGasUnset : combo->currentData().toInt();
            tarnex::ui::MarkExchanged(combo);
            continue;
        }
        if (field.Id == kPageIdPierceMode) {
            auto* combo = static_cast<QComboBox*>(dx.PrepareCtrl(field.Id));
            // Filling is the sole direction here, as a choice was already applied when it was
            // made. The current mode is listed even when it is not on offer, so that the list can
            // show what the record contains.
            if (!dx.SaveAndValidate) {
                combo->clear();
                for (int mode = 0; mode <= 6; ++mode)
                    if (CPiercePage::IsModeOffered(mode, sheet_) || mode == sheet_.Pierce.Mode)
                        combo->addItem(QString::fromStdU16String(PierceModeName(mode)), mode);
                combo->setCurrentIndex(combo->findData(sheet_.Pierce.Mode));
            }
            continue;
        }
        // The page's rows have no units of their own: one count of decimals serves both displays.
        std::visit(
            [&](auto member) {
                using T = std::remove_pointer_t<decltype(member)>;
                if constexpr (std::is_same_v<decltype(member), std::monostate> || std::is_same_v<T, double>) {
                    // No page holds such a member.
                } else if constexpr (std::is_same_v<T, float>) {
                    tarnex::ui::DDX_TextFloatFmt(dx, field.Id, *member, field.Decimals(false));
                } else if constexpr (std::is_same_v<T, uint32_t>) {
                    // The exchange works on an int, so the value passes through one. When showing,
                    // the way there and back leaves the member unchanged; when storing, a typed -5
                    // becomes 4294967291.
                    int value = int(*member);
                    tarnex::ui::DDX_Text(dx, field.Id, value);
                    // A negative number wraps to a value far above any limit, which the check refuses.
                    *member = uint32_t(value);
                } else if constexpr (std::is_same_v<T, int>) {
                    // A list of fixed choices stores the number of the chosen row, counted from 0,
                    // so the order of the choices is part of the data's meaning.
                    if (field.Kind == FormKind::Combo)
                        tarnex::ui::DDX_CBIndex(dx, field.Id, *member);
                    else
                        tarnex::ui::DDX_Text(dx, field.Id, *member);
                } else if constexpr (std::is_same_v<T, bool>) {
                    int value = *member ? 1 : 0;
                    tarnex::ui::DDX_Check(dx, field.Id, value);
                    *member = value != 0;
                } else {
                    // The cast tells the notes box from an ordinary edit box, as both are bound to
                    // a text member. "a\r\nb" is shown as two lines and gets its "\r\n" back when
                    // it is stored.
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
    // The check comes after the loop because it judges the page as a whole, from the members the
    // rows have just written. Showing a page returned above, so a record with refused values can
    // still be displayed.
    const CPageCheck check = sheet_.CheckPage(kind_, false);
    if (check.Passed())
        return;
    // Makes the control at fault the current one of the exchange before the failure is reported. A
    // check can name an id that has no control on this page, so that is tested first.
    if (Control(check.Id))
        dx.PrepareCtrl(check.Id);
    dx.Message(check.Message, MessageKind::warning);
    dx.Fail();
}

} // namespace tarnex::process::ui

/*
 * Builds the row of controls and carries values between them and the pane model shared with the
 * view. A change by the user runs through UpdateData(true) into DoDataExchange, which saves every
 * control, and then calls Repaint where the picture depends on it. Loading goes the other way,
 * with filling_ holding back the list's own change signal. Repaint, Convert and SelectAll are
 * supplied by the frame and are skipped while unset.
 */
#include "cad/ui/CadPane.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Icons.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnex::cad::ui {

// CExchangeHost is handed this object as a QWidget, which works because QWidget stands first among
// the bases and is already constructed.
CCadDialog::CCadDialog(CCadPaneModel& model, bool inchDisplay, QWidget* parent)
    : QWidget(parent), CExchangeHost(*static_cast<QWidget*>(this)), model_(model), inchDisplay_(inchDisplay)
{
    setObjectName(QStringLiteral("CCadDialog"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);

    auto* convert = new QPushButton(QStringLiteral("Convert"), this);
    convert->setMinimumHeight(40);
    // Ties the widget to its number, by which the data exchange and WatchChanges refer to it.
    AddControl(kConvert, convert);
    row->addWidget(convert, 0, Qt::AlignTop);

    auto* layerBox = new QGroupBox(QStringLiteral("Drawing Layers"), this);
    auto* layerColumn = new QVBoxLayout(layerBox);
    layers_ = new QListWidget(layerBox);
    layers_->setMaximumHeight(84);
    layers_->setMinimumWidth(160);
    AddControl(kLayers, layers_);
    layerColumn->addWidget(layers_);
    row->addWidget(layerBox);

    auto* units = new QGroupBox(QStringLiteral("Drawing Units"), this);
    auto* unitColumn = new QVBoxLayout(units);
    auto* english = new QRadioButton(QStringLiteral("English"), units);
    auto* metric = new QRadioButton(QStringLiteral("Metric"), units);
    unitColumn->addWidget(english);
    unitColumn->addWidget(metric);
    // Not registered as a control: its text is derived from the model and set directly, so it
    // takes no part in the exchange.
    unitRule_ = new QLabel(units);
    unitRule_->setWordWrap(true);
    unitRule_->setMaximumWidth(220);
    unitColumn->addWidget(unitRule_);
    unitColumn->addStretch(1);
    // The unit radios count from "Metric": 0 millimetres, 1 inches.
    AddRadioGroup({{kMetric, metric}, {kEnglish, english}});
    row->addWidget(units);

    auto* display = new QVBoxLayout;
    auto* endpoints = new QCheckBox(QStringLiteral("Display endpoints"), this);
    auto* text = new QCheckBox(QStringLiteral("Display text"), this);
    AddControl(kShowEndpoints, endpoints);
    AddControl(kShowText, text);
    display->addWidget(endpoints);
    display->addWidget(text);
    auto* selectAll = new QPushButton(QStringLiteral("Select All"), this);
    AddControl(kSelectAll, selectAll);
    display->addWidget(selectAll, 0, Qt::AlignLeft);
    display->addStretch(1);
    row->addLayout(display);

    auto* mode = new QGroupBox(QStringLiteral("Window Mode"), this);
    auto* modeRow = new QHBoxLayout(mode);
    auto* select = new QToolButton(mode);
    auto* deselect = new QToolButton(mode);
    select->setToolTip(QStringLiteral("Window Select"));
    deselect->setToolTip(QStringLiteral("Window Deselect"));
    deselect->setText(QStringLiteral("Window Deselect"));
    select->setText(QStringLiteral("Window Select"));
    for (QToolButton* b : {select, deselect}) {
        b->setCheckable(true);
        // Makes the two tool buttons act like radio buttons: checking one releases the other, as
        // they share a parent.
        b->setAutoExclusive(true);
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        modeRow->addWidget(b);
    }
    select->setIcon(tarnex::ui::Icon("tarnex-window-select"));
    deselect->setIcon(tarnex::ui::Icon("tarnex-window-deselect"));
    // The order sets the stored value: WindowMode is 0 for select and 1 for deselect.
    AddRadioGroup({{kWindowSelect, select}, {kWindowDeselect, deselect}});
    row->addWidget(mode);

    auto* thick = new QVBoxLayout;
    thicknessLabel_ = new QLabel(QStringLiteral("Thickness:"), this);
    thickness_ = new QLabel(this);
    AddControl(kThicknessLabel, thicknessLabel_);
    AddControl(kThickness, thickness_);
    thick->addWidget(thicknessLabel_);
    thick->addWidget(thickness_);
    thick->addStretch(1);
    row->addLayout(thick);
    row->addStretch(1);

    // Each control acts at once.
    const auto store = [this] { UpdateData(true); };
    // The store has to come first, because the thickness and the rule text are both worked out
    // from the model's unit.
    WatchChanges(kMetric, [this, store] {
        store();
        RefreshThickness();
        unitRule_->setText(Q(model_.UnitRuleText()));
    });
    WatchChanges(kEnglish, [this, store] {
        store();
        RefreshThickness();
        unitRule_->setText(Q(model_.UnitRuleText()));
    });
    for (int id : {int(kShowEndpoints), int(kShowText)})
        WatchChanges(id, [this, store] {
            // The view reads its switches from the model, so they must be stored before it
            // repaints. Calling an empty std::function would throw, hence the test.
            store();
            if (Repaint)
                Repaint();
        });
    // The mode needs no repaint: the view reads it when the next window drag ends.
    WatchChanges(kWindowSelect, store);
    WatchChanges(kWindowDeselect, store);
    connect(layers_, &QListWidget::itemChanged, this, [this, store](QListWidgetItem*) {
        // The list also emits itemChanged when the code sets flags or checks. During a load that
        // would save a half-filled list, and an item whose check is not set yet would switch its
        // layer off.
        if (filling_)
            return;
        store();
        if (Repaint)
            Repaint();
    });
    connect(selectAll, &QPushButton::clicked, this, [this] {
        if (SelectAll)
            SelectAll();
    });
    // Nothing is stored here because the frame's Convert begins with UpdateData(true) itself.
    connect(convert, &QPushButton::clicked, this, [this] {
        if (Convert)
            Convert();
    });
}

// Serves both directions. The layers are handled by hand because their number varies; the DDX
// calls at the end move the fixed controls either way, according to SaveAndValidate.
void CCadDialog::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    if (!dx.SaveAndValidate) {
        filling_ = true;
        layers_->clear();
        // The two vectors run in parallel, so they must have the same length and order.
        const std::vector<CString> lines = model_.LayerLines();
        const std::vector<bool> checks = model_.LayerChecks();
        for (size_t i = 0; i < lines.size(); ++i) {
            auto* item = new QListWidgetItem(Q(lines[i]), layers_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(checks[i] ? Qt::Checked : Qt::Unchecked);
        }
        filling_ = false;
        // Has to precede the DDX calls, which copy the model's values into the controls.
        model_.Load();
        RefreshThickness();
        unitRule_->setText(Q(model_.UnitRuleText()));
    } else {
        // The row number is taken as the layer's index, so the list must keep the order of
        // LayerLines(); sorting it would switch the wrong layers.
        for (int i = 0; i < layers_->count(); ++i)
            model_.SetLayerOn(i, layers_->item(i)->checkState() == Qt::Checked);
    }
    DDX_Radio(dx, kWindowSelect, model_.WindowMode);
    // The model offers its unit through a getter and a setter, so the exchange works on a local
    // copy. When saving, a negative value, which names no radio, is dropped and the old unit
    // stays.
    int units = model_.Units();
    DDX_Radio(dx, kMetric, units);
    if (dx.SaveAndValidate && units >= 0)
        model_.SetUnits(units);
    DDX_Check(dx, kShowEndpoints, model_.ShowEndpoints);
    DDX_Check(dx, kShowText, model_.ShowText);
}

// The answer comes from the model, so this belongs after a load, as in the frame's InitialUpdate.
void CCadDialog::UpdateControls() { Control(kShowText)->setEnabled(model_.DisplayTextEnabled()); }

void CCadDialog::RefreshThickness()
{
    // Without a value both labels are hidden and the text is emptied, so an old thickness cannot
    // linger.
    const std::optional<CString> text = model_.ThicknessText(inchDisplay_);
    thicknessLabel_->setVisible(text.has_value());
    thickness_->setVisible(text.has_value());
    thickness_->setText(text ? Q(*text) : QString());
}

// Changes only how the thickness is written; the drawing's own unit belongs to the radios.
void CCadDialog::SetInchDisplay(bool inch)
{
    inchDisplay_ = inch;
    RefreshThickness();
}

} // namespace tarnex::cad::ui

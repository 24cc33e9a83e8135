/*
 * Edits fixture templates, each a set of equal sheets placed on the machine table, beside a scaled
 * preview. The model holds the working template, while rows_, columns_, sheetX_ and sheetY_ are
 * the dialog's copies that DoDataExchange exchanges with the fields. Handlers compare these copies
 * with the working template and pass on what differs. Load puts a template on the controls and
 * FillGrid lists its corners and renews the preview; both set filling_ so that signals from their
 * own changes are not taken for edits.
 */
#include "nestui/ui/TemplateEdit.h"

#include "config/ConfigData.h"
#include "nestui/ui/OkCancelRow.h"
#include "platform/draw/DrawSurface.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarnex::nestui::ui {
namespace {

// Add a half and drop the fraction, as the sheet rectangles are rounded.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

constexpr uint32_t kSheetFill = tarnex::draw::Rgb(200, 200, 255);

} // namespace

CTemplatePreview::CTemplatePreview(const CConfigData& config, bool numbered, QWidget* parent)
    : QWidget(parent), config_(config), numbered_(numbered)
{
    setMinimumSize(240, 120);
}

// Keeps the pointer and copies nothing, so the template must live as long as it is shown, and a
// change made to it appears with the next repaint. Null leaves the table empty.
void CTemplatePreview::SetTemplate(const CFixtureTemplate* t)
{
    template_ = t;
    update();
}

// Turns the template's corners and sheet size into widget pixels, one rectangle for each corner in
// the same order, so the index also gives the number drawn on the sheet.
std::vector<QRect> CTemplatePreview::SheetRects() const
{
    std::vector<QRect> rects;
    const double tableW = config_.TravelMaxX - config_.TravelMinX, tableH = config_.TravelMaxY - config_.TravelMinY;
    // A table of no size has no scale.
    if (!template_ || tableW <= 0 || tableH <= 0)
        return rects;
    // Each axis has its own scale, so the table fills the widget whatever its shape.
    const double sx = width() / tableW, sy = height() / tableH;
    // For a table of 120 by 50 from 0,0 in a widget of 360 by 200 the scales are 3 and 4. A sheet
    // of 40 by 20 at corner 10,5 then has left 30, bottom 200 - 20 = 180, width 120 and height 80,
    // so its top is at 100.
    for (const CCornerLoc& c : template_->Corners) {
        const int left = Round((c.Xmin - config_.TravelMinX) * sx);
        // Table Y grows upward and widget Y downward, so the lower edge is measured back from the
        // widget's height.
        const int bottom = height() - Round((c.Ymin - config_.TravelMinY) * sy);
        const int w = Round(template_->SheetX * sx), h = Round(template_->SheetY * sy);
        rects.emplace_back(left, bottom - h, w, h);
    }
    return rects;
}

void CTemplatePreview::paintEvent(QPaintEvent*)
{
    using namespace tarnex::draw;
    QPainter painter(this);
    CDrawSurface surface(painter);
    surface.SetMapping(1.0, 0, 0, false);
    surface.SelectPen(CPen{PenStyle::Solid, 1, 0});
    surface.SelectBrush(CBrush{BrushStyle::Solid, Rgb(255, 255, 255)});
    // A pen of one pixel draws a rectangle one pixel past its far corner: the frame stays inside.
    surface.Rectangle(QPoint(0, 0), QPoint(width() - 2, height() - 2));
    surface.SelectBrush(CBrush{BrushStyle::Solid, kSheetFill});
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    surface.SetFont(font);
    surface.SetTextColour(0);
    const std::vector<QRect> rects = SheetRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        const QRect& r = rects[i];
        // QRect's bottomRight lies one pixel inside the far edge: left 30 and width 120 give 149.
        // The added point makes it 150, where a sheet placed directly beside this one begins.
        surface.Rectangle(r.topLeft(), r.bottomRight() + QPoint(1, 1));
        if (numbered_)
            surface.TextOutCentred(QPoint(r.center().x(), r.center().y() + 5), QString::number(int(i) + 1));
    }
}

CTemplateName::CTemplateName(const CString& name, QWidget* parent)
    : CDialogBase(428, QStringLiteral("Template Name"), parent), name_(name)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Template name:"), this));
    auto* edit = new QLineEdit(this);
    edit->setMinimumWidth(240);
    layout->addWidget(AddControl(kIdName, edit));
    QPushButton* ok = nullptr;
    AddOkCancel(*this, *layout, &ok);
    // OK is off while the field is empty, because the callers of AskName read an empty name as a
    // cancel.
    QObject::connect(edit, &QLineEdit::textChanged, ok, [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });
}

// A field that starts empty sends no textChanged, so the first state of OK has to be set here.
bool CTemplateName::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    auto* ok = findChild<QPushButton*>(QStringLiteral("id1"));
    if (ok)
        ok->setEnabled(!name_.IsEmpty());
    return true;
}

void CTemplateName::DoDataExchange(tarnex::ui::CDataExchange& dx) { tarnex::ui::DDX_Text(dx, kIdName, name_); }

CTemplateEdit::CTemplateEdit(CFixtureTemplateList& list, const CConfigData& config, bool inches, const CString& start,
                             IInteraction& interaction, QWidget* parent)
    : CDialogBase(427, QStringLiteral("Edit Templates"), parent), model_(list, config, interaction), inches_(inches),
      start_(start)
{
    SetInteraction(&interaction);
    // Returns the name entered, or an empty one when the dialog was not closed with OK. It can be
    // replaced to answer without a window.
    AskName = [this](const CString& current) {
        CTemplateName dialog(current, this);
        dialog.SetInteraction(&Interaction());
        return dialog.DoModal() == tarnex::ui::kIdOk ? dialog.Name() : CString();
    };
    auto* layout = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    layout->addLayout(left, 1);
    int row = 0;
    left->addWidget(new QLabel(QStringLiteral("Template:"), this), row, 0);
    auto* combo = new QComboBox(this);
    combo->setMinimumWidth(200);
    left->addWidget(AddControl(kIdTemplate, combo), row, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(kIdRename, new QPushButton(QStringLiteral("Rename"), this)));
    buttons->addWidget(AddButton(kIdNew, new QPushButton(QStringLiteral("New"), this)));
    buttons->addWidget(AddButton(kIdDelete, new QPushButton(QStringLiteral("Delete"), this)));
    left->addLayout(buttons, ++row, 1, 1, 2);
    // Starts a new grid row with the label, then puts the field and, for a unit id other than 0,
    // its unit on that same row.
    const auto edit = [&](int id, const char* label, int unitId) {
        left->addWidget(new QLabel(QString::fromUtf8(label), this), ++row, 0);
        auto* e = new QLineEdit(this);
        e->setMaximumWidth(110);
        left->addWidget(AddControl(id, e), row, 1);
        if (unitId)
            left->addWidget(AddControl(unitId, new QLabel(this)), row, 2);
        return e;
    };
    QLineEdit* sheetX = edit(kIdSheetX, "X Sheet dim:", kIdUnitX);
    QLineEdit* sheetY = edit(kIdSheetY, "Y Sheet dim:", kIdUnitY);
    QLineEdit* rows = edit(kIdRows, "Rows:", 0);
    QLineEdit* columns = edit(kIdColumns, "Columns:", 0);
    left->addWidget(new QLabel(QStringLiteral("Description:"), this), ++row, 0, Qt::AlignTop);
    auto* description = new QPlainTextEdit(this);
    description->setMinimumHeight(70);
    left->addWidget(AddControl(kIdDescription, description), row, 1, 1, 2);
    auto* corners = new QGroupBox(QStringLiteral("(Xmin,Ymin) Corner Locations"), this);
    auto* cornersLayout = new QVBoxLayout(corners);
    grid_ = new QTableWidget(0, 2, corners);
    grid_->setHorizontalHeaderLabels({QStringLiteral("X min"), QStringLiteral("Y min")});
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setMinimumHeight(140);
    cornersLayout->addWidget(AddControl(kIdCorners, grid_));
    left->addWidget(corners, ++row, 0, 1, 3);

    auto* right = new QVBoxLayout;
    layout->addLayout(right, 1);
    preview_ = new CTemplatePreview(config, true, this);
    // About the shape of a table, whose two scales the preview keeps apart.
    preview_->setFixedSize(360, 200);
    preview_->SetTemplate(&model_.Working());
    right->addWidget(AddControl(kIdPreview, preview_));
    right->addStretch(1);
    AddOkCancel(*this, *right);

    // Load sets the box from the model's selected name afterwards, so it shows the template the
    // model ended on, whatever it did with the choice.
    QObject::connect(combo, &QComboBox::activated, this, [this, combo](int) {
        if (filling_)
            return;
        model_.Select(C(combo->currentText()));
        Load();
    });
    // Counts and sizes are taken when a field is finished and not at each key, so typing 12 does
    // not lay out one row on the way.
    QObject::connect(rows, &QLineEdit::editingFinished, this, [this] { OnCountsChanged(); });
    QObject::connect(columns, &QLineEdit::editingFinished, this, [this] { OnCountsChanged(); });
    QObject::connect(sheetX, &QLineEdit::editingFinished, this, [this] { OnSizeChanged(); });
    QObject::connect(sheetY, &QLineEdit::editingFinished, this, [this] { OnSizeChanged(); });
    // The description has no part in DoDataExchange; it goes to the model with each change.
    QObject::connect(description, &QPlainTextEdit::textChanged, this, [this, description] {
        if (!filling_)
            model_.SetDescription(C(description->toPlainText()));
    });
    QObject::connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) { OnCornerEdited(r, c); });
}

// The box is filled and the starting template opened before Load, which looks the selected name up
// in the box and then writes the fields and sets the controls.
bool CTemplateEdit::OnInitDialog()
{
    const QString unit = Q(tarnex::ui::UnitsLabel(!inches_));
    ControlAs<QLabel>(kIdUnitX)->setText(unit);
    ControlAs<QLabel>(kIdUnitY)->setText(unit);
    FillCombo();
    model_.Open(start_);
    Load();
    return true;
}

void CTemplateEdit::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    // Sizes are kept in inches and multiplied by this factor for display. With a factor of 25.4, a
    // size of 48 is shown as 1219.2 and divided back on saving.
    const double factor = tarnex::ui::UnitFactor(!inches_);
    const int decimals = tarnex::ui::LengthDecimals(!inches_);
    float x = static_cast<float>(sheetX_ * factor), y = static_cast<float>(sheetY_ * factor);
    tarnex::ui::DDX_TextFloatFmt(dx, kIdSheetX, x, decimals);
    tarnex::ui::DDX_TextFloatFmt(dx, kIdSheetY, y, decimals);
    // Done on saving alone. Multiplying and dividing a float while filling the fields could shift
    // its last digits, and the size would then look changed beside the working template.
    if (dx.SaveAndValidate)
        sheetX_ = static_cast<float>(x / factor), sheetY_ = static_cast<float>(y / factor);
    // A fixture holds at least one sheet; a negative or huge count would break its corner array.
    tarnex::ui::DDX_Text(dx, kIdRows, rows_);
    // The counts of a template that cannot be edited are read but not checked, so they cannot hold
    // up the exchange.
    if (model_.CanEdit())
        tarnex::ui::DDV_MinMaxInt(dx, rows_, kTemplateMinCount, kFixtureMaxCount);
    tarnex::ui::DDX_Text(dx, kIdColumns, columns_);
    if (model_.CanEdit())
        tarnex::ui::DDV_MinMaxInt(dx, columns_, kTemplateMinCount, kFixtureMaxCount);
}

// New and the template box are left out, so another template can be made or picked while this one
// cannot be edited.
void CTemplateEdit::UpdateControls()
{
    const bool on = model_.CanEdit();
    for (int id : {kIdRows, kIdColumns, kIdSheetX, kIdSheetY, kIdDescription, kIdDelete, kIdRename})
        Control(id)->setEnabled(on);
}

// Clearing the box loses its current entry, so a call to Load has to follow to select one again.
void CTemplateEdit::FillCombo()
{
    filling_ = true;
    auto* combo = ControlAs<QComboBox>(kIdTemplate);
    combo->clear();
    for (const CFixtureTemplate& t : model_.List().Templates())
        combo->addItem(Q(t.Name));
    filling_ = false;
}

void CTemplateEdit::Load()
{
    filling_ = true;
    const CFixtureTemplate& t = model_.Working();
    auto* combo = ControlAs<QComboBox>(kIdTemplate);
    // The match takes the whole name and ignores case. A name that is not in the box gives -1,
    // which leaves it with no entry selected.
    combo->setCurrentIndex(combo->findText(Q(model_.SelectedName()), Qt::MatchFixedString));
    rows_ = t.Rows, columns_ = t.Columns, sheetX_ = t.SheetX, sheetY_ = t.SheetY;
    UpdateData(false);
    ControlAs<QPlainTextEdit>(kIdDescription)->setPlainText(Q(t.Description));
    // filling_ is a plain flag that FillGrid clears at its end, so FillGrid is called after this
    // block; inside it, the guard would end too early.
    filling_ = false;
    FillGrid();
    UpdateControls();
}

// Rewrites the corner cells from the working template in display units, then gives the preview
// that template, or null when the model has nothing to preview.
void CTemplateEdit::FillGrid()
{
    filling_ = true;
    const CFixtureTemplate& t = model_.Working();
    const double factor = tarnex::ui::UnitFactor(!inches_);
    const int decimals = tarnex::ui::LengthDecimals(!inches_);
    grid_->setRowCount(static_cast<int>(t.Corners.size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const CCornerLoc& c = t.Corners[size_t(r)];
        grid_->setItem(r, 0, new QTableWidgetItem(QString::number(c.Xmin * factor, 'f', decimals)));
        grid_->setItem(r, 1, new QTableWidgetItem(QString::number(c.Ymin * factor, 'f', decimals)));
    }
    filling_ = false;
    preview_->SetTemplate(model_.CanPreview() ? &model_.Working() : nullptr);
}

void CTemplateEdit::OnCornerEdited(int row, int column)
{
    // cellChanged also comes from FillGrid's own setItem calls, which filling_ keeps out.
    if (filling_ || row < 0 || size_t(row) >= model_.Working().Corners.size())
        return;
    bool ok = false;
    const double v = grid_->item(row, column)->text().toDouble(&ok);
    CCornerLoc c = model_.Working().Corners[size_t(row)];
    if (ok && std::isfinite(v)) {
        const float inches = static_cast<float>(v / tarnex::ui::UnitFactor(!inches_));
        (column == 0 ? c.Xmin : c.Ymin) = inches;
        model_.SetCorner(size_t(row), c.Xmin, c.Ymin);
    }
    // Run for good and bad input alike: an accepted value appears with the usual decimals, and
    // text such as "abc" gives way to the stored value.
    FillGrid();
}

void CTemplateEdit::OnCountsChanged()
{
    if (filling_ || !model_.CanEdit())
        return;
    // A count out of range is already in rows_ or columns_ when the check fails, so the earlier
    // counts are kept to be put back.
    const int rows = rows_, columns = columns_;
    if (!UpdateData(true)) {
        rows_ = rows, columns_ = columns;
        return;
    }
    // Leaving a field also ends its editing when nothing was changed. Returning here keeps the
    // model from laying the corners out again over positions set by hand.
    if (rows_ == model_.Working().Rows && columns_ == model_.Working().Columns)
        return;
    // The corners are laid out for the sizes as they stand.
    if (sheetX_ != model_.Working().SheetX || sheetY_ != model_.Working().SheetY)
        model_.SetSize(sheetX_, sheetY_);
    model_.SetRows(rows_);
    model_.SetColumns(columns_);
    FillGrid();
}

void CTemplateEdit::OnSizeChanged()
{
    if (filling_ || !model_.CanEdit())
        return;
    UpdateData(true);
    if (sheetX_ == model_.Working().SheetX && sheetY_ == model_.Working().SheetY)
        return;
    model_.SetSize(sheetX_, sheetY_);
    // A repaint is enough, since the preview points at the working template itself.
    preview_->update();
}

void CTemplateEdit::OnCommand(int id)
{
    switch (id) {
    case kIdNew: {
        // Asked first, while the working template still holds the changes that New would replace.
        model_.AskSaveChanges();
        const CString name = AskName(CString());
        if (name.IsEmpty() || !model_.New(name))
            return;
        FillCombo();
        Load();
        break;
    }
    case kIdRename: {
        // Takes in counts and sizes that may still stand only in the fields. Load below rewrites
        // the fields from the model and would lose them.
        OnCountsChanged();
        OnSizeChanged();
        const CString name = AskName(model_.Working().Name);
        if (name.IsEmpty() || !model_.Rename(name))
            return;
        FillCombo();
        Load();
        break;
    }
    case kIdDelete:
        // When nothing was deleted the box and fields still fit the model, so they are left as
        // they are.
        if (!model_.Delete())
            return;
        FillCombo();
        Load();
        break;
    default:
        break;
    }
}

void CTemplateEdit::OnOK()
{
    if (model_.CanEdit()) {
        // Kept to tell whether the exchange brings new counts. Unchanged ones are not sent to the
        // model, so corners set by hand are not laid out again.
        const int rows = rows_, columns = columns_;
        // A value that fails its check keeps the dialog open and nothing is stored.
        if (!UpdateData(true))
            return;
        if (rows != rows_ || columns != columns_) {
            model_.SetRows(rows_);
            model_.SetColumns(columns_);
        }
        if (sheetX_ != model_.Working().SheetX || sheetY_ != model_.Working().SheetY)
            model_.SetSize(sheetX_, sheetY_);
    }
    // Runs for a template that cannot be edited too, since the selection itself is a result of the
    // dialog.
    model_.StoreSelected();
    EndDialog(tarnex::ui::kIdOk);
}

} // namespace tarnex::nestui::ui

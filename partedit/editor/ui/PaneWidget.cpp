/*
 * Builds the controls of one setup pane from its model's description and carries values between
 * the two. The constructor lays everything out once; after that Push shows the model's values and
 * Pull saves the fields, both by way of DoDataExchange. A choice takes a shorter path through
 * OnChoice: its row is saved at once, the model reacts, and the pane is reloaded or only its rules
 * are applied again. Push, the fill methods and OnChoice raise filling_ while they write to
 * controls, so that the handlers do not take those writes for the user's. What the window has to
 * act on leaves through the three callbacks.
 */
#include "partedit/editor/ui/PaneWidget.h"

#include "partedit/editor/AnimationStepper.h"
#include "part/Part.h"
#include "partedit/editor/GeneralPanes.h"
#include "platform/StatusCodes.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/GridList.h"
#include "platform/ui/Icons.h"
#include "platform/ui/QtText.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace tarnex::partedit {

namespace {

// Red is in the lowest byte and blue in the third, so 0xFF8000 gives red 0, green 128, blue 255.
QColor ToColour(uint32_t c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

// The sample of a process: a line three pixels thick, dotted for the second bank.
// Lines of fields in one column of a pane.
constexpr int kLinesPerColumn = 4;

QIcon ProcessSample(const CProcessItem& item)
{
    // The same size as the icon size set in BuildProcessList, so the sample is shown unscaled.
    QPixmap pixmap(40, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QPen pen(ToColour(item.Colour));
    pen.setWidth(1);
    if (item.Dotted)
        pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    // Three lines of one pixel at heights 5, 6 and 7 rather than one thick pen: Qt scales a dot
    // pattern with the pen's width, which would make the dots three times as long.
    for (int dy = -1; dy <= 1; ++dy)
        p.drawLine(2, 6 + dy, 37, 6 + dy);
    return QIcon(pixmap);
}

} // namespace

// ---- Swatches ----

CSwatchWidget::CSwatchWidget(const CLegendSwatch& swatch, QWidget* parent) : QWidget(parent), swatch_(swatch)
{
    setObjectName(QStringLiteral("id%1").arg(swatch.Id));
    // The size is settled here from the kind; SetSwatch repaints but does not resize.
    setFixedSize(swatch.Kind == SwatchKind::FullLine ? QSize(36, 12) : QSize(20, 12));
}

void CSwatchWidget::SetSwatch(const CLegendSwatch& swatch)
{
    swatch_ = swatch;
    update();
}

void CSwatchWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const int mid = r.top() + r.height() / 2;
    QPen line(ToColour(swatch_.Colour));
    line.setWidth(1);
    if (swatch_.Dotted)
        line.setStyle(Qt::DotLine);
    switch (swatch_.Kind) {
    case SwatchKind::Marker:
        p.fillRect(r, ToColour(swatch_.Colour));
        p.setPen(ToColour(swatch_.Outline));
        // A one-pixel outline reaches a pixel beyond the width and height it is given, so the
        // rectangle is made smaller by one to keep its right and bottom sides inside the widget.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    case SwatchKind::Line:
        p.fillRect(r, ToColour(swatch_.Background));
        p.setPen(line);
        p.drawLine(r.left() + 2, mid, r.right() - 2, mid);
        break;
    case SwatchKind::FullLine:
        p.fillRect(r, ToColour(swatch_.Background));
        p.setPen(line);
        p.drawLine(r.left(), mid, r.right(), mid);
        break;
    // An edge has no background of its own: only the bottom row of pixels is drawn and the pane
    // shows through above it.
    case SwatchKind::Edge:
        p.setPen(line);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        break;
    case SwatchKind::Filled:
        p.fillRect(r, ToColour(swatch_.Colour));
        break;
    }
}

// ---- The pane ----

CPaneWidget::CPaneWidget(CSetupPane& model, bool metric, QWidget* parent)
    : QWidget(parent), ui::CExchangeHost(static_cast<QWidget&>(*this)), model_(model), metric_(metric)
{
    setObjectName(QStringLiteral("pane%1").arg(model.PaneId()));
    auto* strip = new QHBoxLayout(this);
    strip->setContentsMargins(6, 4, 6, 4);
    strip->setSpacing(12);

    // Title and instructions.
    auto* head = new QVBoxLayout;
    auto* title = new QLabel(Q(model.Title()), this);
    title->setObjectName(QStringLiteral("id%1").arg(kIdPaneTitle));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->addWidget(title);
    // Read-outs stand in a grid of their own, three to a column, each after its caption.
    QGridLayout* readouts = nullptr;
    int readout = 0;
    for (const CPaneText& text : model.Texts()) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("id%1").arg(text.Id));
        texts_[text.Id] = label;
        // A text without a caption is an instruction and goes under the title; one with a caption
        // becomes a read-out.
        if (text.Label.IsEmpty()) {
            // The instruction as it first reads, so that the window keeps the strip tall enough for
            // it; in lines as wide as the pane allows, not the narrow ones a wrapped label takes.
            label->setText(Q(text.Text ? text.Text() : CString()));
            label->setWordWrap(true);
            label->setMaximumWidth(320);
            // A short instruction asks only for its own width, a long one for 240 pixels, and
            // wraps from there on.
            label->setMinimumWidth(std::min(240, label->fontMetrics().horizontalAdvance(label->text())));
            head->addWidget(label);
            continue;
        }
        if (!readouts) {
            readouts = new QGridLayout;
            readouts->setVerticalSpacing(2);
        }
        label->setMinimumWidth(60);
        // Each column of read-outs takes two grid columns, caption and value. The fifth one
        // (readout 4) lands in row 1, grid columns 2 and 3.
        readouts->addWidget(new QLabel(Q(text.Label), this), readout % 3, 2 * (readout / 3));
        readouts->addWidget(label, readout % 3, 2 * (readout / 3) + 1);
        ++readout;
    }
    head->addStretch();
    strip->addLayout(head);
    if (readouts) {
        // Row 3 stays empty and takes the spare height, which keeps the three rows together at the
        // top.
        readouts->setRowStretch(3, 1);
        strip->addLayout(readouts);
    }

    // The fields.
    rows_ = model.Rows();
    model.BeforeLoad();
    // Asked for after BeforeLoad, the order Push keeps too, so that the rows built below reflect
    // whatever the model filled in there.
    rows_ = model.Rows();
    // The fields in columns of a few lines each, so that every pane stays a strip.
    QGridLayout* grid = nullptr;
    // Starting with a full column makes the first row open the first grid.
    int lines = kLinesPerColumn;
    for (const CFormRow& row : rows_) {
        const int height = row.Kind == FormKind::Radio ? int(row.Choices.size()) : 1;
        // A radio group counts one line for each choice and is not split. After two single lines a
        // group of three would make five, so it starts a new column; a group of more than four
        // gets a column to itself and runs over.
        if (lines + height > kLinesPerColumn) {
            if (grid) {
                grid->setRowStretch(grid->rowCount(), 1);
                strip->addLayout(grid);
            }
            grid = new QGridLayout;
            grid->setVerticalSpacing(2);
            lines = 0;
        }
        ui::BuildRows(*this, *grid, {row}, metric_);
        lines += height;
        if (auto* edit = ControlAs<QLineEdit>(row.Id))
            edit->setMaximumWidth(row.Kind == FormKind::Text ? 240 : 90);
    }
    // A pane without rows still needs a grid, as the process list, the notes and the final stretch
    // below use it.
    if (!grid) {
        grid = new QGridLayout;
        grid->setVerticalSpacing(2);
    }
    if (auto* path = dynamic_cast<CPathPane*>(&model_))
        (void)path, BuildProcessList(*grid);
    if (dynamic_cast<CSetupNotesPane*>(&model_))
        BuildNotesGrid(*grid);
    if (auto* animate = dynamic_cast<CAnimatePane*>(&model_)) {
        auto* box = new QVBoxLayout;
        auto* fast = new QLabel(QStringLiteral("Fast"), this);
        speed_ = new QSlider(Qt::Vertical, this);
        speed_->setObjectName(QStringLiteral("id%1").arg(CAnimatePane::kSpeed));
        speed_->setRange(0, 9);
        speed_->setPageStep(1);
        speed_->setTickPosition(QSlider::TicksRight);
        speed_->setTickInterval(1);
        // "Fast" at the top: the top end is position 0.
        speed_->setInvertedAppearance(true);
        speed_->setValue(animate->Speed());
        speed_->setFixedHeight(44);
        auto* slow = new QLabel(QStringLiteral("Slow"), this);
        box->addWidget(fast);
        box->addWidget(speed_);
        box->addWidget(slow);
        // The handler keeps a pointer to the model, as the widget keeps a reference, so the model
        // must outlive this widget. The new speed is stored before the callback, which can
        // therefore read it from the model.
        QObject::connect(speed_, &QSlider::valueChanged, this, [this, animate](int value) {
            if (filling_ || value == animate->Speed())
                return;
            animate->SetSpeed(value);
            if (SpeedChanged)
                SpeedChanged(value);
        });
        strip->addLayout(box);
    }
    grid->setRowStretch(grid->rowCount(), 1);
    // The loop above adds a column only when it opens the next one, so the last grid is still to
    // be added here.
    strip->addLayout(grid);
    // The handlers capture the row by value. RefreshCombos assigns rows_ anew, even in the middle
    // of OnChoice by way of Push, and a reference into the old vector would dangle.
    for (const CFormRow& row : rows_) {
        if (row.Kind == FormKind::Radio) {
            // Each radio button has an id of its own, but all of them lead to the one row they
            // set.
            for (size_t i = 0; i < row.Choices.size(); ++i)
                WatchChanges(row.ChoiceId(i), [this, row] { OnChoice(row); });
        } else if (row.Kind == FormKind::Check || row.Kind == FormKind::Combo) {
            WatchChanges(row.Id, [this, row] { OnChoice(row); });
        } else {
            // Typed fields are only noted as edited here; their values wait for the next Pull.
            WatchChanges(row.Id, [this, row] { OnRowEdited(row); });
        }
    }

    // Buttons, two to a column; picture buttons (the animation's play, pause and stop) side by side.
    auto* buttons = new QGridLayout;
    int n = 0;
    // One button without a usable picture is enough to put the whole set into the two-row grid.
    const bool pictures = std::ranges::all_of(
        model.Buttons(), [](const CPaneButton& b) { return !b.Icon.empty() && !ui::Icon(b.Icon).isNull(); });
    for (const CPaneButton& b : model.Buttons()) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("id%1").arg(b.Id));
        // A picture button keeps its words as a tooltip and has no text. Refresh tells the two
        // sorts apart by whether the icon is null.
        if (!b.Icon.empty() && !ui::Icon(b.Icon).isNull()) {
            button->setIcon(ui::Icon(b.Icon));
            button->setToolTip(Q(b.Text).trimmed());
        } else {
            button->setText(Q(b.Text).trimmed());
        }
        const int id = b.Id;
        QObject::connect(button, &QPushButton::clicked, this, [this, id] {
            if (ButtonPressed)
                ButtonPressed(id);
        });
        buttons_[b.Id] = button;
        if (pictures)
            buttons->addWidget(button, 0, n);
        else
            buttons->addWidget(button, n % 2, n / 2);
        ++n;
    }
    buttons->setRowStretch(2, 1);
    strip->addLayout(buttons);

    // The legend.
    auto* legend = new QGridLayout;
    legend->setVerticalSpacing(2);
    int at = 0;
    for (const CLegendSwatch& s : model.Legend()) {
        auto* swatch = new CSwatchWidget(s, this);
        auto* text = new QLabel(Q(s.Text), this);
        // The caption needs another name than the swatch, which already carries "id" with the same
        // number.
        text->setObjectName(QStringLiteral("legend%1").arg(s.Id));
        swatches_[s.Id] = swatch;
        swatchTexts_[s.Id] = text;
        legend->addWidget(swatch, at, 0);
        legend->addWidget(text, at, 1);
        ++at;
    }
    legend->setRowStretch(at, 1);
    strip->addLayout(legend);
    strip->addStretch();
}

void CPaneWidget::BuildProcessList(QGridLayout& grid)
{
    auto* label = new QLabel(QStringLiteral("Current Process:"), this);
    processList_ = new QListWidget(this);
    processList_->setObjectName(QStringLiteral("id%1").arg(CPathPane::kProcessList));
    processList_->setIconSize(QSize(40, 12));
    processList_->setMaximumHeight(68);
    processList_->setMinimumWidth(220);
    const int row = grid.rowCount();
    grid.addWidget(label, row, 0);
    grid.addWidget(processList_, row, 1, 1, 2);
    // The model takes the new process first and reacts to it; then the fields are shown again and
    // the rules applied, so that both match the chosen process. An index below zero means that no
    // line is current and is ignored.
    QObject::connect(processList_, &QListWidget::currentRowChanged, this, [this](int index) {
        if (filling_ || index < 0)
            return;
        auto& path = static_cast<CPathPane&>(model_);
        path.SetCurrentProcess(index);
        path.OnChanged(CPathPane::kProcessList);
        UpdateData(false);
        UpdateControls();
        if (Changed)
            Changed(CPathPane::kProcessList, kStatusSuccess);
    });
}

void CPaneWidget::FillProcessList()
{
    if (!processList_)
        return;
    auto& path = static_cast<CPathPane&>(model_);
    // Both clear() and setCurrentRow() emit currentRowChanged, which without the flag would choose
    // a process in the model. The flag is simply lowered at the end, not restored, so a caller
    // that still needs it must raise it again.
    filling_ = true;
    processList_->clear();
    for (const CProcessItem& item : path.ProcessItems())
        processList_->addItem(new QListWidgetItem(ProcessSample(item), Q(item.Text)));
    processList_->setCurrentRow(path.CurrentProcess());
    filling_ = false;
}

void CPaneWidget::BuildNotesGrid(QGridLayout& grid)
{
    notesGrid_ = new ui::CGridList(this);
    notesGrid_->setObjectName(QStringLiteral("id%1").arg(CSetupNotesPane::kGrid));
    notesGrid_->InitGrid();
    notesGrid_->setColumnCount(1);
    notesGrid_->setRowCount(CPart::kSetupLineCount);
    notesGrid_->horizontalHeader()->setVisible(false);
    notesGrid_->horizontalHeader()->setStretchLastSection(true);
    notesGrid_->verticalHeader()->setDefaultSectionSize(18);
    notesGrid_->setMinimumWidth(420);
    notesGrid_->setMaximumHeight(96);
    // Sends the grid's key presses through eventFilter first, which gives Tab its own meaning
    // there.
    notesGrid_->installEventFilter(this);
    grid.addWidget(notesGrid_, grid.rowCount(), 0, 1, 3);
    // Notes bypass the data exchange: each changed cell goes straight to the model. The signal
    // also comes for cells set by code, hence the test of filling_.
    QObject::connect(notesGrid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || !item)
            return;
        static_cast<CSetupNotesPane&>(model_).SetValue(item->row(), CString(item->text().toStdU16String()));
    });
}

void CPaneWidget::FillNotesGrid()
{
    if (!notesGrid_)
        return;
    auto& notes = static_cast<CSetupNotesPane&>(model_);
    filling_ = true;
    QStringList labels;
    for (int row = 0; row < CPart::kSetupLineCount; ++row) {
        labels << Q(notes.Label(row));
        auto* item = notesGrid_->item(row, 0);
        // Cells are made at the first fill and reused afterwards, so later fills change only their
        // text.
        if (!item) {
            item = new QTableWidgetItem;
            notesGrid_->setItem(row, 0, item);
        }
        item->setText(Q(notes.Value(row)));
    }
    notesGrid_->setVerticalHeaderLabels(labels);
    // The labels take two fifths of the width.
    notesGrid_->verticalHeader()->setMinimumWidth(int((notesGrid_->minimumWidth() - 2) * 0.4));
    filling_ = false;
}

bool CPaneWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Tab in the notes moves down a line, as Down does.
    if (watched == notesGrid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab) {
            // On the last line Tab stays there. With no current cell currentRow() is -1, which
            // leads to the first line.
            const int row = std::min(notesGrid_->currentRow() + 1, notesGrid_->rowCount() - 1);
            notesGrid_->setCurrentCell(row, 0);
            // Reporting the key as handled keeps Qt from also moving the focus or the cell with
            // it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CPaneWidget::DoDataExchange(ui::CDataExchange& dx)
{
    for (const CFormRow& row : rows_) {
        // A field left as it was shown keeps the part's value: read back from its rounded text
        // it would lose digits (0.03 inch shown as 0.76 mm comes back as 0.02992), and a value
        // the user never touched is no reason to refuse the pane.
        if (dx.SaveAndValidate) {
            const auto* edit = ControlAs<QLineEdit>(row.Id);
            const auto shown = loaded_.find(row.Id);
            if (edit && shown != loaded_.end() && edit->text() == shown->second)
                continue;
        }
        ui::ExchangeRow(dx, row, metric_);
    }
    // The texts are noted after all rows are written, as the controls really show them. Until the
    // first showing loaded_ is empty, and then every edit is read when saving.
    if (!dx.SaveAndValidate) {
        loaded_.clear();
        for (const CFormRow& row : rows_)
            if (const auto* edit = ControlAs<QLineEdit>(row.Id))
                loaded_[row.Id] = edit->text();
    }
}

void CPaneWidget::RefreshCombos()
{
    // The controls were built once in the constructor, so fresh rows only bring new choices to
    // existing combos; a row whose combo is not found is passed over.
    rows_ = model_.Rows();
    for (const CFormRow& row : rows_) {
        if (row.Kind != FormKind::Combo)
            continue;
        auto* combo = ControlAs<QComboBox>(row.Id);
        if (!combo)
            continue;
        QStringList items;
        for (const CString& c : row.Choices)
            items << Q(c);
        QStringList now;
        for (int i = 0; i < combo->count(); ++i)
            now << combo->itemText(i);
        // An unchanged list is left alone, because clearing it would drop the selection and send
        // change signals.
        if (now != items) {
            combo->clear();
            combo->addItems(items);
        }
    }
}

bool CPaneWidget::Pull()
{
    // The model's AfterSave runs only when the whole exchange has passed, so it never works on a
    // pane with a refused value.
    if (!UpdateData(true))
        return false;
    model_.AfterSave();
    return true;
}

void CPaneWidget::Push()
{
    // The order matters: BeforeLoad fills the model's copies, the combos then get their lists, and
    // only after that can the exchange select an entry in them.
    filling_ = true;
    model_.BeforeLoad();
    RefreshCombos();
    UpdateData(false);
    // Lowered before the two fill methods, as they raise and lower the flag themselves.
    filling_ = false;
    FillProcessList();
    FillNotesGrid();
    if (speed_) {
        filling_ = true;
        speed_->setValue(static_cast<CAnimatePane&>(model_).Speed());
        filling_ = false;
    }
    UpdateControls();
}

void CPaneWidget::UpdateControls()
{
    // The rules work on rows_, so they follow the choices as last fetched from the model.
    ui::ApplyRowRules(*this, rows_);
    Refresh();
}

void CPaneWidget::Refresh()
{
    for (const CPaneText& text : model_.Texts()) {
        auto it = texts_.find(text.Id);
        if (it == texts_.end())
            continue;
        it->second->setText(Q(text.Text ? text.Text() : CString()));
        // A text without a Shown function is always visible; the same reading holds for the
        // buttons and the legend below, and for a button's Enabled.
        it->second->setVisible(!text.Shown || text.Shown());
    }
    for (const CPaneButton& b : model_.Buttons()) {
        auto it = buttons_.find(b.Id);
        if (it == buttons_.end())
            continue;
        // Setting the text of a picture button would put the words beside its picture.
        if (it->second->icon().isNull())
            it->second->setText(Q(b.Text).trimmed());
        it->second->setEnabled(!b.Enabled || b.Enabled());
        it->second->setVisible(!b.Shown || b.Shown());
    }
    for (const CLegendSwatch& s : model_.Legend()) {
        auto it = swatches_.find(s.Id);
        if (it == swatches_.end())
            continue;
        it->second->SetSwatch(s);
        const bool shown = !s.Shown || s.Shown();
        it->second->setVisible(shown);
        // Swatches and their captions are entered together under one id, so the lookup finds a
        // label here and does not insert a null one.
        swatchTexts_[s.Id]->setText(Q(s.Text));
        swatchTexts_[s.Id]->setVisible(shown);
    }
}

void CPaneWidget::SetMetric(bool metric)
{
    // Only the flag and the unit captions change; the fields keep their numbers until the next
    // Push. An edit not yet saved would then be read in the new unit, 2 typed as inches becoming 2
    // mm, so call Pull before this and Push after it.
    metric_ = metric;
    for (const CFormRow& row : rows_) {
        if (row.Units == FormUnits::None)
            continue;
        if (auto* units = findChild<QLabel*>(QStringLiteral("units%1").arg(row.Id)))
            units->setText(Q(FormUnitsLabel(row.Units, metric)));
    }
}

void CPaneWidget::OnRowEdited(const CFormRow& row)
{
    if (filling_)
        return;
    // Rows that the model counts as the pane's own state are not part data and leave the part
    // unmodified.
    if (!model_.IsOwnState(row.Id))
        model_.MarkModified();
}

void CPaneWidget::OnChoice(const CFormRow& row)
{
    if (filling_)
        return;
    // Saves this one row without the rest of the pane, so a bad value in another field cannot
    // block the choice. If the row itself is refused, the model is not told and nothing is marked.
    ui::CDataExchange dx(*this, true);
    try {
        ui::ExchangeRow(dx, row, metric_);
    } catch (const ui::CExchangeFailure&) {
        return;
    }
    if (!model_.IsOwnState(row.Id))
        model_.MarkModified();
    const int status = model_.OnChanged(row.Id);
    // The pane may have put the value back (a precut edge that cannot be found).
    {
        // Without the flag, writing the row back could bring the control's change signal into
        // OnChoice again.
        filling_ = true;
        ui::CDataExchange show(*this, false);
        ui::ExchangeRow(show, row, metric_);
        filling_ = false;
    }
    if (model_.ReloadAfterChange(row.Id)) {
        // The other fields are saved first, since Push would overwrite what was typed in them. If
        // one is refused, the reload is left out and the typed text stays for correction.
        if (Pull())
            Push();
    } else {
        UpdateControls();
    }
    // Told even when that Pull failed, because the choice itself is already in the model.
    if (Changed)
        Changed(row.Id, status);
}

QPushButton* CPaneWidget::Button(int id) const
{
    // Looked up with find, so that an unknown id gives null and adds no entry to the map.
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

QLabel* CPaneWidget::Text(int id) const
{
    auto it = texts_.find(id);
    return it == texts_.end() ? nullptr : it->second;
}

CSwatchWidget* CPaneWidget::SwatchOf(int id) const
{
    auto it = swatches_.find(id);
    return it == swatches_.end() ? nullptr : it->second;
}

} // namespace tarnex::partedit

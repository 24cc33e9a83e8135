/*
 * Shows an RV70 material library as a form and carries its values between the boxes, a form model
 * and the document's record. The view's constructor registers each box under the id the form model
 * uses, and the exchange, the hiding of boxes and the unit labels find it by that id. Edits only
 * mark the document modified; the record changes when StoreValues runs, which the frame hooks in
 * before a save. Two copies of the form model, the edited and the untouched one, must stay in the
 * same units, because a store compares them.
 */
#include "process/editor/ui/RV70ProcPrmFrame.h"

#include "platform/StatusCodes.h"
#include "platform/ui/DocumentHost.h"
#include "process/editor/ProcPrmDocument.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <map>

namespace tarnex::process::ui {

using F = CRV70FormModel;
using tarnex::ui::CDataExchange;

namespace {

// The QPointer turns null by itself when the frame is deleted, so the last window can be asked for
// after it has closed.
QPointer<CRV70ProcPrmFrame>& LastRv70()
{
    static QPointer<CRV70ProcPrmFrame> last;
    return last;
}

} // namespace

CRV70ProcPrmView::CRV70ProcPrmView(CRV70ProcPrmDocument& document, bool inches, QWidget* parent)
    : QWidget(parent), CExchangeHost(static_cast<QWidget&>(*this)), document_(document), form_(inches),
      untouched_(inches)
{
    setObjectName(QStringLiteral("rv70Form"));
    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns, 1);

    // A row: its label, box and unit; the label and unit follow the box when it is hidden.
    std::map<int, std::pair<QLabel*, QLabel*>> companions;
    // A heading spans the label, box and unit columns. Its id lies in the range UpdateControls
    // walks, so it can be hidden like a box.
    auto heading = [&](QGridLayout* g, int& r, int id, const QString& text, QWidget* parentBox) {
        auto* label = new QLabel(text, parentBox);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        g->addWidget(AddControl(id, label), r++, 0, 1, 3);
    };
    // Builds one grid row and moves r to the next. An id found in the model's rows takes its label
    // and unit from there; otherwise the given text is the label and there is no unit. Without a
    // box of its own the row gets a line edit.
    auto row = [&](QGridLayout* g, int& r, int id, QWidget* parentBox, QWidget* box = nullptr,
                   const QString& text = {}) {
        const F::CRow* spec = nullptr;
        for (const F::CRow& candidate : F::Rows())
            if (candidate.Id == id)
                spec = &candidate;
        auto* label = new QLabel(spec ? Q(spec->Label) : text, parentBox);
        if (!box) {
            auto* edit = new QLineEdit(parentBox);
            edit->setMaximumWidth(110);
            box = edit;
        }
        g->addWidget(label, r, 0);
        g->addWidget(AddControl(id, box), r, 1);
        QLabel* unit = nullptr;
        // A unit with an id is registered as a control so that SetUnitLabels can change its text
        // when the units switch; a fixed unit needs only a label.
        if (spec && spec->UnitId)
            unit = static_cast<QLabel*>(AddControl(spec->UnitId, new QLabel(parentBox)));
        else if (spec && *spec->Unit)
            unit = new QLabel(Q(spec->Unit), parentBox);
        if (unit)
            g->addWidget(unit, r, 2);
        companions[id] = {label, unit};
        ++r;
    };

    auto* pierce = new QGroupBox(QStringLiteral("Pierce"), this);
    auto* pg = new QGridLayout(pierce);
    int pr = 0;
    auto* type = new QComboBox(pierce);
    for (const F::CPierceType& t : F::PierceTypes())
        type->addItem(Q(t.Name));
    pg->addWidget(new QLabel(QStringLiteral("Pierce type:"), pierce), pr, 0);
    pg->addWidget(AddControl(F::kPierceType, type), pr++, 1);
    row(pg, pr, F::kPiercePower, pierce);
    row(pg, pr, F::kPierceBeam, pierce);
    row(pg, pr, F::kZHold, pierce);
    heading(pg, pr, 2023, QStringLiteral("Initial"), pierce);
    row(pg, pr, F::kInitialDwell, pierce);
    row(pg, pr, F::kInitialFrequency, pierce);
    row(pg, pr, F::kInitialDuty, pierce);
    row(pg, pr, F::kBeamOff, pierce);
    heading(pg, pr, 2022, QStringLiteral("Final"), pierce);
    row(pg, pr, F::kFinalDwell, pierce);
    row(pg, pr, F::kFinalFrequency, pierce);
    row(pg, pr, F::kFinalDuty, pierce);
    heading(pg, pr, 2024, QStringLiteral("Nozzle Standoff"), pierce);
    row(pg, pr, F::kStandOffFrom, pierce);
    row(pg, pr, F::kStandOffTo, pierce);
    heading(pg, pr, 2025, QStringLiteral("Assist Gas"), pierce);
    auto* pierceGas = new QComboBox(pierce);
    row(pg, pr, F::kPierceGas, pierce, pierceGas, QStringLiteral("Gas:"));
    row(pg, pr, F::kPiercePressure, pierce);
    heading(pg, pr, 2026, QStringLiteral("Focus"), pierce);
    row(pg, pr, F::kFocusFrom, pierce);
    row(pg, pr, F::kFocusTo, pierce);
    // The empty row after the last one takes the spare height, which keeps the rows together at
    // the top.
    pg->setRowStretch(pr, 1);
    columns->addWidget(pierce);

    auto* cut = new QGroupBox(QStringLiteral("Cut"), this);
    auto* cg = new QGridLayout(cut);
    int cr = 0;
    row(cg, cr, F::kCutPower, cut);
    row(cg, cr, F::kPrecutDwell, cut);
    row(cg, cr, F::kCutFrequency, cut);
    row(cg, cr, F::kCutDuty, cut);
    row(cg, cr, F::kFeed, cut);
    row(cg, cr, F::kCutBeam, cut);
    row(cg, cr, F::kKerf, cut);
    row(cg, cr, F::kCutFocus, cut);
    heading(cg, cr, 2027, QStringLiteral("Nozzle Standoff"), cut);
    row(cg, cr, F::kCutStandOff, cut);
    row(cg, cr, F::kOptionalStandOff, cut);
    heading(cg, cr, 2028, QStringLiteral("Assist Gas"), cut);
    auto* cutGas = new QComboBox(cut);
    row(cg, cr, F::kCutGas, cut, cutGas, QStringLiteral("Gas:"));
    row(cg, cr, F::kCutPressure, cut);
    row(cg, cr, F::kOptionalPressure, cut);
    cg->setRowStretch(cr, 1);
    columns->addWidget(cut);
    // The boxes are exchanged by index, so the items must stand in the order of the model's list.
    for (auto* gas : {pierceGas, cutGas})
        for (const F::CGas& g : F::Gases())
            gas->addItem(Q(g.Name));

    auto* notesBox = new QGroupBox(QStringLiteral("Notes"), this);
    auto* nl = new QVBoxLayout(notesBox);
    auto* notes = new QPlainTextEdit(notesBox);
    notes->setMaximumHeight(90);
    nl->addWidget(AddControl(F::kNotes, notes));
    top->addWidget(notesBox);

    // The map ends with the constructor, so each box carries its label and unit as properties,
    // stored as QObject pointers, the type UpdateControls reads back.
    for (auto& [id, pair] : companions) {
        QWidget* box = Control(id);
        auto [label, unit] = pair;
        box->setProperty("rv70Label", QVariant::fromValue(static_cast<QObject*>(label)));
        if (unit)
            box->setProperty("rv70Unit", QVariant::fromValue(static_cast<QObject*>(unit)));
    }

    auto mark = [this] { document_.SetModified(true); };
    for (const F::CRow& r : F::Rows())
        WatchChanges(r.Id, mark);
    WatchChanges(F::kPierceGas, mark);
    WatchChanges(F::kCutGas, mark);
    // The new type goes into the form before UpdateControls, which asks the form what to hide. The
    // other boxes are not read here, so a half-typed value cannot get in the way.
    WatchChanges(F::kPierceType, [this] {
        form_.PierceTypeRow = ControlAs<QComboBox>(F::kPierceType)->currentIndex();
        UpdateControls();
        document_.SetModified(true);
    });
    // textChanged also fires when the program sets the text; converting_ tells that apart from
    // typing.
    connect(notes, &QPlainTextEdit::textChanged, this, [this] {
        if (!converting_)
            document_.SetModified(true);
    });
}

// Runs in both directions: all values are exchanged first, and the ranges are checked afterwards,
// only when reading the boxes and not during a unit change. A whole-number row passes through an
// int, which drops any fraction.
void CRV70ProcPrmView::DoDataExchange(CDataExchange& dx)
{
    for (const F::CRow& row : F::Rows()) {
        double& v = form_.Value(row.Id);
        if (row.Whole) {
            int shown = int(v);
            tarnex::ui::DDX_Text(dx, row.Id, shown);
            v = shown;
        } else {
            tarnex::ui::DDX_TextDoubleFmt(dx, row.Id, v, form_.Decimals(row));
        }
    }
    tarnex::ui::DDX_CBIndex(dx, F::kPierceType, form_.PierceTypeRow);
    tarnex::ui::DDX_CBIndex(dx, F::kPierceGas, form_.PierceGasRow);
    tarnex::ui::DDX_CBIndex(dx, F::kCutGas, form_.CutGasRow);
    auto* notes = static_cast<QPlainTextEdit*>(dx.PrepareCtrl(F::kNotes));
    if (dx.SaveAndValidate) {
        form_.Notes = CString(notes->toPlainText().toStdU16String());
    } else {
        // The old state is put back rather than false, because the call may come from a unit
        // change or the first display, where the flag is already set and must stay so.
        const bool was = converting_;
        converting_ = true;
        notes->setPlainText(Q(form_.Notes));
        converting_ = was;
    }
    if (!dx.SaveAndValidate || converting_)
        return;
    // The ranges hang on the values read (the duty on its frequency, the stand-off on the type).
    // A box the pierce type hides is kept as it is: nobody could put it right.
    const std::set<int> hidden = form_.HiddenPierceControls();
    for (const F::CRow& row : F::Rows()) {
        if (hidden.count(row.Id))
            continue;
        dx.PrepareCtrl(row.Id);
        const auto [lo, hi] = form_.DisplayRange(row, document_.Record());
        // A whole-number range is narrowed inwards, with 1e-9 to absorb rounding noise: a low end
        // of 5.0000000001 still gives 5 and not 6, a high end of 99.9999999999 gives 100 and not
        // 99.
        if (row.Whole)
            tarnex::ui::DDV_MinMaxInt(dx, int(form_.Value(row.Id)), int(std::ceil(lo - 1e-9)), int(hi + 1e-9));
        else
            tarnex::ui::DDV_MinMaxFlt(dx, float(form_.Value(row.Id)), float(lo), float(hi), form_.Decimals(row));
    }
}

void CRV70ProcPrmView::UpdateControls()
{
    const std::set<int> hidden = form_.HiddenPierceControls();
    // Ids without a control are skipped, and so are companions a box does not have: their missing
    // property reads as a null pointer.
    for (int id = 1300; id < 2100; ++id) {
        QWidget* w = Control(id);
        if (!w)
            continue;
        const bool shown = hidden.count(id) == 0;
        w->setVisible(shown);
        for (const char* companion : {"rv70Label", "rv70Unit"})
            if (auto* other = qobject_cast<QWidget*>(w->property(companion).value<QObject*>()))
                other->setVisible(shown);
    }
}

// The untouched copy is taken straight after loading, before the boxes are filled. The modified
// mark is set last, so that it replaces any mark left by the filling.
void CRV70ProcPrmView::OnInitialUpdate()
{
    form_.LoadFromRecord(document_.Record());
    untouched_ = form_;
    converting_ = true;
    UpdateData(false);
    converting_ = false;
    SetUnitLabels();
    UpdateControls();
    // A value the open check changed stays marked, so that closing asks before it is lost.
    document_.SetModified(document_.ChangedOnOpen());
}

// The edited and the untouched form are each written into a copy of the record, and the record
// takes only what differs between the copies. Rounding by the form is the same in both, so a value
// nobody edited keeps its digits in the record. When a box refuses its value, the record is not
// touched.
bool CRV70ProcPrmView::StoreValues()
{
    if (!UpdateData(true))
        return false;
    CProcPrmData& record = document_.Record();
    CProcPrmData edited(record), untouched(record);
    form_.StoreToRecord(edited);
    untouched_.StoreToRecord(untouched);
    record.TakeChanged(untouched, edited);
    // The stored form is the new baseline, so the next store finds only later edits.
    untouched_ = form_;
    return true;
}

// The boxes are read in the old units before the models convert, so edits not yet stored survive
// the switch. Both models convert, or every length would look edited at the next store.
void CRV70ProcPrmView::SetInchUnits(bool inches)
{
    converting_ = true;
    UpdateData(true);
    form_.SetInchUnits(inches);
    untouched_.SetInchUnits(inches);
    UpdateData(false);
    converting_ = false;
    SetUnitLabels();
}

void CRV70ProcPrmView::SetUnitLabels()
{
    for (const auto& [id, text] : form_.UnitLabels())
        if (auto* label = ControlAs<QLabel>(id))
            label->setText(Q(text));
}

CRV70ProcPrmFrame::CRV70ProcPrmFrame(CRV70ProcPrmDocument& document, tarnex::ui::IDocumentHost& host, QWidget* parent)
    : CDocFrame(document, host, true, parent)
{
    setObjectName(QStringLiteral("rv70Frame"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    view_ = new CRV70ProcPrmView(document, host.Inches(), scroll);
    view_->SetInteraction(&host.Interaction());
    scroll->setWidget(view_);
    SetView(scroll, nullptr, scroll);
    // The hook captures the frame, so the frame has to be alive whenever the document calls it.
    document.BeforeSave = [this] { return view_->StoreValues(); };
    SetSaveAs({CString(u"RV70 Material Files (*libx)"), CString(u".libx"), {}, {}});
    view_->OnInitialUpdate();
    UpdateTitle();
}

bool OpenRV70Window(tarnex::ui::IDocumentHost& host, const CConfigData& config, const CString& path)
{
    // Loading comes before the window is made, so a file that fails leaves no window behind.
    auto document = std::make_unique<CRV70ProcPrmDocument>(config, host.Interaction());
    if (document->Load(path) != kStatusSuccess)
        return false;
    // Taken before the move: the host then owns the document, but the object stays where it is, so
    // the frame's reference remains valid.
    CRV70ProcPrmDocument& doc = *document;
    auto* frame = new CRV70ProcPrmFrame(doc, host);
    host.AddDocument(std::move(document), frame);
    LastRv70() = frame;
    return true;
}

CRV70ProcPrmFrame* LastRV70Window() { return LastRv70().data(); }

} // namespace tarnex::process::ui

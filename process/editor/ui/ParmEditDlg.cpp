/*
 * Builds and runs the parameter set editor for two machine families on top of one CParmEditModel,
 * which supplies values, ranges, list items, visibility and rules. The constructor creates
 * controls under the ids the model uses and attaches the change handlers. Values pass both ways
 * through DoDataExchange; a handler that needs the whole form reads it, updates the model and
 * calls Refresh to show the result. busy_ is raised while Refresh or a list update writes to the
 * controls. OK, Copy and Print go on only after a successful read, and EditParmSet picks the
 * dialog by machine type.
 */
#include "process/editor/ui/ParmEditDlg.h"

#include "common/MachineKind.h"
#include "platform/ui/CopyDataDialog.h"
#include "process/editor/ParmSetPrintout.h"
#include "process/editor/ui/ProcPrmPrint.h"
#include "process/records/ParmTableFile.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::process::ui {

using tarnex::ui::CDataExchange;
using M = CParmEditModel;

namespace {

// The unit texts are used only while the constructor builds the labels, so showing other units
// takes a new dialog.
QString LengthUnit(bool metric) { return metric ? QStringLiteral("mm.") : QStringLiteral("in."); }
QString PressureUnit(bool metric) { return metric ? QStringLiteral("kPa") : QStringLiteral("PSI"); }
QString FeedUnit(bool metric) { return metric ? QStringLiteral("mm./min.") : QStringLiteral("IPM"); }

// The box may grow 30 pixels beyond its minimum: the default gives 70 to 100, and the narrow ramp
// boxes asking for 50 get 50 to 80.
QLineEdit* Edit(QWidget* parent, int width = 70)
{
    auto* edit = new QLineEdit(parent);
    edit->setMinimumWidth(width);
    edit->setMaximumWidth(width + 30);
    return edit;
}

// The name box turns letters to upper case as they are typed.
class CUpperEdit : public QLineEdit {
public:
    explicit CUpperEdit(QWidget* parent) : QLineEdit(parent)
    {
        setMaxLength(16);
        // textEdited comes only from the user's edits and not from setText, so the rewrite below
        // does not call this handler again.
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            const QString upper = text.toUpper();
            if (upper != text) {
                // setText moves the cursor to the end; without putting it back, a letter typed in
                // the middle of a name would throw the cursor out of place.
                const int at = cursorPosition();
                setText(upper);
                setCursorPosition(at);
            }
        });
    }
};

} // namespace

// The model must be complete on entry, since its units, family and lists decide which controls are
// built. When IsRV30() is true the model has to be a CRV30ParmEditModel, because the code below
// casts to that class without checking.
CParmEditDlg::CParmEditDlg(int resourceId, std::unique_ptr<CParmEditModel> model, QWidget* parent)
    : CDialogBase(resourceId, QStringLiteral("Parameter Edit"), parent), model_(std::move(model))
{
    setObjectName(QStringLiteral("ParmEdit%1").arg(resourceId));
    const bool metric = model_->Metric();
    const bool rv30 = model_->IsRV30();
    auto* top = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    auto* code = new QLabel(QStringLiteral("CODE = %1").arg(model_->Code()), this);
    AddControl(M::kCode, code);
    QFont bold = code->font();
    bold.setBold(true);
    code->setFont(bold);
    head->addWidget(code);
    head->addSpacing(16);
    head->addWidget(new QLabel(QStringLiteral("NAME"), this));
    head->addWidget(AddControl(M::kName, new CUpperEdit(this)));
    head->addWidget(new QLabel(QStringLiteral("MATL"), this));
    head->addWidget(AddControl(M::kGroup, new QComboBox(this)));
    head->addWidget(new QLabel(QStringLiteral("PECK SET"), this));
    head->addWidget(AddControl(model_->PierceSetBox(), new QComboBox(this)));
    head->addStretch(1);
    top->addLayout(head);

    auto* columns = new QHBoxLayout;
    top->addLayout(columns);

    // The PECK and CUT columns, row by row.
    auto* peck = new QGroupBox(QStringLiteral("PECK / CUT"), this);
    auto* grid = new QGridLayout(peck);
    grid->addWidget(new QLabel(QStringLiteral("PECK"), peck), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("CUT"), peck), 0, 2, Qt::AlignHCenter);
    // One quantity for both columns: its label, its unit, the ids of the PECK and CUT boxes, and
    // whether these are lists or edit boxes. An empty unit adds no unit label.
    struct Row {
        const char* label;
        QString unit;
        int pierce, cut;
        bool combo;
    } rows[] = {
        {"MODE", {}, M::kPierceMode, M::kCutMode, true},
        {"POWR", QStringLiteral("W"), M::kPiercePower, M::kCutPower, false},
        {"FREQ", QStringLiteral("Hz"), M::kPierceFreq, M::kCutFreq, false},
        {"DUTY", QStringLiteral("%"), M::kPierceDuty, M::kCutDuty, false},
        {"DWEL", QStringLiteral("sec."), M::kPierceDwell, M::kCutDwell, false},
        {"GAS", {}, M::kPierceGas, M::kCutGas, true},
        {"H20", {}, M::kPierceCoolant, M::kCutCoolant, true},
        {"PRES", PressureUnit(metric), M::kPiercePressure, M::kCutPressure, false},
        {"ZGAP", LengthUnit(metric), M::kPierceStandoff, M::kCutStandoff, false},
    };
    // Grid row 0 holds the column titles.
    int r = 1;
    for (const Row& row : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(row.label), peck), r, 0);
        for (int side = 0; side < 2; ++side) {
            const int id = side == 0 ? row.pierce : row.cut;
            QWidget* box = row.combo ? static_cast<QWidget*>(new QComboBox(peck)) : Edit(peck);
            grid->addWidget(AddControl(id, box), r, 1 + side);
        }
        if (!row.unit.isEmpty())
            grid->addWidget(new QLabel(row.unit, peck), r, 3);
        ++r;
    }
    // After the loop r is the first free row; giving it the stretch keeps the filled rows together
    // at the top.
    grid->setRowStretch(r, 1);
    columns->addWidget(peck);

    auto* right = new QVBoxLayout;
    columns->addLayout(right);
    auto* cut = new QGroupBox(QStringLiteral("CUT DATA"), this);
    auto* cutForm = new QGridLayout(cut);
    int cr = 0;
    // Adds a labelled box, registers it under its id and remembers the label in labels_, through
    // which UpdateControls shows and hides the label with its box. row is a reference, so each
    // call moves the section's counter on.
    auto addRow = [&](QGridLayout* g, int& row, QWidget* parentBox, int id, const QString& label, QWidget* box) {
        auto* l = new QLabel(label, parentBox);
        g->addWidget(l, row, 0);
        g->addWidget(AddControl(id, box), row, 1);
        labels_[id] = l;
        ++row;
    };
    addRow(cutForm, cr, cut, M::kFeed, QStringLiteral("FEED (%1)").arg(FeedUnit(metric)), Edit(cut));
    addRow(cutForm, cr, cut, M::kM67, QStringLiteral("OPT PRES M67 (%1)").arg(PressureUnit(metric)), Edit(cut));
    addRow(cutForm, cr, cut, M::kDpcFeed, QStringLiteral("DYN POWER FEED (%1)").arg(FeedUnit(metric)), Edit(cut));
    addRow(cutForm, cr, cut, M::kDpcMinimum, QStringLiteral("MIN %"), Edit(cut));
    if (rv30) {
        addRow(cutForm, cr, cut, CRV30ParmEditModel::kBurstTime, QStringLiteral("DYN POWER TIME (sec.)"), Edit(cut));
        addRow(cutForm, cr, cut, CRV30ParmEditModel::kNear, QStringLiteral("NEAR (%1)").arg(PressureUnit(metric)),
               Edit(cut));
        addRow(cutForm, cr, cut, CRV30ParmEditModel::kFar, QStringLiteral("FAR (%1)").arg(PressureUnit(metric)),
               Edit(cut));
    } else {
        addRow(cutForm, cr, cut, CRV10ParmEditModel::kBurst, QStringLiteral("LEAD-IN BRST LEN %"), Edit(cut));
        // Besides its entry in labels_, this label becomes a control of its own. Its id lies in
        // the range UpdateControls walks, so the model is also asked about 1768, and its answers
        // for the label and for the box have to agree.
        AddControl(1768, labels_[CRV10ParmEditModel::kBurst]);
    }
    right->addWidget(cut);

    auto* lens = new QGroupBox(QStringLiteral("HEAD / LENS"), this);
    auto* lensForm = new QGridLayout(lens);
    int lr = 0;
    addRow(lensForm, lr, lens, M::kThickness, QStringLiteral("THKN (%1)").arg(LengthUnit(metric)), Edit(lens));
    addRow(lensForm, lr, lens, M::kKerf, QStringLiteral("KERF (%1)").arg(LengthUnit(metric)), Edit(lens));
    addRow(lensForm, lr, lens, M::kLens, QStringLiteral("LENS (%1)").arg(LengthUnit(metric)), Edit(lens));
    addRow(lensForm, lr, lens, M::kHead, QStringLiteral("HEAD"), new QComboBox(lens));
    addRow(lensForm, lr, lens, M::kNozzle, QStringLiteral("NOZL (%1)").arg(LengthUnit(metric)), Edit(lens));
    addRow(lensForm, lr, lens, M::kFocus, QStringLiteral("FOCUS (%1)").arg(LengthUnit(metric)), Edit(lens));
    right->addWidget(lens);
    right->addStretch(1);

    auto* ramp = new QGroupBox(QStringLiteral("RAMPED PECK"), this);
    auto* rampGrid = new QGridLayout(ramp);
    int rr = 0;
    addRow(rampGrid, rr, ramp, M::kRamped, QStringLiteral("RAMPED PECK"), new QComboBox(ramp));
    if (rv30) {
        using R = CRV30ParmEditModel;
        AddControl(1719, labels_[M::kRamped]);
        rampGrid->addWidget(AddControl(1720, new QLabel(QStringLiteral("PWR %"), ramp)), rr, 1);
        rampGrid->addWidget(AddControl(1721, new QLabel(QStringLiteral("TIME (sec)"), ramp)), rr, 2);
        ++rr;
        // A time id of 0 means that the row has no time box, as for STRT, which has only a power.
        struct Step {
            const char* label;
            int labelId, power, time;
        } steps[] = {
            {"STRT", 1722, R::kStartPower, 0},
            {"RMP1", 1723, R::kRmp1Power, R::kStep1Time},
            {"RMP2", 1704, R::kRmp2Power, R::kStep2Time},
            {"RMP3", 1705, R::kRmp3Power, R::kStep3Time},
            {"RMP4", 1724, R::kRmp4Power, R::kStep4Time},
            {"RMP5", 1725, R::kRmp5Power, R::kStep5Time},
            {"COOL", 1726, R::kCoolPower, R::kCool},
        };
        // These row labels do not go into labels_; they get ids instead, and UpdateControls asks
        // the model about each of them by that id.
        for (const Step& s : steps) {
            rampGrid->addWidget(AddControl(s.labelId, new QLabel(QString::fromLatin1(s.label), ramp)), rr, 0);
            rampGrid->addWidget(AddControl(s.power, Edit(ramp, 50)), rr, 1);
            if (s.time)
                rampGrid->addWidget(AddControl(s.time, Edit(ramp, 50)), rr, 2);
            ++rr;
        }
        addRow(rampGrid, rr, ramp, R::kAirOff, QStringLiteral("AIR BLAST OFF (sec.)"), Edit(ramp, 50));
        AddControl(1727, labels_[R::kAirOff]);
        addRow(rampGrid, rr, ramp, R::kAirOn, QStringLiteral("AIR BLAST ON (sec.)"), Edit(ramp, 50));
        AddControl(1728, labels_[R::kAirOn]);
    } else {
        using R = CRV10ParmEditModel;
        addRow(rampGrid, rr, ramp, R::kRampStartFreq, QStringLiteral("START FREQ (Hz)"), Edit(ramp));
        addRow(rampGrid, rr, ramp, R::kRampStartDuty, QStringLiteral("START DUTY (%)"), Edit(ramp));
        addRow(rampGrid, rr, ramp, R::kRampEndFreq, QStringLiteral("END FREQ (Hz)"), Edit(ramp));
        addRow(rampGrid, rr, ramp, R::kRampEndDuty, QStringLiteral("END DUTY (%)"), Edit(ramp));
        // The heading takes a row of its own across both columns; rr++ hands that row over and
        // moves the counter on.
        rampGrid->addWidget(AddControl(R::kBeamTimeLabel, new QLabel(QStringLiteral("BEAM TIME (sec.)"), ramp)), rr++,
                            0, 1, 2);
        addRow(rampGrid, rr, ramp, R::kRampTime, QStringLiteral("RAMP"), Edit(ramp));
        addRow(rampGrid, rr, ramp, R::kRampHold, QStringLiteral("HOLD"), Edit(ramp));
        rampGrid->addWidget(AddControl(R::kAirTimeLabel, new QLabel(QStringLiteral("AIR TIME (sec.)"), ramp)), rr++, 0,
                            1, 2);
        addRow(rampGrid, rr, ramp, R::kCool, QStringLiteral("COOL"), Edit(ramp));
        addRow(rampGrid, rr, ramp, R::kAirOff, QStringLiteral("AIR TIME OFF"), Edit(ramp));
        addRow(rampGrid, rr, ramp, R::kAirOn, QStringLiteral("AIR TIME ON"), Edit(ramp));
    }
    rampGrid->setRowStretch(rr, 1);
    columns->addWidget(ramp);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(tarnex::ui::kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(tarnex::ui::kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    buttons->addWidget(AddButton(kCopy, new QPushButton(QStringLiteral("Copy"), this)));
    buttons->addWidget(AddButton(kPrint, new QPushButton(QStringLiteral("Print"), this)));
    top->addLayout(buttons);

    // The lists are filled before the change handlers are attached, so the filling does not set
    // them off. Fields whose box is not a list give no combo and are skipped.
    for (const CFormRow& f : model_->Fields())
        if (auto* combo = ControlAs<QComboBox>(f.Id))
            for (const CString& item : model_->Items(f.Id))
                combo->addItem(Q(item));
    if (auto* sets = ControlAs<QComboBox>(model_->PierceSetBox()))
        for (const CString& item : model_->Items(model_->PierceSetBox()))
            sets->addItem(Q(item));

    WatchChanges(model_->PierceSetBox(), [this] { OnPierceSetChange(); });
    if (rv30) {
        // Makes a handler that passes just the list's index to the model, without reading the
        // other boxes, so a half-typed value elsewhere does not get in the way. It serves two
        // lists: the pierce mode goes to PierceMode, and any other id goes to Ramped.
        auto takeIndex = [this](int id) {
            return [this, id] {
                if (auto* combo = ControlAs<QComboBox>(id)) {
                    if (id == M::kPierceMode)
                        model_->Values.PierceMode = combo->currentIndex();
                    else
                        model_->Values.Ramped = combo->currentIndex();
                }
                UpdateControls();
            };
        };
        WatchChanges(M::kPierceMode, takeIndex(M::kPierceMode));
        WatchChanges(M::kRamped, takeIndex(M::kRamped));
        WatchChanges(M::kCutMode, [this] { OnReRead(); });
        // NEAR and FAR follow whether the two pressures are the same, read as they are typed.
        auto pressures = [this] {
            bool a = false, b = false;
            const int cutPressure = ControlAs<QLineEdit>(M::kCutPressure)->text().toInt(&a);
            const int m67 = ControlAs<QLineEdit>(M::kM67)->text().toInt(&b);
            // toInt reports failure for an empty box or one that is not a whole number. The model
            // then keeps the last complete pair, so the two pressures are not compared with one of
            // them missing.
            if (a && b) {
                model_->Values.CutPressure = cutPressure;
                model_->Values.M67Pressure = m67;
            }
            UpdateControls();
        };
        WatchChanges(M::kCutPressure, pressures);
        WatchChanges(M::kM67, pressures);
        // Only with the Dc option do the frequencies lead to a recomputation of the channels.
        // editingFinished comes on Enter or when the box loses focus, so the recomputation does
        // not run at each key.
        if (static_cast<CRV30ParmEditModel&>(*model_).Options().Dc)
            for (int id : {M::kPierceFreq, M::kCutFreq})
                connect(ControlAs<QLineEdit>(id), &QLineEdit::editingFinished, this, [this] {
                    // A loss of focus can also come from a refresh or from the dialog being
                    // hidden; neither may start a new read of the form.
                    if (busy_ || !isVisible())
                        return;
                    if (UpdateData(true)) {
                        static_cast<CRV30ParmEditModel&>(*model_).RecomputeChannels();
                        Refresh();
                    }
                });
    } else {
        // In this family a change of ramp or mode re-reads the whole form, so a refused value in
        // some other box holds the update back.
        for (int id : {M::kRamped, M::kPierceMode, M::kCutMode})
            WatchChanges(id, [this] { OnReRead(); });
    }
    if (rv30 && static_cast<CRV30ParmEditModel&>(*model_).Options().Dc)
        for (int id : {M::kPierceMode, M::kCutMode})
            if (auto* combo = ControlAs<QComboBox>(id))
                combo->setMinimumContentsLength(6);
}

// The base class version is not called; Refresh makes the first display exchange itself, after the
// model has settled its state.
bool CParmEditDlg::OnInitDialog()
{
    model_->UpdateControls();
    Refresh();
    return true;
}

// The order matters. The lists need their current items before UpdateData(false) can set an index
// in them, and that exchange writes plain values into the boxes, so the second UpdateControls puts
// back the texts the model shows in place of values. busy_ ends false whatever it was before, so a
// caller must not count on it staying raised across this call.
void CParmEditDlg::Refresh()
{
    busy_ = true;
    UpdateControls();
    UpdateData(false);
    UpdateControls();
    busy_ = false;
}

void CParmEditDlg::OnReRead()
{
    if (!UpdateData(true))
        return;
    model_->UpdateControls();
    Refresh();
}

// When the list changes, the boxes still show the values of the old set. The list is therefore put
// back while they are read and checked, and only then does the model change sets. Going from index
// 0 to 2, the list returns to 0, the boxes are read, ChangePierceSet(2) runs and the list goes to
// 2. If a box is refused, the list stays on the old set.
void CParmEditDlg::OnPierceSetChange()
{
    auto* sets = ControlAs<QComboBox>(model_->PierceSetBox());
    const int wanted = sets->currentIndex();
    const int old = model_->PierceSet;
    // This test would also end a call caused by putting the list back to the old index below.
    if (wanted == old)
        return;
    busy_ = true;
    sets->setCurrentIndex(old);
    busy_ = false;
    if (!UpdateData(true))
        return;
    model_->ChangePierceSet(wanted);
    busy_ = true;
    sets->setCurrentIndex(wanted);
    busy_ = false;
    Refresh();
}

// Transfers first and checks afterwards. When saving, the values are therefore already in the
// model when a range or rule refuses one of them; the callers stop on that refusal before they
// store, copy or print.
void CParmEditDlg::DoDataExchange(CDataExchange& dx)
{
    std::vector<CFormRow> fields = model_->Fields();
    // Kind has to agree with the pointer type held in Member, because std::get throws when they
    // differ.
    for (const CFormRow& f : fields) {
        // The values are in display units already: one count of decimals serves both displays.
        switch (f.Kind) {
        case FormKind::Int:
            tarnex::ui::DDX_Text(dx, f.Id, *std::get<int*>(f.Member));
            break;
        case FormKind::Float:
            tarnex::ui::DDX_TextFloatFmt(dx, f.Id, *std::get<float*>(f.Member), f.Decimals(false));
            break;
        case FormKind::Combo:
            tarnex::ui::DDX_CBIndex(dx, f.Id, *std::get<int*>(f.Member));
            break;
        case FormKind::Text:
            tarnex::ui::DDX_Text(dx, f.Id, *std::get<CString*>(f.Member));
            break;
        // Nothing is moved for these kinds; the constructor builds neither check boxes nor radio
        // buttons.
        case FormKind::Check:
        case FormKind::Radio:
            break;
        }
    }
    if (!dx.SaveAndValidate)
        return;
    // The ranges of the values read, in exchange order: a duty's depends on its frequency.
    fields = model_->Fields();
    for (const CFormRow& f : fields) {
        // A field with a range is still let through while the model says it is not to be checked.
        if (f.Range == FormRange::None || !model_->IsChecked(f.Id))
            continue;
        dx.PrepareCtrl(f.Id);
        if (f.Kind == FormKind::Int)
            tarnex::ui::DDV_MinMaxInt(dx, *std::get<int*>(f.Member), int(f.Min), int(f.Max));
        else if (f.Kind == FormKind::Float)
            tarnex::ui::DDV_MinMaxFloatPretty(dx, *std::get<float*>(f.Member), float(f.Min), float(f.Max),
                                              f.Decimals(false));
    }
    int bad = 0;
    // The model's own rules come last, after the ranges of the single fields. An empty message
    // means no objection; otherwise bad holds the id of the box that the message is about.
    const CString message = model_->CheckRules(bad);
    if (!message.IsEmpty()) {
        dx.PrepareCtrl(bad);
        dx.Message(message, MessageKind::warning);
        dx.Fail();
    }
}

// Brings the controls in line with the model in two passes: first the items of the lists, then
// visibility, enabling and the texts shown in place of values. It walks the ids from 1500 to 1799
// and passes over those without a control, so a new box is covered without being named here as
// long as its id lies in that range.
void CParmEditDlg::UpdateControls()
{
    model_->UpdateControls();
    for (int id = 1500; id < 1800; ++id) {
        if (auto* combo = ControlAs<QComboBox>(id)) {
            const std::vector<CString> items = model_->Items(id);
            // A list is rebuilt only when its count or an item's text differs, because clearing it
            // loses the selection and sends change signals.
            bool same = combo->count() == int(items.size());
            for (int i = 0; same && i < combo->count(); ++i)
                same = combo->itemText(i) == Q(items[size_t(i)]);
            if (!same) {
                const int at = combo->currentIndex();
                // The old state is put back afterwards and not simply set to false, since this
                // also runs inside Refresh, which has busy_ raised already.
                const bool was = busy_;
                busy_ = true;
                combo->clear();
                for (const CString& item : items)
                    combo->addItem(Q(item));
                // The selection is kept by position, not by text, and cut to the new length: index
                // 4 in a list that now has 3 items becomes 2. With no items left the result is -1,
                // no selection.
                combo->setCurrentIndex(std::min(at, combo->count() - 1));
                busy_ = was;
            }
        }
    }
    for (int id = 1500; id < 1800; ++id) {
        QWidget* box = Control(id);
        // The code label keeps the state it was built with. The pierce set box is only enabled or
        // disabled, after the loop; its visibility is not touched here.
        if (!box || id == model_->PierceSetBox() || id == M::kCode)
            continue;
        box->setVisible(model_->IsVisible(id));
        box->setEnabled(model_->IsEnabled(id));
        const auto label = labels_.find(id);
        if (label != labels_.end())
            label->second->setVisible(model_->IsVisible(id));
        // An empty answer leaves the box as it is. In a list the text itself is not used: whatever
        // it says, the first item is selected.
        const CString shown = model_->ShownText(id);
        if (!shown.IsEmpty()) {
            if (auto* edit = qobject_cast<QLineEdit*>(box))
                edit->setText(Q(shown));
            else if (auto* combo = qobject_cast<QComboBox*>(box))
                combo->setCurrentIndex(0);
        }
    }
    if (QWidget* sets = Control(model_->PierceSetBox()))
        sets->setEnabled(model_->IsEnabled(model_->PierceSetBox()));
}

// StoreSet runs only after the whole form has been accepted, so a refused value leaves the dialog
// open and nothing is stored.
void CParmEditDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    model_->StoreSet();
    EndDialog(tarnex::ui::kIdOk);
}

void CParmEditDlg::OnCommand(int id)
{
    if (id == kCopy) {
        // Reads the boxes first, so that the copy is made from what is on the screen; a refused
        // value ends the command here.
        if (!UpdateData(true))
            return;
        tarnex::ui::CCopyData copy(this);
        copy.SetInteraction(&Interaction());
        // The copy dialog starts on the code of the open set, and the code it holds when accepted
        // is the target.
        copy.NewCode = model_->Code();
        if (copy.DoModal() != tarnex::ui::kIdOk)
            return;
        model_->Copy(copy.NewCode, Interaction());
    } else if (id == kPrint) {
        if (!UpdateData(true))
            return;
        // When a PrintHook is set it takes the place of both the print dialog and the printing.
        if (PrintHook) {
            PrintHook(*this);
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        // The three choices are switched off because PrintParmSet is handed the whole model and
        // has no argument for a part of it.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        printer.setDocName(QStringLiteral("Parameter Print"));
        if (dialog.exec() == QDialog::Accepted)
            PrintParmSet(printer, *model_);
    }
}

CRV10ParmEdit::CRV10ParmEdit(CParmTableFile& table, int code, bool rapidPierce, const CString& libraryPath, bool metric,
                             QWidget* parent)
    : CParmEditDlg(189, std::make_unique<CRV10ParmEditModel>(table, code, metric, rapidPierce, libraryPath), parent)
{}

// The two models take metric at different places, third for RV10 and last for RV30. The flags are
// plain bools, so swapped arguments would still compile; check the order when changing either
// call.
CRV30ParmEdit::CRV30ParmEdit(CParmTableFile& table, int code, bool dc, bool rapidPierce, const CString& libraryPath,
                             bool threeGases, bool metric, QWidget* parent)
    : CParmEditDlg(1393,
                   std::make_unique<CRV30ParmEditModel>(table, code, dc, rapidPierce, libraryPath, threeGases, metric),
                   parent)
{}

int PrintParmSet(QPrinter& printer, const CParmEditModel& model)
{
    // A fixed pitch gives each character the same width, so columns lined up with spaces stay in
    // line. The style hint asks for another monospaced font where Courier is not installed.
    QFont normal(QStringLiteral("Courier"));
    normal.setStyleHint(QFont::Monospace);
    normal.setFixedPitch(true);
    normal.setPointSizeF(10);
    QFont heading = normal;
    heading.setPointSizeF(14);
    heading.setUnderline(true);
    // Taken once, before painting starts, so that the printout carries a single time however long
    // it takes.
    const QString printedAt = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::LongFormat);
    // The text is built inside the callback because its layout needs the metrics, which
    // PaintPrintout supplies. The fonts are passed by position, the body font in the first two
    // places and the heading last.
    return PaintPrintout(printer, {normal, normal, heading}, [&](const CPrintMetrics& metrics) {
        return BuildParmSetPrintout(model, CString(printedAt.toStdU16String()), metrics);
    });
}

// Runs the dialog that fits the machine type and returns its DoModal result. RV30Sm and RV30Dc
// share one dialog and differ in the dc flag; threeGases matters to that dialog only. For another
// machine type no dialog opens and the result is 0.
int EditParmSet(CParmTableFile& table, int code, int machineType, bool rapidPierce, bool threeGases,
                const CString& libraryPath, bool metric, QWidget* parent)
{
    if (IsMachine(machineType, MachineKind::RV10))
        return CRV10ParmEdit(table, code, rapidPierce, libraryPath, metric, parent).DoModal();
    if (IsMachine(machineType, MachineKind::RV30Sm) || IsMachine(machineType, MachineKind::RV30Dc))
        return CRV30ParmEdit(table, code, IsMachine(machineType, MachineKind::RV30Dc), rapidPierce, libraryPath,
                             threeGases, metric, parent)
            .DoModal();
    return 0;
}

} // namespace tarnex::process::ui

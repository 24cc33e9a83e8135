/*
 * Shows a nest's cutting order and sheet cutoff settings as a property page, with one variant for
 * normal nests and one for grid nests. The rows come from the page model: Build lays them out,
 * ties their changes to the model and loads their values, and UpdateControls then applies the
 * model's rules on what is enabled. Buttons open dialogs on the nest's parameters, and accepted
 * changes are reported to the model. Numbers are shown in the unit given by inches_, so a change
 * of unit has to go through SetInches.
 */
#include "nestui/ui/CutSequencePage.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/CutoffParameters.h"
#include "partedit/dialogs/ui/PvcEtchParms.h"
#include "partedit/dialogs/ui/RowGroups.h"
#include "partedit/dialogs/ui/SheetIdEtchParms.h"
#include "partedit/dialogs/ui/SlugParams.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {
namespace {
constexpr int kNormalPageId = 1385;
constexpr int kGridPageId = 1708;
constexpr int kSettingsColumn = 2;

// A combo box whose list is filled again each time it drops down.
class CDropDownCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> BeforePopup;

protected:
    void showPopup() override
    {
        // Runs before the base call, so the list opens with its new entries.
        if (BeforePopup)
            BeforePopup();
        QComboBox::showPopup();
    }
};
} // namespace

// Creates no controls. Each derived constructor has to call Build itself, which lets the grid page
// make its own controls first.
CCutSequencePage::CCutSequencePage(int resourceId, CNestDocument& doc, CCutSequencePageModel::Kind kind, bool inches,
                                   QWidget* parent)
    : CPropertyPageBase(resourceId, QStringLiteral("Cut Sequence"), parent), doc_(doc), model_(doc, kind),
      inches_(inches)
{}

// Lays out the page and connects it. The controls in `top` must already exist, because the watches
// and the first loading at the end cover all of the model's rows, the grid page's own among them.
void CCutSequencePage::Build(QGridLayout* top)
{
    const bool metric = !inches_;
    const bool normal = model_.PageKind() == CCutSequencePageModel::Kind::normal;
    const std::vector<CFormRow>& rows = model_.Rows();
    auto* outer = new QVBoxLayout(this);
    if (top)
        outer->addLayout(top);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    outer->addStretch(1);

    auto rowsOf = [&](QGridLayout& grid, std::initializer_list<int> ids) {
        tarnex::ui::BuildRows(*this, grid, tarnex::ui::PickRows(rows, ids), metric);
    };
    // Puts the button in the grid's last row, beside what was added last, so each call has to
    // follow directly on the row it belongs to.
    auto button = [&](QGridLayout& grid, int id, const QString& text) {
        auto* b = new QPushButton(text, this);
        AddControl(id, b);
        grid.addWidget(b, grid.rowCount() - 1, kSettingsColumn);
        QObject::connect(b, &QPushButton::clicked, this, [this, id] { OnButton(id); });
    };
    const QString settings = QStringLiteral("Settings...");

    auto* leftColumn = new QVBoxLayout;
    auto* order = new QGridLayout;
    rowsOf(*order, {kIdCutDirection, kIdCutCorner, kIdCutStyle});
    leftColumn->addLayout(order);
    auto* options = new QGridLayout;
    rowsOf(*options, {kIdPlastic});
    button(*options, kIdPlasticSettings, settings);
    rowsOf(*options, {kIdPierceFirst, kIdPierceRaise, kIdPierceWithinPart, kIdPierceRapid, kIdPierceM0, kIdIgnoreTabs,
                      kIdEtchFirst});
    if (normal) {
        rowsOf(*options, {kIdSlugCut});
        button(*options, kIdSlugSettings, settings);
        rowsOf(*options, {kIdEtchId});
        button(*options, kIdEtchIdSettings, settings);
    }
    leftColumn->addLayout(options);
    leftColumn->addStretch(1);
    columns->addLayout(leftColumn, 1);

    auto* cutoff = new QGroupBox(QStringLiteral("Sheet Cutoff"), this);
    auto* c = new QGridLayout(cutoff);
    if (normal)
        rowsOf(*c, {kIdDivideSkeleton, kIdDivideFirst});
    else
        rowsOf(*c, {kIdDivideSkeleton});
    rowsOf(*c, {kIdParallelX, kIdMaxY, kIdParallelY, kIdMaxX, kIdSheetEdge, kIdPartEdge, kIdStartAtMin,
                kIdCreateRemnant, kIdRemnantSize, kIdCutoffSequencing});
    auto* parameters = new QGroupBox(QStringLiteral("Cutting Parameters"), cutoff);
    auto* p = new QGridLayout(parameters);
    summary_ = new QLabel(parameters);
    AddControl(kIdCutoffSummary, summary_);
    summary_->setMinimumWidth(140);
    // Covers columns 0 and 1, which leaves column 2 of the same row free for the Edit button.
    p->addWidget(summary_, 0, 0, 1, 2);
    button(*p, kIdCutoffEdit, QStringLiteral("Edit..."));
    // rowCount() is the first row after those built above, so the group goes below them.
    c->addWidget(parameters, c->rowCount(), 0, 1, 3);
    columns->addWidget(cutoff, 1);

    tarnex::ui::WatchRows(*this, rows, metric);
    // The unit is asked for at each save, because SetInches can change it after the page is built.
    tarnex::ui::SaveTypedRowsOnLeave(
        *this, rows, [this] { return !inches_; }, [this] { model_.OnEdited(); });
    for (const CFormRow& row : rows) {
        // Typed numbers are saved when their field is left, as set up above. The other kinds
        // report a change at once, since it can alter which controls are enabled.
        if (row.Kind == FormKind::Float || row.Kind == FormKind::Int)
            continue;
        WatchChanges(row.Id, [this, id = row.Id] {
            model_.OnChanged(id);
            UpdateControls();
        });
    }
    UpdateData(false);
    UpdateControls();
    UpdateUnitLabels();
    RefreshSummary();
}

// Gives the twelve process names for the dialogs, from a default-built configuration when the
// document has none. That default is static, so the reference to its array stays valid.
std::vector<CString> CCutSequencePage::ProcessNames() const
{
    static const CConfigData defaults;
    const CConfigData* config = doc_.Services().Config;
    const CString(&names)[12] = (config ? *config : defaults).ProcessNames;
    return std::vector<CString>(std::begin(names), std::end(names));
}

// Opens the dialog behind a button. Any way out of it but OK returns early, before the model is
// told and the controls are updated.
void CCutSequencePage::OnButton(int id)
{
    CNestParms& p = *doc_.Nest().NestParms;
    const CConfigData* config = doc_.Services().Config;
    const int machineType = config ? config->MachineType : CConfigData().MachineType;
    switch (id) {
    case kIdPlasticSettings: {
        // The dialog gets a copy of these four values, and they are written back to the nest only
        // after OK.
        partedit::CPvcEtchValues values{p.EtchHole, p.EtchHoleDia, p.PvcProc, p.PvcHeadRaise};
        tarnex::ui::CPVCEtchParms dialog(values, ProcessNames(), inches_, this);
        if (dialog.DoModal() != tarnex::ui::kIdOk)
            return;
        values = dialog.Result();
        p.EtchHole = values.Mode;
        p.EtchHoleDia = values.Diameter;
        p.PvcProc = values.Process;
        p.PvcHeadRaise = values.RaiseHead;
        model_.OnSettingsChanged();
        break;
    }
    case kIdSlugSettings: {
        CLaserReg* settings = doc_.Services().Settings;
        // The dialog takes the settings by reference, so without them the button does nothing.
        if (!settings)
            return;
        tarnex::ui::CSlugParams dialog(p.SlugCutParms, ProcessNames(), *settings, inches_, machineType, this);
        if (dialog.DoModal() != tarnex::ui::kIdOk)
            return;
        // Nothing is copied back here, unlike the plastic settings: the dialog was given
        // SlugCutParms directly.
        model_.OnSettingsChanged();
        break;
    }
    case kIdEtchIdSettings: {
        tarnex::ui::CSheetIDEtchParms dialog(p.EtchIDParms, ProcessNames(), inches_, this);
        if (dialog.DoModal() != tarnex::ui::kIdOk)
            return;
        // The model takes the result itself, so this case has no separate OnSettingsChanged call.
        model_.TakeEtchId(dialog.Result());
        break;
    }
    case kIdCutoffEdit: {
        CCutoffParameters dialog(p, doc_.Services().Settings, ProcessNames(), inches_, machineType, this);
        if (dialog.DoModal() != tarnex::ui::kIdOk)
            return;
        // Of the four dialogs, this is the one after which the summary label is read again.
        RefreshSummary();
        model_.OnSettingsChanged();
        break;
    }
    default:
        return;
    }
    UpdateControls();
}

void CCutSequencePage::RefreshSummary()
{
    if (summary_)
        summary_->setText(Q(model_.OptionsSummary()));
}

// The order matters: the edits are read in the old unit before the switch and written in the new
// one after it. A length of 10 inches is saved as such and then shown as 254 mm; read after the
// switch, it would be taken for 10 mm.
void CCutSequencePage::SetInches(bool inches)
{
    UpdateData(true);
    inches_ = inches;
    UpdateUnitLabels();
    UpdateData(false);
}

// Loads the controls without saving them first, so text typed but not yet saved is replaced.
void CCutSequencePage::Refresh()
{
    UpdateData(false);
    UpdateControls();
    RefreshSummary();
}

void CCutSequencePage::UpdateUnitLabels()
{
    // Labels are found by object name, such as units5 for a row with id 5; rows without one are
    // passed over.
    for (const CFormRow& row : model_.Rows())
        if (auto* units = findChild<QLabel*>(QStringLiteral("units%1").arg(row.Id)))
            units->setText(Q(FormUnitsLabel(row.Units, !inches_)));
}

// Loading and saving both come through here with the unit current at that moment, which is why
// SetInches changes it between its two UpdateData calls.
void CCutSequencePage::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    tarnex::ui::ExchangeRows(dx, model_.Rows(), !inches_);
}

void CCutSequencePage::UpdateControls()
{
    tarnex::ui::ApplyRowRules(*this, model_.Rows());
    // A button that was not built is skipped: the grid page has none for slugs or the etched id.
    for (int id : {int(kIdPlasticSettings), int(kIdSlugSettings), int(kIdEtchIdSettings), int(kIdCutoffEdit)})
        if (QWidget* w = Control(id))
            w->setEnabled(model_.ButtonEnabled(id));
    // The summary is enabled and disabled together with its Edit button.
    if (QWidget* w = Control(kIdCutoffSummary))
        w->setEnabled(model_.ButtonEnabled(kIdCutoffEdit));
}

CNormalSequencePage::CNormalSequencePage(CNestDocument& doc, bool inches, QWidget* parent)
    : CCutSequencePage(kNormalPageId, doc, CCutSequencePageModel::Kind::normal, inches, parent)
{
    Build(nullptr);
}

CGridSequencePage::CGridSequencePage(CNestDocument& doc, bool inches, QWidget* parent)
    : CCutSequencePage(kGridPageId, doc, CCutSequencePageModel::Kind::grid, inches, parent)
{
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Material:"), this), 0, 0);
    auto* material = new CDropDownCombo(this);
    material->setEditable(true);
    material->BeforePopup = [this] { FillMaterials(); };
    material_ = material;
    AddControl(kIdGridMaterial, material_);
    top->addWidget(material_, 0, 1, 1, 2);
    // This signal follows a choice by the user and not a text set by code, so FillMaterials cannot
    // choose a material. The page is reloaded only if the model reports that it took the choice.
    QObject::connect(material_, &QComboBox::textActivated, this, [this](const QString& text) {
        if (Model().ChooseGridMaterial(CString(text.toStdU16String())))
            Refresh();
    });
    auto* size = new QGroupBox(QStringLiteral("Sheet Dimensions"), this);
    auto* s = new QGridLayout(size);
    tarnex::ui::BuildRows(*this, *s, tarnex::ui::PickRows(Model().Rows(), {kIdGridSheetX, kIdGridSheetY}), !Inches());
    top->addWidget(size, 1, 0, 1, 3);
    tarnex::ui::BuildRows(*this, *top, tarnex::ui::PickRows(Model().Rows(), {kIdGridCopies}), !Inches());
    top->setColumnStretch(3, 1);
    Build(top);
    FillMaterials();
}

void CGridSequencePage::FillMaterials()
{
    // Clearing and adding entries changes the current text for a moment; blocked signals keep
    // those passing states from the watchers.
    const QSignalBlocker quiet(material_);
    material_->clear();
    for (const CString& name : Model().MaterialChoices())
        material_->addItem(Q(name));
    // The box is editable, so this shows the nest's material even when the list does not hold it.
    material_->setCurrentText(Q(Document().Nest().Material));
}

// The nest's grid flag is read once, when the page is made. The caller gets a new page, owned by
// `parent` if one is given.
CCutSequencePage* MakeCutSequencePage(CNestDocument& doc, bool inches, QWidget* parent)
{
    if (doc.Nest().GridNest)
        return new CGridSequencePage(doc, inches, parent);
    return new CNormalSequencePage(doc, inches, parent);
}

} // namespace tarnex::nestui::ui

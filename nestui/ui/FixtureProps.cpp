/*
 * Keeps the program's one list of fixture templates and runs the dialog that picks a template, a
 * part location and two distances for a fixture document. The dialog edits copies held in its
 * members, the distances in the units shown, and changes the document in OnOK alone. The template
 * travels by name: DoDataExchange takes the name from the combo, and ShowTemplate looks it up and
 * refreshes the texts and the preview. The list itself is shared with the template editor, so
 * after an edit it is either saved or read again.
 */
#include "nestui/ui/FixtureProps.h"

#include "config/ConfigData.h"
#include "nestui/FixtureDocument.h"
#include "nestui/ui/OkCancelRow.h"
#include "nestui/ui/TemplateEdit.h"
#include "platform/Interaction.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {

// Until Config is set nothing is read and the list stays as it was, so LoadFixtureTemplates fills
// in Config and both paths before it calls this.
void CFixtureTemplateStore::Reload()
{
    if (Config)
        List.Load(UserFile, ShippedFile, *Config);
}

CFixtureTemplateStore& FixtureTemplates()
{
    static CFixtureTemplateStore store;
    return store;
}

void LoadFixtureTemplates(const CConfigData& config, const CString& dataFolder)
{
    CFixtureTemplateStore& store = FixtureTemplates();
    // The store keeps a pointer and lives until the program ends, so `config` has to outlive every
    // use of the store.
    store.Config = &config;
    store.UserFile = CFixtureTemplateList::UserFile();
    store.ShippedFile = CFixtureTemplateList::ShippedFile(dataFolder);
    store.Reload();
}

// The template and location are copied here and the distances are scaled below, so Cancel leaves
// the document as it was. The store's Config must be set before this runs, as the preview is built
// from it.
CFixtureProps::CFixtureProps(CFixtureDocument& doc, CFixtureTemplateStore& templates, bool inches,
                             IInteraction& interaction, QWidget* parent)
    : CDialogBase(426, QStringLiteral("Fixture Properties"), parent), doc_(doc), templates_(templates), inches_(inches),
      copy_(doc.Template), location_(doc.Location)
{
    SetInteraction(&interaction);
    const double factor = tarnex::ui::UnitFactor(!inches_);
    // The document's distances times `factor` are the numbers shown; OnOK divides by the same
    // factor, so the two must stay a pair.
    offset_ = static_cast<float>(doc.Offset * factor);
    zDistance_ = static_cast<float>(doc.ZDistance * factor);
    // `name` is rewritten on OK only. The editor works on the shared list, not on a copy, which is
    // why OnCommand has to save or reload the list afterwards.
    EditTemplates = [this, &interaction](CString& name) {
        if (!templates_.Config)
            return false;
        CTemplateEdit editor(templates_.List, *templates_.Config, inches_, name, interaction, this);
        if (editor.DoModal() != tarnex::ui::kIdOk)
            return false;
        name = editor.Model().SelectedName();
        return true;
    };

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("Template:"), this), 0, 0);
    auto* combo = new QComboBox(this);
    combo->setMinimumWidth(200);
    top->addWidget(AddControl(kIdTemplate, combo), 0, 1);
    top->addWidget(AddButton(kIdEditTemplates, new QPushButton(QStringLiteral("Edit Templates"), this)), 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Sheet size:"), this), 1, 0);
    top->addWidget(AddControl(kIdSheetSize, new QLabel(this)), 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Total sheets:"), this), 2, 0);
    top->addWidget(AddControl(kIdTotalSheets, new QLabel(this)), 2, 1);
    auto* description = new QLabel(this);
    description->setWordWrap(true);
    description->setMinimumWidth(360);
    top->addWidget(AddControl(kIdDescription, description), 3, 0, 1, 3);
    preview_ = new CTemplatePreview(*templates_.Config, false, this);
    preview_->setMinimumSize(360, 180);
    // The preview gets the address of copy_, a member that is overwritten in place, so the pointer
    // stays valid when another template is chosen.
    preview_->SetTemplate(&copy_);
    layout->addWidget(AddControl(kIdPreview, preview_), 1);

    auto* placing = new QGroupBox(QStringLiteral("Part location on sheet"), this);
    auto* radios = new QVBoxLayout(placing);
    std::vector<std::pair<int, QAbstractButton*>> group;
    // The order gives the value of location_: Center 0, the Xmin,Ymin corner 1, the closest edge
    // corner 2. UpdateControls counts on Center being 0.
    for (const auto& [id, text] : {std::pair{int(kIdCenter), "Center"}, std::pair{int(kIdCorner), "Xmin,Ymin corner"},
                                   std::pair{int(kIdClosestEdge), "Xmin,Y closest edge corner"}}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), placing);
        radios->addWidget(b);
        group.emplace_back(id, b);
        QObject::connect(b, &QRadioButton::clicked, this, [this] {
            // UpdateControls looks at location_, not at the buttons, so the click is read into it
            // first.
            UpdateData(true);
            UpdateControls();
        });
    }
    AddRadioGroup(group);
    layout->addWidget(placing);
    auto* values = new QGridLayout;
    layout->addLayout(values);
    const auto edit = [&](int row, const char* label, int id, int unitId) {
        values->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        auto* e = new QLineEdit(this);
        e->setMaximumWidth(100);
        values->addWidget(AddControl(id, e), row, 1);
        values->addWidget(AddControl(unitId, new QLabel(this)), row, 2);
    };
    edit(0, "Offset:", kIdOffset, kIdOffsetUnit);
    edit(1, "Head raise distance between parts:", kIdZDistance, kIdZUnit);
    values->setColumnStretch(3, 1);
    AddOkCancel(*this, *layout);

    // activated comes from the user's choice only, not from setCurrentIndex, so refilling the
    // combo does not run this.
    QObject::connect(combo, &QComboBox::activated, this, [this](int) {
        UpdateData(true);
        ShowTemplate();
    });
}

bool CFixtureProps::OnInitDialog()
{
    // The names go in before the base class's turn, so that an exchange run there can find the
    // template's name in the combo.
    FillCombo();
    CDialogBase::OnInitDialog();
    const QString unit = Q(tarnex::ui::UnitsLabel(!inches_));
    ControlAs<QLabel>(kIdOffsetUnit)->setText(unit);
    ControlAs<QLabel>(kIdZUnit)->setText(unit);
    ShowTemplate();
    return true;
}

// Sorting makes a combo index differ from an index into the store's list, so templates are matched
// by name. Filling an empty combo makes its first item current; the right name has to be selected
// afterwards.
void CFixtureProps::FillCombo()
{
    auto* combo = ControlAs<QComboBox>(kIdTemplate);
    combo->clear();
    QStringList names;
    for (const CFixtureTemplate& t : templates_.List.Templates())
        names << Q(t.Name);
    names.sort(Qt::CaseInsensitive);
    combo->addItems(names);
}

void CFixtureProps::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    auto* combo = ControlAs<QComboBox>(kIdTemplate);
    if (dx.SaveAndValidate) {
        // With nothing selected the name stays, so a nest whose template is not in the list does
        // not get an empty name on OK.
        if (combo->currentIndex() >= 0)
            copy_.Name = C(combo->currentText());
    } else {
        // MatchFixedString ignores case; a name not found gives -1, which leaves the combo without
        // a selection.
        combo->setCurrentIndex(combo->findText(Q(copy_.Name), Qt::MatchFixedString));
    }
    tarnex::ui::DDX_Radio(dx, kIdCenter, location_);
    const int decimals = tarnex::ui::LengthDecimals(!inches_);
    tarnex::ui::DDX_TextFloatFmt(dx, kIdOffset, offset_, decimals);
    tarnex::ui::DDX_TextFloatFmt(dx, kIdZDistance, zDistance_, decimals);
}

// The offset can be typed for the corner choices 1 and 2 only. For Center the field is disabled,
// but its value is kept and still passed on by OnOK.
void CFixtureProps::UpdateControls() { Control(kIdOffset)->setEnabled(location_ != 0); }

void CFixtureProps::ShowTemplate()
{
    // A name missing from the list leaves copy_ as it is, so the document's own template is still
    // described and drawn. Copying the whole template also keeps the preview independent of a
    // later reload of the list.
    if (const CFixtureTemplate* t = templates_.List.Find(copy_.Name))
        copy_ = *t;
    const double factor = tarnex::ui::UnitFactor(!inches_);
    const int decimals = tarnex::ui::LengthDecimals(!inches_);
    ControlAs<QLabel>(kIdDescription)->setText(Q(copy_.Description));
    ControlAs<QLabel>(kIdSheetSize)
        ->setText(QStringLiteral("%1 x %2")
                      .arg(copy_.SheetX * factor, 0, 'f', decimals)
                      .arg(copy_.SheetY * factor, 0, 'f', decimals));
    // 2 rows and 3 columns show as "6 (2 x 3)".
    ControlAs<QLabel>(kIdTotalSheets)
        ->setText(QStringLiteral("%1 (%2 x %3)").arg(copy_.Rows * copy_.Columns).arg(copy_.Rows).arg(copy_.Columns));
    preview_->SetTemplate(&copy_);
    preview_->repaint();
}

void CFixtureProps::OnCommand(int id)
{
    if (id != kIdEditTemplates)
        return;
    // The editor has to open on the name now selected, so the controls are read first.
    UpdateData(true);
    CString name = copy_.Name;
    if (EditTemplates(name)) {
        CString error;
        // A failed save is reported, but the edited list stays in memory and is used below.
        if (!templates_.List.Save(templates_.UserFile, error))
            Interaction().ShowMessage(error, MessageKind::warning);
        FillCombo();
        copy_.Name = name;
        ControlAs<QComboBox>(kIdTemplate)
            ->setCurrentIndex(ControlAs<QComboBox>(kIdTemplate)->findText(Q(name), Qt::MatchFixedString));
        ShowTemplate();
    } else {
        // What the editor changed is dropped with the list read again.
        templates_.Reload();
        FillCombo();
        // The refill lost the selection; copy_ still has the old name, which this selects again.
        UpdateData(false);
    }
}

void CFixtureProps::OnOK()
{
    // When the exchange fails the dialog stays open and the document is not touched.
    if (!UpdateData(true))
        return;
    const double factor = tarnex::ui::UnitFactor(!inches_);
    reset_ = doc_.ApplyProperties(copy_, location_, static_cast<float>(offset_ / factor),
                                  static_cast<float>(zDistance_ / factor));
    EndDialog(tarnex::ui::kIdOk);
}

} // namespace tarnex::nestui::ui

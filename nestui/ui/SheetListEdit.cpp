/*
 * Runs the dialog that edits one sheet entry. The constructor loads the default sheets, builds the
 * model on them and lays out the controls. A change of selection goes to the model, which answers
 * with the items to keep, and UpdateControls then shows the fields that fit the current item.
 * Typed values pass between the fields and the model in DoDataExchange, and OnOK hands the
 * caller's entry to the model's Accept. While the code itself changes the list, selecting_ is set
 * so that the list's signals are ignored.
 */
#include "nestui/ui/SheetListEdit.h"

#include "config/ConfigData.h"
#include "config/DefaultSheets.h"
#include "config/LaserReg.h"
#include "config/ui/DefaultSheets.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "nest/ui/RemnantSelect.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PersistOpenDlg.h"
#include "platform/ui/QtText.h"

#include <QGridLayout>

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {
namespace {
CString Folder(const tarnex::nest::CNestServices& s) { return s.Config ? s.Config->ConfigFolder : CString(); }
// The nest's settings, else its configuration's, else settings never changed.
const CLaserReg& Settings(const tarnex::nest::CNestServices& s)
{
    // Static because a reference to it is returned and has to outlive the call.
    static const CLaserReg builtIn;
    if (s.Settings)
        return *s.Settings;
    return s.Config ? s.Config->SettingsRecord() : builtIn;
}
} // namespace

CSheetListEdit::CSheetListEdit(CSheetEntry& entry, const CString& material, const tarnex::nest::CNestServices& services,
                               bool inches, bool adding, QWidget* parent)
    : CDialogBase(164, QStringLiteral("Add/Edit Sheet"), parent), entry_(entry), services_(services),
      defaults_(std::make_unique<CDefaultSheetEntryList>(Folder(services), Settings(services)))
{
    // Loaded before the model is made, since the model is built on this list and FillList below
    // already asks it for items.
    defaults_->Load();
    model_ = std::make_unique<CSheetListEditModel>(entry, material, *defaults_, inches, adding);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(AddControl(kList, list_), 1);
    auto* fields = new QGridLayout;
    const QString unit = inches ? QStringLiteral("in.") : QStringLiteral("mm.");
    auto edit = [&](int id, const QString& label, int row) {
        auto* l = new QLabel(label, this);
        // UpdateControls finds the label by this name, such as "label1392" for the length, to hide
        // and show it with its field.
        l->setObjectName(QStringLiteral("label%1").arg(id));
        fields->addWidget(l, row, 0);
        fields->addWidget(AddControl(id, new QLineEdit(this)), row, 1);
    };
    // A size's unit goes with its row.
    auto sized = [&](int id, const QString& label, int row) {
        edit(id, label, row);
        auto* u = new QLabel(unit, this);
        u->setObjectName(QStringLiteral("unit%1").arg(id));
        fields->addWidget(u, row, 2);
    };
    sized(kLength, QStringLiteral("Length:"), 0);
    sized(kWidth, QStringLiteral("Width:"), 1);
    edit(kName, QStringLiteral("File:"), 2);
    fields->addWidget(AddButton(kBrowse, new QPushButton(QStringLiteral("Browse..."), this)), 2, 2);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(kConfigure, new QPushButton(QStringLiteral("Configure default sheets"), this)));
    buttons->addStretch(1);
    buttons->addWidget(AddButton(tarnex::ui::kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(tarnex::ui::kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);
    QObject::connect(list_, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    // A remnant entry opens on item 1, any other on item 0.
    FillList(entry.Remnant ? 1 : 0);
}

// Defaulted here because the header only declares CDefaultSheetEntryList, and unique_ptr needs the
// complete type to delete it.
CSheetListEdit::~CSheetListEdit() = default;

// Rebuilds the items from the model and selects one. Clearing the list and setting the row both
// send selection signals, which selecting_ holds back, so the controls are updated once at the
// end.
void CSheetListEdit::FillList(int select)
{
    selecting_ = true;
    list_->clear();
    for (int i = 0; i < model_->ItemCount(); ++i)
        list_->addItem(Q(model_->ItemText(i)));
    list_->setCurrentRow(select);
    selecting_ = false;
    UpdateControls();
}

// Goes through the rows from the top, so the numbers come out ascending, the form in which
// OnSelectionChanged compares them with the model's answer.
std::vector<int> CSheetListEdit::Selected() const
{
    std::vector<int> items;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected())
            items.push_back(i);
    return items;
}

void CSheetListEdit::SelectItems(const std::vector<int>& items, int current)
{
    selecting_ = true;
    list_->clearSelection();
    // NoUpdate moves the current row without selecting it; the selection is made by the loop
    // below. A number outside the list gives a null item there and is passed over.
    list_->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    for (int i : items)
        if (QListWidgetItem* item = list_->item(i))
            item->setSelected(true);
    // The single steps were held back, so the model's rule runs once, over the finished selection.
    selecting_ = false;
    OnSelectionChanged();
}

void CSheetListEdit::OnSelectionChanged()
{
    if (selecting_)
        return;
    const std::vector<int> selected = Selected();
    const std::vector<int> kept = model_->Select(selected, list_->currentRow());
    // Puts the list in line with the model's answer. With items 0 and 3 selected and 3 alone kept,
    // item 0 is deselected, and selecting_ stops these changes from calling back in here.
    if (kept != selected) {
        selecting_ = true;
        for (int i = 0; i < list_->count(); ++i)
            list_->item(i)->setSelected(std::find(kept.begin(), kept.end(), i) != kept.end());
        selecting_ = false;
    }
    UpdateControls();
}

bool CSheetListEdit::OnInitDialog() { return CDialogBase::OnInitDialog(); }

// Asks the model what the current row needs: the two sizes come and go with their labels and
// units, the file field with its label and Browse button.
void CSheetListEdit::UpdateControls()
{
    const int current = list_->currentRow();
    for (int id : {kLength, kWidth}) {
        Control(id)->setVisible(model_->SizesShown(current));
        for (const char* kind : {"label%1", "unit%1"})
            if (QWidget* label = findChild<QWidget*>(QString::fromLatin1(kind).arg(id)))
                label->setVisible(model_->SizesShown(current));
    }
    Control(kName)->setVisible(model_->NameShown(current));
    Control(kBrowse)->setVisible(model_->NameShown(current));
    if (QWidget* label = findChild<QWidget*>(QStringLiteral("label%1").arg(kName)))
        label->setVisible(model_->NameShown(current));
}

void CSheetListEdit::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    CString text = model_->Text;
    tarnex::ui::DDX_Text(dx, kName, text);
    model_->Text = text;
    // A thousandth of an inch is 0.0254 mm, so three decimals in inches and two in millimetres
    // give steps of a like size.
    const int decimals = model_->Inches() ? 3 : 2;
    tarnex::ui::DDX_TextDoubleFmt(dx, kLength, model_->Length, decimals);
    tarnex::ui::DDX_TextDoubleFmt(dx, kWidth, model_->Width, decimals);
}

void CSheetListEdit::OnCommand(int id)
{
    if (id == kBrowse) {
        // Takes the typed values into the model first. The UpdateData(false) after a choice
        // rewrites the fields from the model and would otherwise lose sizes just typed.
        UpdateData(true);
        if (!services_.Settings)
            return;
        tarnex::nest::ui::CRemnantSelect dialog(model_->Text, u"Sheet Files (*.sht) |*.sht||", services_,
                                                !model_->Inches(), this);
        if (dialog.Choose() == QDialog::Accepted && !dialog.ChosenFiles().empty()) {
            model_->Text = dialog.ChosenFiles().front();
            UpdateData(false);
        }
    } else if (id == kConfigure && services_.Config && services_.Settings) {
        const int before = list_->currentRow();
        tarnex::ui::CDefaultSheets dialog(Folder(services_), *services_.Config, *services_.Settings, model_->Inches(),
                                          this);
        if (dialog.DoModal() == tarnex::ui::kIdOk) {
            // The dialog was given the folder and not this list, so the list is read again before
            // the model takes its items from it. A selection beyond item 1 falls back to item 0,
            // as the default sheets behind it may have changed.
            defaults_->Load();
            model_->Refill(*defaults_);
            FillList(before == 1 ? 1 : 0);
        }
    }
}

void CSheetListEdit::OnOK()
{
    if (!UpdateData(true))
        return;
    std::vector<int> chosen = Selected();
    // With nothing selected the current row counts as chosen, and without a current row (-1) item
    // 0 does, so Accept gets at least one item.
    if (chosen.empty())
        chosen.push_back(std::max(list_->currentRow(), 0));
    model_->Accept(chosen, entry_);
    // Comes after Accept, so the settings receive the size and remnant flag as the model left them
    // in the entry.
    if (CLaserReg* settings = services_.Settings) {
        settings->SheetLength = entry_.Length;
        settings->SheetWidth = entry_.Width;
        settings->SheetRectangularFlag = entry_.Remnant;
    }
    EndDialog(tarnex::ui::kIdOk);
}

} // namespace tarnex::nestui::ui

/*
 * Asks the user for the layout editor's choices: a sheet, a layout number, a number of copies, a
 * part to add or a sheet cut. CLayoutDialogs builds each dialog on the stack, passes it through
 * Run, and writes to the caller's variables only when it ends with OK. The dialogs create their
 * controls in the constructor, and those with a list or combo fill it in OnInitDialog. Adding a
 * remnant is different in that it changes the nest's sheet list at once, from inside the dialog.
 */
#include "nestui/ui/LayoutDialogs.h"

#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/ui/EditSheetCut.h"
#include "nest/ui/RemnantSelect.h"
#include "nestui/ui/OkCancelRow.h"
#include "part/PartFeature.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PreviewPane.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {

CNewLayout::CNewLayout(CNest& nest, bool metric, QWidget* parent)
    : CDialogBase(440, QStringLiteral("New Layout"), parent), nest_(nest)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select the sheet to use for the new layout:"), this));
    auto* list = new QListWidget(this);
    list->setMinimumSize(280, 160);
    layout->addWidget(AddControl(kIdSheets, list));
    QHBoxLayout* row = AddOkCancel(*this, *layout);
    row->insertWidget(0, AddButton(kIdAddRemnant, new QPushButton(QStringLiteral("Add Remnant"), this)));
    // The chooser is a replaceable function. An empty string stands both for a cancelled dialog
    // and for one that gives no file, and OnCommand tests for it.
    ChooseRemnant = [this, metric](const CString& initial) {
        tarnex::nest::ui::CRemnantSelect dialog(initial, u"Sheet Files (*.sht) |*.sht||", nest_.Services(), metric,
                                                this);
        if (dialog.Choose() != QDialog::Accepted)
            return CString();
        const std::vector<CString> chosen = dialog.ChosenFiles();
        return chosen.empty() ? CString() : chosen.front();
    };
}

bool CNewLayout::OnInitDialog()
{
    auto* list = ControlAs<QListWidget>(kIdSheets);
    list->clear();
    for (const CString& name : NewLayoutSheetNames(nest_))
        list->addItem(Q(name));
    // With the first row preselected, OK works at once. An empty list has no current item, and
    // OnOK then leaves sheet_ as it was.
    if (list->count() > 0)
        list->setCurrentRow(0);
    return CDialogBase::OnInitDialog();
}

void CNewLayout::OnOK()
{
    if (const QListWidgetItem* item = ControlAs<QListWidget>(kIdSheets)->currentItem())
        sheet_ = CString(item->text().toStdU16String());
    EndDialog(tarnex::ui::kIdOk);
}

void CNewLayout::OnCommand(int id)
{
    if (id != kIdAddRemnant)
        return CDialogBase::OnCommand(id);
    const CString file = ChooseRemnant ? ChooseRemnant(sheet_) : CString();
    if (!file.IsEmpty()) {
        sheet_ = file;
        auto entry = std::make_unique<CSheetEntry>();
        entry->Name = file;
        entry->Remnant = 1;
        entry->Quantity = 1;
        nest_.LoadSheet(*entry);
        // Length and width come from the sheet's own extents, so they can be filled in only once
        // LoadSheet has set entry->Sheet.
        if (entry->Sheet) {
            float minX = 0, minY = 0, maxX = 0, maxY = 0, length = 0, width = 0;
            entry->Sheet->GetExtents(minX, minY, maxX, maxY, length, width);
            entry->Length = length;
            entry->Width = width;
            if (entry->Sheet->Outline)
                entry->Sheet->Outline->ComputeArea();
        }
        // The move leaves entry null, so its fields have to be set before this point.
        nest_.SheetList.AddTail(std::move(entry));
    }
    // A cancelled file choice still ends the dialog as OK, with the name it had.
    EndDialog(tarnex::ui::kIdOk);
}

CLayoutNum::CLayoutNum(int current, int count, QWidget* parent)
    : CDialogBase(1869, QStringLiteral("Change layout number"), parent), model_(current, count)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Layout number:"), this));
    auto* combo = new QComboBox(this);
    combo->setMinimumWidth(120);
    layout->addWidget(AddControl(kIdNumber, combo));
    AddOkCancel(*this, *layout);
    // Index changes made by filling the combo reach the model as well, which OnInitDialog has to
    // allow for.
    QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) { model_.Select(index); });
}

QComboBox* CLayoutNum::Combo() const { return ControlAs<QComboBox>(kIdNumber); }

bool CLayoutNum::OnInitDialog()
{
    QComboBox* combo = Combo();
    // Read before the combo is touched: the first addItem makes row 0 current, and the connection
    // passes that to model_.Select. With index 2 the model goes to 0 during filling and back to 2
    // at setCurrentIndex.
    const int index = model_.Index();
    combo->clear();
    for (const CString& item : model_.Items())
        combo->addItem(Q(item));
    combo->setCurrentIndex(index);
    return CDialogBase::OnInitDialog();
}

CChangeCopies::CChangeCopies(QWidget* parent) : CDialogBase(439, QStringLiteral("Change copies"), parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Number of copies:"), this));
    row->addWidget(AddControl(kIdCopies, new QLineEdit(this)));
    layout->addLayout(row);
    AddOkCancel(*this, *layout);
}

void CChangeCopies::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    // The text is exchanged first and the range checked after it, so that the check sees the
    // number just typed.
    tarnex::ui::DDX_Text(dx, kIdCopies, Copies);
    tarnex::ui::DDV_MinMaxInt(dx, Copies, kMinCopies, kMaxCopies);
}

CAddPart::CAddPart(const CNest& nest, QWidget* parent)
    : CDialogBase(194, QStringLiteral("Select a part to add"), parent), nest_(nest), model_(nest)
{
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* list = new QListWidget(this);
    list->setMinimumSize(260, 220);
    body->addWidget(AddControl(kIdChoices, list), 1);
    preview_ = new tarnex::ui::CPreviewPane(this);
    preview_->setMinimumSize(220, 220);
    body->addWidget(AddControl(kIdPreview, preview_), 1);
    layout->addLayout(body);
    QHBoxLayout* buttons = AddOkCancel(*this, *layout);
    buttons->insertWidget(0, AddButton(kIdBrowse, new QPushButton(QStringLiteral("Browse..."), this)));
    // A double click chooses the item.
    QObject::connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    QObject::connect(list, &QListWidget::currentRowChanged, this, [this] { UpdatePreview(); });
}

QListWidget* CAddPart::List() const { return ControlAs<QListWidget>(kIdChoices); }

bool CAddPart::OnInitDialog()
{
    const CLaserReg* settings = nest_.Services().Settings;
    // The colours come before Fill, because UpdatePreview, which Fill calls, reads the pane's
    // background for the drawing.
    preview_->SetColours(settings ? settings->GetColor(u"Part Preview", {}, 2) : 0xFFFFFF,
                         settings ? settings->GetColor(u"Part Preview", {}, 1) : 0);
    Fill(0);
    return CDialogBase::OnInitDialog();
}

void CAddPart::Fill(int current)
{
    QListWidget* list = List();
    // Clearing and filling could otherwise fire currentRowChanged and draw previews for rows in
    // passing; the one UpdatePreview at the end takes their place. Rows are added in the order of
    // model_.Items(), because the row number serves as the index there.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const CAddPartModel::CItem& item : model_.Items()) {
        auto* row = new QListWidgetItem(Q(item.Text), list);
        row->setToolTip(Q(CAddPartModel::Tooltip(item.Choice)));
    }
    // An index outside the list selects nothing: Fill(0) on an empty model leaves row -1, and the
    // preview is cleared.
    if (current >= 0 && current < list->count())
        list->setCurrentRow(current);
    UpdatePreview();
}

void CAddPart::UpdatePreview()
{
    const int row = List()->currentRow();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The row is checked first, so PreviewBox is never given an item outside the list. False from
    // it clears the pane.
    if (row < 0 || row >= int(model_.Items().size()) ||
        !CAddPartModel::PreviewBox(nest_, model_.Items()[size_t(row)].Choice, minX, minY, maxX, maxY)) {
        preview_->Clear();
        return;
    }
    // The callback gets its own copy, since it can run later, when browsing may have changed the
    // model's items.
    const CAddPartChoice choice = model_.Items()[size_t(row)].Choice;
    const uint32_t background = preview_->Background();
    preview_->SetObject(
        minX, minY, maxX, maxY,
        [this, choice, background](tarnex::draw::CDrawSurface& dc, const tarnex::draw::CPreviewFit& fit) {
            CAddPartModel::DrawPreview(nest_, choice, background, dc, fit);
        });
}

void CAddPart::OnCommand(int id)
{
    if (id == kIdBrowse)
        OnBrowse();
}

void CAddPart::OnBrowse()
{
    const CString path = Files.Choose ? Files.Choose() : CString();
    if (path.IsEmpty())
        return;
    // The last four characters decide, in upper or lower case: "A.GRP" is a group, and a file with
    // another ending is handled as a part.
    const bool group = path.Right(4).EqualsNoCase(u".grp");
    // A file already in the list is just selected; Files.Add is called only for one that is not
    // found.
    int index = model_.FindFile(path, group);
    if (index < 0) {
        CPartEntry* entry = Files.Add ? Files.Add(path, group) : nullptr;
        if (!entry)
            return;
        index = model_.AddBrowsed(nest_, *entry);
        // A negative index means the entry got no row, so the list and its selection stay as they
        // are.
        if (index < 0) {
            UpdatePreview();
            return;
        }
    }
    Fill(index);
}

void CAddPart::OnOK()
{
    // With no current row the dialog still ends with OK but chosen_ is not set here, which is why
    // AddPart tests Selection() as well as the result.
    const int row = List()->currentRow();
    if (row >= 0 && row < int(model_.Items().size())) {
        choice_ = model_.Items()[size_t(row)].Choice;
        chosen_ = true;
    }
    EndDialog(tarnex::ui::kIdOk);
}

bool CLayoutDialogs::AddPart(CAddPartChoice& choice)
{
    CAddPart dialog(nest_, parent_);
    dialog.Files = AddPartFiles;
    if (Run(dialog) != tarnex::ui::kIdOk || !dialog.Selection())
        return false;
    choice = *dialog.Selection();
    return true;
}

int CLayoutDialogs::Run(tarnex::ui::CDialogBase& dialog)
{
    // The hook, when set, sees the dialog after it has been given its starting values and before
    // it runs.
    if (BeforeRun)
        BeforeRun(dialog);
    return dialog.DoModal();
}

bool CLayoutDialogs::NewLayout(CString& sheet)
{
    CNewLayout dialog(nest_, Metric, parent_);
    if (Run(dialog) != tarnex::ui::kIdOk)
        return false;
    sheet = dialog.Sheet();
    return true;
}

bool CLayoutDialogs::LayoutNumber(int& number, int count)
{
    CLayoutNum dialog(number, count, parent_);
    if (Run(dialog) != tarnex::ui::kIdOk)
        return false;
    number = dialog.Number();
    return true;
}

bool CLayoutDialogs::EditSheetCut(CCutoff& cutoff)
{
    // Declared ahead of the dialog so that it outlives it: when the services have no
    // configuration, config refers to this local object.
    const CConfigData fallback;
    const CConfigData& config = nest_.Services().Config ? *nest_.Services().Config : fallback;
    tarnex::config::ui::CEditSheetCut dialog(config, cutoff.Process, cutoff.StartCut, parent_);
    if (Run(dialog) != tarnex::ui::kIdOk)
        return false;
    // Only the process and the start cut are written back; the cutoff's other fields are left
    // alone.
    cutoff.Process = dialog.Process();
    cutoff.StartCut = dialog.Code();
    return true;
}

bool CLayoutDialogs::ChangeCopies(int& copies)
{
    CChangeCopies dialog(parent_);
    // The dialog works on its own number, so Cancel leaves the caller's count untouched even after
    // another one was typed.
    dialog.Copies = copies;
    if (Run(dialog) != tarnex::ui::kIdOk)
        return false;
    copies = dialog.Copies;
    return true;
}

} // namespace tarnex::nestui::ui

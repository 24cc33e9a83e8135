/*
 * Edits colour items on copies and writes them to the stored list on Apply or OK. Three levels are
 * in play: stored_ belongs to the caller, working_ collects the changed items, and current_ is a
 * copy of the item on screen. Before another item or option is shown, KeepShownColours moves the
 * button colours into working_, so it must run while itemName_ and optionName_ still name the old
 * selection. ShowItem prefers a working copy to the stored item, which brings earlier edits back
 * on return.
 */
#include "config/ui/ColorDlg.h"

#include "config/LaserReg.h"
#include "platform/ui/ColorButton.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

namespace {

// Items are matched by name without regard to case, and the first match wins. The pointer returned
// still belongs to the list; it is null if nothing matches.
CColorData* FindItem(const CTypedPtrList<CColorData>& list, const CString& name)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CColorData* item = list.GetNext(pos);
        if (item->Name.EqualsNoCase(name))
            return item;
    }
    return nullptr;
}

CColorOptions* FindOption(const CColorData& item, const CString& name)
{
    for (POSITION pos = item.SubItems.GetHeadPosition(); pos;) {
        CColorOptions* option = item.SubItems.GetNext(pos);
        if (option->Name.EqualsNoCase(name))
            return option;
    }
    return nullptr;
}

// Name, colours and options, the options copied too.
void CopyInto(CColorData& to, const CColorData& from)
{
    to.Name = from.Name;
    to.Foreground = from.Foreground;
    to.Background = from.Background;
    // The old options are dropped before the new ones are copied, so both arguments must be
    // different objects; copying an item onto itself would lose its options. Pointers to options
    // of the target do not survive this call.
    to.SubItems.RemoveAll();
    for (POSITION pos = from.SubItems.GetHeadPosition(); pos;) {
        const CColorOptions* option = from.SubItems.GetNext(pos);
        to.SubItems.AddTail(std::make_unique<CColorOptions>(option->Name, option->Color));
    }
}

std::unique_ptr<CColorData> Copy(const CColorData& from)
{
    auto copy = std::make_unique<CColorData>();
    CopyInto(*copy, from);
    return copy;
}

} // namespace

CColorDlg::CColorDlg(CTypedPtrList<CColorData>& stored, std::function<void()> refresh, QWidget* parent)
    : CDialogBase(207, QStringLiteral("Color Peferences"), parent), stored_(stored), refresh_(std::move(refresh)),
      current_(std::make_unique<CColorData>())
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    items_ = static_cast<QComboBox*>(AddControl(kIdItem, new QComboBox(this)));
    form->addRow(QStringLiteral("Item:"), items_);
    form->addRow(QStringLiteral("Foreground:"), AddControl(kIdForeground, new CColorBtn(this)));
    form->addRow(QStringLiteral("Background:"), AddControl(kIdBackground, new CColorBtn(this)));
    layout->addLayout(form);
    options_ = static_cast<QListWidget*>(AddControl(kIdOptions, new QListWidget(this)));
    layout->addWidget(options_, 1);
    auto* optionRow = new QFormLayout;
    optionRow->addRow(QStringLiteral("Color:"), AddControl(kIdOption, new CColorBtn(this)));
    layout->addLayout(optionRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(kIdResetDefaults, new QPushButton(QStringLiteral("Reset Defaults"), this)));
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    buttons->addWidget(AddButton(kIdApply, new QPushButton(QStringLiteral("Apply"), this)));
    layout->addLayout(buttons);

    // The activated signal comes only from a choice by the user, so setCurrentIndex in FillItems
    // does not run SelectItem.
    QObject::connect(items_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { SelectItem(i); });
    QObject::connect(options_, &QListWidget::currentRowChanged, this, [this](int row) {
        // A list without a current row reports -1, which names no option to show.
        if (row >= 0)
            SelectOption(row);
    });
}

CColorDlg::~CColorDlg() = default;

CColorBtn* CColorDlg::Button(int id) const { return static_cast<CColorBtn*>(Control(id)); }

bool CColorDlg::OnInitDialog()
{
    // Each opening starts without changes, even if the same dialog object was used before.
    working_.RemoveAll();
    current_ = std::make_unique<CColorData>();
    FillItems();
    return CDialogBase::OnInitDialog();
}

void CColorDlg::FillItems()
{
    items_->clear();
    // The names come from the stored list even after a reset; ShowItem then picks the working
    // copy's colours where there is one.
    for (POSITION pos = stored_.GetHeadPosition(); pos;)
        items_->addItem(Q(stored_.GetNext(pos)->Name));
    if (items_->count() > 0) {
        items_->setCurrentIndex(0);
        ShowItem(stored_.GetHead()->Name);
    }
}

void CColorDlg::ShowItem(const CString& name)
{
    // A working copy holds changes not yet applied, so it is looked up before the stored item.
    const CColorData* source = FindItem(working_, name);
    if (!source)
        source = FindItem(stored_, name);
    if (!source)
        return;
    current_ = Copy(*source);
    itemName_ = current_->Name;
    // The old option name belongs to the previous item. It is cleared before ShowOption(0) picks
    // the new item's first option.
    optionName_ = CString();
    // Clearing and refilling the list moves its current row; unblocked, that would call
    // SelectOption halfway through the switch and take the old button colours for the new item.
    const QSignalBlocker block(options_);
    options_->clear();
    for (POSITION pos = current_->SubItems.GetHeadPosition(); pos;)
        options_->addItem(Q(current_->SubItems.GetNext(pos)->Name));
    Button(kIdForeground)->SetColour(current_->Foreground);
    Button(kIdBackground)->SetColour(current_->Background);
    ShowOption(0);
    UpdateControls();
}

void CColorDlg::ShowOption(int index)
{
    const QSignalBlocker block(options_);
    POSITION pos = current_->SubItems.FindIndex(index);
    // An item without options, or an index past the last one, leaves no option name, so the option
    // button's colour is not stored anywhere.
    if (!pos) {
        optionName_ = CString();
        Button(kIdOption)->SetColour(0);
        return;
    }
    const CColorOptions* option = current_->SubItems.GetAt(pos);
    optionName_ = option->Name;
    options_->setCurrentRow(index);
    Button(kIdOption)->SetColour(option->Color);
}

void CColorDlg::UpdateControls()
{
    // Two items allow no foreground change and one allows no background change. The option button
    // depends only on whether the item has options.
    const bool process = itemName_ == CString(u"Part - Process") || itemName_ == CString(u"NC File Plot");
    Button(kIdOption)->setEnabled(!current_->SubItems.IsEmpty());
    Button(kIdForeground)->setEnabled(!process);
    Button(kIdBackground)->setEnabled(itemName_ != CString(u"Measure Distance"));
}

void CColorDlg::KeepShownColours()
{
    if (itemName_.IsEmpty())
        return;
    const uint32_t fg = Button(kIdForeground)->Colour(), bg = Button(kIdBackground)->Colour();
    const uint32_t optionColour = Button(kIdOption)->Colour();
    // Writes all three button colours into an item; with an empty or unknown option name only
    // foreground and background are written.
    auto setShown = [&](CColorData& item) {
        item.Foreground = fg;
        item.Background = bg;
        if (CColorOptions* option = FindOption(item, optionName_))
            option->Color = optionColour;
    };
    // An item that already has a working copy is updated in place, so working_ gets no second
    // entry for it. It stays there even if the colours return to their stored values.
    if (CColorData* work = FindItem(working_, itemName_)) {
        setShown(*work);
        current_ = Copy(*work);
        return;
    }
    // The first change is found by comparing with current_: if current_ has foreground 0 and the
    // button shows 255, a copy is added to working_. Merely looking at an item adds nothing, so
    // Apply leaves it alone.
    const CColorOptions* shown = FindOption(*current_, optionName_);
    const bool changed =
        fg != current_->Foreground || bg != current_->Background || (shown && shown->Color != optionColour);
    if (!changed)
        return;
    auto work = Copy(*current_);
    setShown(*work);
    // current_ must follow the change too, as ShowOption reads option colours from it; otherwise
    // going back to an option would show its old colour.
    current_ = Copy(*work);
    working_.AddTail(std::move(work));
}

void CColorDlg::SelectItem(int index)
{
    // The combo box may already show the new item, but itemName_ still names the old one, and the
    // button colours belong to that.
    KeepShownColours();
    if (index < 0 || index >= items_->count())
        return;
    const QSignalBlocker block(items_);
    items_->setCurrentIndex(index);
    ShowItem(CString(items_->itemText(index).toStdU16String()));
}

void CColorDlg::SelectOption(int index)
{
    // Saved first for the same reason: ShowOption overwrites both optionName_ and the option
    // button's colour.
    KeepShownColours();
    ShowOption(index);
}

void CColorDlg::Apply()
{
    // The colours on screen may not have reached working_ yet, as that otherwise happens only on a
    // change of selection.
    KeepShownColours();
    for (POSITION pos = working_.GetHeadPosition(); pos;) {
        const CColorData* work = working_.GetNext(pos);
        // Working items whose name is not in the stored list are passed over; Apply never adds a
        // stored item. working_ is not emptied, so a later Apply copies the same items again.
        if (CColorData* item = FindItem(stored_, work->Name))
            CopyInto(*item, *work);
    }
    if (refresh_)
        refresh_();
}

void CColorDlg::OnOK()
{
    Apply();
    EndDialog(kIdOk);
}

void CColorDlg::OnCommand(int id)
{
    if (id == kIdApply) {
        Apply();
    } else if (id == kIdResetDefaults) {
        // Only the working list is replaced; the stored colours stay as they are until Apply or
        // OK, so Cancel still drops the reset.
        working_.RemoveAll();
        CLaserReg::SetDefaultColors(working_);
        // Without an item name KeepShownColours stores nothing, so the colours from before the
        // reset cannot get into the new working list until FillItems shows an item again.
        itemName_ = CString();
        FillItems();
    }
}

} // namespace tarnex::ui

/*
 * Builds the group editor's pane and moves the group's settings between the widgets and the group
 * document. Fill copies the document into the widgets. The other way, the span and outside boxes,
 * the rotation and the grain go straight to the document, while the buttons, the structured box
 * and the selection call functions set by the owner. Each list row carries its member's index, and
 * rows are matched by that index, not by position, so the order shown may differ from the group's.
 * filling_ keeps selection changes made by the bar itself from reaching OnSelected.
 */
#include "nestui/ui/GroupBar.h"

#include "nestui/GroupDocument.h"
#include "platform/Path.h"
#include "platform/ui/SortingListCtrl.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {
namespace {

// Control finds a widget by this name, "id1380" for the list, so the pattern must stay the same in
// both places.
template <class T> T* Named(T* widget, int id)
{
    widget->setObjectName(QStringLiteral("id%1").arg(id));
    return widget;
}

} // namespace

CGroupBar::CGroupBar(CGroupDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    setObjectName(QStringLiteral("id101"));
    auto* layout = new QVBoxLayout(this);
    list_ = Named(new tarnex::ui::CSortingListCtrl(this), kList);
    list_->setRootIsDecorated(false);
    list_->SetColumnType(0, tarnex::ui::CSortingListCtrl::textNoCase);
    list_->SetColumnType(1, tarnex::ui::CSortingListCtrl::integer);
    list_->setMinimumSize(300, 220);
    layout->addWidget(list_, 1);
    auto* buttons = new QGridLayout;
    int at = 0;
    for (const auto& [id, text] : {std::pair{kAdd, "Add "}, std::pair{kDelete, "Delete"}, std::pair{kEdit, "Edit"},
                                   std::pair{kOpenPart, "Open Part"}, std::pair{kImport, "Import Part List"}}) {
        auto* button = Named(new QPushButton(QString::fromUtf8(text), this), id);
        // "Import Part List" takes the room of two.
        buttons->addWidget(button, at / 3, at % 3, 1, id == kImport ? 2 : 1);
        ++at;
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        const int pressed = id;
        QObject::connect(button, &QPushButton::clicked, this, [this, pressed] {
            // The function is looked up at the click, so the owner may set it after the bar is
            // built; an empty one is passed over.
            const std::function<void()>* run = pressed == kAdd        ? &OnAdd
                                               : pressed == kDelete   ? &OnDelete
                                               : pressed == kEdit     ? &OnEdit
                                               : pressed == kOpenPart ? &OnOpenPart
                                                                      : &OnImport;
            if (*run)
                (*run)();
        });
    }
    layout->addLayout(buttons);
    structured_ = Named(new QCheckBox(QStringLiteral("Structured Group"), this), kStructured);
    span_ = Named(new QCheckBox(this), kSpanSheets);
    outside_ = Named(new QCheckBox(QStringLiteral("Allow parts outside group"), this), kPartsOutside);
    for (QCheckBox* box : {structured_, span_, outside_})
        layout->addWidget(box);
    auto* choices = new QGridLayout;
    rotation_ = Named(new QComboBox(this), kRotation);
    // The step 360 is shown as 0. The items stand in the order of kGroupRotationAngles, and the
    // item's index, not its text, goes to SetRotationIndex.
    for (int angle : kGroupRotationAngles)
        rotation_->addItem(QString::number(angle == 360 ? 0 : angle));
    grain_ = Named(new QComboBox(this), kGrain);
    // The index is what SetGrain gets: X 0, Y 1, NONE 2. Another order here would change the
    // meaning of stored groups.
    grain_->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("NONE")});
    choices->addWidget(new QLabel(QStringLiteral("Rotation angle:"), this), 0, 0);
    choices->addWidget(rotation_, 0, 1);
    choices->addWidget(new QLabel(QStringLiteral("Grain direction:"), this), 1, 0);
    choices->addWidget(grain_, 1, 1);
    choices->setColumnStretch(2, 1);
    layout->addLayout(choices);

    // Only what the user sets is stored: a step the box does not offer stays as the file had it.
    QObject::connect(structured_, &QCheckBox::clicked, this, [this](bool on) {
        if (OnStructured)
            OnStructured(on);
    });
    // clicked and activated follow the user's action only; setChecked and setCurrentIndex do not
    // raise them, so Fill can set these widgets without writing to the document.
    QObject::connect(span_, &QCheckBox::clicked, this, [this](bool on) { doc_.SetSpanSheets(on); });
    QObject::connect(outside_, &QCheckBox::clicked, this, [this](bool on) { doc_.SetPartsOutside(on); });
    QObject::connect(rotation_, &QComboBox::activated, this, [this](int index) { doc_.SetRotationIndex(index); });
    QObject::connect(grain_, &QComboBox::activated, this, [this](int index) { doc_.SetGrain(index); });
    // Unlike those signals, currentItemChanged also comes from setCurrentItem, so it needs the
    // test of filling_.
    QObject::connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
        if (!filling_ && OnSelected)
            OnSelected(SelectedMember());
    });
    QObject::connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (OnEdit)
            OnEdit();
    });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        // A right click beside the rows does nothing.
        if (list_->itemAt(point) && OnOpenPart)
            OnOpenPart();
    });
    // Fill uses the widgets made above, so it comes last.
    Fill();
}

void CGroupBar::ShowKind()
{
    const bool structured = doc_.Group().Structured != 0;
    rotation_->setEnabled(structured);
    grain_->setEnabled(structured);
    span_->setText(structured ? QStringLiteral("Break up group if necessary")
                              : QStringLiteral("Allow group to span sheets"));
    outside_->setVisible(!structured);
    // setHeaderLabels adds missing columns but takes none away, so the count is set explicitly to
    // drop Quantity for a structured group.
    list_->setColumnCount(structured ? 1 : 2);
    list_->setHeaderLabels(structured ? QStringList{QStringLiteral("Part Name")}
                                      : QStringList{QStringLiteral("Part Name"), QStringLiteral("Quantity")});
    list_->setColumnWidth(0, 230);
    if (!structured)
        list_->setColumnWidth(1, 60);
}

void CGroupBar::Fill()
{
    filling_ = true;
    // Read before clear() removes the current row.
    const int keep = SelectedMember();
    const CGroup& group = doc_.Group();
    ShowKind();
    structured_->setChecked(group.Structured != 0);
    span_->setChecked(group.SpanSheets != 0);
    outside_->setChecked(group.PartsOutside != 0);
    rotation_->setCurrentIndex(RotationAngleIndex(group.RotationAngle));
    // A grain outside 0 to 2 is shown as NONE and not stored: 5 selects index 2.
    grain_->setCurrentIndex(group.Grain >= 0 && group.Grain <= 2 ? group.Grain : 2);
    list_->clear();
    int index = 0;
    for (const CGroupEntry* e : group.Entries) {
        auto* item = new QTreeWidgetItem(list_);
        // The separators are made uniform before the file name is split off; the tooltip keeps the
        // path as the group has it.
        item->setText(0, Q(FileNamePart(NormalizeSeparators(e->Name))));
        item->setToolTip(0, Q(e->Name));
        item->setText(1, QString::asprintf("%2d", e->Quantity));
        item->setData(0, Qt::UserRole, index++);
    }
    filling_ = false;
    // A selection past the end moves to the last member: index 4 with 3 members left becomes 2.
    // With no selection before, or an empty group, the result is -1 and no row is current.
    SelectMember(std::min(keep, doc_.MemberCount() - 1));
}

// Clearing the current item first means that an index without a row, such as -1, ends with no
// selection. OnSelected is not called, so a caller that needs its effect has to see to it.
// filling_ is false on return, so Fill calls this only as its last step.
void CGroupBar::SelectMember(int index)
{
    filling_ = true;
    list_->setCurrentItem(nullptr);
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        if (QTreeWidgetItem* item = list_->topLevelItem(row); item->data(0, Qt::UserRole).toInt() == index)
            list_->setCurrentItem(item);
    filling_ = false;
}

int CGroupBar::SelectedMember() const
{
    const QTreeWidgetItem* item = list_->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

} // namespace tarnex::nestui::ui

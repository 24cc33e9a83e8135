#include "nestui/ui/NestGraphFrame.h"

#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/NestFrame.h"
#include "nestui/ui/NestGraphView.h"
#include "platform/Commands.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/SortingListCtrl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {
namespace {
QString Q(const CString& s) { return QString::fromStdU16String(s.Str()); }
QColor Colour(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
} // namespace

CNestGraphFrame::CNestGraphFrame(CNestGraphDoc& doc, CNestFrame& owner, tarnex::ui::IDocumentHost& host)
    : CGraphFrm(doc, host, new CNestGraphView(doc, owner.NestDocument(), model_)), doc_(doc), owner_(owner),
      model_(owner.NestDocument())
{
    view_ = static_cast<CNestGraphView*>(GraphView());
    view_->SetInteraction(&host.Interaction());
    view_->OnLayoutChanged = [this] {
        UpdateExtents();
        RefreshLayoutPane();
        owner_.RefreshSummaryPage();
    };
    view_->OnShowLayout = [this] { ShowLayout(); };
    pane_ = new QWidget(this);
    pane_->setObjectName(QStringLiteral("id1383"));
    auto* grid = new QGridLayout(pane_);
    auto label = [&](int id, const QString& caption, int row, int column) {
        grid->addWidget(new QLabel(caption, pane_), row, column);
        auto* value = new QLabel(pane_);
        value->setObjectName(QStringLiteral("id%1").arg(id));
        value->setMinimumWidth(60);
        grid->addWidget(value, row, column + 1);
    };
    label(kSheet, QStringLiteral("Sheet:"), 0, 0);
    label(kUtilization, QStringLiteral("Utilization:"), 0, 2);
    label(kNumber, QStringLiteral("Layout #:"), 1, 0);
    label(kCount, QStringLiteral("of"), 1, 2);
    label(kCopies, QStringLiteral("Copies:"), 2, 0);
    label(kProcesses, QStringLiteral("Processes:"), 2, 2);
    parts_ = new tarnex::ui::CSortingListCtrl(pane_);
    parts_->setObjectName(QStringLiteral("id%1").arg(kParts));
    parts_->setHeaderLabels(
        {QStringLiteral("#"), QStringLiteral("Part Name"), QStringLiteral("Order #"), QStringLiteral("Quantity")});
    parts_->SetColumnType(0, tarnex::ui::CSortingListCtrl::integer);
    parts_->SetColumnType(1, tarnex::ui::CSortingListCtrl::textNoCase);
    parts_->SetColumnType(2, tarnex::ui::CSortingListCtrl::textNoCase);
    parts_->SetColumnType(3, tarnex::ui::CSortingListCtrl::integer);
    parts_->setSelectionMode(QAbstractItemView::NoSelection);
    parts_->setRootIsDecorated(false);
    parts_->setMaximumHeight(140);
    grid->addWidget(parts_, 0, 4, 4, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [&](int id, const QString& text, void (CNestGraphFrame::*run)()) {
        auto* b = new QPushButton(text, pane_);
        b->setObjectName(QStringLiteral("id%1").arg(id));
        if (run)
            QObject::connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        buttons->addWidget(b);
        return b;
    };
    button(kPrevious, QStringLiteral("Previous"), &CNestGraphFrame::OnPrevious);
    button(kNext, QStringLiteral("Next"), &CNestGraphFrame::OnNext);
    button(kRedoCutoffs, QStringLiteral("Redo Cutoffs"), &CNestGraphFrame::OnRedoCutoffs);
    // The cut sequence comes with its own pane.
    button(kSequencing, QStringLiteral("Sequencing"), nullptr)->setEnabled(false);
    auto* colours = new QCheckBox(QStringLiteral("Display process colors"), pane_);
    colours->setObjectName(QStringLiteral("id%1").arg(kProcessColours));
    colours->setChecked(view_->ProcessColours());
    QObject::connect(colours, &QCheckBox::toggled, this, [this](bool on) {
        view_->SetProcessColours(on);
        if (CLaserReg* s = owner_.NestDocument().Services().Settings)
            s->ViewProcessColors = on ? 1 : 0;
    });
    buttons->addWidget(colours);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 4);
    grid->setColumnStretch(4, 1);
    if (auto* body = qobject_cast<QVBoxLayout*>(view_->parentWidget()->layout()))
        body->insertWidget(0, pane_);

    // Save and Save As are the nest's.
    doc_.Commands().Add(kIdFileSave, u"&Save\tCtrl+S", "document-save", [this] { owner_.SaveDocument(); });
    doc_.Commands().Add(kIdFileSaveAs, u"Save &As...", "document-save-as", [this] { owner_.SaveDocumentAs(); });
    doc_.SetTitle(model_.Title());
    UpdateExtents();
    RefreshLayoutPane();
}

CNestGraphFrame::~CNestGraphFrame() = default;

QWidget* CNestGraphFrame::PaneControl(int id) const
{
    return pane_->findChild<QWidget*>(QStringLiteral("id%1").arg(id));
}

void CNestGraphFrame::UpdateExtents()
{
    const CNestGraphModel::CExtents e = model_.Extents();
    doc_.MinX = e.MinX, doc_.MinY = e.MinY, doc_.MaxX = e.MaxX, doc_.MaxY = e.MaxY;
    doc_.Width = e.Width, doc_.Height = e.Height;
}

void CNestGraphFrame::ShowLayout()
{
    view_->Editor().ClearSelection();
    view_->Editor().EndTransient();
    UpdateExtents();
    view_->OnInitialUpdate();
    view_->FitToDrawing();
    RefreshLayoutPane();
}

void CNestGraphFrame::RefreshLayoutPane()
{
    const CNestGraphModel::CPane pane = model_.Pane();
    auto set = [this](int id, const CString& text) {
        if (auto* l = qobject_cast<QLabel*>(PaneControl(id)))
            l->setText(Q(text));
    };
    set(kSheet, pane.Sheet);
    set(kUtilization, pane.Utilization);
    set(kNumber, pane.Number);
    set(kCopies, pane.Copies);
    set(kCount, pane.Count);
    set(kProcesses, pane.Processes);
    PaneControl(kUtilization)->setToolTip(Q(pane.Tooltip));
    parts_->clear();
    for (const CNestGraphModel::CRow& row : pane.Rows) {
        auto* item = new QTreeWidgetItem(parts_, {Q(row.Number), Q(row.PartName), Q(row.Order), Q(row.Quantity)});
        item->setBackground(0, Colour(row.Colour));
    }
    const bool step = model_.CanStep();
    PaneControl(kNext)->setEnabled(step);
    PaneControl(kPrevious)->setEnabled(step);
}

void CNestGraphFrame::ShowProcesses()
{
    if (auto* l = qobject_cast<QLabel*>(PaneControl(kProcesses)))
        l->setText(Q(model_.ProcessesText()));
}

void CNestGraphFrame::OnNext()
{
    model_.Next();
    ShowLayout();
}

void CNestGraphFrame::OnPrevious()
{
    model_.Previous();
    ShowLayout();
}

void CNestGraphFrame::OnRedoCutoffs()
{
    if (model_.RedoCutoffs())
        view_->viewport()->update();
}

void CNestGraphFrame::closeEvent(QCloseEvent* event)
{
    if (owner_.NestDocument().IsRunning()) {
        Host().Interaction().ShowMessage(u"Stop the nest run first.", MessageKind::warning);
        event->ignore();
        return;
    }
    CGraphFrm::closeEvent(event);
}

} // namespace tarnex::nestui::ui

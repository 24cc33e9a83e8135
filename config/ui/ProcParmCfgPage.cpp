/*
 * Runs the page that ties materials to processes: an entry grid, twelve process names, option
 * rows, a grid of arc limits and a library path, all backed by CProcParmCfgModel. OnSetActive
 * loads everything; afterwards cell edits go straight to the model, while the row controls go
 * through UpdateData. The entry grid is rebuilt after Insert, Copy and Delete, and rows_ then maps
 * grid rows to model entries. filling_ mutes the cell handlers while code writes to a grid. The
 * model's mode decides whether column 4 offers a list, what Browse picks and what Edit Library
 * opens.
 */
#include "config/ui/ProcParmCfgPage.h"

#include "config/editor/ConfigEditorModel.h"
#include "config/editor/ProcParmCfgModel.h"
#include "config/ui/ConfigDialogParts.h"
#include "config/ui/DefaultSheets.h"
#include "platform/Interaction.h"
#include "platform/StringTable.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/GridList.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace tarnex::ui {

using config::CProcParmCfgModel;

namespace {

QStringList Items(const std::vector<CString>& texts)
{
    QStringList list;
    for (const CString& t : texts)
        list << Q(t);
    return list;
}

} // namespace

CProcParmCfg::CProcParmCfg(config::CConfigEditorModel& editor, CProcParmCfgModel& model, QWidget* parent)
    : CPropertyPageBase(2505, QStringLiteral("Process Parameters"), parent), editor_(editor), model_(model)
{
    const bool metric = !editor_.Inches();
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    grid_ = new CGridList(this);
    AddControl(CProcParmCfgModel::kIdGrid, grid_);
    grid_->horizontalHeader()->setStretchLastSection(true);
    top->addWidget(grid_, 1);
    auto* buttons = new QVBoxLayout;
    const std::pair<int, const char*> commands[] = {
        {CProcParmCfgModel::kIdInsert, "Insert"},
        {CProcParmCfgModel::kIdCopy, "Copy"},
        {CProcParmCfgModel::kIdDelete, "Delete"},
        {CProcParmCfgModel::kIdEditLibrary, "Edit Library"},
        {CProcParmCfgModel::kIdDefaultProps, "Default Props."},
        {CProcParmCfgModel::kIdDefaultSheets, "Default Sheet Sizes"},
    };
    for (const auto& [id, text] : commands) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        AddControl(id, button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    top->addLayout(buttons);
    layout->addLayout(top, 1);

    pathGroup_ = new QGroupBox(this);
    pathGroup_->setObjectName(QStringLiteral("id%1").arg(CProcParmCfgModel::kIdPathGroup));
    auto* pathLayout = new QHBoxLayout(pathGroup_);
    auto* path = new QLineEdit(pathGroup_);
    path->setReadOnly(true);
    AddControl(CProcParmCfgModel::kIdPath, path);
    pathLayout->addWidget(path, 1);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), pathGroup_);
    AddControl(CProcParmCfgModel::kIdBrowse, browse);
    pathLayout->addWidget(browse);
    layout->addWidget(pathGroup_);

    auto* bottom = new QHBoxLayout;
    auto* options = new QVBoxLayout;
    auto* optionRows = new QGridLayout;
    const std::vector<CFormRow>& rows = model_.Rows();
    // The first twelve rows are the process names, built further down; the rest are options.
    // BuildRows gets a temporary copy that ends with this statement, so nothing may keep a pointer
    // into it.
    BuildRows(*this, *optionRows, std::vector<CFormRow>(rows.begin() + 12, rows.end()), metric);
    options->addLayout(optionRows);
    arcGrid_ = new QTableWidget(3, 2, this);
    arcGrid_->setObjectName(QStringLiteral("id%1").arg(CProcParmCfgModel::kIdArcGrid));
    arcGrid_->setVerticalHeaderLabels(
        {QStringLiteral("Small arcs"), QStringLiteral("Medium arcs"), QStringLiteral("Large arcs")});
    arcGrid_->setHorizontalHeaderLabels(
        {editor_.Inches() ? QStringLiteral("Max Radius (in.)") : QStringLiteral("Max Radius (mm)"),
         QStringLiteral("Variable #")});
    arcGrid_->horizontalHeader()->setStretchLastSection(true);
    arcGrid_->setMaximumHeight(130);
    options->addWidget(arcGrid_);
    options->addStretch(1);
    bottom->addLayout(options, 1);
    auto* names = new QGroupBox(QStringLiteral("Process Names"), this);
    auto* nameColumns = new QHBoxLayout(names);
    for (int half = 0; half < 2; ++half) {
        auto* column = new QGridLayout;
        BuildRows(*this, *column, std::vector<CFormRow>(rows.begin() + half * 6, rows.begin() + half * 6 + 6), metric);
        nameColumns->addLayout(column);
    }
    bottom->addWidget(names, 1);
    layout->addLayout(bottom);

    WatchRows(*this, rows, metric);
    // A change on the page is passed on to the editor, and the page's own flag is cleared. The
    // test for false ends the call should that clearing report back here.
    ModifiedChanged = [this](bool modified) {
        if (!modified)
            return;
        SetModified(false);
        editor_.SetModified(true);
    };
    // The names also fill the lists in grid column 2, so the grid is rebuilt once a name is
    // finished, but only if the exchange accepted the page.
    for (int i = 0; i < 12; ++i)
        if (auto* edit = ControlAs<QLineEdit>(rows[size_t(i)].Id))
            QObject::connect(edit, &QLineEdit::editingFinished, this, [this] {
                if (UpdateData(true))
                    FillGrid();
            });
    for (int id : {CProcParmCfgModel::kIdFeedrate, CProcParmCfgModel::kIdKerf, CProcParmCfgModel::kIdArcVariables})
        WatchChanges(id, [this] { UpdateControls(); });
    QObject::connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { OnCellChanged(item); });
    QObject::connect(arcGrid_, &QTableWidget::itemChanged, this,
                     [this](QTableWidgetItem* item) { OnArcCellChanged(item); });
    const std::pair<int, void (CProcParmCfg::*)()> handlers[] = {
        {CProcParmCfgModel::kIdInsert, &CProcParmCfg::OnInsert},
        {CProcParmCfgModel::kIdCopy, &CProcParmCfg::OnCopy},
        {CProcParmCfgModel::kIdDelete, &CProcParmCfg::OnDelete},
        {CProcParmCfgModel::kIdEditLibrary, &CProcParmCfg::OnEditLibrary},
        {CProcParmCfgModel::kIdDefaultProps, &CProcParmCfg::OnDefaultProps},
        {CProcParmCfgModel::kIdDefaultSheets, &CProcParmCfg::OnDefaultSheets},
        {CProcParmCfgModel::kIdBrowse, &CProcParmCfg::OnBrowse},
    };
    for (const auto& [id, handler] : handlers)
        QObject::connect(ControlAs<QPushButton>(id), &QPushButton::clicked, this,
                         [this, h = handler] { (this->*h)(); });
    // The right button on a data row selects it and offers its commands.
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = grid_->rowAt(at.y());
        if (row < 0)
            return;
        // The menu commands act on the current row, so it is set first. With no current cell the
        // column is -1, which max turns into 0.
        grid_->setCurrentCell(row, std::max(0, grid_->currentColumn()));
        // The menu is a child of the page; deleting it here keeps used menus from piling up until
        // the page goes.
        std::unique_ptr<QMenu> menu(MakeRowMenu());
        menu->exec(grid_->viewport()->mapToGlobal(at));
    });

    ChooseFolder = ChooseConfigFolder;
    ChooseFile = [](QWidget* owner, const CString& start) {
        QFileDialog dialog(owner, QStringLiteral("Select a Parameter Library Data File"), Q(start));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? C(dialog.selectedFiles().front())
                   : CString();
    };
}

QTableWidget& CProcParmCfg::Grid() const { return *grid_; }

void CProcParmCfg::DoDataExchange(CDataExchange& dx)
{
    ExchangeRows(dx, model_.Rows(), !editor_.Inches());
    // The path is shown but not read back: its edit is read-only, and OnBrowse changes the path in
    // the model.
    if (!dx.SaveAndValidate)
        DDX_Text(dx, CProcParmCfgModel::kIdPath, model_.LibraryPath);
}

void CProcParmCfg::UpdateControls()
{
    ApplyRowRules(*this, model_.Rows());
    pathGroup_->setVisible(model_.PathShown());
    pathGroup_->setTitle(Q(model_.PathGroupLabel()));
    Control(CProcParmCfgModel::kIdEditLibrary)->setVisible(model_.FeedrateShown());
    arcGrid_->setVisible(model_.ArcGridShown());
    // Only item 0 gets new text, which leaves the selection alone. G89Items must return at least
    // one item here.
    if (auto* g89 = ControlAs<QComboBox>(CProcParmCfgModel::kIdG89)) {
        const std::vector<CString> items = model_.G89Items();
        g89->setItemText(0, Q(items[0]));
    }
}

void CProcParmCfg::OnSetActive()
{
    UpdateData(false);
    FillGrid();
    FillArcGrid();
    UpdateControls();
}

void CProcParmCfg::FillGrid()
{
    filling_ = true;
    // Grid rows follow material order, not entry order: if it starts 2, 0, 1, then grid row 0
    // shows entry 2. The order needs one element for each entry, as the loop below indexes it by
    // row.
    rows_ = model_.MaterialOrder();
    const std::vector<CString> headers = model_.ColumnHeaders();
    grid_->clear();
    grid_->setColumnCount(int(headers.size()));
    grid_->setHorizontalHeaderLabels(Items(headers));
    grid_->setRowCount(model_.EntryCount());
    const QStringList processes =
        Items(std::vector<CString>(std::begin(model_.ProcessNames), std::end(model_.ProcessNames)));
    // Only modes 0 and 1 offer library files in column 4; other modes get a plain text cell there.
    const bool libraries = model_.Mode() == 0 || model_.Mode() == 1;
    const QStringList files = libraries ? Items(model_.LibraryChoices()) : QStringList();
    // Model columns count from 1 and widget columns from 0, so model column 4 sits in widget
    // column 3.
    for (int row = 0; row < model_.EntryCount(); ++row)
        for (int column = 1; column <= int(headers.size()); ++column) {
            const int entry = rows_[size_t(row)];
            const QString text = Q(model_.CellText(entry, column));
            if (column == 2 || (column == 4 && libraries)) {
                auto* list = new QComboBox(grid_);
                list->addItems(column == 2 ? processes : files);
                // A stored text that is not among the choices is added, so the list shows it
                // instead of another item.
                if (list->findText(text) < 0)
                    list->addItem(text);
                list->setCurrentText(text);
                // The lambda keeps the entry number rather than the grid row. Insert or Delete can
                // shift those numbers, so the grid has to be rebuilt after them.
                QObject::connect(list, &QComboBox::activated, this, [this, list, entry, column] {
                    model_.StoreCell(entry, column, C(list->currentText()));
                });
                grid_->setCellWidget(row, column - 1, list);
            } else {
                grid_->setItem(row, column - 1, new QTableWidgetItem(text));
            }
        }
    grid_->resizeColumnsToContents();
    filling_ = false;
}

void CProcParmCfg::FillArcGrid()
{
    filling_ = true;
    for (int row = 0; row < 3; ++row)
        for (int column = 1; column <= 2; ++column)
            arcGrid_->setItem(row, column - 1, new QTableWidgetItem(Q(model_.ArcCellText(row, column))));
    filling_ = false;
}

void CProcParmCfg::OnCellChanged(QTableWidgetItem* item)
{
    if (filling_ || !item)
        return;
    const int entry = EntryOfRow(item->row());
    if (entry < 0)
        return;
    const CString refused = model_.StoreCell(entry, item->column() + 1, C(item->text()));
    if (!refused.IsEmpty())
        editor_.Interaction().ShowMessage(refused, MessageKind::warning);
    // The cell shows again what the model now holds, which undoes refused text. setText raises
    // itemChanged, so without the flag this handler would call itself.
    filling_ = true;
    item->setText(Q(model_.CellText(entry, item->column() + 1)));
    filling_ = false;
}

// Works as OnCellChanged does, except that an arc row is its own index in the model and needs no
// lookup in rows_.
void CProcParmCfg::OnArcCellChanged(QTableWidgetItem* item)
{
    if (filling_ || !item)
        return;
    const CString refused = model_.StoreArcCell(item->row(), item->column() + 1, C(item->text()));
    if (!refused.IsEmpty())
        editor_.Interaction().ShowMessage(refused, MessageKind::warning);
    filling_ = true;
    item->setText(Q(model_.ArcCellText(item->row(), item->column() + 1)));
    filling_ = false;
}

// Gives -1 for a row outside the map, such as the -1 that currentRow returns when no cell is
// current.
int CProcParmCfg::EntryOfRow(int row) const { return row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)] : -1; }

int CProcParmCfg::CurrentEntry() const { return EntryOfRow(grid_->currentRow()); }

void CProcParmCfg::OnInsert()
{
    // Pending edits are taken in first; if one is refused, nothing is inserted.
    if (!UpdateData(true))
        return;
    model_.Insert();
    FillGrid();
}

void CProcParmCfg::OnCopy()
{
    model_.Copy(CurrentEntry());
    FillGrid();
}

void CProcParmCfg::OnDelete()
{
    // The row is noted before the rebuild and then limited to the new end: deleting row 4, the
    // last of five, leaves four entries, so min(4, 3) selects row 3. An emptied grid gets no
    // current cell.
    const int row = grid_->currentRow();
    model_.Delete(CurrentEntry());
    FillGrid();
    if (model_.EntryCount() > 0)
        grid_->setCurrentCell(std::min(row, model_.EntryCount() - 1), 0);
}

void CProcParmCfg::OnEditLibrary()
{
    // This is an entry index, already mapped through rows_, not a grid row.
    const int row = CurrentEntry();
    if (row < 0)
        return;
    // Mode 2 looks its data up by X code, so the code must lie in 1 to 100 and the parameter table
    // must be loaded before the editor hook runs. Other modes open the entry's library file
    // instead.
    if (model_.Mode() == 2) {
        constexpr int kInvalidXCode = 290;    // "Invalid X code number"
        constexpr int kInvalidParmFile = 291; // "Invalid or corrupt parameter file.  Please use another file."
        const int xCode = model_.Entries[size_t(row)].XCode;
        if (xCode < 1 || xCode > 100) {
            editor_.Interaction().ShowMessage(CString(std::string(StringTableText(kInvalidXCode))),
                                              MessageKind::warning);
            return;
        }
        if (!model_.ParmTable.loaded) {
            editor_.Interaction().ShowMessage(CString(std::string(StringTableText(kInvalidParmFile))),
                                              MessageKind::warning);
            return;
        }
        // The hook may be unset; the configuration counts as modified only when it returns true.
        if (Hooks.EditProcessData && Hooks.EditProcessData(this, model_, xCode))
            editor_.SetModified(true);
        return;
    }
    const CString path = model_.LibraryFileOf(row);
    if (!path.IsEmpty() && Hooks.OpenFile)
        Hooks.OpenFile(path);
}

QMenu* CProcParmCfg::MakeRowMenu()
{
    auto* menu = new QMenu(this);
    QObject::connect(
        menu->addAction(model_.Mode() == 2 ? QStringLiteral("Edit Process Data") : QStringLiteral("Open Library File")),
        &QAction::triggered, this, [this] { OnEditLibrary(); });
    QObject::connect(menu->addAction(QStringLiteral("Copy Entry")), &QAction::triggered, this, [this] { OnCopy(); });
    QObject::connect(menu->addAction(QStringLiteral("Delete Entry")), &QAction::triggered, this,
                     [this] { OnDelete(); });
    return menu;
}

void CProcParmCfg::OnDefaultProps()
{
    // Changed properties are the configuration's to save, as any edit of the page.
    if (Hooks.EditDefaultProps && Hooks.EditDefaultProps(this, model_))
        editor_.SetModified(true);
    FillGrid();
}

void CProcParmCfg::OnDefaultSheets()
{
    CDefaultSheets dialog(editor_.Work(), editor_.Work().SettingsRecord(), editor_.Inches(), this);
    dialog.SetInteraction(&editor_.Interaction());
    dialog.DoModal();
}

void CProcParmCfg::OnBrowse()
{
    // Takes in edits still on screen, because the load at the end would overwrite them with the
    // model's older values.
    UpdateData(true);
    const int mode = model_.Mode();
    // Modes 2 and 4 work from a single file, the others from a folder. The model's own methods
    // handle a chosen file; a folder is stored here, so the page marks the change itself.
    if (mode == 2 || mode == 4) {
        const CString path = ChooseFile(this, model_.LibraryPath);
        if (path.IsEmpty())
            return;
        if (mode == 2)
            model_.BrowseParmTable(path);
        else
            model_.BrowseFiberFile(path);
    } else {
        const CString folder = ChooseFolder(this, model_.LibraryPath);
        if (folder.IsEmpty())
            return;
        model_.LibraryPath = folder;
        editor_.SetModified(true);
    }
    // The load puts the new path on screen, and the refill renews the library lists in column 4.
    UpdateData(false);
    FillGrid();
}

} // namespace tarnex::ui

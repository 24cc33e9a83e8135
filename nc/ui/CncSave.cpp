/*
 * Fills the side panel of a save dialog from a model and carries the user's entries back. The
 * constructor builds the widgets from the model's values, TakeValues copies them into the model
 * and has it validate them where the numbers are shown, and Accepted lets the model apply them to
 * the settings with the chosen path. Layout rows and the model's UseLayouts flags are matched by
 * index, so their order must agree.
 */
#include "nc/ui/CncSave.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace tarnex::nc::ui {
namespace {

QLineEdit* NumberEdit(QWidget* parent, int id, int value)
{
    auto* edit = new QLineEdit(QString::number(value), parent);
    edit->setObjectName(QStringLiteral("id%1").arg(id));
    // Limits the width to seven zeros in the edit's font plus 12 pixels, not the count of digits:
    // a longer number scrolls.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    return edit;
}

} // namespace

CCncSave::CCncSave(CNest& nest, CLaserReg& settings, const CConfigData& config, IInteraction& interaction,
                   const CString& fileName, const CString& filter, QWidget* parent)
    : CNcSaveDialog(interaction, fileName, filter, parent), settings_(settings), config_(config), model_(nest, settings)
{
    if (!CCncSaveModel::PromptsOverwrite(config))
        setOption(QFileDialog::DontConfirmOverwrite, true);
    QWidget* panel = SidePanel();
    panel->setObjectName(QStringLiteral("id%1").arg(CCncSaveModel::kTemplate));
    // The cast is unchecked, so the panel's layout has to be a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(panel->layout());
    column->addWidget(new QLabel(QStringLiteral("Use layouts:"), panel));
    layouts_ = new QListWidget(panel);
    layouts_->setObjectName(QStringLiteral("id%1").arg(CCncSaveModel::kLayouts));
    for (const CString& name : model_.LayoutNames()) {
        auto* item = new QListWidgetItem(Q(name), layouts_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Rows start checked whatever UseLayouts holds; TakeValues then sets the flags from the
        // rows.
        item->setCheckState(Qt::Checked);
    }
    column->addWidget(layouts_, 1);
    auto* form = new QFormLayout;
    comments_ = new QLineEdit(Q(model_.Comments), panel);
    comments_->setObjectName(QStringLiteral("id%1").arg(CCncSaveModel::kComments));
    form->addRow(QStringLiteral("Comments:"), comments_);
    program_ = NumberEdit(panel, CCncSaveModel::kProgramNumber, model_.ProgramNumber);
    sheet_ = NumberEdit(panel, CCncSaveModel::kSheetSubroutine, model_.SheetSubroutine);
    part_ = NumberEdit(panel, CCncSaveModel::kPartSubroutine, model_.PartSubroutine);
    // Full-feature controls number their programs themselves.
    if (CCncSaveModel::ShowsNumbers(config)) {
        form->addRow(QStringLiteral("Program number:"), program_);
        form->addRow(QStringLiteral("Starting sheet subroutine:"), sheet_);
        form->addRow(QStringLiteral("Starting part subroutine:"), part_);
    } else {
        // On this branch the edits are children of the panel but in no layout, so without hide()
        // they would show on top of its other widgets.
        program_->hide();
        sheet_->hide();
        part_->hide();
    }
    column->addLayout(form);
    open_ = new QCheckBox(QStringLiteral("Open NC file(s)"), panel);
    open_->setObjectName(QStringLiteral("id%1").arg(CCncSaveModel::kOpenNcFiles));
    open_->setChecked(model_.OpenNcFiles);
    column->addWidget(open_);
    panel->setMinimumWidth(260);
}

bool CCncSave::TakeValues()
{
    model_.Comments = CString(comments_->text().toStdU16String());
    model_.OpenNcFiles = open_->isChecked();
    // Bounded by both counts: a row without a flag is passed over, and a flag without a row keeps
    // its value.
    for (int i = 0; i < layouts_->count() && i < static_cast<int>(model_.UseLayouts.size()); ++i)
        model_.UseLayouts[static_cast<size_t>(i)] = layouts_->item(i)->checkState() == Qt::Checked;
    // Hidden numbers are neither read nor validated.
    if (!CCncSaveModel::ShowsNumbers(config_))
        return true;
    // Stops at the first edit that fails; what was stored before it stays in the model and is
    // written again on the next try.
    for (auto [edit, value] : {std::pair{program_, &model_.ProgramNumber}, std::pair{sheet_, &model_.SheetSubroutine},
                               std::pair{part_, &model_.PartSubroutine}})
        if (!ReadInteger(edit, *value))
            return false;
    return Passes(model_.Validate());
}

void CCncSave::Accepted(const CString& path) { model_.Apply(settings_, config_, path); }

} // namespace tarnex::nc::ui

/*
 * Lets the user pick a sheet cut's process and start-of-cut code from two combo boxes filled from
 * the configuration. The process number is one less than its combo index, so -1 is the first line;
 * the code is the index itself. OnInitDialog turns the stored numbers into indexes and OnOK turns
 * them back, so Process and Code give the user's choice only after OK.
 */
#include "config/ui/EditSheetCut.h"

#include "config/ConfigData.h"
#include "config/editor/SheetCutChoices.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::config::ui {
namespace {

void AddOkCancel(tarnex::ui::CDialogBase& dialog, QVBoxLayout& layout)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    row->addWidget(dialog.AddButton(tarnex::ui::kIdOk, ok));
    row->addWidget(dialog.AddButton(tarnex::ui::kIdCancel, new QPushButton(QStringLiteral("Cancel"), &dialog)));
    layout.addLayout(row);
}

} // namespace

// The configuration is kept by reference and read again in OnInitDialog, so it must outlive the
// dialog.
CEditSheetCut::CEditSheetCut(const CConfigData& config, int process, int code, QWidget* parent)
    : CDialogBase(219, QStringLiteral("Edit Cut"), parent), config_(config), process_(process), code_(code)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Process:"), AddControl(kIdProcess, new QComboBox(this)));
    form->addRow(QStringLiteral("Start of cut:"), AddControl(kIdStartOfCut, new QComboBox(this)));
    layout->addLayout(form);
    AddOkCancel(*this, *layout);
}

bool CEditSheetCut::OnInitDialog()
{
    auto* process = ControlAs<QComboBox>(kIdProcess);
    process->clear();
    const std::vector<CString> processes = SheetCutProcesses(config_);
    for (const CString& p : processes)
        process->addItem(Q(p));
    // A process outside the list falls back to the first line. With 4 lines, process 2 selects
    // index 3, while process 3 would need index 4 and so selects 0.
    process->setCurrentIndex(process_ + 1 >= 0 && process_ + 1 < int(processes.size()) ? process_ + 1 : 0);
    auto* codes = ControlAs<QComboBox>(kIdStartOfCut);
    codes->clear();
    const std::vector<CString> entries = StartOfCutCodes(config_);
    for (const CString& c : entries)
        codes->addItem(Q(c));
    // The clamped index is stored too, so code_ agrees with the line shown.
    code_ = ClampedCodeIndex(code_, entries);
    codes->setCurrentIndex(code_);
    return CDialogBase::OnInitDialog();
}

void CEditSheetCut::OnOK()
{
    process_ = ControlAs<QComboBox>(kIdProcess)->currentIndex() - 1;
    code_ = ControlAs<QComboBox>(kIdStartOfCut)->currentIndex();
    EndDialog(tarnex::ui::kIdOk);
}

} // namespace tarnex::config::ui

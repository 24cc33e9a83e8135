/*
 * Builds a small window with a status line and a "Stop" button, and turns a cancel into a flag
 * that the owner polls through StopRequested between steps of its work.
 */
#include "platform/ui/BatchStatusDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

CBatchStatDlg::CBatchStatDlg(QWidget* parent) : CDialogBase(1698, QString(), parent)
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Import Status:"), this));
    status_ = new QLabel(this);
    status_->setMinimumWidth(320);
    column->addWidget(AddControl(kStatus, status_));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* stop = new QPushButton(QStringLiteral("Stop"), this);
    row->addWidget(AddButton(kStop, stop));
    column->addLayout(row);
}

void CBatchStatDlg::OnCancel()
{
    // The window stays until the batch ends; it only tells the batch to stop.
    stop_ = true;
    // Nothing here sets stop_ back to false, so a request cannot be withdrawn and the button has
    // no more use.
    if (auto* stop = ControlAs<QPushButton>(kStop))
        stop->setEnabled(false);
}

void CBatchStatDlg::SetStatus(const CString& text) { status_->setText(QString::fromStdU16String(text.Str())); }

CString CBatchStatDlg::Status() const { return CString(status_->text().toStdU16String()); }

} // namespace tarnex::ui

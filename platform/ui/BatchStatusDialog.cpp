#include "platform/ui/BatchStatusDialog.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnex::ui {

CBatchStatDlg::CBatchStatDlg(QWidget* parent) : CDialogBase(1698, QString(), parent)
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Import Status:"), this));
    status_ = new QLabel(this);
    status_->setMinimumWidth(320);
    column->addWidget(AddControl(kStatus, status_));
}

void CBatchStatDlg::SetStatus(const CString& text) { status_->setText(QString::fromStdU16String(text.Str())); }

CString CBatchStatDlg::Status() const { return CString(status_->text().toStdU16String()); }

} // namespace tarnex::ui

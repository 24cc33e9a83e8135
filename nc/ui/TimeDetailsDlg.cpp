/*
 * Builds a dialog that shows a plot's run times as a grid of label, time and share, with an
 * optional note and an OK button below. The constructor does all the work: it reads the rows and
 * the note once through a local pane model, so the labels keep the figures the dialog opened with.
 */
#include "nc/ui/TimeDetailsDlg.h"

#include "nc/editor/PlotPaneModel.h"
#include "platform/ui/QtText.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnex::nc::ui {
namespace {

// The object name, such as "id12" for an id of 12, makes each value label findable among the
// dialog's children.
QLabel* Field(const CString& text, int id, QWidget* parent)
{
    auto* label = new QLabel(Q(text), parent);
    label->setObjectName(QStringLiteral("id%1").arg(id));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    // Room for a full time in the label's own font, so that short values still get boxes of that
    // width.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00.0")) + 12);
    return label;
}

} // namespace

CTimeDetailsDlg::CTimeDetailsDlg(CPlotDoc& plot, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("id%1").arg(CPlotPaneModel::kDetailsDialog));
    setWindowTitle(QStringLiteral("Estimated Run Time Details"));
    CPlotPaneModel pane(plot);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    int row = 0;
    for (const CPlotDetailRow& r : pane.DetailRows()) {
        grid->addWidget(new QLabel(Q(r.Label), this), row, 0);
        grid->addWidget(Field(r.Time, r.TimeField, this), row, 1);
        grid->addWidget(Field(r.Share, r.ShareField, this), row, 2);
        ++row;
    }
    layout->addLayout(grid);
    if (const CString note = pane.CutShortText(); !note.IsEmpty()) {
        auto* label = new QLabel(Q(note), this);
        label->setObjectName(QStringLiteral("cutShort"));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace tarnex::nc::ui

/*
 * Keeps one progress window for the process and lets the run drive it through free functions.
 * Opening creates the window, and each pump sets both bars, then runs the Qt event loop once,
 * which is where repaints and a Cancel click are handled. Cancel only marks the dialog closed; the
 * pump then destroys it and answers 0 from there on. A QApplication must exist before the window
 * is opened.
 */
#include "tools/tarnex-nest/ui/BatchProgressWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace tarnex::ui {

namespace {

std::unique_ptr<CBatchProgressDlg> window;
// Outlives the window, so pumps after a cancel still answer 0; only opening a new window clears
// it.
bool closedByUser = false;

QColor FromRgb(uint32_t rgb) { return QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)); }

} // namespace

unsigned progressBarPercent(int done, int total)
{
    if (total <= 0)
        return 0;
    done = std::clamp(done, 0, total);
    // The cast drops the fraction: 2 of 3 gives 66, and 100 appears only once done reaches total.
    return unsigned(double(done) / double(total) * 100.0);
}

CBatchProgressBar::CBatchProgressBar(uint32_t rgb, QWidget* parent) : QWidget(parent), rgb_(rgb)
{
    setMinimumSize(200, 20);
}

void CBatchProgressBar::Update(int done, int total)
{
    percent_ = progressBarPercent(done, total);
    update();
}

void CBatchProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width(), h = height();
    // At 66 percent of a 200 pixel width, 132 pixels are filled.
    const int filled = int(percent_ * unsigned(w) / 100u);
    painter.fillRect(0, 0, filled, h, FromRgb(rgb_));
    painter.fillRect(filled, 0, w - filled, h, QColor(0, 255, 255));
    const QString label = QString::number(percent_) + QLatin1Char('%');
    const QFontMetrics metrics(font());
    const int left = w / 2 - metrics.horizontalAdvance(label) / 2 + 1;
    const int top = h / 2 - metrics.height() / 2 + 1;
    const QRect text(left, top, metrics.horizontalAdvance(label), metrics.height());
    // The label changes colour where the fill ends.
    painter.setClipRect(0, 0, filled, h);
    painter.setPen(Qt::white);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, label);
    // The same label is drawn again, clipped to the unfilled part, so a digit across the edge
    // shows both colours.
    painter.setClipRect(filled, 0, w - filled, h);
    painter.setPen(Qt::black);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, label);
}

CBatchProgressDlg::CBatchProgressDlg(QWidget* parent) : CDialogBase(kResource, QStringLiteral("NEST"), parent)
{
    auto* column = new QVBoxLayout(this);
    auto* status = new QLabel(this);
    status->setMinimumWidth(320);
    column->addWidget(AddControl(kStatus, status));
    column->addWidget(AddControl(kWorkFiles, new CBatchProgressBar(0x0000FF, this)));
    column->addWidget(AddControl(kSheets, new CBatchProgressBar(0xFF0000, this)));
    column->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)), 0, Qt::AlignRight);
}

// Runs inside the dialog's own event handling, so it must not destroy the window; the pump does
// that once events have returned.
void CBatchProgressDlg::OnCancel()
{
    closed_ = true;
    hide();
}

int engineBatchProgressOpen(const char* text)
{
    window = std::make_unique<CBatchProgressDlg>();
    closedByUser = false;
    window->Open();
    engineBatchProgressStatus(text);
    return 1;
}

int engineBatchProgressStatus(const char* text)
{
    // Text arriving after a cancel is dropped, since show() would bring the hidden window back.
    if (window && !window->Closed()) {
        window->show();
        window->ControlAs<QLabel>(CBatchProgressDlg::kStatus)->setText(QString::fromUtf8(text ? text : ""));
    }
    return 1;
}

void engineMessageBox(const char* text)
{
    QMessageBox::information(window && !window->Closed() ? window.get() : nullptr, QStringLiteral("NEST"),
                             QString::fromUtf8(text ? text : ""), QMessageBox::Ok);
}

int engineBatchProgressClose()
{
    window.reset();
    return 1;
}

int engineBatchProgressPump(int workFilesDone, int workFilesExpected, int sheetsNested, int sheetTotal)
{
    if (window && !window->Closed()) {
        window->Bar(CBatchProgressDlg::kWorkFiles)->Update(workFilesDone, workFilesExpected);
        window->Bar(CBatchProgressDlg::kSheets)->Update(sheetsNested, sheetTotal);
    }
    QCoreApplication::processEvents();
    // Checked after the events, so a click handled in this call stops the run at once.
    if (window && window->Closed()) {
        window.reset();
        closedByUser = true;
    }
    return closedByUser ? 0 : 1;
}

CBatchProgressDlg* engineBatchProgressWindow() { return window.get(); }

} // namespace tarnex::ui

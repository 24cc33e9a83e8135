/*
 * Lets the user pick a lead file while seeing what is in it. Each time the file list points at
 * another file, OnFileNameChange loads it into the model, and the notes, the size text and the
 * drawing are refreshed from there. The preview pane holds no lead of its own: it refers to the
 * dialog's model and draws its present state. ChooseLeadFile wraps the whole run for callers that
 * only want a path.
 */
#include "partedit/dialogs/ui/SelLeadIn.h"

#include "config/LaserReg.h"
#include "platform/draw/DrawSurface.h"
#include "platform/ui/Colours.h"
#include "platform/ui/QtText.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tarnex::ui {

namespace {

// The settings section for the preview's colours: Paint reads entry 2 for the background and entry
// 1 for the mark of a point.
constexpr char16_t kLeadColours[] = u"Custom Lead-ins";

} // namespace

CLeadInPreview::CLeadInPreview(const partedit::CLeadChooserModel& model, const CLaserReg& settings, QWidget* parent)
    : QWidget(parent), model_(model), settings_(settings)
{
    // Qt then does not clear the widget before painting, so Paint has to cover the whole area
    // itself, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CLeadInPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, size());
}

// Draws through the same Paint as the widget, so the image matches the pane at that size. The new
// image starts with undefined pixels, and the fill in Paint sets them.
QImage CLeadInPreview::Render(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    Paint(painter, size);
    return image;
}

void CLeadInPreview::Paint(QPainter& painter, QSize size) const
{
    // The background is filled before the model is checked, so with no valid lead the pane is
    // blank rather than showing the previous drawing.
    painter.fillRect(QRect(QPoint(0, 0), size), ToQColor(settings_.GetColor(CString(kLeadColours), CString(), 2)));
    if (!model_.Valid())
        return;
    painter.setClipRect(QRect(QPoint(0, 0), size));
    draw::CDrawSurface dc(painter);
    dc.SetupBottomLeft(size.height(), partedit::CLeadChooserModel::kMargin, partedit::CLeadChooserModel::kMargin);
    const CTransform2D t = model_.Transform(size.width(), size.height());
    model_.Lead().Draw(dc, -1, t, settings_);
    if (model_.IsPoint()) {
        // A lead of no size still shows where it is.
        dc.SetTransform(t);
        const uint32_t colour = settings_.GetColor(CString(kLeadColours), CString(), 1);
        dc.SelectPen({draw::PenStyle::Solid, 1, colour});
        dc.SelectBrush({draw::BrushStyle::Solid, colour});
        // The point is converted first and the pixel offsets are added afterwards, so the mark
        // does not grow or shrink with the scale of the transform.
        const QPoint at = dc.ToLogical(model_.Lead().path.Extents.MinX, model_.Lead().path.Extents.MinY);
        dc.Rectangle(at + QPoint(-2, -2), at + QPoint(3, 3));
    }
}

CSelLeadIn::CSelLeadIn(CLaserReg& settings, const CString& fileName, const CString& filter, bool inchDisplay,
                       QWidget* parent)
    : CPersistOpenDlg(true, CString(u"ldn"), fileName, filter, parent), settings_(settings), model_(inchDisplay)
{
    setObjectName(QStringLiteral("CSelLeadIn"));
    setWindowTitle(Q(CString(Model::kTitle)));
    setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
    SetInitialFolder(Model::StartFolder(settings));

    QWidget* panel = SidePanel();
    // The cast is unchecked: it relies on SidePanel() coming with a vertical box layout.
    auto* column = static_cast<QVBoxLayout*>(panel->layout());
    pane_ = new CLeadInPreview(model_, settings, panel);
    pane_->setObjectName(QStringLiteral("id%1").arg(int(Model::kPreview)));
    pane_->setMinimumSize(220, 160);
    column->addWidget(pane_, 1);
    column->addWidget(new QLabel(QStringLiteral("Notes:"), panel));
    notes_ = new QPlainTextEdit(panel);
    notes_->setObjectName(QStringLiteral("id%1").arg(int(Model::kNotes)));
    notes_->setReadOnly(true);
    notes_->setMaximumHeight(80);
    column->addWidget(notes_);
    size_ = new QLabel(panel);
    size_->setObjectName(QStringLiteral("id%1").arg(int(Model::kSize)));
    // Room for a long size text is reserved at the start, so that the panel does not change width
    // as the user moves through the files.
    size_->setMinimumWidth(size_->fontMetrics().horizontalAdvance(QStringLiteral("999.999 in.x 999.999 in.")));
    column->addWidget(size_);
}

int CSelLeadIn::DoModal()
{
    // The lead folder is remembered only on acceptance; browsing elsewhere and cancelling leaves
    // the setting alone.
    const int result = exec();
    if (result == QDialog::Accepted)
        Model::Remember(settings_, PathName());
    return result;
}

CString CSelLeadIn::PathName() const
{
    const std::vector<CString> chosen = ChosenFiles();
    return chosen.empty() ? CString() : chosen.front();
}

void CSelLeadIn::OnFileNameChange()
{
    // The load comes first, since the notes, the size and the drawing are all taken from the
    // model. update() only schedules the repaint.
    model_.Load(CurrentFile());
    notes_->setPlainText(Q(model_.Notes()));
    size_->setText(Q(model_.SizeText()));
    pane_->update();
}

bool ChooseLeadFile(CLaserReg& settings, CString& name, bool leadIn, bool inchDisplay, QWidget* parent)
{
    CSelLeadIn chooser(
        settings, name,
        CString(leadIn ? partedit::CLeadChooserModel::kLeadInFilter : partedit::CLeadChooserModel::kLeadOutFilter),
        inchDisplay, parent);
    // On cancel or an empty path the caller's name keeps its old value.
    if (chooser.DoModal() != QDialog::Accepted || chooser.PathName().IsEmpty())
        return false;
    name = chooser.PathName();
    return true;
}

} // namespace tarnex::ui

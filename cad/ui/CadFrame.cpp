/*
 * Joins the drawing view, the pane above it and the conversion dialog into one document window.
 * The constructor wires the pane's callbacks to the view and the frame, and InitialUpdate then
 * fills both once. A conversion first stores the pane's state, then lets the modal dialog collect
 * the settings, runs on the drawing in memory, and last opens the result and closes this window if
 * asked. Printing takes its sizes from the view and its places from CCadPrintLayout, then draws
 * through DrawCadDrawing as the view does.
 */
#include "cad/ui/CadFrame.h"

#include "cad/CadPrintLayout.h"
#include "cad/ui/CadConvertDlg.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/StringTable.h"
#include "platform/draw/DrawSurface.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>

namespace tarnex::cad::ui {

namespace {

CString TableText(int id)
{
    // A status without an entry in the table still gives a readable message: 7 becomes "The
    // conversion ended with status 7."
    const std::string_view text = StringTableText(id);
    return text.empty() ? CString::Formatted(u"The conversion ended with status %d.", id)
                        : CString::FromUtf8(std::string(text));
}

// The wait cursor for as long as the conversion runs.
struct CWaitCursor {
    // Qt keeps override cursors on a stack, so each set needs one restore; the destructor does it
    // at the end of the scope.
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The view is created in the call to the base constructor, and view_ fetches the same object back
// through GraphView(), which is why the static_cast holds.
CCadFrame::CCadFrame(CCadDocument& document, tarnex::ui::IDocumentHost& host, const CCadServices& services,
                     QWidget* parent)
    : CGraphFrm(document, host, new CCadView(document, services.Settings), true, parent), document_(document),
      services_(services), view_(static_cast<CCadView*>(GraphView()))
{
    SetShowCursorPosition(true);
    setObjectName(QStringLiteral("CCadFrame"));
    view_->SetInteraction(&host.Interaction());
    // The pane edits the view's own pane model, so a switch stored there is what the view reads at
    // its next paint.
    pane_ = new CCadDialog(view_->Pane(), host.Inches(), View()->parentWidget());
    pane_->SetInteraction(&host.Interaction());
    // Index 0 puts the pane above the view. The cast is unchecked: the view's parent must have a
    // QVBoxLayout.
    static_cast<QVBoxLayout*>(View()->parentWidget()->layout())->insertWidget(0, pane_);
    pane_->Repaint = [this] { view_->viewport()->update(); };
    pane_->Convert = [this] { Convert(); };
    pane_->SelectAll = [this] { SelectAll(); };
    // What the pane needs at the least, so that the window fits a small document area at a large
    // font; it opens at the pane's full width where the area has room.
    setMinimumSize(pane_->minimumSizeHint().width() + 8, pane_->sizeHint().height() + 120);
}

void CCadFrame::InitialUpdate()
{
    // A second call would zoom to the extents again and lose the zoom the user has chosen.
    if (initialised_)
        return;
    initialised_ = true;
    view_->OnInitialUpdate();
    pane_->UpdateData(false);
    pane_->UpdateControls();
    // Once the window has its size the drawing fills the view.
    QTimer::singleShot(0, view_, [view = view_] { view->ZoomExtents(); });
}

void CCadFrame::SelectAll()
{
    if (view_->Selection().SelectAll(view_->Pane().SelectAllState))
        view_->viewport()->update();
}

void CCadFrame::SetInchUnits(bool inch)
{
    CGraphFrm::SetInchUnits(inch);
    // pane_ is null until the constructor body has made it. Only the display unit changes here,
    // not the unit of the drawing.
    if (pane_)
        pane_->SetInchDisplay(inch);
}

void CCadFrame::Convert()
{
    // Has to come first: the dialog below is built from the drawing's unit, its layers and the
    // text switch, which the pane may have changed.
    pane_->UpdateData(true);
    CCadFile& drawing = document_.Drawing();
    const CString path = document_.Path();
    IInteraction& interaction = Host().Interaction();
    CCadConvertDlg dialog(services_.Config, services_.Settings, path, false, drawing.Inch, &drawing.Layers,
                          view_->Pane().ConversionHasText(), Host().Inches(), interaction, this);
    // Has to be set before DoModal, while the dialog can still make use of it.
    dialog.ConvertModel().DrawingDeclaresUnit = drawing.UnitDeclared();
    if (dialog.DoModal() != tarnex::ui::kIdOk)
        return;
    const CadConvertSettings settings = dialog.Settings();
    const CString output = dialog.OutputName();
    int status = 0;
    {
        // The block ends before any message or new window appears, so the wait cursor is gone by
        // then.
        CWaitCursor wait;
        CCadConversion conversion(services_, interaction);
        status = drawing.ConvertToPart(path, output, settings, conversion.Context());
    }
    if (status == kStatusSuccess && settings.ConvertTo == kConvertToPart) {
        // A window of the part's old file goes first; the new file opens in the part window.
        if (Host().FindDocument(output))
            Host().CloseDocument(output);
        Host().OpenDocumentFile(output);
    }
    bool close = false;
    // A cancelled conversion closes the drawing just as a successful one does when the setting
    // asks for it. Any other status shows its text and leaves the drawing open.
    if (status == kStatusSuccess || status == CadStatus::Cancel)
        close = settings.CloseDrawing != 0;
    else
        interaction.ShowMessage(TableText(status), MessageKind::error);
    // The sound tells that a conversion is done, so a failed or cancelled one plays none.
    const CConfigData& config = services_.Config;
    if (status == kStatusSuccess && config.PlaySounds && config.ConvertDoneSoundOn)
        interaction.PlayNotice(config.ConvertDoneSoundFile);
    // Comes last because the steps above still use this frame's host and services.
    if (close)
        CloseWithoutAsking();
}

bool CCadFrame::PrintTo(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        Host().Interaction().ShowMessage(CString(u"The printer could not be started."), MessageKind::error);
        return false;
    }
    const CCadFile& drawing = document_.Drawing();
    // The page is laid out in hundredths of an inch. At 600 dots per inch perUnit is 6, so a
    // printable width of 4800 pixels becomes 800 units.
    const double perUnit = printer.resolution() / 100.0;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int pageWidth = int(page.width() / perUnit), pageHeight = int(page.height() / perUnit);
    constexpr int kTextHeight = 16;
    double w = 0, h = 0, wIn = 0, hIn = 0;
    // The extents are taken twice, unconverted and in inches, because the layout needs both.
    view_->GetExtents(w, h, false);
    view_->GetExtents(wIn, hIn, true);
    double minX = 0, minY = 0;
    view_->GetOrigin(minX, minY);
    const CCadPrintLayout layout =
        CCadPrintLayout::Make(pageWidth, pageHeight, kTextHeight, minX, minY, w, h, wIn, hIn, InchUnits());
    {
        // The surface draws through the painter, so the block ends its life before painter.end().
        draw::CDrawSurface dc(painter);
        dc.SetMapping(perUnit, 0, 0, true);
        QFont font(QStringLiteral("Arial"));
        // Qt takes no pixel size below 1, hence the lower limit. At 600 dots per inch the 16 units
        // become 96 pixels.
        font.setPixelSize(std::max(1, int(kTextHeight * perUnit)));
        dc.SetFont(font);
        dc.SetTextColour(0);
        const QString path = Q(document_.Path());
        // Measured in pixels and divided back into page units for centring: a path 200 units wide
        // on a page of 800 starts at 300.
        const int pathWidth = int(QFontMetrics(font).horizontalAdvance(path) / perUnit);
        dc.TextOut(QPoint((pageWidth - pathWidth) / 2, layout.PathY), path);
        dc.TextOut(QPoint(15, layout.FooterY), QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
        dc.TextOut(QPoint(layout.SizeX, layout.FooterY), Q(layout.SizeText));
        CTransform2D t;
        // The layout's offsets are divided by the scale before they go in: Scale 2 and OffsetX 100
        // pass 50. The transform is set only after the texts, which are placed in page units.
        t.Set(layout.Scale, layout.OffsetX / layout.Scale, layout.OffsetY / layout.Scale, 0, 0);
        dc.SetTransform(t);
        CCadDrawOptions options;
        // Endpoint markers stay off the paper whatever the pane says, while text follows the
        // pane's switch.
        options.ShowEndpoints = false;
        options.ShowText = view_->Pane().ShowText != 0;
        DrawCadDrawing(dc, drawing, CCadPens::Paper(), options);
    }
    painter.end();
    return true;
}

} // namespace tarnex::cad::ui

/*
 * Shows one sheet of a plot at a time, with a pane of figures that RefreshPane() fills from a
 * CPlotPaneModel built afresh over the document. Next and Prev change the plot's current sheet
 * through such a model, and ShowSheetChange() then brings extents, pane and view into step. The
 * figures may be pending at first; TakeFigures() fetches them after the first paint, or earlier
 * for the details and the printout. Printing draws each sheet through the same view by changing
 * the current sheet for a while, then adds the library pages if asked.
 */
#include "nc/ui/PlotFrame.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/editor/PlotPaneModel.h"
#include "nc/interpreter/plot/PlotDrawingExport.h"
#include "nc/ui/TimeDetailsDlg.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/Transform2D.h"
#include "platform/draw/DrawSurface.h"
#include "platform/StatusCodes.h"
#include "process/editor/ProcPrmDocument.h"
#include "process/editor/ProcPrmPrintout.h"
#include "process/editor/PrintTextPainting.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::nc::ui {
namespace {

// The minimum width is measured from a sample text, so the row does not shift as the figures
// change: "000000" keeps room for six digits and 4 pixels more.
QLabel* Value(QWidget* parent, int id, const QString& widest)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("id%1").arg(id));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 4);
    return label;
}

} // namespace

// The view is created in the call to the base constructor and fetched back through GraphView();
// the cast relies on that being the same object.
CPlotFrame::CPlotFrame(CPlotWindowDoc& document, tarnex::ui::IDocumentHost& host, const CLaserReg& settings,
                       const CConfigData& config, QWidget* parent)
    : tarnex::ui::CGraphFrm(document, host, new CPlotView(document, settings), true, parent), doc_(document),
      settings_(settings), config_(config), view_(static_cast<CPlotView*>(GraphView()))
{
    SetShowCursorPosition(true);
    // Print and Print Preview are the frame's, with a page per sheet, not the view's picture.
    view_->Commands().Remove(tarnex::ui::kIdFilePrint);
    view_->Commands().Remove(tarnex::ui::kIdFilePrintPreview);
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("id%1").arg(CPlotPaneModel::kPane));
    // Two rows: the distances on the left, the run time and the sheet on the right.
    auto* grid = new QGridLayout(pane);
    grid->setContentsMargins(6, 3, 6, 3);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("Rapid Distance:"), pane), 0, 0);
    rapid_ = Value(pane, CPlotPaneModel::kRapidValue, QStringLiteral("000000"));
    grid->addWidget(rapid_, 0, 1);
    rapidUnit_ = Value(pane, CPlotPaneModel::kRapidUnit, QStringLiteral("mm."));
    grid->addWidget(rapidUnit_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Contouring Distance:"), pane), 1, 0);
    contour_ = Value(pane, CPlotPaneModel::kContourValue, QStringLiteral("000000"));
    grid->addWidget(contour_, 1, 1);
    contourUnit_ = Value(pane, CPlotPaneModel::kContourUnit, QStringLiteral("mm."));
    grid->addWidget(contourUnit_, 1, 2);
    // Column 3 holds nothing and only keeps the two halves of the pane apart.
    grid->setColumnMinimumWidth(3, 24);
    auto* runTime = new QLabel(QStringLiteral("Estimated Run Time:"), pane);
    runTime->setObjectName(QStringLiteral("id7085"));
    grid->addWidget(runTime, 0, 4);
    details_ = new QPushButton(pane);
    details_->setObjectName(QStringLiteral("id%1").arg(kIdDetails));
    details_->setToolTip(QStringLiteral("Details"));
    // Spans columns 5 and 6, the width of Prev and Next together in the row below.
    grid->addWidget(details_, 0, 5, 1, 2);
    auto* sheet = new QHBoxLayout;
    sheet->setSpacing(6);
    sheet->addWidget(new QLabel(QStringLiteral("Sheet "), pane));
    sheetNumber_ = Value(pane, CPlotPaneModel::kSheetNumber, QStringLiteral("000"));
    sheet->addWidget(sheetNumber_);
    sheet->addWidget(new QLabel(QStringLiteral("of"), pane));
    sheetCount_ = Value(pane, CPlotPaneModel::kSheetCount, QStringLiteral("000"));
    sheet->addWidget(sheetCount_);
    sheet->addStretch(1);
    grid->addLayout(sheet, 1, 4);
    prev_ = new QPushButton(QStringLiteral("Prev"), pane);
    prev_->setObjectName(QStringLiteral("id%1").arg(kIdPrev));
    grid->addWidget(prev_, 1, 5);
    next_ = new QPushButton(QStringLiteral("Next"), pane);
    next_->setObjectName(QStringLiteral("id%1").arg(kIdNext));
    grid->addWidget(next_, 1, 6);
    // The empty last column takes the spare width, which keeps the others packed to the left.
    grid->setColumnStretch(7, 1);
    cutShort_ = new QLabel(this);
    cutShort_->setObjectName(QStringLiteral("cutShort"));
    cutShort_->setStyleSheet(QStringLiteral("color: #a00000; padding: 2px 6px;"));
    cutShort_->setWordWrap(true);

    // Below the view, above the status line.
    if (auto* body = qobject_cast<QVBoxLayout*>(view_->parentWidget()->layout())) {
        // The note goes in right after the body's first item, and the pane at 2, right after the
        // note.
        body->insertWidget(1, cutShort_);
        body->insertWidget(2, pane);
    }
    connect(next_, &QPushButton::clicked, this, [this] { Next(); });
    connect(prev_, &QPushButton::clicked, this, [this] { Prev(); });
    connect(details_, &QPushButton::clicked, this, [this] { ShowDetails(); });

    // Both tests read the document whenever they are called, so the commands follow a change of
    // sheet without being told.
    const auto hasSheet = [this] { return doc_.Plot().GetCurrentSheet() != nullptr; };
    const auto pages = [this] { return CPlotPaneModel(doc_.Plot()).CanPage(); };
    commands_.Add(
        kIdNext, u"Next", "go-next", [this] { Next(); }, pages);
    commands_.Add(
        kIdPrev, u"Prev", "go-previous", [this] { Prev(); }, pages);
    commands_.Add(
        kIdDetails, u"Details", "", [this] { ShowDetails(); }, hasSheet);
    commands_.Add(
        kIdExportCad, u"Export CAD File\tCtrl+D", "document-export",
        [this] {
            // ChooseExportPath is assigned after construction, so it is looked at when the command
            // runs; calling an empty std::function would throw.
            if (!ChooseExportPath)
                return;
            const CString path = ChooseExportPath(FileNamePart(doc_.Plot().programPath));
            if (!path.IsEmpty())
                ExportCad(path);
        },
        [this, hasSheet] { return hasSheet() && static_cast<bool>(ChooseExportPath); });
    view_->AfterFirstPaint = [this] { TakeFigures(); };
    // This needs every label and button of the pane to exist, hence its place at the end.
    RefreshPane();
}

void CPlotFrame::TakeFigures()
{
    // With nothing pending this returns at once, so the paint, the details and the printout can
    // each ask without checking first.
    if (!doc_.Plot().FiguresPending())
        return;
    doc_.Plot().TakePendingFigures();
    RefreshPane();
}

void CPlotFrame::SetInchUnits(bool inch)
{
    // The base takes the unit first, because RefreshPane() reads it back through InchUnits().
    tarnex::ui::CGraphFrm::SetInchUnits(inch);
    RefreshPane();
    view_->InvalidatePicture();
}

void CPlotFrame::RefreshPane()
{
    const CPlotPaneModel pane(doc_.Plot());
    const bool inch = InchUnits();
    // No figure rather than one of the drawing's own run.
    const bool pending = doc_.Plot().FiguresPending();
    rapid_->setText(pending ? QString() : Q(pane.RapidText(inch)));
    contour_->setText(pending ? QString() : Q(pane.ContourText(inch)));
    rapidUnit_->setText(Q(CPlotPaneModel::UnitText(inch)));
    contourUnit_->setText(Q(CPlotPaneModel::UnitText(inch)));
    details_->setText(pending ? QString() : Q(pane.DetailsCaption()));
    sheetNumber_->setText(Q(pane.SheetNumberText()));
    sheetCount_->setText(Q(pane.SheetCountText()));
    next_->setEnabled(pane.CanPage());
    prev_->setEnabled(pane.CanPage());
    details_->setEnabled(pane.Sheet() != nullptr);
    cutShort_->setText(Q(pane.CutShortText()));
    // Hidden when there is nothing to say, so that the empty label takes no room in the layout.
    cutShort_->setVisible(!cutShort_->text().isEmpty());
}

// The new sheet's extents are taken first, before the view is set up and zoomed. Call this after
// the current sheet has changed.
void CPlotFrame::ShowSheetChange()
{
    doc_.TakeExtents();
    RefreshPane();
    view_->OnInitialUpdate();
    view_->ZoomExtents();
    view_->InvalidatePicture();
}

void CPlotFrame::Next()
{
    CPlotPaneModel(doc_.Plot()).Next();
    ShowSheetChange();
}

void CPlotFrame::Prev()
{
    CPlotPaneModel(doc_.Plot()).Prev();
    ShowSheetChange();
}

void CPlotFrame::ShowDetails()
{
    if (!doc_.Plot().GetCurrentSheet())
        return;
    // Fetched before the dialog is built over the plot, so that it opens with the figures in
    // place.
    TakeFigures();
    CTimeDetailsDlg dialog(doc_.Plot(), this);
    dialog.exec();
}

bool CPlotFrame::ExportCad(const CString& path)
{
    const CSheetData* sheet = doc_.Plot().GetCurrentSheet();
    if (!sheet)
        return false;
    CPlotExportFile file;
    std::string error;
    if (file.WritePlotDrawing(path, *sheet, InchUnits() ? 1 : 0, &error))
        return true;
    Host().Interaction().ShowMessage(CString(u"The drawing was not written: ") + CString(error), MessageKind::error);
    return false;
}

// Lays out each page in units of a hundredth of an inch and multiplies by the unit only when
// drawing. Returns false for a plot with no sheets, or after a message when the printer does not
// start.
bool CPlotFrame::PrintTo(QPrinter& printer)
{
    CPlotDoc& plot = doc_.Plot();
    if (plot.sheets.empty())
        return false;
    // The header prints these figures, so a printout asked for before the first paint must fetch
    // them here.
    TakeFigures();
    QPainter painter;
    if (!painter.begin(&printer)) {
        Host().Interaction().ShowMessage(u"The printer could not be started.", MessageKind::error);
        return false;
    }
    const bool inch = InchUnits();
    // Page units of a hundredth of an inch, as the header's sizes are given.
    const double unit = printer.resolution() / 100.0;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double w = page.width() / unit, h = page.height() / unit;
    QFont font(QStringLiteral("Arial"));
    // At least 1, since Qt does not take a pixel size of zero.
    font.setPixelSize(std::max(1, int(16 * unit)));
    // Letters stay letters in the printout's text ("fi" no ligature), so it can be searched.
    font.setStyleStrategy(QFont::PreferNoShaping);
    std::vector<CString> keys;
    for (const CString& line : settings_.SetupLines)
        keys.push_back(line);
    // Read once, so that every page carries the same time.
    const CString printedAt(QLocale().toString(QDateTime::currentDateTime(), QLocale::LongFormat).toStdU16String());
    // The loop moves the current sheet along for OnDraw(); the user's own is put back afterwards.
    const int saved = plot.currentSheet;
    const CPlotPaneModel pane(plot);
    for (int n = 1; n <= static_cast<int>(plot.sheets.size()); ++n) {
        // QPainter::begin() has already opened the first page.
        if (n > 1)
            printer.newPage();
        // Set again for each page, because the view draws with this same painter in between.
        painter.setFont(font);
        painter.setPen(Qt::black);
        const double lineHeight = 16 + 3;
        // Left edges of four columns: for w = 800 they are 15, 207, 407 and 607.
        const double columns[] = {15, w / 4 + 7, w / 2 + 7, 3 * w / 4 + 7};
        int lines = 0;
        for (const CPlotPageText& t : pane.PageTexts(n, inch, config_.Name, keys, printedAt)) {
            const QString text = Q(t.Text);
            // A negative line means a text at the foot of the page; it does not count towards the
            // height of the header.
            if (t.Line < 0) {
                painter.drawText(QPointF(columns[t.Column] * unit, (h - 10) * unit), text);
                continue;
            }
            lines = std::max(lines, t.Line + 1);
            const double y = (15 + 16 + t.Line * lineHeight) * unit;
            if (t.Column < 0)
                painter.drawText(QRectF(0, y - 16 * unit, w * unit, 19 * unit), Qt::AlignHCenter, text);
            else
                painter.drawText(QPointF(columns[t.Column] * unit, y), text);
        }
        // The header grows with the lines used: 5 lines end at 31 + 95 = 126, and the drawing gets
        // what is left.
        const double header = 15 + 16 + lines * lineHeight;
        const CSheetData& sheet = *plot.sheets[static_cast<size_t>(n - 1)];
        // The floor keeps a sheet with no width or height from dividing by zero below.
        const double ex = std::max(sheet.maxX - sheet.minX, 1e-6), ey = std::max(sheet.maxY - sheet.minY, 1e-6);
        // 15 units are left free on each side; of the 35 in height, 10 part the drawing from the
        // header and 25 stay clear for the foot texts.
        const double availW = w - 30, availH = h - header - 35;
        // The smaller ratio fits both ways without distortion. With 770 by 889 units free, a sheet
        // of 1540 by 889 gives 0.5 and 1, so 0.5, or 3 pixels per drawing unit at 600 dots per
        // inch. The floor keeps the scale positive when the header leaves no height.
        const double scale = std::max(1e-9, std::min(availW / ex, availH / ey)) * unit;
        // Device pixels as logical units, y up from the foot of the drawing's space.
        tarnex::draw::CDrawSurface surface(painter);
        surface.SetMapping(1.0, 15 * unit, (header + 10) * unit + ey * scale, true);
        CTransform2D t;
        // The negated minimums bring the sheet's lower left corner to the origin set above,
        // wherever the sheet lies in its coordinates.
        t.Set(scale, -sheet.minX, -sheet.minY, 0, 0);
        surface.SetTransform(t);
        // Sheets count from 1 here, while the vector above is indexed from 0.
        plot.currentSheet = n;
        // Switched on only around this draw, so that later painting on the screen is not affected.
        view_->SetPrinting(true);
        view_->OnDraw(surface);
        view_->SetPrinting(false);
        // The next page's header and the library pages are placed in plain device pixels, so no
        // transform may stay behind.
        painter.resetTransform();
    }
    plot.currentSheet = saved;
    if (PrintLibraries())
        PrintLibraryPages(printer, painter, plot, !inch, printedAt);
    painter.end();
    return true;
}

std::vector<QWidget*> CPlotFrame::PrintOptions()
{
    // The tab has no parent here; whoever receives it has to take it over.
    auto* tab = new QWidget;
    tab->setWindowTitle(QStringLiteral("Print"));
    auto* layout = new QVBoxLayout(tab);
    auto* libraries = new QCheckBox(QStringLiteral("Print parameter libraries"), tab);
    libraries->setObjectName(QStringLiteral("id7090"));
    libraries->setChecked(PrintLibraries());
    // The choice is stored as soon as the box is toggled, without waiting for the dialog to close.
    // The handler captures nothing, so it does not depend on this frame.
    QObject::connect(libraries, &QCheckBox::toggled, [](bool on) { PrintLibraries() = on; });
    layout->addWidget(libraries);
    layout->addStretch(1);
    return {tab};
}

// Reading and setting go through the same function static, which starts out false.
bool& CPlotFrame::PrintLibraries()
{
    static bool print = false;
    return print;
}

void CPlotFrame::PrintLibraryPages(QPrinter& printer, QPainter& painter, const CPlotDoc& plot, bool metric,
                                   const CString& printedAt)
{
    // Each library once, in the order the sheets name them.
    std::vector<CString> names;
    for (const auto& sheet : plot.sheets)
        for (const CString& name : sheet->libraries) {
            // Names are compared without regard to case: "STEEL" after "Steel" is not added again,
            // and the first spelling is the one used for the file.
            bool known = false;
            for (const CString& n : names)
                known = known || n.EqualsNoCase(name);
            if (!known)
                names.push_back(name);
        }
    QFont normal = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    normal.setStyleHint(QFont::Monospace);
    normal.setPointSizeF(8);
    // Bound to the printer so that sizes come out at its resolution; done before the other two
    // fonts are copied from this one, so they inherit it.
    normal = QFont(normal, &printer);
    QFont sub(normal);
    sub.setUnderline(true);
    sub.setWeight(QFont::DemiBold);
    QFont title(normal);
    title.setPointSizeF(10);
    title.setBold(true);
    title.setUnderline(true);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // All in device pixels, measured with the fonts used for drawing, so that the page breaks
    // agree with what is painted.
    tarnex::process::CPrintMetrics metrics;
    metrics.Right = page.width();
    metrics.Bottom = page.height();
    metrics.LineHeight = QFontMetrics(normal, &printer).lineSpacing();
    metrics.TitleHeight = QFontMetrics(title, &printer).lineSpacing();
    for (const CString& name : names) {
        // A name with a slash is used as a path as it stands; a bare name is looked up in the
        // library folder.
        const CString path = name.Find(u'/') >= 0 ? name : JoinPath(config_.GetLibraryFolder(), name);
        // A library that does not load is left out; its loader says why.
        tarnex::process::CProcPrmDocument library(config_, Host().Interaction());
        if (library.Load(path) != kStatusSuccess)
            continue;
        for (const tarnex::process::CPrintPage& p :
             tarnex::process::BuildProcPrmPrintout(library.Record(), metric, path, printedAt, metrics)) {
            // Needed before the first library page too, because a sheet's page always comes before
            // it.
            printer.newPage();
            painter.setPen(Qt::black);
            for (const tarnex::process::CPrintText& t : p.Texts)
                tarnex::process::PaintPrintText(painter, printer, t, {normal, sub, title});
        }
    }
}

} // namespace tarnex::nc::ui

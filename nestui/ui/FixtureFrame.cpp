/*
 * Shows a fixture, a table with several sheets that each take one part or group, and turns it into
 * an NC program. The view draws the table and maps mouse positions to sheets; a left click assigns
 * a file to a sheet, and the context menu edits the selected one. The frame adds the bar, the
 * template properties, printing and Create NC, working on the same document as the view.
 * OpenFixtureWindow and NewFixtureWindow prepare a document with its services and callbacks, then
 * hand it to the host together with its frame. The frame shown last is remembered for
 * LastFixtureWindow.
 */
#include "nestui/ui/FixtureFrame.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/editor/NcProgramNaming.h"
#include "nc/writer/CncWriter.h"
#include "nest/Group.h"
#include "nest/ui/PartListEdit.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/FixtureProps.h"
#include "nestui/ui/NestOutput.h"
#include "part/Part.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/PersistOpenDlg.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarnex::nestui::ui {
namespace {

// "Unable to create NC file." is said where it happens; a cancelled program says nothing more.
constexpr int kNcFileNotCreated = 141;
constexpr int kNcCancelled = 276;

constexpr uint32_t kPartColour = tarnex::draw::Rgb(0, 0, 255);
constexpr const char16_t* kSlotFilter = u"Part Files (*.prt) |*.prt|Group Files (*.grp) |*.grp||";

// The QPointer turns null when its window is destroyed, so a closed frame is never handed out.
QPointer<CFixtureFrame>& Last()
{
    static QPointer<CFixtureFrame> last;
    return last;
}

// The text after the last separator of either kind.
QString BareName(const CString& path)
{
    // A separator that is absent gives -1, so a path with neither kind starts at 0 and is returned
    // whole; "a\b/c.prt" gives "c.prt".
    const QString p = Q(path);
    return p.mid(std::max(p.lastIndexOf(QLatin1Char('\\')), p.lastIndexOf(QLatin1Char('/'))) + 1);
}

// Template sizes are held in inches. A 60 by 120 sheet reads "60.000 x 120.000" in inches and
// "1524.00 x 3048.00" in millimetres.
QString SizeText(const CFixtureTemplate& t, bool inches)
{
    const double f = inches ? 1.0 : 25.4;
    const int d = inches ? 3 : 2;
    return QStringLiteral("%1 x %2").arg(t.SheetX * f, 0, 'f', d).arg(t.SheetY * f, 0, 'f', d);
}

} // namespace

// Registers the sheet commands with their enabling tests and sets the default file chooser. The
// commands work on selected_ as it is when they run, not when they are added.
CFixtureView::CFixtureView(CFixtureDocument& doc, tarnex::ui::IDocumentHost& host, const CConfigData& config)
    : tarnex::ui::CGraphView(nullptr), doc_(doc), host_(host), config_(config)
{
    viewport()->setCursor(Qt::CrossCursor);
    // The action indexes the slots with selected_ unchecked; the SelectedNamed test given with it
    // is what keeps the index valid. Copy and Edit rely on the same test.
    commands_.Add(
        kIdDeletePart, u"Delete Part", "",
        [this] {
            doc_.ClearSlot(selected_);
            InvalidatePicture();
        },
        [this] { return SelectedNamed(); });
    commands_.Add(
        kIdCopyPart, u"Copy Part", "", [this] { clipboard_ = doc_.Slots[size_t(selected_)]; },
        [this] { return SelectedNamed(); });
    // Unlike the other three commands, Paste accepts an empty sheet as its target; it needs a
    // selection and a named part on the clipboard.
    commands_.Add(
        kIdPastePart, u"Paste Part", "",
        [this] {
            doc_.PasteSlot(selected_, clipboard_);
            InvalidatePicture();
        },
        [this] { return selected_ >= 0 && !clipboard_.Name.IsEmpty(); });
    commands_.Add(
        kIdEditPart, u"Edit Part", "", [this] { host_.OpenDocumentFile(doc_.Slots[size_t(selected_)].Name); },
        [this] { return SelectedNamed(); });
    // Fills the choice and returns true when a file was picked. On cancel it returns false with
    // the choice untouched, and AssignAt then leaves the sheet as it was.
    ChooseFile = [this](const CFixturePart& current, CFixtureSlotChoice& choice) {
        using FileType = tarnex::nest::CPartListEditModel::FileType;
        tarnex::nest::ui::CPartListEdit dialog(CString(kSlotFilter), doc_.Services(), host_.Inches(), this);
        // The dialog starts from what the sheet holds now: its name, its kind and its material. An
        // empty sheet passes an empty material instead of whatever its slot may carry.
        if (dialog.ChooseParts(current.Name, current.Group ? FileType::groups : FileType::parts, false, true,
                               current.Name.IsEmpty() ? CString() : current.Material) != QDialog::Accepted ||
            dialog.ChosenFiles().empty())
            return false;
        choice.Path = dialog.ChosenFiles().front();
        choice.Group = dialog.Type() == FileType::groups;
        choice.Material = dialog.SelectedMaterial();
        choice.FillRemaining = dialog.FillRemaining();
        return true;
    };
}

// A negative selected_ means no sheet is selected. The upper bound is tested as well before the
// slot is read.
bool CFixtureView::SelectedNamed() const
{
    return selected_ >= 0 && selected_ < int(doc_.Slots.size()) && !doc_.Slots[size_t(selected_)].Name.IsEmpty();
}

void CFixtureView::GetExtents(double& width, double& height, bool) const
{
    // The lower limit keeps a configuration with equal travel limits from giving a picture of zero
    // width or height.
    width = std::max(std::abs(double(config_.TravelMaxX) - config_.TravelMinX), 1e-3);
    height = std::max(std::abs(double(config_.TravelMaxY) - config_.TravelMinY), 1e-3);
}

void CFixtureView::GetOrigin(double& x, double& y) const { x = config_.TravelMinX, y = config_.TravelMinY; }

void CFixtureView::GetFarCorner(double& x, double& y) const { x = config_.TravelMaxX, y = config_.TravelMaxY; }

// Gives the index of the sheet at a point in table coordinates, which is also its slot index, or a
// negative number when no sheet is hit.
int CFixtureView::HitTest(double x, double y) const { return FixtureHitTest(doc_.Template, x, y); }

void CFixtureView::OnDraw(tarnex::draw::CDrawSurface& surface) { DrawFixture(surface, true); }

// Draws the table, then each sheet with its part and number. The screen calls it with labels and
// PrintTo without, so sizes and positions must come from the surface and its transform and not
// from the window.
void CFixtureView::DrawFixture(tarnex::draw::CDrawSurface& surface, bool labels) const
{
    using namespace tarnex::draw;
    const CFixtureTemplate& t = doc_.Template;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    surface.SetFont(font);
    surface.SetTextColour(0);
    const QFontMetrics metrics(font);
    // The label sizes below are divided by this, so it must not be zero.
    const double ppu = std::max(PixelsPerUnit(), 1e-6);
    surface.SelectPen(CPen{PenStyle::Solid, 2, 0});
    surface.SelectBrush(CBrush{BrushStyle::Solid, Rgb(255, 255, 255)});
    surface.Rectangle(surface.ToLogical(config_.TravelMinX, config_.TravelMinY),
                      surface.ToLogical(config_.TravelMaxX, config_.TravelMaxY));
    const CTransform2D view = surface.Transform();
    double ox = 0, oy = 0;
    // Mapping the point (0, 0) yields the shift of the view. The part and group drawing take a
    // scale and an offset instead of the transform, so this shift is divided by the scale and
    // added to their offset: a shift of 50 at scale 10 adds 5 units.
    view.Apply(0, 0, ox, oy);
    // The scale is a divisor below, so a zero or negative one is replaced by 1.
    const double scale = view.Scale() > 0 ? view.Scale() : 1;
    // Corners and slots are matched by index; the loop ends with the shorter list so that neither
    // is read past its end.
    for (size_t i = 0; i < t.Corners.size() && i < doc_.Slots.size(); ++i) {
        const CCornerLoc& c = t.Corners[i];
        const CFixturePart& s = doc_.Slots[i];
        // Each round sets the view's transform again, because drawing a part or group may leave
        // another one on the surface.
        surface.SetTransform(view);
        surface.SelectPen(CPen{PenStyle::Solid, 2, 0});
        surface.SelectBrush(CBrush{BrushStyle::Solid, s.Name.IsEmpty() ? kSheetEmpty : kSheetUsed});
        const QPoint low = surface.ToLogical(c.Xmin, c.Ymin),
                     high = surface.ToLogical(c.Xmin + t.SheetX, c.Ymin + t.SheetY);
        surface.Rectangle(low, high);
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        // Without extents the sheet gets neither part nor labels, but its rectangle and number are
        // still drawn.
        if (doc_.SlotExtents(int(i), minX, minY, maxX, maxY)) {
            double dx = 0, dy = 0;
            // Places the part on its sheet from the fixture's location and offset settings. It
            // gets the size of the part, the sheet's lower edge and the Y travel limits, and
            // returns the shift from the sheet's low corner.
            FixturePartOffset(t, doc_.Location, doc_.Offset, c.Ymin, maxX - minX, maxY - minY, config_.TravelMinY,
                              config_.TravelMaxY, dx, dy);
            surface.SelectPen(CPen{PenStyle::Solid, 1, kPartColour});
            if (s.Group) {
                if (const CGroup* g = doc_.FindGroup(s.Name))
                    g->Draw(surface, scale, c.Xmin + dx - minX + ox / scale, c.Ymin + dy - minY + oy / scale,
                            kPartColour, kSheetUsed);
            } else if (const CPart* p = doc_.FindPart(s.Name)) {
                p->Draw(surface, scale, c.Xmin + dx + ox / scale, c.Ymin + dy + oy / scale, 0, kPartColour, kSheetUsed,
                        0, false, false);
            }
            surface.SetTransform(view);
            if (labels) {
                // The file name above the centre line, the material below it, each in a white box.
                const QPoint centre((low.x() + high.x()) / 2, (low.y() + high.y()) / 2);
                surface.SelectPen(CPen{PenStyle::Solid, 1, 0});
                surface.SelectBrush(CBrush{BrushStyle::Solid, Rgb(255, 255, 255)});
                // Font sizes are in pixels and the boxes in logical units, so they are divided by
                // the pixels per unit and rounded up. A height of 14 plus 2 pixels at 2 pixels per
                // unit gives 8 units, which keeps the label the same size on screen at different
                // zooms.
                const int lineH = int(std::ceil((metrics.height() + 2) / ppu));
                const int descent = int(std::ceil((metrics.descent() + 1) / ppu));
                const QString texts[2] = {BareName(s.Name), Q(s.Material)};
                for (int k = 0; k < 2; ++k) {
                    // A sheet without a material gets no empty box under its name.
                    if (texts[k].isEmpty())
                        continue;
                    const int half = int(std::ceil((metrics.horizontalAdvance(texts[k]) / 2.0 + 4) / ppu));
                    // Y grows upwards here: the first box reaches from the centre line up one line
                    // height, the second from the centre line down. The text's baseline is then
                    // lifted from the lower edge of the box by the descent.
                    const int top = k == 0 ? centre.y() + lineH : centre.y();
                    surface.Rectangle(QPoint(centre.x() - half, top), QPoint(centre.x() + half, top - lineH));
                    surface.TextOutCentred(QPoint(centre.x(), top - lineH + descent), texts[k]);
                }
            }
        }
        // The sheet's number under its lower edge.
        const int below = int(std::ceil((metrics.ascent() + 10) / ppu));
        // Numbers start at 1 and match those in the printed list. The lower of the two corners is
        // taken, so the number stays under the sheet whichever way the rectangle is given.
        surface.TextOutCentred(QPoint((low.x() + high.x()) / 2, std::min(low.y(), high.y()) - below),
                               QString::number(int(i) + 1));
    }
}

// A click beside the sheets or a cancelled choice changes nothing. Otherwise the document assigns
// the file, a part too big for the sheet is reported, and the picture is drawn again either way.
void CFixtureView::AssignAt(double x, double y)
{
    const int i = HitTest(x, y);
    if (i < 0)
        return;
    CFixtureSlotChoice choice;
    if (!ChooseFile || !ChooseFile(doc_.Slots[size_t(i)], choice))
        return;
    CString message;
    if (doc_.AssignSlot(i, choice.Path, choice.Group, choice.Material, choice.FillRemaining, host_.Inches(), message) ==
        kFixturePartTooBig)
        host_.Interaction().ShowMessage(message, MessageKind::information);
    InvalidatePicture();
}

void CFixtureView::mousePressEvent(QMouseEvent* event)
{
    // Zooming by window and measuring use the left button themselves, so while either is active
    // the click belongs to the base view and must not assign a part.
    if (event->button() != Qt::LeftButton || ZoomWindowArmed() || Measuring()) {
        tarnex::ui::CGraphView::mousePressEvent(event);
        return;
    }
    double x = 0, y = 0;
    ScreenToModel(event->position().toPoint(), x, y);
    AssignAt(x, y);
}

void CFixtureView::contextMenuEvent(QContextMenuEvent* event)
{
    double x = 0, y = 0;
    // The event's position is relative to the whole widget, while the model coordinates are worked
    // out from the viewport, so it is mapped over first.
    ScreenToModel(viewport()->mapFrom(this, event->pos()), x, y);
    // The sheet under the pointer is selected before the menu is built, because the enabled state
    // of the entries below is read from the selection.
    SelectAt(x, y);
    QMenu* menu = CreateContextMenu(this);
    // Each sheet command is inserted before this same action, which keeps them in list order above
    // the general entries. In an empty menu it is null and Qt appends instead.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
    for (int id : {kIdDeletePart, kIdCopyPart, kIdPastePart, kIdEditPart}) {
        // The result is used without a test, so each id in this list must have been added in the
        // constructor.
        const CCommand* command = commands_.Find(id);
        auto* action = new QAction(Q(command->Text), menu);
        action->setEnabled(command->IsEnabled());
        QObject::connect(action, &QAction::triggered, this, [this, id] { commands_.Run(id); });
        menu->insertAction(first, action);
    }
    menu->insertSeparator(first);
    menu->exec(event->globalPos());
    delete menu;
}

// The base class gets the new view, and view_ is then read back from it; the cast holds because
// this is the very view created here. Builds the bar, the frame's commands and the Save As
// settings.
CFixtureFrame::CFixtureFrame(CFixtureDocument& doc, tarnex::ui::IDocumentHost& host,
                             const tarnex::nest::CNestServices& services, CConfigData& config, CLaserReg& settings)
    : tarnex::ui::CGraphFrm(doc, host, new CFixtureView(doc, host, config), true), doc_(doc), services_(services),
      config_(config), settings_(settings), view_(static_cast<CFixtureView*>(GraphView()))
{
    SetShowCursorPosition(true);
    setMinimumSize(850, 520);
    // Print and Print Preview are the frame's printout with its lists, not the view's picture.
    view_->Commands().Remove(tarnex::ui::kIdFilePrint);
    view_->Commands().Remove(tarnex::ui::kIdFilePrintPreview);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("id%1").arg(kBar));
    auto* row = new QHBoxLayout(bar);
    row->addWidget(new QLabel(QStringLiteral("Template:"), bar));
    templateName_ = new QLabel(bar);
    templateName_->setObjectName(QStringLiteral("id%1").arg(kIdTemplateName));
    templateName_->setMinimumWidth(160);
    row->addWidget(templateName_);
    properties_ = new QPushButton(QStringLiteral("Properties"), bar);
    properties_->setObjectName(QStringLiteral("id%1").arg(kIdProperties));
    row->addWidget(properties_);
    createNc_ = new QPushButton(QStringLiteral("Create NC"), bar);
    createNc_->setObjectName(QStringLiteral("id%1").arg(kIdCreateNc));
    row->addWidget(createNc_);
    row->addSpacing(24);
    row->addWidget(new QLabel(QStringLiteral("Sheet size:"), bar));
    sheetSize_ = new QLabel(bar);
    sheetSize_->setObjectName(QStringLiteral("id%1").arg(kIdSheetSize));
    sheetSize_->setMinimumWidth(140);
    row->addWidget(sheetSize_);
    row->addStretch(1);
    // The bar sits between the view and the status pane.
    if (auto* body = view_->parentWidget(); body && qobject_cast<QVBoxLayout*>(body->layout()))
        qobject_cast<QVBoxLayout*>(body->layout())->insertWidget(1, bar);
    QObject::connect(properties_, &QPushButton::clicked, this, [this] { Properties(); });
    QObject::connect(createNc_, &QPushButton::clicked, this, [this] { CreateNc(); });

    commands_.Add(kIdProperties, u"Properties", "", [this] { Properties(); });
    // The same condition enables the bar's button in UpdateBar, so the menu and the button agree.
    commands_.Add(
        kIdCreateNc, u"Create NC", "", [this] { CreateNc(); }, [this] { return doc_.HasNamedSlot(); });
    // The report belongs to nest programs; here it does nothing.
    commands_.Add(kIdViewReport, u"View Report", "", [] {});

    tarnex::ui::CSaveAsSpec spec;
    spec.Filter = u"Fixture Nest Files (*fxt) |*.fxt||";
    spec.Extension = u".fxt";
    // Read when Save As asks for it, so a folder stored in the meantime is used.
    spec.Folder = [this] { return settings_.NestFilePath; };
    spec.StoreFolder = [this](const CString& folder) { settings_.SetNestFilePath(folder, config_); };
    SetSaveAs(std::move(spec));

    // An empty result stands for a cancelled dialog, and CreateNc stops on it.
    ChooseProgramPath = [this](const CString& folder, const CString& name, const CString& filter) {
        tarnex::ui::CPersistOpenDlg dialog(false, ExtensionPart(name), name, filter, this);
        dialog.SetInitialFolder(folder);
        if (dialog.DoModal() != QDialog::Accepted || dialog.ChosenFiles().empty())
            return CString();
        return dialog.ChosenFiles().front();
    };
    UpdateBar();
}

std::vector<tarnex::ui::CFrameMenu> CFixtureFrame::Menus() const
{
    return {{u"&Fixture", {kIdProperties, kIdCreateNc}}};
}

QPushButton* CFixtureFrame::Button(int id) const
{
    return id == kIdProperties ? properties_ : id == kIdCreateNc ? createNc_ : nullptr;
}

// Called at the end of the constructor and after each document change, so the bar follows the
// template, the display units and whether any sheet has a part.
void CFixtureFrame::UpdateBar()
{
    templateName_->setText(Q(doc_.Template.Name));
    sheetSize_->setText(SizeText(doc_.Template, InchUnits()));
    createNc_->setEnabled(doc_.HasNamedSlot());
}

void CFixtureFrame::OnDocumentChanged(const CDocChange& change)
{
    tarnex::ui::CGraphFrm::OnDocumentChanged(change);
    UpdateBar();
    view_->InvalidatePicture();
}

void CFixtureFrame::Properties()
{
    // A program that did not read the templates at its start reads them now.
    if (!FixtureTemplates().Config)
        LoadFixtureTemplates(config_, config_.ProgramFolder);
    // The dialog works on the document itself. When it does not end with OK, the document is
    // neither marked as changed nor the view zoomed.
    CFixtureProps dialog(doc_, FixtureTemplates(), Host().Inches(), Host().Interaction(), this);
    if (dialog.DoModal() != tarnex::ui::kIdOk)
        return;
    // The choices change what is saved: the window asks before they are lost.
    doc_.Change(CDocumentBase::kChangeContents);
    view_->ZoomExtents();
}

// Asks for the program's path, writes the fixture program through a nest made for the run, and
// opens the result in its own window. Each question is asked before the writer starts, so a
// refusal leaves the disk as it was.
void CFixtureFrame::CreateNc()
{
    if (!doc_.HasNamedSlot())
        return;
    IInteraction& interaction = Host().Interaction();
    // A fixture not yet saved borrows its title as a file name, such as "Fixture1.fxt", so that a
    // default program name can be derived from it.
    const CString fixturePath = doc_.Path().IsEmpty() ? doc_.Title() + u".fxt" : doc_.Path();
    const tarnex::nc::CNcProgramNaming naming = tarnex::nc::CNcProgramNaming::For(fixturePath, config_, settings_);
    const CString path =
        ChooseProgramPath ? ChooseProgramPath(naming.InitialFolder, naming.DefaultName, naming.Filter) : CString();
    if (path.IsEmpty())
        return;
    if (!MayReplaceOpenProgram(Host(), path))
        return;
    CCncWriter writer(WindowedWriterServices(config_, settings_, interaction));
    // The run works on a copy of the services, since it points them at the local process slots,
    // which end with this function; stored in services_ the pointer would dangle.
    tarnex::nest::CNestServices nestServices = services_;
    nestServices.Interaction = &interaction;
    // The run's nest reads the processes of the sheets' material from the libraries.
    tarnex::nest::CLibraryProcessSlots processes(config_, &interaction);
    nestServices.Processes = &processes;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The run's nest lives for the run only: of its result the window takes the program written.
    tarnex::nest::CNcProgramResult result;
    const int status = writer.WriteFixtureProgram(fixturePath, doc_.ToNcFixture(), nestServices, path, result);
    // The normal cursor is back before a message or a new window can appear.
    QApplication::restoreOverrideCursor();
    if (status == kStatusSuccess) {
        // The writer may report a path of its own; it takes precedence over the one chosen, which
        // serves when none is reported.
        const CString written = result.ProgramPath.IsEmpty() ? path : result.ProgramPath;
        // A window still showing the earlier program is closed first, so that opening the path
        // reads the file just written. If the document is there even after that, its modified mark
        // is removed.
        if (Host().FindDocument(written))
            Host().CloseDocument(written);
        if (CDocumentBase* still = Host().FindDocument(written))
            still->SetModified(false);
        Host().OpenDocumentFile(written);
        return;
    }
    if (status != kNcFileNotCreated && status != kNcCancelled)
        interaction.ShowMessage(writer.StatusMessage(status), MessageKind::warning);
}

// Prints one page: the title, template and sheet list as text, then the table drawn in the room
// left below. Returns false, after a message, when the printer cannot be started.
bool CFixtureFrame::PrintTo(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        Host().Interaction().ShowMessage(u"The printer could not be started.", MessageKind::warning);
        return false;
    }
    const QRect page = painter.viewport();
    const double dpi = printer.resolution();
    // Units of a hundredth of an inch on paper.
    const auto u = [dpi](double v) { return int(std::lround(v * dpi / 100.0)); };
    QFont font(QStringLiteral("Lucida Console"));
    // Qt needs a pixel size above zero, which a very low resolution could otherwise miss.
    font.setPixelSize(std::max(1, u(12)));
    painter.setFont(font);
    // Measured for the printer, since the screen's metrics would give wrong line heights on paper.
    const QFontMetrics m(font, &printer);
    const int line = m.height() + u(3);
    const bool inches = InchUnits();
    const CFixtureTemplate& t = doc_.Template;
    // From here y is the baseline of the current line. Texts drawn into a rectangle therefore
    // start at y less the ascent.
    int y = m.height() + u(15);
    painter.drawText(QRect(0, y - m.ascent(), page.width(), m.height()), Qt::AlignHCenter, Q(doc_.Title()));
    y += line;
    painter.drawText(u(15), y, QStringLiteral("Template: %1").arg(Q(t.Name)));
    painter.drawText(page.width() / 2 + u(7), y, QStringLiteral("Sheet size: %1").arg(SizeText(t, inches)));
    // A description line ends at a line break; one longer than the page is wrapped.
    for (const QString& text : Q(t.Description).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
        // The text is measured one line below the current baseline, and y then moves by the
        // measured height or one line, whichever is more. An empty description line thus still
        // takes up a line.
        const QRect box = painter.boundingRect(QRect(u(15), y + line - m.ascent(), page.width() - u(30), page.height()),
                                               Qt::TextWordWrap, text);
        painter.drawText(box, Qt::TextWordWrap, text);
        y += std::max(line, box.height());
    }
    for (size_t i = 0; i < doc_.Slots.size(); ++i) {
        y += line;
        const CFixturePart& s = doc_.Slots[i];
        if (s.Name.IsEmpty()) {
            painter.drawText(u(15), y, QStringLiteral("%1: Empty").arg(int(i) + 1));
            continue;
        }
        painter.drawText(u(15), y, QStringLiteral("%1: %2").arg(int(i) + 1).arg(Q(s.Material)));
        painter.drawText(page.width() / 4 + u(7), y, Q(s.Name));
    }
    painter.drawText(u(15), page.height() - m.descent(), QDateTime::currentDateTime().toString(Qt::TextDate));
    // The table under the text, as large as the rest of the page allows.
    const double tw = std::max(double(config_.TravelMaxX) - config_.TravelMinX, 1e-3);
    const double th = std::max(double(config_.TravelMaxY) - config_.TravelMinY, 1e-3);
    const int top = y + u(20);
    // The smaller of the two ratios lets the table fit both ways without distortion: 4920 free
    // dots over a width of 120 give 41, 4800 over a height of 60 give 80, so 41 is used. The lower
    // limit keeps the scale positive when the text leaves no room.
    const double scale =
        std::max(1e-6, std::min((page.width() - u(30)) / tw, (page.height() - top - line - u(15)) / th));
    {
        // The block ends the surface before the painter it draws on is ended.
        tarnex::draw::CDrawSurface surface(painter);
        // The origin is put at the left margin and the table's lower edge, with Y upwards. The
        // transform below then moves the travel minimum onto that origin, so tables whose travel
        // starts below zero land in the same place.
        surface.SetMapping(1.0, u(15), top + th * scale, true);
        CTransform2D place;
        place.Set(scale, -config_.TravelMinX, -config_.TravelMinY, 0, 0);
        surface.SetTransform(place);
        // Names and materials are in the list above, so the labels are left out; the sheet numbers
        // connect the drawing with that list.
        view_->DrawFixture(surface, false);
    }
    painter.end();
    return true;
}

namespace {

// Creates a document whose services speak through the host's interaction. Its callbacks keep
// references to that interaction and to the configuration, so both must outlive the document.
std::unique_ptr<CFixtureDocument> MakeDocument(tarnex::ui::IDocumentHost& host,
                                               const tarnex::nest::CNestServices& services, CConfigData& config)
{
    auto doc = std::make_unique<CFixtureDocument>(config);
    tarnex::nest::CNestServices own = services;
    own.Interaction = &host.Interaction();
    doc->SetServices(own);
    CLaserReg* settings = services.Settings;
    IInteraction& interaction = host.Interaction();
    // A sheet's file that is not where the fixture says is looked for once, for every sheet of it.
    doc->LocateMissingFile = [&interaction, settings, &config](CString& path) {
        if (!interaction.AskYesNo(
                CString::Formatted(u"Part file [%s] cannot be found.  Do you want to search for this file?",
                                   path.Str()),
                false))
            return false;
        // A refusal or an empty choice returns false and leaves the path alone. On success the
        // path is replaced, and the folder is stored as the part folder, where the next search
        // begins.
        const CString found = interaction.ChooseFile(u"Open", settings ? settings->PartFilePath : CString(), u"*");
        if (found.IsEmpty())
            return false;
        if (settings)
            settings->SetPartFilePath(FolderPart(found), config);
        path = found;
        return true;
    };
    // A saved fixture's template and placing start the next new one.
    doc->AfterSave = [settings](const CFixtureDocument& saved) {
        if (!settings)
            return;
        settings->TemplateName = saved.Template.Name;
        settings->PartLocation = saved.Location;
        settings->PartOffset = saved.Offset;
        settings->ZUpDistance = saved.ZDistance;
    };
    return doc;
}

// Gives the document and its frame to the host. The reference is taken before the pointer is moved
// and stays good, because the move changes the owner and not the object.
void Show(tarnex::ui::IDocumentHost& host, std::unique_ptr<CFixtureDocument> document,
          const tarnex::nest::CNestServices& services, CConfigData& config)
{
    CFixtureDocument& doc = *document;
    auto* frame = new CFixtureFrame(doc, host, services, config, *services.Settings);
    host.AddDocument(std::move(document), frame);
    frame->FixtureView().ZoomExtents();
    Last() = frame;
}

} // namespace

bool OpenFixtureWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services,
                       CConfigData& config, const CString& path)
{
    std::unique_ptr<CFixtureDocument> document = MakeDocument(host, services, config);
    const int status = document->Load(path);
    // On failure the document goes away with its pointer before any window exists.
    if (status != kStatusSuccess) {
        host.Interaction().ShowMessage(StatusText(status), MessageKind::warning);
        return false;
    }
    Show(host, std::move(document), services, config);
    return true;
}

bool NewFixtureWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services, CConfigData& config)
{
    // Counts through the whole program run: the windows are titled Fixture1, Fixture2 and so on,
    // and a closed window's number is not used again.
    static int count = 0;
    std::unique_ptr<CFixtureDocument> document = MakeDocument(host, services, config);
    document->SetTitle(CString::Formatted(u"Fixture%i", ++count));
    if (const CLaserReg* s = services.Settings) {
        // A template name that is no longer in the list leaves the document with the template it
        // was created with.
        if (const CFixtureTemplate* t = FixtureTemplates().List.Find(s->TemplateName))
            document->Template = *t;
        document->Location = s->PartLocation;
        document->Offset = s->PartOffset;
        document->ZDistance = s->ZUpDistance;
        // Comes after the template is set, so that the slots are reset for the template now in
        // use.
        document->ResetSlots();
    }
    Show(host, std::move(document), services, config);
    return true;
}

// Null before the first fixture window is shown and again once the last one shown is destroyed,
// even if older ones are still open.
CFixtureFrame* LastFixtureWindow() { return Last().data(); }

} // namespace tarnex::nestui::ui

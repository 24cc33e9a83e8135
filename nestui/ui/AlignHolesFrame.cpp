/*
 * Lets the user confirm or move two probe holes over a picture of a nest layout and hands the
 * accepted values back to the caller. CWindowedHoleAlignment::AlignHoles builds the document,
 * frame and view, sets the holes and then blocks in RunModal until OK or Cancel. The frame's
 * holes_ is the shared state, in inches: the edits show it in the user's unit and the view draws
 * it. Both OK and a click on a circle first pass the edits through TakeValues, and the holes reach
 * the caller and the configuration only after OK.
 */
#include "nestui/ui/AlignHolesFrame.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestServices.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"
#include "platform/Transform2D.h"
#include "platform/draw/DrawSurface.h"
#include "platform/ui/DocumentHost.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarnex::nestui::ui {
namespace {

// Millimetres per inch. Holes and travel limits are held in inches, and only the edits and their
// messages are converted.
constexpr double kMm = 25.4;

// A sample of what the view draws, on the view's background: a line, or a probe hole with its
// crosshair, or the nozzle's crosshair.
class CLegendBox : public QWidget {
public:
    enum class Kind { line, probeHole, nozzle };
    CLegendBox(Kind kind, uint32_t back, uint32_t colour, uint32_t cross, QWidget* parent)
        : QWidget(parent), kind_(kind), back_(back), colour_(colour), cross_(cross)
    {
        setFixedSize(36, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace tarnex::draw;
        QPainter painter(this);
        CDrawSurface surface(painter);
        surface.SetMapping(1.0, 0, 0, false);
        surface.SelectPen(CPen{PenStyle::Null, 1, 0});
        surface.SelectBrush(CBrush{BrushStyle::Solid, back_});
        surface.Rectangle(QPoint(0, 0), QPoint(width(), height()));
        const QPoint c(width() / 2, height() / 2);
        // A line sample ends here; the two other kinds go on to the crosshair below.
        if (kind_ == Kind::line) {
            surface.SelectPen(CPen{PenStyle::Solid, 1, colour_});
            surface.MoveTo(QPoint(2, c.y()));
            surface.LineTo(QPoint(width() - 2, c.y()));
            return;
        }
        // The crosshair's arm: 18 / 2 - 2 = 7 pixels, which keeps a margin at the top and bottom
        // and reaches past the ring of radius 5.
        const int half = height() / 2 - 2;
        if (kind_ == Kind::probeHole) {
            surface.SelectPen(CPen{PenStyle::Solid, 1, colour_});
            surface.SelectBrush(CBrush{BrushStyle::Null, 0});
            // 32 steps of pi / 16 need 33 points: the last one, at 2 pi, repeats the first and
            // closes the ring.
            QPoint ring[33];
            for (int i = 0; i <= 32; ++i)
                ring[i] = c + QPoint(int(std::lround(5 * std::cos(i * M_PI / 16))),
                                     int(std::lround(5 * std::sin(i * M_PI / 16))));
            surface.Polyline(ring, 33);
        }
        surface.SelectPen(CPen{PenStyle::Solid, 1, cross_});
        surface.MoveTo(c - QPoint(half, 0));
        surface.LineTo(c + QPoint(half, 0));
        surface.MoveTo(c - QPoint(0, half));
        surface.LineTo(c + QPoint(0, half));
    }

private:
    Kind kind_;
    uint32_t back_, colour_, cross_;
};

} // namespace

CAlignHolesView::CAlignHolesView(CAlignHolesDoc& doc, const CLaserReg& settings, const CConfigData& config)
    : tarnex::ui::CGraphView(&doc), doc_(doc), config_(config)
{
    const CString item(u"Hole Align Dialog");
    back_ = settings.GetColor(item, CString(), 2);
    cut_ = settings.GetColor(item, CString(), 1);
    sheet_ = settings.GetColor(u"Nests", u"Nest Sheet Outline", 0);
    void_ = settings.GetColor(u"Nests", u"Nest Sheet Void", 0);
    preprocessed_ = settings.GetColor(item, u"Preprocessed Features", 0);
    nozzle_ = settings.GetColor(item, u"Nozzle Crosshairs", 0);
    probe_ = settings.GetColor(item, u"Probe Crosshairs", 0);
    probeHole_ = settings.GetColor(item, u"Probe Holes", 0);
}

void CAlignHolesView::GetExtents(double& width, double& height, bool) const
{
    width = doc_.Width;
    height = doc_.Height;
}

void CAlignHolesView::GetOrigin(double& x, double& y) const { x = 0, y = 0; }

void CAlignHolesView::OnDraw(tarnex::draw::CDrawSurface& surface)
{
    using tarnex::draw::CPen;
    using tarnex::draw::PenStyle;
    surface.SelectPen(CPen{PenStyle::Solid, 1, sheet_});
    // The entry, its sheet or the sheet's outline may each be missing; a plain rectangle from the
    // origin to the document's sheet maximum is drawn then.
    const CSheetEntry* entry = doc_.Nest().FindSheetEntry(doc_.Layout().Sheet);
    const CSheet* sheet = entry && entry->Sheet ? entry->Sheet.get() : nullptr;
    if (sheet && sheet->Outline) {
        // A remnant: its own outline, and its voids in the void pen.
        const tarnex::part::CPartServices& services = tarnex::nest::PartServicesOf(doc_.Nest().Services());
        const CTransform2D view = surface.Transform();
        sheet->Outline->Draw(surface, view, services);
        surface.SelectPen(CPen{PenStyle::Solid, 1, void_});
        for (const CPartFeature* v : sheet->Voids)
            v->Draw(surface, view, services);
    } else {
        surface.MoveToModel(0, 0);
        surface.LineToModel(doc_.SheetMaxX, 0);
        surface.LineToModel(doc_.SheetMaxX, doc_.SheetMaxY);
        surface.LineToModel(0, doc_.SheetMaxY);
        surface.LineToModel(0, 0);
    }
    // The frame makes the view first and calls SetFrame afterwards. A drawing without a frame has
    // no holes to show and stops at the sheet.
    if (!frame_)
        return;
    const CProbeHole(&holes)[2] = frame_->Holes();
    const CTransform2D view = surface.Transform();
    double ox = 0, oy = 0;
    // Where the view puts the model's origin. The parts need this shift in model units, so it is
    // divided by the scale below.
    view.Apply(0, 0, ox, oy);
    // The scale is a divisor below, so a value that is not positive is replaced by 1.
    const double scale = view.Scale() > 0 ? view.Scale() : 1;
    for (const CInstanceList* list : doc_.Layout().InstanceLists) {
        const CPart* part = doc_.Nest().FindPart(list->Part);
        // A part that is not loaded ends the drawing there.
        if (!part)
            break;
        const tarnex::part::CPartServices& services = part->Services();
        for (const CPartInstance* instance : list->Instances) {
            // The placement on the sheet without the view, for comparing circles with the probe
            // holes, which are in sheet coordinates too. The transform t below is for drawing.
            const CTransform2D place = CAlignHolesModel::Placement(*instance);
            // The instance's placement, then the view's.
            CTransform2D t;
            // With scale 2, ox 100 and XMatrix 30, the X shift passed is 30 + 100 / 2 = 80 model
            // units.
            t.Set(scale, instance->XMatrix + ox / scale, instance->YMatrix + oy / scale, instance->Angle,
                  instance->Mirror);
            surface.SetTransform(t);
            surface.SelectPen(CPen{PenStyle::Solid, 1, cut_});
            for (const CPartFeature* f : part->Features)
                f->Draw(surface, t, services);
            if (part->Outline && !part->Outline->IsExcluded())
                part->Outline->Draw(surface, t, services);
            for (const CPartFeature* f : part->PreProcessed) {
                double cx = 0, cy = 0, r = 0;
                // PlacedCircle has to come first, because it fills the centre and radius that
                // MatchProbeHole reads. A feature it turns down, or a circle that matches neither
                // hole, keeps the preprocessed colour.
                const bool match = CAlignHolesModel::PlacedCircle(*part, *f, place, cx, cy, r) &&
                                   MatchProbeHole(cx, cy, r, f->Extents.MinX, f->Extents.MaxX, holes,
                                                  frame_->Model().NozzleLow(), frame_->Model().NozzleHigh()) != 0;
                surface.SelectPen(CPen{PenStyle::Solid, 1, match ? probeHole_ : preprocessed_});
                f->Draw(surface, t, services);
            }
            // Put back for the crosshairs below, which are given in sheet coordinates and not in
            // those of the last part drawn.
            surface.SetTransform(view);
        }
    }
    for (const CProbeHole& h : holes) {
        const double l = CrosshairHalfLength(h.D);
        // Each hole gets two crosshairs of one size: the probe's on the hole, and the nozzle's
        // shifted in X by the configured distance. With X at 20 and a distance of 3 they stand at
        // 20 and 17.
        for (const auto& [x, colour] : {std::pair{h.X, probe_}, std::pair{h.X - config_.NozzleToProbe, nozzle_}}) {
            surface.SelectPen(CPen{PenStyle::Solid, 1, colour});
            surface.MoveToModel(x - l, h.Y);
            surface.LineToModel(x + l, h.Y);
            surface.MoveToModel(x, h.Y - l);
            surface.LineToModel(x, h.Y + l);
        }
    }
}

void CAlignHolesView::PickAt(double x, double y)
{
    double cx = 0, cy = 0, r = 0;
    // A click that hits no preprocessed circle changes nothing and does not read the edits.
    if (frame_ && frame_->Model().FindPreprocessedCircleAt(x, y, cx, cy, r))
        frame_->PickHole(cx, cy, r);
}

void CAlignHolesView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, an armed zoom window and measuring stay with the base class, so a left click
    // picks a hole only when the view has no other use for it.
    if (event->button() != Qt::LeftButton || ZoomWindowArmed() || Measuring()) {
        tarnex::ui::CGraphView::mousePressEvent(event);
        return;
    }
    double x = 0, y = 0;
    ScreenToModel(event->position().toPoint(), x, y);
    PickAt(x, y);
}

// The base class takes the new view first, which is why view_ can be read back from GraphView in
// the initializers. SetFrame then gives the view its way to the holes, and it must come before
// SetHoles so that the first picture has them.
CAlignHolesFrame::CAlignHolesFrame(CAlignHolesDoc& doc, tarnex::ui::IDocumentHost& host, const CLaserReg& settings,
                                   const CConfigData& config, double nozzleLow, double nozzleHigh)
    : tarnex::ui::CGraphFrm(doc, host, new CAlignHolesView(doc, settings, config), true), config_(config),
      model_(doc.Nest(), doc.Layout(), nozzleLow, nozzleHigh), view_(static_cast<CAlignHolesView*>(GraphView()))
{
    SetShowCursorPosition(true);
    view_->SetFrame(this);
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("id%1").arg(kPane));
    auto* column = new QVBoxLayout(pane);
    column->addWidget(new QLabel(
        QStringLiteral("Confirm probe hole locations.  Enter new values or select preprocessed holes."), pane));
    auto* grid = new QGridLayout;
    const char* heads[] = {"X", "Y", "Diameter"};
    for (int c = 0; c < 3; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(heads[c]), pane), 0, c + 1);
    for (int row = 0; row < 2; ++row) {
        grid->addWidget(
            new QLabel(row == 0 ? QStringLiteral("1st Ref. hole:") : QStringLiteral("2nd Ref. hole:"), pane), row + 1,
            0);
        for (int c = 0; c < 3; ++c) {
            auto* edit = new QLineEdit(pane);
            // Ids run on from kHole1X by row and column: the second hole's diameter is 1010 + 1 *
            // 3 + 2 = 1015, which is kHole2D. The same row * 3 + c is the index into edits_, and
            // ShowValues and TakeValues depend on that order.
            edit->setObjectName(QStringLiteral("id%1").arg(kHole1X + row * 3 + c));
            edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000.000")) + 12);
            grid->addWidget(edit, row + 1, c + 1);
            edits_[static_cast<size_t>(row * 3 + c)] = edit;
        }
    }
    // What the view's pens stand for.
    auto* legend = new QGridLayout;
    const CString item(u"Hole Align Dialog");
    const uint32_t back = settings.GetColor(item, CString(), 2);
    const uint32_t probeCross = settings.GetColor(item, u"Probe Crosshairs", 0);
    using Kind = CLegendBox::Kind;
    const struct {
        int id;
        const char* text;
        Kind kind;
        uint32_t colour, cross;
    } samples[] = {
        {kLegendLaserCut, "Laser Cut Features", Kind::line, settings.GetColor(item, CString(), 1), 0},
        {kLegendPreprocessed, "Preprocessed Features", Kind::line, settings.GetColor(item, u"Preprocessed Features", 0),
         0},
        {kLegendProbeHole, "Probe Hole", Kind::probeHole, settings.GetColor(item, u"Probe Holes", 0), probeCross},
        {kLegendNozzle, "Nozzle Range", Kind::nozzle, 0, settings.GetColor(item, u"Nozzle Crosshairs", 0)},
    };
    int at = 0;
    for (const auto& sample : samples) {
        auto* box = new CLegendBox(sample.kind, back, sample.colour, sample.cross, pane);
        box->setObjectName(QStringLiteral("id%1").arg(sample.id));
        // Two samples to a row, each a box followed by its label. The last sample, at 3, goes to
        // row 1 with its box in column 2 and its label in column 3.
        legend->addWidget(box, at / 2, (at % 2) * 2);
        legend->addWidget(new QLabel(QString::fromUtf8(sample.text), pane), at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), pane);
    ok->setObjectName(QStringLiteral("id1"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), pane);
    cancel->setObjectName(QStringLiteral("id2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* row = new QHBoxLayout;
    row->addLayout(grid);
    row->addSpacing(24);
    row->addLayout(legend);
    row->addStretch(1);
    row->addLayout(buttons);
    column->addLayout(row);
    // Index 0 puts the pane at the top of the layout that holds the view.
    if (auto* body = qobject_cast<QVBoxLayout*>(view_->parentWidget()->layout()))
        body->insertWidget(0, pane);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // The configured reference holes are starting values; AlignHoles replaces them with the
    // caller's before it adds the window to the host.
    const CProbeHole holes[2] = {{config.RefHole1[0], config.RefHole1[1], config.RefHole1[2]},
                                 {config.RefHole2[0], config.RefHole2[1], config.RefHole2[2]}};
    SetHoles(holes);
}

// Takes the holes in inches and as they are: ranges are checked when TakeValues reads the edits,
// not here.
void CAlignHolesFrame::SetHoles(const CProbeHole (&holes)[2])
{
    holes_[0] = holes[0], holes_[1] = holes[1];
    ShowValues();
    view_->InvalidatePicture();
}

void CAlignHolesFrame::ShowValues()
{
    const bool inch = InchUnits();
    for (int i = 0; i < 6; ++i) {
        // i / 3 gives the hole and i % 3 its value, so edit 4 is the Y of the second hole.
        const CProbeHole& h = holes_[i / 3];
        const double v = (i % 3 == 0 ? h.X : i % 3 == 1 ? h.Y : h.D) * (inch ? 1 : kMm);
        // Three decimals in inches and two in millimetres: a diameter of 0.5 shows as 0.500 or
        // 12.70. TakeValues reads this text back, so the holes then take on the rounded values.
        edits_[static_cast<size_t>(i)]->setText(QString::fromStdString(FormatFixed(v, inch ? 3 : 2)));
    }
}

bool CAlignHolesFrame::TakeValues()
{
    const bool inch = InchUnits();
    const double f = inch ? 1 : kMm;
    // The edits go into a copy, so a bad value in a later edit leaves both of the frame's holes as
    // they were.
    CProbeHole holes[2] = {holes_[0], holes_[1]};
    for (int i = 0; i < 6; ++i) {
        QLineEdit* edit = edits_[static_cast<size_t>(i)];
        double v = 0;
        // A NaN would pass the range test below, because each comparison with it is false. Values
        // that are not finite therefore count as no number.
        const bool number = ParseDouble(edit->text().trimmed().toStdString(), v) && std::isfinite(v);
        // The diameter has no branch below and keeps these wide limits. X is held to the model's
        // nozzle range and Y to the configured travel.
        double low = -1e30, high = 1e30;
        if (i % 3 == 0)
            low = model_.NozzleLow() * f, high = model_.NozzleHigh() * f;
        else if (i % 3 == 1)
            low = config_.TravelMinY * f, high = config_.TravelMaxY * f;
        // The limits are converted to the user's unit and not the value to inches, so the message
        // can quote them as the user would type them: a limit of 60 inches reads 1524.00 in
        // millimetres.
        if (!number || v < low || v > high) {
            const int decimals = inch ? 3 : 2;
            const CString text = number ? CString(u"Enter a number between ") + CString(FormatFixed(low, decimals)) +
                                              u" and " + CString(FormatFixed(high, decimals)) + u"."
                                        : CString(u"Enter a number.");
            Host().Interaction().ShowMessage(text, MessageKind::warning);
            // The first bad edit ends the check and is left selected, ready to be typed over.
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        CProbeHole& h = holes[i / 3];
        (i % 3 == 0 ? h.X : i % 3 == 1 ? h.Y : h.D) = v / f;
    }
    holes_[0] = holes[0], holes_[1] = holes[1];
    return true;
}

// Moves a probe hole onto a circle clicked in the view. The edits are taken first, because
// ShowValues rewrites all six and would otherwise discard what was typed. If one of them is bad,
// its message is shown and the pick is dropped.
void CAlignHolesFrame::PickHole(double x, double y, double radius)
{
    if (!TakeValues())
        return;
    // The qualified name is needed, since this member hides the free function of the same name.
    tarnex::nestui::PickHole(holes_, x, y, radius);
    ShowValues();
    view_->InvalidatePicture();
}

int CAlignHolesFrame::RunModal()
{
    // The other windows are disabled and the menus limited for the span of the loop, and both are
    // undone in reverse order after it.
    Host().EnableFrames(false, this);
    if (LimitMenus)
        LimitMenus(true);
    QEventLoop loop;
    loop_ = &loop;
    // An answer given before this point finds loop_ null and can only set done_. Entering the loop
    // then would wait for a quit that has already been missed.
    if (!done_)
        loop.exec();
    // The loop is a local object, so the pointer is dropped before it goes out of scope.
    loop_ = nullptr;
    if (LimitMenus)
        LimitMenus(false);
    Host().EnableFrames(true, nullptr);
    return result_;
}

// Ends the run with result 1 once the edits are valid and a question from the model, if there is
// one, is answered Yes. After a bad value or a No the window stays open; after a No the values
// just taken remain in holes_.
void CAlignHolesFrame::OnOK()
{
    if (!TakeValues())
        return;
    // The question judges the values as taken now, not the last picture of them.
    if (const int question = model_.OkQuestion(holes_))
        if (!Host().Interaction().AskYesNo(CString(StringTableText(question)), false))
            return;
    result_ = 1;
    done_ = true;
    if (loop_)
        loop_->quit();
}

// Picks and checked edits may have changed holes_ by now, but AlignHoles does not read them for
// result 2.
void CAlignHolesFrame::OnCancel()
{
    result_ = 2;
    done_ = true;
    if (loop_)
        loop_->quit();
}

void CAlignHolesFrame::closeEvent(QCloseEvent* event)
{
    if (!done_) {
        // Closing is Cancel; the window goes once the loop is over.
        OnCancel();
        event->ignore();
        return;
    }
    // Reached once an answer is in. Refusing an earlier close keeps the frame in place while
    // RunModal is still running in it.
    tarnex::ui::CGraphFrm::closeEvent(event);
}

// Runs the window for one layout and returns true after OK. Each array holds X, Y and diameter in
// inches, as starting values on entry and as the answer after OK; Cancel leaves them and the
// configuration unchanged.
bool CWindowedHoleAlignment::AlignHoles(const CNest& nest, const CNestLayout& layout, float (&hole1)[3],
                                        float (&hole2)[3])
{
    auto doc = std::make_unique<CAlignHolesDoc>(nest, layout);
    // Taken before the pointer is moved into the host, because the frame goes on using the
    // document by reference.
    CAlignHolesDoc& d = *doc;
    // The machine's X travel serves as the nozzle range, which limits the X values in TakeValues.
    auto* frame = new CAlignHolesFrame(d, host_, settings_, config_, config_.TravelMinX, config_.TravelMaxX);
    const CProbeHole holes[2] = {{hole1[0], hole1[1], hole1[2]}, {hole2[0], hole2[1], hole2[2]}};
    frame->SetHoles(holes);
    frame->LimitMenus = LimitMenus;
    host_.AddDocument(std::move(doc), frame);
    frame->AlignView()->OnInitialUpdate();
    current_ = frame;
    const int result = frame->RunModal();
    if (result == 1) {
        const CProbeHole(&h)[2] = frame->Holes();
        float* targets[2] = {hole1, hole2};
        // Accepted holes also become the configuration's reference holes, narrowed from double to
        // float like the caller's.
        float* stored[2] = {config_.RefHole1, config_.RefHole2};
        for (int i = 0; i < 2; ++i) {
            const float v[3] = {float(h[i].X), float(h[i].Y), float(h[i].D)};
            std::copy(v, v + 3, targets[i]);
            std::copy(v, v + 3, stored[i]);
        }
    }
    // Closed last, since the holes above are read straight out of the frame.
    frame->CloseWithoutAsking();
    current_ = nullptr;
    return result == 1;
}

} // namespace tarnex::nestui::ui

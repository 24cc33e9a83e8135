/*
 * Builds the shape library dialog: a list of shapes, edit fields for the chosen shape's values and
 * a live preview, ending in a part file. Choosing a row runs ShowShape, which selects the shape in
 * model_ and fills the fields from it. Typing in a field or leaving it writes back to the model
 * through ValueTyped and ValueLeft, and Refresh then updates the size text and the preview, which
 * reads its drawing from that same model. OnOK checks the shown values, asks for a path and has
 * the model create the part.
 */
#include "cad/ui/ShapeEdit.h"

#include "common/curves/Curve.h"
#include "common/curves/CurveMeasure.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/Path.h"
#include "platform/draw/ArcDraw.h"
#include "platform/draw/DrawSurface.h"
#include "platform/ui/Colours.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/PersistOpenDlg.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <ctime>

using namespace tarnex::curves;

namespace tarnex::cad::ui {

namespace {

constexpr uint32_t kPreviewBlue = draw::Rgb(136, 196, 255);
constexpr uint32_t kGridBlue = draw::Rgb(89, 172, 255);
constexpr uint32_t kEntityBlue = draw::Rgb(0, 0, 160);
constexpr int kThumbnail = 80;

// The entities through the surface's transform, lines and arcs.
void DrawEntities(draw::CDrawSurface& dc, const CCadFile& drawing)
{
    const CTransform2D& t = dc.Transform();
    for (const CEntityData* e : drawing.Entities) {
        const Curve* c = e->Geometry.get();
        if (!c)
            continue;
        Point2 s, en;
        CurveStartPoint(c, &s);
        CurveEndPoint(c, &en);
        if (c->kind == CURVE_LINE) {
            dc.MoveToModel(s.x, s.y);
            dc.LineToModel(en.x, en.y);
        } else if (c->kind == CURVE_ARC) {
            Point2 centre;
            int direction = 1;
            ArcCurveCenter(c, &centre);
            ArcCurveDirection(c, &direction);
            draw::CArcDraw::DrawArc(dc, s.x, s.y, centre.x, centre.y, en.x, en.y, t, direction == 1 ? 1 : 0, 0.0005);
        }
    }
}

} // namespace

// Builds the shape into a drawing of its own, so making a picture leaves the model's current
// drawing alone.
QImage ShapePicture(const CShape& shape, QSize size)
{
    CCadFile drawing;
    drawing.FindOrAddLayer(CString(u"ShapeLib"))->Flag = 1;
    shape.BuildDrawing(drawing);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const double w = drawing.Width, h = drawing.Height;
    const int margin = std::max(3, size.width() / 12);
    const double cw = size.width() - 2 * margin, ch = size.height() - 2 * margin;
    // A drawing without extent or entities gives a plain white image; this also keeps the scale
    // below from dividing by zero, since a flat drawing still has one side above 0.
    if (!(w > 0 || h > 0) || drawing.Entities.IsEmpty())
        return image;
    // Fits the height first and falls back to the width if that overflows. In an 80 x 80 thumbnail
    // the margin is 6, leaving 68 pixels: a 4 by 2 shape gets 68 / 2 = 34, but 34 * 4 = 136 is too
    // wide, so the scale becomes 68 / 4 = 17.
    double s = h > 0 ? ch / h : cw / w;
    if (w > 0 && s * w > cw)
        s = cw / w;
    draw::CDrawSurface dc(painter);
    dc.SetupBottomLeft(size.height(), margin, margin);
    dc.SetAntialiasing(true);
    CTransform2D t;
    // The offsets are in drawing units: half of the spare room, less the drawing's minimum, which
    // centres it. In the 4 by 2 example that is 0 across and (68 / 17 - 2) / 2 = 1 unit up.
    t.Set(s, (cw / s - w) / 2 - drawing.MinX, (ch / s - h) / 2 - drawing.MinY, 0, 0);
    dc.SetTransform(t);
    dc.SelectPen({draw::PenStyle::Solid, size.width() > 100 ? 2 : 1, kEntityBlue});
    DrawEntities(dc, drawing);
    return image;
}

CShapePreview::CShapePreview(const CShapeEditModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    // Qt does not clear the background of an opaque widget, so Paint has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 200);
}

void CShapePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, size());
}

// Draws through the same Paint as the widget. The new image starts with undefined pixels, which
// Paint's first fill overwrites.
QImage CShapePreview::Render(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    Paint(painter, size);
    return image;
}

void CShapePreview::Paint(QPainter& painter, QSize size) const
{
    painter.setClipRect(QRect(QPoint(0, 0), size));
    painter.fillRect(QRect(QPoint(0, 0), size), tarnex::ui::ToQColor(kPreviewBlue));
    const CCadFile& drawing = model_.Drawing();
    if (drawing.Entities.IsEmpty())
        return;
    const CShapeEditModel::CPreviewFit fit = model_.PreviewFit(size.width(), size.height());
    const double minX = drawing.MinX, minY = drawing.MinY;
    draw::CDrawSurface dc(painter);
    dc.SetupBottomLeft(size.height(), 8, 8);
    CTransform2D t;
    // The fit counts from the drawing's lower left corner, so the minimum is subtracted here and
    // added back to the grid bounds below.
    t.Set(fit.Scale, fit.OffsetX - minX, fit.OffsetY - minY, 0, 0);
    dc.SetTransform(t);
    if (fit.Grid) {
        dc.SelectPen({draw::PenStyle::Dot, 1, kGridBlue});
        const double x0 = fit.X0 + minX, x1 = fit.X1 + minX, y0 = fit.Y0 + minY, y1 = fit.Y1 + minY;
        // Starting from the truncated bound puts the first line on a whole coordinate: from 2.7 it
        // starts at 2. The step must be above 0 whenever the fit asks for a grid, or these loops
        // would not end.
        for (double y = std::trunc(y0); y < y1; y += fit.Step) {
            dc.MoveToModel(x0, y);
            dc.LineToModel(x1, y);
        }
        for (double x = std::trunc(x0); x <= x1; x += fit.Step) {
            dc.MoveToModel(x, y0);
            dc.LineToModel(x, y1);
        }
    }
    // The shape comes after the grid so that its outline lies on top of the dotted lines.
    dc.SelectPen({draw::PenStyle::Solid, 2, kEntityBlue});
    DrawEntities(dc, drawing);
}

CShapeEdit::CShapeEdit(const CCadServices& services, IInteraction& interaction, bool inchDisplay, QWidget* parent)
    : CDialogBase(CShapeEditModel::kDialogId, QStringLiteral("Shape Library"), parent), services_(services),
      interaction_(interaction), model_(inchDisplay)
{
    setObjectName(QStringLiteral("CShapeEdit"));
    SetInteraction(&interaction);
    // The default chooser returns an empty string when the save dialog is cancelled, which OnOK
    // takes as "stop and stay open".
    ChoosePath = [this](const CString& proposed, const CString& folder) {
        tarnex::ui::CPersistOpenDlg save(false, CString(u"prt"), proposed, CString(u"Part Files (*.prt) |*.prt||"),
                                         this);
        save.setWindowTitle(QStringLiteral("Save Part As"));
        save.SetInitialFolder(folder);
        if (save.DoModal() != QDialog::Accepted || save.ChosenFiles().empty())
            return CString();
        return save.ChosenFiles().front();
    };

    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    list_ = new QListWidget(this);
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(kThumbnail, kThumbnail));
    // Each name whole under its picture, at whatever font.
    const QFontMetrics metrics = list_->fontMetrics();
    int widest = 0;
    for (const auto& shape : model_.Shapes())
        widest = std::max(widest, metrics.horizontalAdvance(Q(shape->Name)));
    // Leaves room for two lines of text under the picture: with a line spacing of 15 the height is
    // max(114, 94 + 30) = 124.
    const QSize cell(std::max(kThumbnail + 40, widest + 16),
                     std::max(kThumbnail + 34, kThumbnail + 14 + 2 * metrics.lineSpacing()));
    list_->setGridSize(cell);
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setWordWrap(true);
    list_->setMinimumWidth(2 * cell.width() + 24);
    AddControl(CShapeEditModel::kList, list_);
    // Items are added in the order of the model's shapes, because the row number is later used as
    // the shape index.
    for (const auto& shape : model_.Shapes())
        list_->addItem(new QListWidgetItem(
            QIcon(QPixmap::fromImage(ShapePicture(*shape, QSize(kThumbnail, kThumbnail)))), Q(shape->Name)));
    body->addWidget(list_);

    auto* middle = new QVBoxLayout;
    picture_ = new QLabel(this);
    picture_->setFixedSize(160, 120);
    picture_->setFrameShape(QFrame::Panel);
    picture_->setFrameShadow(QFrame::Sunken);
    AddControl(CShapeEditModel::kPicture, picture_);
    name_ = new QLabel(this);
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    AddControl(CShapeEditModel::kName, name_);
    middle->addWidget(picture_, 0, Qt::AlignHCenter);
    middle->addWidget(name_, 0, Qt::AlignHCenter);
    // Values 0 to 3 in the first column, 4 to 7 in the second, 8 and 9, then 10 and 11 below.
    auto* values = new QGridLayout;
    for (int i = 0; i < CShape::kParameters; ++i) {
        int row = 0, column = 0;
        if (i < 4)
            row = i, column = 0;
        else if (i < 8)
            row = i - 4, column = 1;
        else
            row = 4 + (i - 8) / 2, column = (i - 8) % 2;
        labels_[size_t(i)] = new QLabel(this);
        AddControl(CShapeEditModel::LabelId(i), labels_[size_t(i)]);
        edits_[size_t(i)] = new QLineEdit(this);
        edits_[size_t(i)]->setMaximumWidth(90);
        AddControl(CShapeEditModel::EditId(i), edits_[size_t(i)]);
        // Each value takes three grid columns: label, edit and unit. Value 9, for example, lands
        // in row 4 with its label in grid column 3.
        values->addWidget(labels_[size_t(i)], row, column * 3);
        values->addWidget(edits_[size_t(i)], row, column * 3 + 1);
        // A value whose UnitId is 0 gets no unit label, and its entry in units_ stays null;
        // UpdateControls tests for that.
        if (CShapeEditModel::UnitId(i)) {
            units_[size_t(i)] = new QLabel(this);
            AddControl(CShapeEditModel::UnitId(i), units_[size_t(i)]);
            values->addWidget(units_[size_t(i)], row, column * 3 + 2);
        }
        const int index = i;
        // textEdited reports the user's typing, not text set by the program. Leaving the field is
        // handled for values 0 to 7; the others are taken as they are typed and again at OK.
        connect(edits_[size_t(i)], &QLineEdit::textEdited, this,
                [this, index](const QString& text) { ValueTyped(index, text); });
        if (i <= 7)
            connect(edits_[size_t(i)], &QLineEdit::editingFinished, this, [this, index] { ValueLeft(index); });
    }
    middle->addLayout(values);
    middle->addStretch(1);
    body->addLayout(middle);

    auto* right = new QVBoxLayout;
    preview_ = new CShapePreview(model_, this);
    AddControl(CShapeEditModel::kPreview, preview_);
    right->addWidget(preview_, 1);
    size_ = new QLabel(this);
    AddControl(CShapeEditModel::kSize, size_);
    right->addWidget(size_, 0, Qt::AlignHCenter);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Material and process:"), this));
    material_ = new QComboBox(this);
    // Items follow the order of ProcessEntries, as OnOK passes the selected position on as the
    // material index. A process outside 0 to 11 has no name to look up and leaves the text after
    // the dash empty.
    for (const CProcParmEntry* entry : services.Config.ProcessEntries) {
        const int p = entry->Process;
        material_->addItem(
            Q(entry->Material + u" - " + (p >= 0 && p < 12 ? services.Config.ProcessNames[p] : CString())));
    }
    AddControl(CShapeEditModel::kMaterial, material_);
    bottom->addWidget(material_, 1);
    bottom->addStretch(1);
    bottom->addWidget(AddButton(tarnex::ui::kIdOk, new QPushButton(QStringLiteral("Create Part"), this)));
    bottom->addWidget(AddButton(tarnex::ui::kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(bottom);

    // Connected after the list is filled and the other controls exist, since ShowShape uses them.
    // Row -1 means that nothing is current.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ShowShape(row);
    });
    resize(980, 560);
}

bool CShapeEdit::OnInitDialog()
{
    const bool ok = CDialogBase::OnInitDialog();
    // Setting a row that is already current emits no signal, so ShowShape is also called directly
    // to make sure the first shape is loaded.
    list_->setCurrentRow(0);
    ShowShape(0);
    material_->setCurrentIndex(ShapeMaterialIndex(services_.Config, services_.Settings.ShapeMaterial));
    return ok;
}

// Hidden rows are left out, so a value the current shape does not use can neither fill an edit nor
// fail the check at OK.
void CShapeEdit::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    std::vector<CFormRow> rows;
    for (CFormRow& row : model_.Rows())
        if (row.IsShown())
            rows.push_back(std::move(row));
    tarnex::ui::ExchangeRows(dx, rows, false);
}

void CShapeEdit::UpdateControls()
{
    const QString unit = Q(model_.UnitText());
    for (int i = 0; i < CShape::kParameters; ++i) {
        const bool shown = model_.IsShown(i);
        labels_[size_t(i)]->setText(Q(model_.Shape().Labels[size_t(i)]));
        labels_[size_t(i)]->setVisible(shown);
        edits_[size_t(i)]->setVisible(shown);
        if (units_[size_t(i)]) {
            units_[size_t(i)]->setText(unit);
            units_[size_t(i)]->setVisible(shown);
        }
    }
}

// The shape must be selected before UpdateData, which takes its rows from the model's current
// shape. While the fields are being filled, loading_ makes ValueTyped ignore changes. An index
// outside the list changes nothing.
void CShapeEdit::ShowShape(int index)
{
    if (index < 0 || size_t(index) >= model_.Shapes().size())
        return;
    model_.Select(index);
    loading_ = true;
    UpdateData(false);
    loading_ = false;
    UpdateControls();
    name_->setText(Q(model_.Shape().Name));
    picture_->setPixmap(QPixmap::fromImage(ShapePicture(model_.Shape(), picture_->size())));
    Refresh();
}

// Updates just the size text and the preview; the small picture beside the values is set in
// ShowShape and does not follow edits. The repaint is queued, and Qt merges several requests into
// one.
void CShapeEdit::Refresh()
{
    size_->setText(Q(model_.SizeText()));
    preview_->update();
}

// The edit itself is not rewritten here, so the cursor stays where the user is typing; ValueLeft
// does that later.
void CShapeEdit::ValueTyped(int index, const QString& text)
{
    if (loading_)
        return;
    // Every keystroke redraws; what is no number counts 0 until the edit is left.
    model_.Typed(index, CString(text.toStdU16String()));
    Refresh();
}

// Reads the one field into the model, then writes the model's value back, so the edit shows it in
// the form the exchange gives it. The drawing is rebuilt afterwards from the accepted value.
void CShapeEdit::ValueLeft(int index)
{
    for (const CFormRow& row : model_.Rows()) {
        if (row.Id != CShapeEditModel::EditId(index) || !row.IsShown())
            continue;
        tarnex::ui::CDataExchange save(*this, true);
        try {
            tarnex::ui::ExchangeRow(save, row, false);
        } catch (const tarnex::ui::CExchangeFailure&) {
            // A value the exchange rejects leaves the typed text in the edit and skips the
            // rebuild; OnOK exchanges every shown row again.
            return;
        }
        tarnex::ui::CDataExchange load(*this, false);
        loading_ = true;
        tarnex::ui::ExchangeRow(load, row, false);
        loading_ = false;
    }
    model_.Shape().BuildDrawing(model_.Drawing());
    Refresh();
}

void CShapeEdit::OnOK()
{
    // Every value shown is checked before anything is asked.
    if (!UpdateData(true))
        return;
    // Rebuilds from the values just exchanged, as the drawing may still reflect raw typing.
    model_.Shape().BuildDrawing(model_.Drawing());
    Refresh();
    const int materialIndex = material_->currentIndex();
    // An empty material list has index -1, which is raised to 0 here.
    CadConvertSettings settings =
        CShapeEditModel::ConversionSettings(services_.Config, std::max(0, materialIndex), model_.InchDisplay());
    // The material's text is kept before a path is asked for, so it is remembered even if the user
    // then cancels. OnInitDialog uses it to find the entry again.
    services_.Settings.ShapeMaterial = CString(material_->currentText().toStdU16String());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const CString proposed = model_.ProposedName(services_.Config.AppendDateTimeToNames != 0, local);
    const CString path = ChoosePath ? ChoosePath(proposed, services_.Settings.PartFilePath) : CString();
    if (path.IsEmpty())
        return;
    const CString normal = NormalizeSeparators(path);
    const int slash = normal.ReverseFind(u'/');
    // The folder is kept with its trailing slash: "C:/parts/a.prt" gives "C:/parts/". A path with
    // no slash, or just a leading one, leaves the stored folder as it was.
    if (slash > 0)
        services_.Settings.SetPartFilePath(normal.Left(slash + 1), services_.Config);
    CCadConversion conversion(services_, interaction_);
    // Any outcome but Created keeps the dialog open and filePath_ unchanged, so the user can try
    // again.
    if (model_.CreatePart(path, settings, conversion.Context()) != CShapeEditModel::Outcome::Created)
        return;
    filePath_ = path;
    if (CloseOpenPart)
        CloseOpenPart(path);
    EndDialog(tarnex::ui::kIdOk);
}

} // namespace tarnex::cad::ui

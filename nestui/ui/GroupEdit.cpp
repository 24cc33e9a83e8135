/*
 * Runs a part file dialog with a side panel for a quantity, a preview switch, a drawing and two
 * text lines. The constructor builds the panel, and ShowPreview then keeps it up to date, called
 * when the file name changes or the box is toggled. The part last loaded stays in part_ and its
 * file name in shown_, so a repeat call for the same file does not read it again. The settings may
 * be null, which gives fixed colours, an unchecked box and nothing to write back on OK.
 */
#include "nestui/ui/GroupEdit.h"

#include "config/LaserReg.h"
#include "part/Part.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/draw/PreviewFit.h"
#include "platform/ui/PreviewPane.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {
namespace {

// "Add/Edit Part", "OK", "Part Files (*.prt) |*.prt||"
constexpr int kTitle = 2018;
constexpr int kOkText = 2020;
const char16_t* const kMemberFilter = u"Part Files (*.prt) |*.prt||";

} // namespace

CGroupEdit::CGroupEdit(const CString& name, int quantity, bool structured, bool add, CLaserReg* settings,
                       const tarnex::part::CPartServices& services, bool inches, QWidget* parent)
    : CPersistOpenDlg(true, u"prt", name, kMemberFilter, parent), settings_(settings), services_(services),
      inches_(inches)
{
    setWindowTitle(QString::fromUtf8(std::string(StringTableText(kTitle))));
    setLabelText(QFileDialog::Accept, QString::fromUtf8(std::string(StringTableText(kOkText))));
    AllowMultipleSelection(add);
    if (settings_)
        SetInitialFolder(settings_->PartFilePath);
    QWidget* panel = SidePanel();
    auto* layout = qobject_cast<QVBoxLayout*>(panel->layout());
    layout->addWidget(new QLabel(QStringLiteral("Quantity:"), panel));
    quantity_ = new QSpinBox(panel);
    quantity_->setObjectName(QStringLiteral("id%1").arg(kQuantity));
    quantity_->setRange(1, 99999);
    // A quantity of 0 or less is shown as 1, and the spin box holds anything above 99999 at 99999.
    // Disabled for a structured group, it still answers Quantity() with this value.
    quantity_->setValue(std::max(1, quantity));
    quantity_->setEnabled(!structured);
    layout->addWidget(quantity_);
    previewOn_ = new QCheckBox(QStringLiteral("Preview part"), panel);
    previewOn_->setObjectName(QStringLiteral("id%1").arg(kPreviewOn));
    previewOn_->setChecked(settings_ && settings_->PartPreviewFlag != 0);
    // Connected after setChecked, because ShowPreview uses the pane and both labels, which do not
    // exist yet; the call at the end of the constructor shows the first state.
    QObject::connect(previewOn_, &QCheckBox::toggled, this, [this] { ShowPreview(); });
    layout->addWidget(previewOn_);
    preview_ = new tarnex::ui::CPreviewPane(panel);
    preview_->setObjectName(QStringLiteral("id%1").arg(kPreview));
    preview_->setMinimumSize(180, 150);
    preview_->SetFitMargin(8);
    layout->addWidget(preview_, 1);
    size_ = new QLabel(panel);
    size_->setObjectName(QStringLiteral("id%1").arg(kSize));
    material_ = new QLabel(panel);
    material_->setObjectName(QStringLiteral("id%1").arg(kMaterial));
    layout->addWidget(size_);
    layout->addWidget(material_);
    ShowPreview();
}

CGroupEdit::~CGroupEdit() = default;

int CGroupEdit::Quantity() const { return quantity_->value(); }

void CGroupEdit::OnFileNameChange() { ShowPreview(); }

void CGroupEdit::ShowPreview()
{
    const uint32_t background = settings_ ? settings_->GetColor(u"Part Preview", {}, 2) : 0xFFFFFF;
    const uint32_t pen = settings_ ? settings_->GetColor(u"Part Preview", {}, 1) : 0;
    preview_->SetColours(background, pen);
    const CString file = CurrentFile();
    if (!previewOn_->isChecked() || !file.Right(4).EqualsNoCase(CString(u".prt"))) {
        preview_->Clear();
        size_->clear();
        material_->clear();
        // With the name forgotten, the next call that passes the test above loads the file afresh.
        shown_.Empty();
        return;
    }
    if (!file.EqualsNoCase(shown_)) {
        // The name is noted before the load, so a file that fails leaves part_ null and is not
        // tried again on each call.
        shown_ = file;
        auto part = std::make_unique<CPart>(services_);
        part_ = part->Load(file).status == kStatusSuccess ? std::move(part) : nullptr;
    }
    if (!part_) {
        preview_->Clear();
        size_->clear();
        material_->clear();
        return;
    }
    const CPart& p = *part_;
    // The callback reads part_ when it runs, so part_ must hold the drawn part for as long as the
    // callback is set. Subtracting the minimum brings the part's corner to the fit's offset: MinX
    // 3 shifts it by -3.
    preview_->SetObject(p.MinX, p.MinY, p.MaxX, p.MaxY,
                        [this, pen, background](draw::CDrawSurface& dc, const draw::CPreviewFit& fit) {
                            part_->Draw(dc, fit.Scale, fit.OffsetX - part_->MinX, fit.OffsetY - part_->MinY, 0, pen,
                                        background, 0, false, false);
                        });
    const double w = double(p.MaxX) - p.MinX, h = double(p.MaxY) - p.MinY;
    // Extents are in inches: 2 by 1 reads "2.000 in. x 1.000 in." or, times 25.4, "50.80 mm. x
    // 25.40 mm."
    size_->setText(inches_ ? QString::asprintf("%3.3f in. x %3.3f in.", w, h)
                           : QString::asprintf("%4.2f mm. x %4.2f mm.", w * 25.4, h * 25.4));
    material_->setText(Q(p.Material));
}

void CGroupEdit::accept()
{
    if (settings_)
        settings_->PartPreviewFlag = previewOn_->isChecked() ? 1 : 0;
    CPersistOpenDlg::accept();
}

} // namespace tarnex::nestui::ui

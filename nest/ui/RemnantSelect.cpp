#include "nest/ui/RemnantSelect.h"

#include "config/LaserReg.h"
#include "part/PartFeature.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/ui/PreviewPane.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::nest::ui {
namespace {
QString ToQ(const CString& s) { return QString::fromStdU16String(s.Str()); }
} // namespace

CRemnantSelect::CRemnantSelect(const CString& initialFile, const CString& filter, CLaserReg& settings,
                               const tarnex::part::CPartServices& services, bool inches, QWidget* parent)
    : CPersistOpenDlg(true, CString(u"sht"), initialFile, filter, parent), settings_(settings), services_(services),
      inches_(inches), initialFile_(initialFile)
{
    setWindowTitle(QStringLiteral("Select a Sheet File"));
    setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
    QWidget* panel = SidePanel();
    auto* column = static_cast<QVBoxLayout*>(panel->layout());
    preview_ = new tarnex::ui::CPreviewPane(panel);
    preview_->setObjectName(QStringLiteral("id3194"));
    column->addWidget(preview_, 1);
    previewOn_ = new QCheckBox(QStringLiteral("Preview sheet"), panel);
    previewOn_->setObjectName(QStringLiteral("id3195"));
    previewOn_->setChecked(settings.SheetPreviewFlag != 0);
    column->addWidget(previewOn_, 0, Qt::AlignLeft);
    size_ = new QLabel(panel);
    size_->setObjectName(QStringLiteral("id3196"));
    column->addWidget(size_);
    column->addStretch();
    connect(previewOn_, &QCheckBox::clicked, this, [this] { OnFileNameChange(); });
}

CRemnantSelect::~CRemnantSelect() = default;

int CRemnantSelect::Run()
{
    SetInitialFolder(settings_.SheetFilePath);
    if (!initialFile_.IsEmpty())
        selectFile(ToQ(initialFile_));
    OnFileNameChange();
    const int result = DoModal();
    if (result == QDialog::Accepted) {
        settings_.SheetPreviewFlag = previewOn_->isChecked() ? 1 : 0;
        const CString folder = FolderPart(Path());
        if (!folder.IsEmpty())
            settings_.SheetFilePath = folder + u"/";
    }
    return result;
}

CString CRemnantSelect::Path() const
{
    const std::vector<CString> chosen = ChosenFiles();
    return chosen.empty() ? CString() : chosen.front();
}

void CRemnantSelect::OnFileNameChange()
{
    // Nothing is loaded while the preview is off.
    if (!previewOn_->isChecked()) {
        loaded_ = false;
        Refresh();
        return;
    }
    const CString file = CurrentFile();
    loaded_ = !file.IsEmpty() && FileExists(file) && sheet_.Load(file, services_).status == kStatusSuccess &&
              sheet_.Outline != nullptr;
    Refresh();
}

CString CRemnantSelect::SizeText() const
{
    if (!loaded_)
        return {};
    const double w = sheet_.MaxX - sheet_.MinX, h = sheet_.MaxY - sheet_.MinY;
    return inches_ ? CString::Formatted(u"%3.3f in. x %3.3f in.", w, h)
                   : CString::Formatted(u"%4.2f mm. x %4.2f mm.", w * 25.4, h * 25.4);
}

void CRemnantSelect::Refresh()
{
    preview_->SetColours(settings_.GetColor(u"Part Preview", {}, 2), settings_.GetColor(u"Part Preview", {}, 1));
    if (loaded_)
        preview_->SetObject(sheet_.MinX, sheet_.MinY, sheet_.MaxX, sheet_.MaxY,
                            [this](draw::CDrawSurface& dc, const draw::CPreviewFit& fit) {
                                sheet_.Fill(dc, fit.Transform(sheet_.MinX, sheet_.MinY));
                            });
    else
        preview_->Clear();
    size_->setText(ToQ(SizeText()));
}

} // namespace tarnex::nest::ui

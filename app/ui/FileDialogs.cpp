/*
 * Two dialogs that lead to documents. CNewFile lists the ids from Kinds, greys those CFileOpener
 * has no maker for, and keeps the accepted one in chosen_, which Run hands to CFileOpener::New. In
 * CAllFileOpen a change of file, type or check box goes through ShowPreview, which fills preview_
 * and copies the result to the labels and the pane. OpenChosen comes after OK: it stores the
 * settings, then passes each chosen file to the host.
 */
#include "app/ui/FileDialogs.h"

#include "app/DocTemplates.h"
#include "app/ui/FileOpener.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/PartImage.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::app {

namespace {

constexpr int kKindRole = Qt::UserRole;

// Format_RGB32 wants 0xFF in the top byte, so it is set here: 0x00102030 becomes 0xFF102030.
QImage ToImage(const CPartImage& picture)
{
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            image.setPixel(x, y, 0xFF000000u | picture.Pixel(x, y));
    return image;
}

} // namespace

// This is also the order of the rows. Only the seventh place depends on the configuration: 497 on
// an RV70 control, else 151.
std::array<int, 8> CNewFile::Kinds(const CConfigData& config)
{
    return {128, 360, 422, 113, 117, 408, config.IsRV70Control() ? 497 : 151, 133};
}

CNewFile::CNewFile(const CConfigData& config, const CFileOpener& files, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("New"));
    setObjectName(QStringLiteral("id236"));
    auto* column = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("id1004"));
    column->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("id1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("id2"));
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { accept(); });

    // An id without a template gets an empty name but still takes its row, so the rows keep to the
    // order of Kinds.
    for (const int id : Kinds(config)) {
        CString name;
        for (const CDocTemplateInfo& kind : DocTemplates())
            if (kind.ResourceId == id)
                name = DocStringPart(kind, DocStringField::fileNewName);
        auto* item = new QListWidgetItem(Q(name), list_);
        item->setData(kKindRole, id);
        // A kind without a window yet stays in its place, greyed.
        if (!files.IsNewRegistered(id))
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    // Preselects the first row that can be chosen. When all are greyed there is no current item,
    // and OK is disabled below.
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->flags() & Qt::ItemIsEnabled) {
            list_->setCurrentRow(row);
            break;
        }
    buttons->button(QDialogButtonBox::Ok)->setEnabled(list_->currentItem() != nullptr);
}

// The dialog closes as accepted even when no usable row is selected; chosen_ is then 0, which Run
// tests beside the result of exec.
void CNewFile::accept()
{
    const QListWidgetItem* item = list_->currentItem();
    chosen_ = item && (item->flags() & Qt::ItemIsEnabled) ? item->data(kKindRole).toInt() : 0;
    QDialog::accept();
}

bool CNewFile::Run(CFileOpener& files)
{
    if (exec() != QDialog::Accepted || chosen_ == 0)
        return false;
    return files.New(chosen_);
}

// Each entry is a name and a pattern, both ended by a bar. Filter index n, counted from 1, is
// therefore the file type at n - 1, and the last index is all files.
CString CAllFileOpen::Filter()
{
    CString filter;
    for (const CFileTypeInfo& type : FileTypes())
        filter += CString(type.Name) + u"|*" + CString(type.Extension) + u"|";
    // Drawings, XML reports and anything else of the program are opened from here too.
    filter += u"All Files (*.*)|*|";
    return filter;
}

CAllFileOpen::CAllFileOpen(const CConfigData& config, CLaserReg& settings, const nest::CNestServices& services,
                           bool inches, QWidget* parent)
    : CPersistOpenDlg(true, CString(), CString(), Filter(), parent), config_(config), settings_(settings),
      inches_(inches), preview_(services)
{
    setObjectName(QStringLiteral("CAllFileOpen"));
    AllowMultipleSelection(true);
    FolderOfFilter = [this](int index) { return FolderOfType(settings_, index); };
    // A stored type outside the list falls back to the first. The upper bound has one more for All
    // Files: with ten types 11 is kept, while 0 and 12 become 1.
    const int type =
        settings.LastFileType >= 1 && settings.LastFileType <= kFileTypeCount + 1 ? settings.LastFileType : 1;
    SetFilterIndex(type);
    SetInitialFolder(FolderOfType(settings, type));

    QWidget* panel = SidePanel();
    auto* column = static_cast<QVBoxLayout*>(panel->layout());
    pane_ = new tarnex::ui::CPreviewPane(panel);
    pane_->setObjectName(QStringLiteral("id3194"));
    pane_->setMinimumSize(200, 150);
    QSizePolicy keep = pane_->sizePolicy();
    // Keeps the pane's room in the layout while ShowPreview hides it.
    keep.setRetainSizeWhenHidden(true);
    pane_->setSizePolicy(keep);
    column->addWidget(pane_, 1);
    previewOn_ = new QCheckBox(QStringLiteral("Preview file"), panel);
    previewOn_->setObjectName(QStringLiteral("id3329"));
    previewOn_->setChecked(settings.PartPreviewFlag != 0);
    column->addWidget(previewOn_, 0, Qt::AlignLeft);
    for (int i = 0; i < int(texts_.size()); ++i) {
        auto* text = new QLabel(panel);
        text->setObjectName(QStringLiteral("id%1").arg(3321 + i));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
        texts_[size_t(i)] = text;
    }
    column->addStretch();
    connect(previewOn_, &QCheckBox::clicked, this, [this] { ShowPreview(); });
    ShowPreview();
}

CAllFileOpen::~CAllFileOpen() = default;

void CAllFileOpen::OnFileNameChange() { ShowPreview(); }

void CAllFileOpen::OnTypeChange()
{
    CPersistOpenDlg::OnTypeChange();
    ShowPreview();
}

void CAllFileOpen::ShowPreview()
{
    preview_.Show(CurrentFile(), previewOn_->isChecked(), inches_);
    const nest::CPreviewTexts& texts = preview_.Texts();
    // One entry for each label in texts_, in the same order. The loop below indexes both, so they
    // must change together.
    const CString* shown[] = {&texts.Size,     &texts.Material, &texts.Extra,    &texts.Notes[0],
                              &texts.Notes[1], &texts.Notes[2], &texts.Notes[3], &texts.Notes[4]};
    for (size_t i = 0; i < texts_.size(); ++i)
        texts_[i]->setText(Q(*shown[i]));
    pane_->SetColours(preview_.PreviewColour(2), preview_.PreviewColour(1));
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // A preview with a box is drawn, and a picture is used only without one. The callback reads
    // preview_ at the time it is called, not a copy taken here.
    if (preview_.PreviewBox(minX, minY, maxX, maxY)) {
        pane_->SetObject(minX, minY, maxX, maxY, [this](draw::CDrawSurface& dc, const draw::CPreviewFit& fit) {
            preview_.DrawPreview(dc, fit);
        });
    } else if (preview_.Picture()) {
        pane_->SetPicture(ToImage(*preview_.Picture()));
    } else {
        pane_->Clear();
    }
    // The pane shows only what was found; its place stays, so the dialog does not jump.
    pane_->setVisible(preview_.PreviewKind() != CFilePreview::Kind::none);
}

void CAllFileOpen::OpenChosen(tarnex::ui::IDocumentHost& host)
{
    const std::vector<CString> paths = ChosenFiles();
    if (paths.empty())
        return;
    // front() needs the empty check above.
    RememberFileOpen(settings_, config_, FilterIndex(), previewOn_->isChecked(), paths.front());
    // The qualified name reaches the free function, which the member ChosenFiles would otherwise
    // hide.
    for (const CChosenFile& file : app::ChosenFiles(paths, FilterIndex())) {
        if (file.How == CChosenFile::Action::shell)
            host.OpenWithShell(file.Path);
        else
            host.OpenDocumentFile(file.Path);
    }
}

} // namespace tarnex::app

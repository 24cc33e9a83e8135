/*
 * Adds a side panel to the file open dialog, with a preview, size and note labels, a material box
 * and a fill option, and keeps it in step with the model. A new file, a new file type or a click
 * on the preview box goes to the model first, and Refresh then copies the model's state back into
 * the widgets. ChooseParts prepares the model before the dialog runs and hands it the chosen files
 * only after OK.
 */
#include "nest/ui/PartListEdit.h"

#include "platform/StringTable.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <string>

namespace tarnex::nest::ui {

namespace {

constexpr int kTitleText = 2018;
constexpr int kOkText = 2020;

// The object name is "id" and the number, so 3196 gives "id3196". Selecting by mouse lets the user
// copy the text.
QLabel* NamedLabel(int id, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("id%1").arg(id));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

CAddPartPreview::CAddPartPreview(QWidget* parent) : CPreviewPane(parent)
{
    setObjectName(QStringLiteral("id3194"));
    setMinimumSize(200, 150);
}

void CAddPartPreview::Show(const CPartListEditModel& model)
{
    // Set before the test below, so a cleared pane has the model's current colours too.
    SetColours(model.PreviewColour(2), model.PreviewColour(1));
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The box is asked for only while the preview is on, and its values are used only when
    // PreviewBox returns true. The callback captures the model by reference, so the model must
    // live as long as the pane can call it.
    if (model.PreviewOn() && model.PreviewBox(minX, minY, maxX, maxY))
        SetObject(minX, minY, maxX, maxY,
                  [&model](draw::CDrawSurface& dc, const draw::CPreviewFit& fit) { model.DrawPreview(dc, fit); });
    else
        Clear();
}

CPartListEdit::CPartListEdit(const CString& filter, const CNestServices& services, bool inches, QWidget* parent)
    : CPersistOpenDlg(true, CString(u".prt"), CString(), filter, parent), model_(services), inches_(inches)
{
    setWindowTitle(QTableText(kTitleText));
    setLabelText(QFileDialog::Accept, QTableText(kOkText));

    QWidget* panel = SidePanel();
    // The cast is unchecked: the side panel's layout must be a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(panel->layout());
    preview_ = new CAddPartPreview(panel);
    // The preview alone has a stretch factor above zero, so it takes the spare height.
    column->addWidget(preview_, 1);
    previewOn_ = new QCheckBox(QStringLiteral("Preview part"), panel);
    previewOn_->setObjectName(QStringLiteral("id3195"));
    column->addWidget(previewOn_, 0, Qt::AlignLeft);
    size_ = NamedLabel(3196, panel);
    material_ = NamedLabel(3197, panel);
    column->addWidget(size_);
    column->addWidget(material_);
    // One id per note, in the order of the model's Notes. 3201 is left out because the extra label
    // below has it.
    const int noteIds[CPreviewTexts::kNoteCount] = {3198, 3199, 3200, 3202, 3203};
    for (int i = 0; i < CPreviewTexts::kNoteCount; ++i) {
        notes_[size_t(i)] = NamedLabel(noteIds[i], panel);
        column->addWidget(notes_[size_t(i)]);
    }
    extra_ = NamedLabel(3201, panel);
    column->addWidget(extra_);
    auto* materialRow = new QFormLayout;
    materialLabel_ = new QLabel(QStringLiteral("Material:"), panel);
    materialLabel_->setObjectName(QStringLiteral("id3289"));
    materials_ = new QComboBox(panel);
    materials_->setObjectName(QStringLiteral("id3288"));
    materialLabel_->setBuddy(materials_);
    materialRow->addRow(materialLabel_, materials_);
    column->addLayout(materialRow);
    fillRemaining_ = new QCheckBox(QStringLiteral("Fill remaining sheet(s) with this part"), panel);
    fillRemaining_->setObjectName(QStringLiteral("id3290"));
    column->addWidget(fillRemaining_, 0, Qt::AlignLeft);
    column->addStretch();

    // clicked comes from the user alone, so the setChecked in ChooseParts does not call the model
    // back.
    connect(previewOn_, &QCheckBox::clicked, this, [this](bool on) {
        model_.OnPreviewClicked(on, CurrentFile());
        Refresh();
    });
    connect(fillRemaining_, &QCheckBox::toggled, this, [this](bool on) { model_.SetFillRemaining(on); });
    // This signal also fires when code changes the box, which is why the code that fills it blocks
    // signals.
    connect(materials_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { model_.SetSelectedMaterial(C(text)); });
}

CPartListEdit::~CPartListEdit() = default;

int CPartListEdit::ChooseParts(const CString& initialPath, CPartListEditModel::FileType type, bool multiple,
                               bool materialMode, const CString& material)
{
    // Begin comes first, as the folder, filter, file name, preview flag and materials used below
    // are read after it. It takes the inverse of inches_.
    const CPartListEditModel::CStart start = model_.Begin(initialPath, type, materialMode, material, !inches_);
    AllowMultipleSelection(multiple);
    SetInitialFolder(start.Folder);
    SetFilterIndex(start.FilterIndex);
    if (!start.FileName.IsEmpty())
        selectFile(Q(start.FileName));
    previewOn_->setChecked(model_.PreviewOn());
    // The material mode previews always, and shows the material and the filling.
    previewOn_->setVisible(!materialMode);
    materialLabel_->setVisible(materialMode);
    materials_->setVisible(materialMode);
    fillRemaining_->setVisible(materialMode);
    if (materialMode) {
        // Without the blocker, clear() and the first addItem would each signal a new current text,
        // and the model's selected material would be overwritten before it is read below.
        const QSignalBlocker quiet(materials_);
        materials_->clear();
        for (const CString& name : model_.MaterialChoices())
            materials_->addItem(Q(name));
        materials_->setCurrentText(Q(model_.SelectedMaterial()));
    }
    // The model gets the start file directly, so the first Refresh can show it before the dialog
    // opens.
    if (!start.FileName.IsEmpty())
        model_.OnFileNameChange(start.FileName);
    Refresh();
    const int result = DoModal();
    // After a cancel, Finish is not called.
    if (result == QDialog::Accepted)
        model_.Finish(ChosenFiles());
    return result;
}

void CPartListEdit::OnFileNameChange()
{
    model_.OnFileNameChange(CurrentFile());
    Refresh();
}

void CPartListEdit::OnTypeChange()
{
    // The base class handles the change first, and only then is the filter index passed on.
    CPersistOpenDlg::OnTypeChange();
    model_.OnTypeChange(FilterIndex());
    Refresh();
}

void CPartListEdit::Refresh()
{
    preview_->Show(model_);
    const CPreviewTexts texts = model_.Texts();
    size_->setText(Q(texts.Size));
    material_->setText(Q(texts.Material));
    extra_->setText(Q(texts.Extra));
    for (int i = 0; i < CPreviewTexts::kNoteCount; ++i)
        notes_[size_t(i)]->setText(Q(texts.Notes[size_t(i)]));
    // The box is left alone unless the model reports a change. The value comes from the model, so
    // the signal that would send it back is blocked.
    if (model_.TakeMaterialChanged()) {
        const QSignalBlocker quiet(materials_);
        const QString name = Q(model_.SelectedMaterial());
        // setCurrentText ignores a text that a non-editable box does not hold, so a new name is
        // added first. The search minds case: "Steel" and "STEEL" are two entries.
        if (materials_->findText(name) < 0)
            materials_->addItem(name);
        materials_->setCurrentText(name);
    }
}

} // namespace tarnex::nest::ui

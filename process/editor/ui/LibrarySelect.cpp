/*
 * Shows a modal list of library names and turns the pick into an index in the caller's vector. The
 * dialog sorts a copy for display, so a list row says nothing about the caller's order; the picked
 * text is kept instead, and ChooseLibraryFile looks it up again.
 */
#include "process/editor/ui/LibrarySelect.h"
#include "platform/ui/QtText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::process::ui {

namespace {
constexpr int kIdList = 2055, kIdPrompt = 1851;
} // namespace

CLibrarySelect::CLibrarySelect(const CString& prompt, std::vector<CString> libraries, QWidget* parent)
    : CDialogBase(516, QStringLiteral("Select a Library File"), parent), libraries_(std::move(libraries))
{
    setObjectName(QStringLiteral("librarySelect"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(Q(prompt), this);
    text->setWordWrap(true);
    layout->addWidget(AddControl(kIdPrompt, text));
    auto* list = new QListWidget(this);
    list->setMinimumSize(320, 200);
    layout->addWidget(AddControl(kIdList, list), 1);
    auto* buttons = new QDialogButtonBox(this);
    AddButton(tarnex::ui::kIdOk, buttons->addButton(QDialogButtonBox::Ok));
    AddButton(tarnex::ui::kIdCancel, buttons->addButton(QDialogButtonBox::Cancel));
    layout->addWidget(buttons);
    // Row -1 comes when the selection is cleared; there is no item to read then, so the name is
    // emptied and OK disabled.
    QObject::connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
        selectedFile_ = row < 0 ? CString() : CString(list->item(row)->text().toStdU16String());
        Control(tarnex::ui::kIdOk)->setEnabled(row >= 0);
    });
    // The first click of the double click has already made the item current, so selectedFile_ is
    // set by the time OnOK runs.
    QObject::connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CLibrarySelect::OnInitDialog()
{
    auto* list = ControlAs<QListWidget>(kIdList);
    list->clear();
    std::vector<CString> sorted = libraries_;
    std::sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    for (const CString& name : sorted)
        list->addItem(Q(name));
    list->setCurrentRow(-1);
    selectedFile_.Empty();
    const bool result = CDialogBase::OnInitDialog();
    // Done after the base class has run, so that OK is off at the start whatever its
    // initialisation does to the buttons.
    Control(tarnex::ui::kIdOk)->setEnabled(false);
    return result;
}

int ChooseLibraryFile(QWidget* parent, const CString& prompt, const std::vector<CString>& libraries)
{
    CLibrarySelect chooser(prompt, libraries, parent);
    if (chooser.DoModal() != tarnex::ui::kIdOk)
        return -1;
    // Searches the caller's unsorted vector; of equal names the first index is returned.
    const auto it = std::find(libraries.begin(), libraries.end(), chooser.SelectedFile());
    return it == libraries.end() ? -1 : int(it - libraries.begin());
}

} // namespace tarnex::process::ui

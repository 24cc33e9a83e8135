/*
 * Runs dialogs, property pages and tabbed sheets over one exchange mechanism: controls are found
 * by numeric id, and UpdateData moves values between them and the members in either direction. A
 * dialog loads when it opens and saves on OK; a page loads when it first becomes current and saves
 * when it is left or applied. The page host's own list and current page decide what is shown, and
 * the tab widget is made to follow them. Pages are checked on the way out, so applying checks only
 * the current one before all of them store their values.
 */
#include "platform/ui/DialogBase.h"

#include "platform/ui/HelpContext.h"
#include "platform/ui/WindowedInteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::ui {

QWidget* CExchangeHost::AddControl(int id, QWidget* control)
{
    if (control)
        control->setObjectName(QStringLiteral("id%1").arg(id));
    // A second widget under the same id replaces the first; a null one is stored, and Control then
    // answers as for an unknown id.
    controls_[id] = control;
    return control;
}

void CExchangeHost::AddRadioGroup(const std::vector<std::pair<int, QAbstractButton*>>& buttons)
{
    if (buttons.empty())
        return;
    // Buttons 10, 11 and 12 form group 10, with 11 at index 1. Registering group 10 again replaces
    // its buttons instead of adding to them.
    std::vector<QAbstractButton*>& group = radioGroups_[buttons.front().first];
    group.clear();
    for (auto [id, button] : buttons) {
        AddControl(id, button);
        group.push_back(button);
    }
}

QWidget* CExchangeHost::Control(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

const std::vector<QAbstractButton*>* CExchangeHost::RadioGroup(int firstId) const
{
    auto it = radioGroups_.find(firstId);
    // Map entries do not move, so the pointer stays good while other groups are added.
    return it == radioGroups_.end() ? nullptr : &it->second;
}

// The direction travels in dx, so one DoDataExchange serves both ways. A failing step throws,
// which skips the steps after it; exceptions of other types go on to the caller.
bool CExchangeHost::UpdateData(bool save)
{
    CDataExchange dx(*this, save);
    try {
        DoDataExchange(dx);
    } catch (const CExchangeFailure&) {
        return false;
    }
    return true;
}

// The control must already be registered, otherwise nothing is connected. A second call for the
// same id adds a second connection, so both handlers run.
void CExchangeHost::WatchChanges(int id, std::function<void()> handler)
{
    QWidget* control = Control(id);
    if (!control)
        return;
    auto changed = [this, handler] {
        SetModified(true);
        if (handler)
            handler();
    };
    // These signals report user actions and are not sent by setText, setCurrentIndex or
    // setChecked, so loading the controls leaves the modified mark alone. Other kinds of widget
    // are not watched.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        QObject::connect(edit, &QLineEdit::textEdited, &window_, changed);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), &window_, changed);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        QObject::connect(button, &QAbstractButton::clicked, &window_, changed);
}

void CExchangeHost::SetModified(bool modified)
{
    if (modified_ == modified)
        return;
    // Stored before the callback runs, so that IsModified already gives the new value there.
    modified_ = modified;
    if (ModifiedChanged)
        ModifiedChanged(modified);
}

IInteraction& CExchangeHost::Interaction()
{
    if (interaction_)
        return *interaction_;
    // One fallback, made on first use and shared by the hosts that have no interaction of their
    // own.
    static CWindowedInteraction windowed;
    return windowed;
}

// The object is both a QWidget and a CExchangeHost; the cast picks the constructor taking the
// window over the deleted copy constructor.
CDialogBase::CDialogBase(int resourceId, const QString& title, QWidget* parent)
    : QDialog(parent), CExchangeHost(static_cast<QWidget&>(*this)), resourceId_(resourceId)
{
    setWindowTitle(title);
    SetHelpContext(*this, resourceId);
}

QAbstractButton* CDialogBase::AddButton(int id, QAbstractButton* button)
{
    AddControl(id, button);
    // QDialog makes its push buttons auto-default, so Enter would press whichever has the focus.
    // Only OK keeps that.
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(id == kIdOk);
    QObject::connect(button, &QAbstractButton::clicked, this, [this, id] {
        if (id == kIdOk)
            OnOK();
        else if (id == kIdCancel)
            OnCancel();
        else
            OnCommand(id);
    });
    return button;
}

int CDialogBase::TitleWidth(const QString& title)
{
    if (title.isEmpty())
        return 0;
    // Caption bars draw their titles bold; the buttons and the icon take about 110 pixels.
    QFont font = QApplication::font();
    font.setBold(true);
    // A title 200 pixels wide in bold asks for 310.
    return QFontMetrics(font).horizontalAdvance(title) + 110;
}

void CDialogBase::showEvent(QShowEvent* event)
{
    // The minimum is only ever raised, so a wider one set by the dialog stays. A frameless window
    // has no caption to fit.
    if (const int width = TitleWidth(windowTitle());
        width > minimumWidth() && !(windowFlags() & Qt::FramelessWindowHint))
        setMinimumWidth(width);
    QDialog::showEvent(event);
}

bool CDialogBase::OnInitDialog()
{
    UpdateData(false);
    UpdateControls();
    return true;
}

// A failed save leaves the dialog open. It ends through done, because accept() is overridden to
// call this method and would come straight back.
void CDialogBase::OnOK()
{
    if (UpdateData(true))
        EndDialog(kIdOk);
}

// Escape arrives here through reject(). The result is 2, not Qt's 0 for a rejected dialog, so
// callers must compare with kIdOk instead of testing for nonzero.
void CDialogBase::OnCancel() { EndDialog(kIdCancel); }

void CDialogBase::OnCommand(int) {}

int CDialogBase::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDialogBase::Open()
{
    // Clears the 1 or 2 left by an earlier run, which could otherwise be read as the answer while
    // the dialog is still open.
    setResult(0);
    OnInitDialog();
    show();
}

CPropertyPageBase::CPropertyPageBase(int resourceId, const QString& caption, QWidget* parent)
    : QWidget(parent), CExchangeHost(static_cast<QWidget&>(*this)), resourceId_(resourceId), caption_(caption)
{
    SetHelpContext(*this, resourceId);
}

void CPropertyPageBase::OnSetActive()
{
    // Later visits keep what the controls show; only the enabling rules run again.
    if (!loaded_) {
        loaded_ = true;
        UpdateData(false);
    }
    UpdateControls();
}

CPropertyPageHost::CPropertyPageHost(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);
    // The signal comes after the tab widget has already moved, so a refused change has to be
    // turned back. Changes the host makes itself are marked by switching_ and ignored, as is the
    // index -1 of an empty tab widget.
    QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (switching_ || index < 0 || Page(index) == current_)
            return;
        // A tab clicked: the current page is checked first and may keep the tab from changing.
        if (!SetActivePage(index))
            ShowCurrent();
    });
    // Shift+Tab can arrive as Backtab, so the backward shortcut is listed in both spellings.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_Backtab),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const bool backwards = keys != QKeySequence(Qt::CTRL | Qt::Key_Tab);
        QObject::connect(shortcut, &QShortcut::activated, this, [this, backwards] { NextPage(backwards); });
    }
}

void CPropertyPageHost::ShowCurrent()
{
    switching_ = true;
    // Without pages the index is -1, which the tab widget ignores.
    tabs_->setCurrentIndex(ActiveIndex());
    switching_ = false;
}

void CPropertyPageHost::AddPage(CPropertyPageBase* page) { InsertPage(PageCount(), page); }

void CPropertyPageHost::InsertPage(int index, CPropertyPageBase* page)
{
    if (!page)
        return;
    // With three pages, -1 becomes 0 and 9 becomes 3, the place after the last.
    index = std::clamp(index, 0, PageCount());
    pages_.insert(pages_.begin() + index, page);
    // Inserting the first tab makes it current and sends the change signal, which must not be
    // taken for a click.
    switching_ = true;
    tabs_->insertTab(index, page, page->Caption());
    switching_ = false;
    if (!current_) {
        current_ = page;
        ShowCurrent();
        page->OnSetActive();
    } else {
        ShowCurrent();
    }
}

std::unique_ptr<CPropertyPageBase> CPropertyPageHost::RemovePage(int index)
{
    CPropertyPageBase* page = Page(index);
    if (!page)
        return nullptr;
    const bool wasCurrent = page == current_;
    pages_.erase(pages_.begin() + index);
    switching_ = true;
    tabs_->removeTab(index);
    switching_ = false;
    // Removing a tab does not delete its page. Clearing the parent leaves the returned pointer as
    // the sole owner.
    page->setParent(nullptr);
    if (wasCurrent) {
        // After the erase the index names the page that followed. Of three pages, removing the one
        // at 1 picks the old third page, and removing the one at 2 gives min(2, 1) = 1, the page
        // before it.
        current_ = pages_.empty() ? nullptr : pages_[size_t(std::min(index, PageCount() - 1))];
        ShowCurrent();
        if (current_) {
            current_->OnSetActive();
            if (ActivePageChanged)
                ActivePageChanged(ActiveIndex());
        }
    } else {
        ShowCurrent();
    }
    return std::unique_ptr<CPropertyPageBase>(page);
}

void CPropertyPageHost::SetPageTitle(int index, const QString& title)
{
    if (Page(index))
        tabs_->setTabText(index, title);
}

QString CPropertyPageHost::PageTitle(int index) const { return Page(index) ? tabs_->tabText(index) : QString(); }

CPropertyPageBase* CPropertyPageHost::Page(int index) const
{
    return index >= 0 && index < PageCount() ? pages_[size_t(index)] : nullptr;
}

int CPropertyPageHost::PageIndex(const CPropertyPageBase* page) const
{
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == page)
            return int(i);
    return -1;
}

bool CPropertyPageHost::SetActivePage(int index)
{
    CPropertyPageBase* next = Page(index);
    if (!next)
        return false;
    if (next == current_)
        return true;
    // The check comes before anything changes, so a refusal leaves both the page and the tabs as
    // they were. Asking for the page already current succeeds above without a check.
    if (current_ && !current_->OnKillActive())
        return false;
    current_ = next;
    ShowCurrent();
    next->OnSetActive();
    if (ActivePageChanged)
        ActivePageChanged(index);
    return true;
}

bool CPropertyPageHost::NextPage(bool backwards)
{
    const int count = PageCount();
    if (count < 2)
        return false;
    const int at = ActiveIndex();
    // Adding count - 1 steps back without going negative: of three pages, back from 0 gives 2 % 3
    // = 2, and forward from 2 gives 3 % 3 = 0.
    return SetActivePage((at + (backwards ? count - 1 : 1)) % count);
}

bool CPropertyPageHost::Apply()
{
    if (current_ && !current_->OnKillActive())
        return false;
    // Pages that were never opened are applied too, so an OnApply must cope with controls that
    // were never loaded.
    for (CPropertyPageBase* page : pages_) {
        page->OnApply();
        page->SetModified(false);
    }
    return true;
}

CPropertySheetBase::CPropertySheetBase(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    host_ = new CPropertyPageHost(this);
    layout->addWidget(host_);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    layout->addWidget(buttons);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    applyButton_ = buttons->button(QDialogButtonBox::Apply);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    QObject::connect(applyButton_, &QAbstractButton::clicked, this, [this] { Apply(); });
}

void CPropertySheetBase::accept()
{
    // When the current page fails its check, the sheet stays open and no page is applied.
    if (Apply())
        done(kIdOk);
}

} // namespace tarnex::ui

#include "platform/ui/DialogBase.h"

#include "platform/ui/WindowedInteraction.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarnex::ui {

QWidget* CExchangeHost::AddControl(int id, QWidget* control)
{
    if (control)
        control->setObjectName(QStringLiteral("id%1").arg(id));
    controls_[id] = control;
    return control;
}

void CExchangeHost::AddRadioGroup(const std::vector<std::pair<int, QAbstractButton*>>& buttons)
{
    if (buttons.empty())
        return;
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
    return it == radioGroups_.end() ? nullptr : &it->second;
}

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
    modified_ = modified;
    if (ModifiedChanged)
        ModifiedChanged(modified);
}

IInteraction& CExchangeHost::Interaction()
{
    if (interaction_)
        return *interaction_;
    static CWindowedInteraction windowed;
    return windowed;
}

CDialogBase::CDialogBase(int resourceId, const QString& title, QWidget* parent)
    : QDialog(parent), CExchangeHost(static_cast<QWidget&>(*this)), resourceId_(resourceId)
{
    setWindowTitle(title);
}

QAbstractButton* CDialogBase::AddButton(int id, QAbstractButton* button)
{
    AddControl(id, button);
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

bool CDialogBase::OnInitDialog()
{
    UpdateData(false);
    UpdateControls();
    return true;
}

void CDialogBase::OnOK()
{
    if (UpdateData(true))
        EndDialog(kIdOk);
}

void CDialogBase::OnCancel() { EndDialog(kIdCancel); }

void CDialogBase::OnCommand(int) {}

int CDialogBase::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDialogBase::Open()
{
    setResult(0);
    OnInitDialog();
    show();
}

CPropertyPageBase::CPropertyPageBase(int resourceId, const QString& caption, QWidget* parent)
    : QWidget(parent), CExchangeHost(static_cast<QWidget&>(*this)), resourceId_(resourceId), caption_(caption)
{}

void CPropertyPageBase::OnSetActive()
{
    if (!loaded_) {
        loaded_ = true;
        UpdateData(false);
    }
    UpdateControls();
}

CPropertySheetBase::CPropertySheetBase(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    layout->addWidget(buttons);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    applyButton_ = buttons->button(QDialogButtonBox::Apply);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    QObject::connect(applyButton_, &QAbstractButton::clicked, this, [this] { Apply(); });
    QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (switching_ || index == current_)
            return;
        if (!SetActivePage(index)) {
            switching_ = true;
            tabs_->setCurrentIndex(current_);
            switching_ = false;
        }
    });
}

void CPropertySheetBase::AddPage(CPropertyPageBase* page)
{
    pages_.push_back(page);
    switching_ = true;
    tabs_->addTab(page, page->Caption());
    switching_ = false;
    if (current_ < 0) {
        current_ = 0;
        page->OnSetActive();
    }
}

CPropertyPageBase* CPropertySheetBase::ActivePage() const { return current_ >= 0 ? pages_[size_t(current_)] : nullptr; }

bool CPropertySheetBase::SetActivePage(int index)
{
    if (index < 0 || index >= int(pages_.size()))
        return false;
    if (index == current_)
        return true;
    if (CPropertyPageBase* leaving = ActivePage(); leaving && !leaving->OnKillActive())
        return false;
    current_ = index;
    switching_ = true;
    tabs_->setCurrentIndex(index);
    switching_ = false;
    pages_[size_t(index)]->OnSetActive();
    return true;
}

bool CPropertySheetBase::Apply()
{
    if (CPropertyPageBase* page = ActivePage(); page && !page->OnKillActive())
        return false;
    for (CPropertyPageBase* page : pages_) {
        page->OnApply();
        page->SetModified(false);
    }
    return true;
}

void CPropertySheetBase::accept()
{
    if (Apply())
        done(kIdOk);
}

} // namespace tarnex::ui

#pragma once

#include "platform/Interaction.h"
#include "platform/ui/DataExchange.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAbstractButton;
class QTabWidget;

namespace tarnex::ui {

// Modal results: OK, Cancel, or the id of the button that ended the dialog.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Controls by numeric id over real widgets, the exchange in both directions, the enabling rules
// and the modified mark, shared by dialogs and property pages. The widgets belong to the window;
// the host only names them.
class CExchangeHost {
public:
    explicit CExchangeHost(QWidget& window) : window_(window) {}
    virtual ~CExchangeHost() = default;
    CExchangeHost(const CExchangeHost&) = delete;
    CExchangeHost& operator=(const CExchangeHost&) = delete;

    // Registers the widget under the id and gives it the object name "id<N>", by which tests find
    // it. The buttons of a radio group are registered one by one, the first naming the group, and
    // belong to it in the order they were registered.
    QWidget* AddControl(int id, QWidget* control);
    void AddRadioGroup(const std::vector<std::pair<int, QAbstractButton*>>& buttons);
    QWidget* Control(int id) const;
    template <class W> W* ControlAs(int id) const { return qobject_cast<W*>(Control(id)); }
    const std::vector<QAbstractButton*>* RadioGroup(int firstId) const;

    // Runs the exchange; false when saving failed (the focus is then on the bad control).
    bool UpdateData(bool save);
    virtual void DoDataExchange(CDataExchange&) {}
    // Enables, hides and relabels controls from the members.
    virtual void UpdateControls() {}

    // Every edit, check, radio or selection change of the control sets the modified mark; the
    // handler, when given, runs after it (typically a saving exchange and UpdateControls).
    void WatchChanges(int id, std::function<void()> handler = {});
    void SetModified(bool modified = true);
    bool IsModified() const { return modified_; }
    // Called when the mark changes.
    std::function<void(bool)> ModifiedChanged;

    // Messages of the exchange and the dialog's questions go here; without one, to message boxes.
    void SetInteraction(IInteraction* interaction) { interaction_ = interaction; }
    IInteraction& Interaction();

    QWidget& Window() { return window_; }

private:
    QWidget& window_;
    std::map<int, QWidget*> controls_;
    std::map<int, std::vector<QAbstractButton*>> radioGroups_;
    bool modified_ = false;
    IInteraction* interaction_ = nullptr;
};

// A dialog with the exchange protocol: opening loads the members and applies the enabling rules,
// OK (id 1) saves and validates before it ends with 1, Cancel (id 2) and Escape end with 2, and
// any other button registered with AddButton goes to OnCommand.
class CDialogBase : public QDialog, public CExchangeHost {
public:
    CDialogBase(int resourceId, const QString& title, QWidget* parent = nullptr);

    int ResourceId() const { return resourceId_; }
    QAbstractButton* AddButton(int id, QAbstractButton* button);
    // Loads the controls and applies the enabling rules; DoModal and Open call it first.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnCommand(int id);
    void EndDialog(int result) { done(result); }
    int DoModal();
    // Shows the dialog without blocking (the tests press its buttons).
    void Open();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    // The width a caption bar needs to show the whole title beside the window manager's buttons.
    static int TitleWidth(const QString& title);

protected:
    // A dialog is never narrower than its whole title: a cut title names nothing.
    void showEvent(QShowEvent* event) override;

private:
    int resourceId_;
};

// A page of a property sheet: its values are checked when the page is left or the sheet's OK or
// Apply is pressed; a failing page stays current.
class CPropertyPageBase : public QWidget, public CExchangeHost {
public:
    CPropertyPageBase(int resourceId, const QString& caption, QWidget* parent = nullptr);
    int ResourceId() const { return resourceId_; }
    const QString& Caption() const { return caption_; }
    // As the page becomes current: loads the controls once and applies the enabling rules.
    virtual void OnSetActive();
    // As the page is left: false keeps it current.
    virtual bool OnKillActive() { return UpdateData(true); }
    // After every page passed: stores the page's values where they belong.
    virtual void OnApply() {}

private:
    int resourceId_;
    QString caption_;
    bool loaded_ = false;
};

// Property pages on tabs, as a widget of its own so that frames can hold pages as well as sheets
// do. Leaving a page checks it (OnKillActive) and a failing page stays current; Ctrl+Tab and
// Ctrl+Shift+Tab move to the next and previous page, round the ends. The pages belong to the host.
class CPropertyPageHost : public QWidget {
public:
    explicit CPropertyPageHost(QWidget* parent = nullptr);

    // The first page added becomes current.
    void AddPage(CPropertyPageBase* page);
    // At the index (held within 0 and the page count); the current page stays current.
    void InsertPage(int index, CPropertyPageBase* page);
    // Takes the page out and hands it back; when it was current, the page after it (else the one
    // before) becomes current without the removed page being checked. None for a bad index.
    std::unique_ptr<CPropertyPageBase> RemovePage(int index);
    void SetPageTitle(int index, const QString& title);
    QString PageTitle(int index) const;

    int PageCount() const { return int(pages_.size()); }
    CPropertyPageBase* Page(int index) const;
    int PageIndex(const CPropertyPageBase* page) const;
    CPropertyPageBase* ActivePage() const { return current_; }
    int ActiveIndex() const { return PageIndex(current_); }
    // False for a bad index or when the current page refuses to be left.
    bool SetActivePage(int index);
    // The next page (the previous one when `backwards`), round the ends; false when refused.
    bool NextPage(bool backwards = false);
    // Checks the current page, then applies every page; false when the current page failed.
    bool Apply();

    // Called after another page became current, with its index.
    std::function<void(int)> ActivePageChanged;

private:
    void ShowCurrent();

    QTabWidget* tabs_ = nullptr;
    std::vector<CPropertyPageBase*> pages_;
    CPropertyPageBase* current_ = nullptr;
    bool switching_ = false;
};

// Property pages on tabs with OK, Cancel and Apply, around one page host.
class CPropertySheetBase : public QDialog {
public:
    explicit CPropertySheetBase(const QString& title, QWidget* parent = nullptr);
    void AddPage(CPropertyPageBase* page) { host_->AddPage(page); }
    CPropertyPageBase* ActivePage() const { return host_->ActivePage(); }
    bool SetActivePage(int index) { return host_->SetActivePage(index); }
    // Checks the current page, then applies every page; false when the current page failed.
    bool Apply() { return host_->Apply(); }
    void accept() override;
    void reject() override { done(kIdCancel); }
    QAbstractButton* ApplyButton() const { return applyButton_; }
    QAbstractButton* OkButton() const { return okButton_; }
    CPropertyPageHost& Host() const { return *host_; }

private:
    CPropertyPageHost* host_ = nullptr;
    QAbstractButton* okButton_ = nullptr;
    QAbstractButton* applyButton_ = nullptr;
};

} // namespace tarnex::ui

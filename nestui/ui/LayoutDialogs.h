#pragma once

#include "nestui/LayoutEditor.h"
#include "nestui/LayoutDialogModels.h"
#include "platform/ui/DialogBase.h"

class CNest;
class CPartEntry;
class QComboBox;
class QListWidget;

namespace tarnex::ui {
class CPreviewPane;
}

namespace tarnex::nestui::ui {

// "New Layout": the sheet for a new layout, from the nest's sheets or a remnant file added to them.
class CNewLayout : public tarnex::ui::CDialogBase {
public:
    enum : int { kIdSheets = 1864, kIdAddRemnant = 32861 };
    CNewLayout(CNest& nest, bool metric, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id) override;
    const CString& Sheet() const { return sheet_; }
    // The remnant file choice; the chosen file, or empty when cancelled (a test's answer).
    std::function<CString(const CString& initial)> ChooseRemnant;

private:
    CNest& nest_;
    CString sheet_;
};

// "Change layout number".
class CLayoutNum : public tarnex::ui::CDialogBase {
public:
    enum : int { kIdNumber = 1843 };
    CLayoutNum(int current, int count, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int Number() const { return model_.Number(); }
    QComboBox* Combo() const;

private:
    CLayoutNumModel model_;
};

// "Change copies".
class CChangeCopies : public tarnex::ui::CDialogBase {
public:
    enum : int { kIdCopies = 1010 };
    explicit CChangeCopies(QWidget* parent = nullptr);
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    int Copies = 1;
};

// How "Browse..." reaches the files and the nest: the chosen part or group file (empty when
// cancelled), and the file added to the nest's part list (null when it did not load or was
// refused, which was said).
struct CAddPartFiles {
    std::function<CString()> Choose;
    std::function<CPartEntry*(const CString& path, bool group)> Add;
};

// "Select a part to add": the nest's parts, the parts of its groups and the groups, by name, with
// a preview of the current one; "Browse..." takes a file not yet in the nest.
class CAddPart : public tarnex::ui::CDialogBase {
public:
    enum : int { kIdChoices = 1380, kIdPreview = 1626, kIdBrowse = 3 };
    CAddPart(const CNest& nest, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id) override;
    void OnBrowse();
    // The choice taken at OK; none before.
    const CAddPartChoice* Selection() const { return chosen_ ? &choice_ : nullptr; }
    QListWidget* List() const;
    tarnex::ui::CPreviewPane* Preview() const { return preview_; }
    CAddPartFiles Files;

private:
    void Fill(int current);
    void UpdatePreview();

    const CNest& nest_;
    CAddPartModel model_;
    CAddPartChoice choice_;
    bool chosen_ = false;
    tarnex::ui::CPreviewPane* preview_ = nullptr;
};

// The layout window's own dialogs behind the editor; the others (add part, sheet cut, part
// files, structured group) stay with their owners' hooks.
class CLayoutDialogs : public ILayoutDialogs {
public:
    CLayoutDialogs(CNest& nest, QWidget* parent) : nest_(nest), parent_(parent) {}
    bool NewLayout(CString& sheet) override;
    bool LayoutNumber(int& number, int count) override;
    bool ChangeCopies(int& copies) override;
    // The rest, as the main window fills them.
    ILayoutDialogs* Others = nullptr;
    // "Select a part to add".
    bool AddPart(CAddPartChoice& choice) override;
    // "Edit Cut" on the cutoff's process and start-of-cut code.
    bool EditSheetCut(CCutoff& cutoff) override;
    void EditParts(const std::vector<CString>& files) override
    {
        if (Others)
            Others->EditParts(files);
    }
    void CreateStructuredGroup(const std::vector<CGroupMember>& members) override
    {
        if (Others)
            Others->CreateStructuredGroup(members);
    }
    // "Browse..." of "Select a part to add", as the layout window fills it.
    CAddPartFiles AddPartFiles;
    // Each dialog before it runs (tests answer it there).
    std::function<void(tarnex::ui::CDialogBase&)> BeforeRun;
    bool Metric = false;

private:
    int Run(tarnex::ui::CDialogBase& dialog);
    CNest& nest_;
    QWidget* parent_;
};

} // namespace tarnex::nestui::ui

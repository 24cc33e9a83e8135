#pragma once

#include "platform/CString.h"

#include <QFileDialog>

#include <functional>
#include <vector>

class CSettingsStore;
class QLineEdit;

namespace tarnex::ui {

// The program's file dialog for opening, adding and saving files: Qt's own dialog (never the
// desktop's, so that tests can drive it), with a side panel for a dialog's extra controls, name
// patterns that match both letter cases, and the view of its file list (list or details) kept in
// the application profile between uses.
class CPersistOpenDlg : public QFileDialog {
public:
    // The view modes as the profile stores them.
    enum : int {
        kViewLargeIcons = 28713,
        kViewList = 28715,
        kViewDetails = 28716,
        kViewThumbnails = 28717,
        kViewTiles = 28718,
    };
    // The profile value, in the profile key beside the explorer's "Last Path".
    static const char16_t* const kViewModeValue;

    // The application profile the dialogs keep their view in; none: nothing is kept.
    static void SetProfile(CSettingsStore* store, const CString& key);

    // `filter` is "Name|*.ext|Name|*.a;*.b|" pairs or Qt name filters separated by ";;"; the
    // dialog opens one or more existing files, or saves one, whose name gets `defaultExtension`
    // (".prt") when it is typed without one.
    CPersistOpenDlg(bool open, const CString& defaultExtension, const CString& fileName, const CString& filter,
                    QWidget* parent = nullptr);
    // Stores the view mode in the profile.
    ~CPersistOpenDlg() override;

    // The panel beside the file list for the dialog's own controls; made on first use.
    QWidget* SidePanel();
    // Several files may be chosen (open dialogs only).
    void AllowMultipleSelection(bool multiple);
    bool MultipleSelection() const { return multiple_; }

    // The filter by its index, counted from 1; 0 when none is selected.
    int FilterIndex() const;
    void SetFilterIndex(int index);
    // The folder the dialog starts in, when it exists.
    void SetInitialFolder(const CString& folder);

    // The chosen paths in the dialog's order (after OK).
    std::vector<CString> ChosenFiles() const;
    // The name box's text and the folder shown.
    CString NameBoxText() const;
    CString CurrentFolder() const;
    // The file the dialog points at now: the selected file, else the first name in the name box
    // (the first quoted one when several are) in the folder shown.
    CString CurrentFile() const;

    // The view mode now, as the profile stores it.
    int ViewModeId() const;

    // Runs the dialog: QDialog::Accepted or Rejected.
    int DoModal() { return exec(); }

    // The folder setting of a filter index: on a change of filter the dialog shows it when it
    // exists, keeping what the name box holds.
    std::function<CString(int filterIndex)> FolderOfFilter;

protected:
    // The file pointed at or the filter changed; the base keeps the default extension with the
    // filter's and shows the filter's folder.
    virtual void OnFileNameChange() {}
    virtual void OnTypeChange();

    QLineEdit* NameBox() const;
    // The first showing makes room for the file list's columns and the side panel.
    void showEvent(QShowEvent* event) override;

private:
    void ApplyFilterExtension();

    bool open_;
    bool multiple_ = false;
    CString defaultExtension_;
    std::vector<CString> extensions_; // the first extension of each filter, "" for "*"
    int previousFilter_ = 0;
    QWidget* panel_ = nullptr;
    QString current_;
    bool shown_ = false;
};

} // namespace tarnex::ui

#pragma once

#include "nestui/ui/PagePreview.h"
#include "platform/CString.h"
#include "platform/ui/DialogBase.h"

#include <QStringList>

#include <memory>

class QTableWidgetItem;

namespace tarnex::nestui {
class CNestDocument;
}

namespace tarnex::ui {
class CGridList;
class CPreviewPane;
class IDocumentHost;
} // namespace tarnex::ui

namespace tarnex::nestui::ui {

// What the two part-list pages share: the grid of entries beside the preview of the current one,
// Add, Delete, Edit Part and Import Part List under them, a double click on a name choosing
// another file, the grid filled from the page's model, and the current row.
class CPartListShell : public tarnex::ui::CPropertyPageBase {
public:
    enum : int {
        kGrid = 1380,
        kAdd = 1348,
        kDelete = 1349,
        kEditPart = 1386,
        kImport = 1350,
        kPreviewOn = CPagePreview::kPreviewOn,
    };
    ~CPartListShell() override;

    tarnex::ui::CGridList& Grid() const { return *grid_; }
    // The grid again from the part list.
    void Refill();
    // The data-row (from 1) of the current cell, 0 without one.
    int CurrentRow() const;
    tarnex::ui::CPreviewPane& Preview() const { return preview_->Pane(); }

    virtual void OnAdd() = 0;
    virtual void OnDelete() = 0;
    // Opens the current row's part in its window.
    void OnEditPart();
    void OnImport();
    // The name cell's button: another file for the row, chosen in the add-parts dialog.
    virtual void ReplacePartFile(int row) = 0;
    // The import's file once chosen (the tests call it directly).
    virtual void Import(const CString& path) = 0;
    // The preview of the current row, while "Preview  Part" is on.
    virtual void UpdatePreview() = 0;

protected:
    CPartListShell(int id, CNestDocument& doc, tarnex::ui::IDocumentHost& host, QWidget* parent);
    // Lays the page out with the grid's headings; a double click in `nameColumn` replaces the
    // row's file. The page calls it once its model is made.
    void BuildShell(const QStringList& headings, int nameColumn);
    // After a row was deleted: the row now at its place, or the last.
    void SelectAfterDelete(int row, int column);
    // The row appended last, made current at `column`.
    void ShowAppended(int row, int column);

    virtual int RowCount() const = 0;
    virtual void FillRow(int row) = 0;
    virtual CString EntryName(int row) const = 0;
    virtual void OnItemChanged(QTableWidgetItem* item) = 0;

    CNestDocument& doc_;
    tarnex::ui::IDocumentHost& host_;
    tarnex::ui::CGridList* grid_ = nullptr;
    std::unique_ptr<CPagePreview> preview_;
    bool filling_ = false;
};

} // namespace tarnex::nestui::ui

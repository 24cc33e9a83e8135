#pragma once

#include "nestui/PartListModel.h"
#include "nestui/ui/PagePreview.h"
#include "platform/ui/DialogBase.h"

#include <memory>

class QDragEnterEvent;
class QDropEvent;
class QTableWidgetItem;

class QCheckBox;
class QLabel;

namespace tarnex::ui {
class CGridList;
class CPreviewPane;
class IDocumentHost;
} // namespace tarnex::ui

namespace tarnex::nestui::ui {

// The first tab: the parts and groups the job nests, one grid row each, with Add (the add-parts
// dialog), Delete, Edit Part, Import Part List and files dropped on the page.
class CPartListPage : public tarnex::ui::CPropertyPageBase {
public:
    enum : int {
        kGrid = 1380,
        kAdd = 1348,
        kDelete = 1349,
        kEditPart = 1386,
        kImport = 1350,
        kPreviewOn = CPagePreview::kPreviewOn,
        kSize = CPagePreview::kSize,
        kExtra = CPagePreview::kExtra,
        kFirstNote = CPagePreview::kFirstNote,
    };

    CPartListPage(CNestDocument& doc, tarnex::ui::IDocumentHost& host, QWidget* parent = nullptr);
    ~CPartListPage() override;

    tarnex::ui::CGridList& Grid() const { return *grid_; }
    CPartListModel& Model() { return model_; }
    // The grid again from the part list.
    void Refill();
    // The row of an entry the document appended.
    void AppendRow(int index);
    // The data-row (from 1) of the current cell, 0 without one.
    int CurrentRow() const;

    void OnAdd();
    void OnDelete();
    void OnEditPart();
    void OnImport();
    // The name cell's button: another file for the row, chosen in the add-parts dialog.
    void ReplacePartFile(int row);
    // The import's file once chosen (the tests call it directly).
    void Import(const CString& path);
    void DropFiles(const std::vector<CString>& paths);
    // The preview of the current row's part or group, while "Preview  Part" is on.
    void UpdatePreview();
    tarnex::ui::CPreviewPane& Preview() const { return preview_->Pane(); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FillRow(int row);
    void OnItemChanged(QTableWidgetItem* item);

    CNestDocument& doc_;
    tarnex::ui::IDocumentHost& host_;
    CPartListModel model_;
    tarnex::ui::CGridList* grid_ = nullptr;
    std::unique_ptr<CPagePreview> preview_;
    bool filling_ = false;
};

} // namespace tarnex::nestui::ui

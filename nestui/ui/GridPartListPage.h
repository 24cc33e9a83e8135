#pragma once

#include "nestui/GridPartListModel.h"
#include "nestui/ui/PagePreview.h"
#include "platform/ui/DialogBase.h"

#include <functional>
#include <memory>
#include <vector>

class QTableWidgetItem;

namespace tarnex::ui {
class CGridList;
class CPreviewPane;
class IDocumentHost;
} // namespace tarnex::ui

namespace tarnex::nestui::ui {

// The first tab of a grid nest: the parts it repeats in rectangular patterns, each with its
// start, angle, rows and columns and steps, with Add, Delete, Edit Part and Import Part List.
class CGridPartListPage : public tarnex::ui::CPropertyPageBase {
public:
    enum : int {
        kGrid = 1380,
        kAdd = 1348,
        kDelete = 1349,
        kEditPart = 1386,
        kImport = 1350,
        kPreviewOn = CPagePreview::kPreviewOn,
    };

    CGridPartListPage(CNestDocument& doc, tarnex::ui::IDocumentHost& host, QWidget* parent = nullptr);
    ~CGridPartListPage() override;

    tarnex::ui::CGridList& Grid() const { return *grid_; }
    CGridPartListModel& Model() { return model_; }
    void Refill();
    int CurrentRow() const;
    // The preview and the grid again, in these units.
    void Repaint(bool inches);

    void OnAdd();
    // The chosen files of Add, one by one (the tests call it directly).
    void AddFiles(const std::vector<CString>& paths);
    void OnDelete();
    void OnEditPart();
    void OnImport();
    void Import(const CString& path);
    void ReplacePartFile(int row);
    void UpdatePreview();
    tarnex::ui::CPreviewPane& Preview() const { return preview_->Pane(); }

    // The sequence page reloads its sheet size after a preprocessed first part set it.
    std::function<void()> SheetSizeChanged;

private:
    void FillRow(int row);
    void AppendRow();
    void OnItemChanged(QTableWidgetItem* item);

    CNestDocument& doc_;
    tarnex::ui::IDocumentHost& host_;
    CGridPartListModel model_;
    tarnex::ui::CGridList* grid_ = nullptr;
    std::unique_ptr<CPagePreview> preview_;
    bool filling_ = false;
    bool inches_ = true;
};

} // namespace tarnex::nestui::ui

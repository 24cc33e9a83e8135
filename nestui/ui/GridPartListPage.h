#pragma once

#include "nestui/GridPartListModel.h"
#include "nestui/ui/PartListShell.h"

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
class CGridPartListPage : public CPartListShell {
public:
    CGridPartListPage(CNestDocument& doc, tarnex::ui::IDocumentHost& host, QWidget* parent = nullptr);
    ~CGridPartListPage() override;

    CGridPartListModel& Model() { return model_; }
    // The preview and the grid again, in these units.
    void Repaint(bool inches);

    void OnAdd() override;
    // The chosen files of Add, one by one (the tests call it directly).
    void AddFiles(const std::vector<CString>& paths);
    void OnDelete() override;
    void Import(const CString& path) override;
    void ReplacePartFile(int row) override;
    void UpdatePreview() override;

    // The sequence page reloads its sheet size after a preprocessed first part set it.
    std::function<void()> SheetSizeChanged;

private:
    int RowCount() const override { return model_.RowCount(); }
    void FillRow(int row) override;
    CString EntryName(int row) const override;
    void OnItemChanged(QTableWidgetItem* item) override;

    CGridPartListModel model_;
    bool inches_ = true;
};

} // namespace tarnex::nestui::ui

#pragma once

#include "nestui/PartListModel.h"
#include "nestui/ui/PartListShell.h"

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
class CPartListPage : public CPartListShell {
public:
    enum : int {
        kSize = CPagePreview::kSize,
        kExtra = CPagePreview::kExtra,
        kFirstNote = CPagePreview::kFirstNote,
    };

    CPartListPage(CNestDocument& doc, tarnex::ui::IDocumentHost& host, QWidget* parent = nullptr);
    ~CPartListPage() override;

    CPartListModel& Model() { return model_; }
    // The row of an entry the document appended.
    void AppendRow(int index);

    void OnAdd() override;
    void OnDelete() override;
    void ReplacePartFile(int row) override;
    void Import(const CString& path) override;
    void DropFiles(const std::vector<CString>& paths);
    // The preview of the current row's part or group.
    void UpdatePreview() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int RowCount() const override { return model_.RowCount(); }
    void FillRow(int row) override;
    CString EntryName(int row) const override;
    void OnItemChanged(QTableWidgetItem* item) override;

    CPartListModel model_;
};

} // namespace tarnex::nestui::ui

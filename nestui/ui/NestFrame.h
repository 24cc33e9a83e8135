#pragma once

#include "platform/ui/DocFrame.h"

#include <QPointer>

#include <memory>

class QKeyEvent;
class QPushButton;

namespace tarnex::ui {
class CPropertyPageHost;
}

namespace tarnex::nestui {
class CNestDocument;
}

namespace tarnex::nestui::ui {

class CCutSequencePage;
class CNestGraphFrame;
class CNestOutput;
class CNestSummaryPage;
class CNestLayoutPage;
class CPartListPage;
class CSheetListPage;
class CGridPartListPage;

// The nest window: the job's pages on tabs (part list, sheet list, nest layout, summary) over the
// command pane with Create Nest, View Nest, View Report and Create NC. A grid nest has two pages:
// its grid part list and its cut sequence. Every edit of a page ends in the document's change
// entry; the frame keeps the pages, the summary and the title in step.
class CNestFrame : public tarnex::ui::CDocFrame {
public:
    enum : int { kCreateNest = 1341, kViewNest = 1342, kViewReport = 1343, kCreateNc = 1344 };
    enum : int { kPartPage = 0, kSheetPage = 1, kLayoutPage = 2, kSequencePage = 3, kSummaryPage = 4 };

    CNestFrame(CNestDocument& document, tarnex::ui::IDocumentHost& host, QWidget* parent = nullptr);
    ~CNestFrame() override;

    CNestDocument& NestDocument() const { return doc_; }
    tarnex::ui::CPropertyPageHost& Pages() const { return *pages_; }
    // The pages of an ordinary nest; a grid nest has none of them.
    CPartListPage& PartPage() const { return *partPage_; }
    CSheetListPage& SheetPage() const { return *sheetPage_; }
    CNestLayoutPage& LayoutPage() const { return *layoutPage_; }
    CNestSummaryPage& SummaryPage() const { return *summaryPage_; }
    // A grid nest's part page; null for an ordinary nest.
    CGridPartListPage* GridPartPage() const { return gridPartPage_; }
    // The cut-sequence tab: the grid nest's page for a grid nest.
    CCutSequencePage& SequencePage() const { return *sequencePage_; }
    QPushButton* Button(int id) const;

    // The current page takes its controls' values; false when one is refused (said).
    bool ValidateCurrentPage();
    void RefreshSummaryPage();
    // The cut-sequence tab shows the nest's values again.
    void RefreshSequencePage();
    // The button states from the nest's result.
    void UpdateButtons();

    // Create Nest: the nest run with the wait window and its Stop, drawn live in the layout
    // window.
    void OnCreateNest();
    // View Nest: the one layout window of this nest, made or brought to the front.
    CNestGraphFrame* OpenGraphWindow();
    void CloseGraphWindow();
    CNestGraphFrame* GraphWindow() const;
    // Create NC, View Report and Zip File.
    CNestOutput& Output() const { return *output_; }

    bool HandleTabKeys(const QKeyEvent& key) override;
    void SetInchUnits(bool inches) override;
    // The summary page shows the new machine's values.
    void OnConfigurationChanged() override { RefreshSummaryPage(); }
    QSize DefaultSize() const override { return {760, 560}; }
    std::vector<tarnex::ui::CFrameMenu> Menus() const override;

protected:
    void OnDocumentChanged(const CDocChange& change) override;
    bool RefusesToClose() override;
    void closeEvent(QCloseEvent* event) override;

private:
    CNestDocument& doc_;
    tarnex::ui::CPropertyPageHost* pages_ = nullptr;
    CPartListPage* partPage_ = nullptr;
    CSheetListPage* sheetPage_ = nullptr;
    CNestLayoutPage* layoutPage_ = nullptr;
    CNestSummaryPage* summaryPage_ = nullptr;
    CCutSequencePage* sequencePage_ = nullptr;
    CGridPartListPage* gridPartPage_ = nullptr;
    QWidget* commandPane_ = nullptr;
    QPointer<CNestGraphFrame> graph_;
    std::unique_ptr<CNestOutput> output_;
};

} // namespace tarnex::nestui::ui

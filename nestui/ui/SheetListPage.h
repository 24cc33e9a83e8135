#pragma once

#include "nestui/SheetListModel.h"
#include "platform/ui/DialogBase.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QTableWidgetItem;

namespace tarnex::ui {
class CGridList;
class CPreviewPane;
class IDocumentHost;
} // namespace tarnex::ui

namespace tarnex::nestui::ui {

class CSheetListEdit;

// The second tab: the sheets and remnants the job may use, its material and the three sheet
// options, with Add and edit through the sheet dialog, Delete, Boundaries and Import List.
class CSheetListPage : public tarnex::ui::CPropertyPageBase {
public:
    enum : int {
        kGrid = 1388,
        kAdd = 1353,
        kDelete = 1354,
        kBoundaries = 1387,
        kImport = 1389,
        kUnlimited = 1403,
        kBestSize = 1404,
        kBestPerLayout = 1405,
        kMaterial = 1049,
        kPreviewOn = 1401,
        kPreview = 1402,
    };

    CSheetListPage(CNestDocument& doc, tarnex::ui::IDocumentHost& host, QWidget* parent = nullptr);

    tarnex::ui::CGridList& Grid() const { return *grid_; }
    CSheetListModel& Model() { return model_; }
    void Refill();
    void FillMaterials();
    int CurrentRow() const;
    void SetInches(bool inches) { model_.SetInches(inches); }

    void OnAdd();
    void OnDelete();
    void OnBoundaries();
    void OnImport();
    void EditSheet(int row);
    // The current row's sheet on the machine table, while "Preview  Sheet" is on.
    void UpdatePreview();
    tarnex::ui::CPreviewPane& Preview() const { return *preview_; }

    // How the sheet and boundaries dialogs run; a test may answer them. The result of the dialog.
    std::function<int(CSheetListEdit&)> RunSheetDialog;

    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;

private:
    void FillRow(int row);
    void OnItemChanged(QTableWidgetItem* item);
    void OnOptionChanged();

    CNestDocument& doc_;
    CSheetListModel model_;
    tarnex::ui::CGridList* grid_ = nullptr;
    QComboBox* material_ = nullptr;
    tarnex::ui::CPreviewPane* preview_ = nullptr;
    QCheckBox* previewOn_ = nullptr;
    bool filling_ = false;
};

} // namespace tarnex::nestui::ui

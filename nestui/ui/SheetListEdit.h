#pragma once

#include "nestui/SheetListModel.h"
#include "platform/ui/DialogBase.h"

#include <memory>

class CDefaultSheetEntryList;
class QListWidget;

namespace tarnex::nest {
struct CNestServices;
}

namespace tarnex::nestui::ui {

// "Add/Edit Sheet": a rectangle of typed size, a remnant sheet file, or default sheets of the
// nest's material (several together while adding); the rules are the model's.
class CSheetListEdit : public tarnex::ui::CDialogBase {
public:
    enum : int { kList = 1004, kLength = 1392, kWidth = 1393, kName = 1400, kBrowse = 1398, kConfigure = 3 };

    CSheetListEdit(CSheetEntry& entry, const CString& material, const tarnex::nest::CNestServices& services,
                   bool inches, bool adding, QWidget* parent = nullptr);
    ~CSheetListEdit() override;

    CSheetListEditModel& Model() { return *model_; }
    QListWidget* List() const { return list_; }
    // Selects the items as a user would, through the selection rule.
    void SelectItems(const std::vector<int>& items, int current);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id) override;
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;

private:
    std::vector<int> Selected() const;
    void FillList(int select);
    void OnSelectionChanged();

    CSheetEntry& entry_;
    const tarnex::nest::CNestServices& services_;
    std::unique_ptr<CDefaultSheetEntryList> defaults_;
    std::unique_ptr<CSheetListEditModel> model_;
    QListWidget* list_ = nullptr;
    bool selecting_ = false;
};

} // namespace tarnex::nestui::ui

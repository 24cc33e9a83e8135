#pragma once

#include "config/ColorData.h"
#include "platform/ui/DialogBase.h"

#include <functional>
#include <memory>

class QComboBox;
class QListWidget;

namespace tarnex::ui {

class CColorBtn;

// "Color Peferences": the colour items of the settings record, edited on copies. The items the
// user changed gather in a working list that Apply and OK copy over the stored items by name;
// Cancel stores nothing more. Reset Defaults fills the working list with the default items.
class CColorDlg : public CDialogBase {
public:
    enum : int {
        kIdItem = 1673,
        kIdOptions = 1682,
        kIdForeground = 1684,
        kIdBackground = 1685,
        kIdOption = 1040,
        kIdApply = 1671,
        kIdResetDefaults = 1686,
    };

    // `refresh` repaints the open windows after colours were stored.
    CColorDlg(CTypedPtrList<CColorData>& stored, std::function<void()> refresh, QWidget* parent = nullptr);
    ~CColorDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id) override;
    void UpdateControls() override;

    // The item and option shown, by their place in the combo box and the list.
    void SelectItem(int index);
    void SelectOption(int index);
    CColorBtn* Button(int id) const;
    int WorkingCount() const { return working_.GetCount(); }

private:
    void ShowItem(const CString& name);
    void ShowOption(int index);
    void KeepShownColours();
    void Apply();
    void FillItems();

    CTypedPtrList<CColorData>& stored_;
    std::function<void()> refresh_;
    CTypedPtrList<CColorData> working_;
    std::unique_ptr<CColorData> current_;
    CString itemName_;
    CString optionName_;
    QComboBox* items_ = nullptr;
    QListWidget* options_ = nullptr;
};

} // namespace tarnex::ui

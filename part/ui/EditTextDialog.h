#pragma once

#include "part/TextEtchData.h"
#include "platform/ui/DialogBase.h"

#include <functional>
#include <vector>

class QComboBox;

namespace tarnex::ui {

// The combo's items become the names.
void FillCombo(QComboBox& combo, const std::vector<CString>& names);
// The stroke fonts of the fonts folder, and the chosen one too when the folder has it no longer.
void FillStrokeFonts(QComboBox& combo, const CString& chosen);

// "Edit Text": an etched text feature's text, height, angle, font, process, and whether it numbers
// parts or stands for the order number. The height is in inches before and after.
class CEditText : public CDialogBase {
public:
    enum : int {
        kText = 1010,
        kHeight = 1011,
        kAngle = 1012,
        kUnits = 1795,
        kProcess = 1796,
        kFont = 1797,
        kPartNumber = 1798,
        kOrderNumber = 1799,
        kParameters = 1800,
        kTextLabel = 1801,
        kDelete = 1802,
    };
    // The result when the user asks for the text to be deleted.
    static constexpr int kDeleted = 752;

    CEditText(const CTextEtchData& etch, int process, std::vector<CString> processNames, bool inch,
              QWidget* parent = nullptr);

    CTextEtchData Etch;
    int Process = 0;
    // The part-number parameters, edited on a copy; true takes the copy over.
    std::function<bool(CTextEtchData&)> EditPartNumberParameters;
    // The editor a new dialog starts with, set by the program at start-up (the dialog is the parent).
    static std::function<bool(CTextEtchData&, QWidget*)>& DefaultPartNumberEditor();

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    std::vector<CString> processNames_;
    bool metric_;
};

} // namespace tarnex::ui

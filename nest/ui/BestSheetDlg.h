#pragma once

#include "nest/NestModel.h"
#include "platform/CTypedPtrList.h"
#include "platform/ui/DialogBase.h"

class QTextBrowser;

namespace tarnex::nest::ui {

// "Auto Sheet Selection Results": the sheet sizes automatic sheet selection tried, one row each,
// the size it kept green.
class CBestSheetDlg : public tarnex::ui::CDialogBase {
public:
    enum ControlId { kIdSheetList = 1000 };

    CBestSheetDlg(const CTypedPtrList<CNestedSheetInfo>& trials, int chosen, QWidget* parent = nullptr);

    QTextBrowser* Table() const;
};

} // namespace tarnex::nest::ui

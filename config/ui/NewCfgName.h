#pragma once

#include "platform/ui/DialogBase.h"

class QLineEdit;

namespace tarnex::ui {

// "Configuration Name": asks for the name of a new or renamed configuration, typed in capitals.
// A name that names no file of the folder (empty, a separator, "..") is refused with its message.
class CNewCfgName : public CDialogBase {
public:
    static constexpr int kIdName = 3088;

    explicit CNewCfgName(QWidget* parent = nullptr);
    const CString& Name() const { return name_; }

    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    CString name_;
};

} // namespace tarnex::ui

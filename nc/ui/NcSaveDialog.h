#pragma once

#include "nc/editor/CncSaveModel.h"
#include "platform/ui/PersistOpenDlg.h"

class QLineEdit;

namespace tarnex {
class IInteraction;
}

namespace tarnex::nc::ui {

// The save dialogs of NC programs: the file dialog whose side panel's values are taken and checked
// before the name is accepted; a refused value keeps the dialog open on its control.
class CNcSaveDialog : public tarnex::ui::CPersistOpenDlg {
public:
    CNcSaveDialog(IInteraction& interaction, const CString& fileName, const CString& filter, QWidget* parent);

    // The chosen program path (after OK).
    CString ProgramPath() const { return path_; }
    void accept() override;

protected:
    // The panel's values into the model; false after saying which is wrong.
    virtual bool TakeValues() = 0;
    // OK: the values go where they belong.
    virtual void Accepted(const CString& path) = 0;

    // An integer edit's value: false after "Enter an integer." with the focus on it.
    bool ReadInteger(QLineEdit* edit, int& value);
    // A failed check said, with the focus on its control: false unless the check passed.
    bool Passes(const CNcSaveCheck& check);

    IInteraction& interaction_;

private:
    CString path_;
};

} // namespace tarnex::nc::ui

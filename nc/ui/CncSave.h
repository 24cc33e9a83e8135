#pragma once

#include "nc/editor/CncSaveModel.h"
#include "nc/ui/NcSaveDialog.h"

class CConfigData;
class CLaserReg;
class CNest;
class QLineEdit;
class QListWidget;
class QCheckBox;

namespace tarnex {
class IInteraction;
}

namespace tarnex::nc::ui {

// "Save NC File As" for a nest's program: the file dialog with the layouts to write, the program
// and subroutine numbers, the comments and "Open NC file(s)" beside it. On OK the values go into
// the settings record; the layouts checked are the model's, for the writer.
class CCncSave : public CNcSaveDialog {
public:
    CCncSave(CNest& nest, CLaserReg& settings, const CConfigData& config, IInteraction& interaction,
             const CString& fileName, const CString& filter, QWidget* parent = nullptr);

    CCncSaveModel& Model() { return model_; }

protected:
    bool TakeValues() override;
    void Accepted(const CString& path) override;

private:
    CLaserReg& settings_;
    const CConfigData& config_;
    CCncSaveModel model_;
    QListWidget* layouts_ = nullptr;
    QLineEdit* comments_ = nullptr;
    QLineEdit* program_ = nullptr;
    QLineEdit* sheet_ = nullptr;
    QLineEdit* part_ = nullptr;
    QCheckBox* open_ = nullptr;
};

} // namespace tarnex::nc::ui

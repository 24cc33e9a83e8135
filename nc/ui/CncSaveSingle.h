#pragma once

#include "nc/editor/CncSaveSingleModel.h"
#include "nc/ui/NcSaveDialog.h"

#include <functional>
#include <map>

class CConfigData;
class CLaserReg;

namespace tarnex {
class IInteraction;
}

namespace tarnex::nc::ui {

// "Save NC File As" for a single part's (or a fixture's) program: the file dialog with the program
// end and number, rotation, automatic indexing and the piercing options beside it. The two
// "Settings..." buttons open the etching and slug cut-up dialogs through the hooks; without a hook
// the button does nothing.
class CCncSaveSingle : public CNcSaveDialog {
public:
    CCncSaveSingle(CLaserReg& settings, const CConfigData& config, IInteraction& interaction, bool metric, bool limited,
                   const CString& fileName, const CString& filter, QWidget* parent = nullptr);

    CCncSaveSingleModel& Model() { return model_; }
    // The etching parameters' and the slug cut-up parameters' dialogs.
    std::function<void()> EditPvcSettings;
    std::function<void()> EditSlugSettings;

    // The check boxes from the model's flags, once the caller has set them.
    void ShowOptions();
    // The controls shown and enabled by the model's rules.
    void UpdateControls();

protected:
    bool TakeValues() override;
    void Accepted(const CString& path) override;

private:
    QWidget* Control(int id) const;

    CLaserReg& settings_;
    CCncSaveSingleModel model_;
    // Each control's label, shown and hidden with it.
    std::map<int, QWidget*> labels_;
};

} // namespace tarnex::nc::ui

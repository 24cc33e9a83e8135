#pragma once

#include "config/editor/SoundSettingsModel.h"
#include "platform/ui/DialogBase.h"

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;

namespace tarnex::ui {

// "Sound Settings": the three job-done sounds, each on or off with its file.
class CSoundSettings : public CDialogBase {
public:
    CSoundSettings(const config::SoundValues& values, IInteraction& interaction, QWidget* parent = nullptr);
    const config::SoundValues& Values() { return model_.Values(); }

    // Chooses a sound file starting at the given one; the start again for Cancel.
    std::function<CString(QWidget* owner, const CString& start)> ChooseFile;

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void OnCancel() override;

private:
    config::CSoundSettingsModel model_;
    std::array<QCheckBox*, 3> checks_ = {};
    std::array<QLineEdit*, 3> files_ = {};
};

// "ASTES4 Settings": the sorter's three folders and five material names with their codes.
class CAstesSettings : public CDialogBase {
public:
    CAstesSettings(const std::array<CString, 3>& folders, const std::array<CString, 5>& names,
                   const std::array<CString, 5>& codes, QWidget* parent = nullptr);

    std::array<CString, 3> Folders;
    std::array<CString, 5> Names, Codes;
    std::function<CString(QWidget* owner, const CString& start)> ChooseFolder;

    void DoDataExchange(CDataExchange& dx) override;
};

} // namespace tarnex::ui

#pragma once

#include "platform/CString.h"

#include <array>

namespace tarnex {
class IInteraction;
}

// "Sound Settings" without its window: which of the three job-done sounds play, and their files.
namespace tarnex::config {

struct SoundValues {
    std::array<int, 3> On = {}; // nesting, drawing conversion, NC creation
    std::array<CString, 3> File = {};
};

// The desktop sound theme's "complete" sound when it is installed, else none.
CString DefaultSoundFile();

class CSoundSettingsModel {
public:
    // Empty names show the default sound.
    CSoundSettingsModel(const SoundValues& values, IInteraction& interaction);

    SoundValues& Values() { return values_; }
    bool Changed() const { return changed_; }
    void SetFile(int index, const CString& file);
    void SetOn(int index, bool on);
    // After asking: every sound back to the default.
    bool ResetToDefault();
    // Whether Cancel may close: asks when something changed.
    bool MayCancel();

private:
    SoundValues values_;
    IInteraction& interaction_;
    bool changed_ = false;
};

} // namespace tarnex::config

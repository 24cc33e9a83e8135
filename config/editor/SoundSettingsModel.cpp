#include "config/editor/SoundSettingsModel.h"

#include "platform/Interaction.h"
#include "platform/Path.h"

#include <filesystem>
#include <system_error>

namespace tarnex::config {

CString DefaultSoundFile()
{
    const CString theme = u"/usr/share/sounds/freedesktop/stereo/complete.oga";
    std::error_code ec;
    return std::filesystem::is_regular_file(ToNative(theme), ec) ? theme : CString();
}

CSoundSettingsModel::CSoundSettingsModel(const SoundValues& values, IInteraction& interaction)
    : values_(values), interaction_(interaction)
{
    for (CString& file : values_.File)
        if (file.IsEmpty())
            file = DefaultSoundFile();
}

void CSoundSettingsModel::SetFile(int index, const CString& file)
{
    values_.File[size_t(index)] = file;
    changed_ = true;
}

void CSoundSettingsModel::SetOn(int index, bool on)
{
    values_.On[size_t(index)] = on ? 1 : 0;
    changed_ = true;
}

bool CSoundSettingsModel::ResetToDefault()
{
    if (!interaction_.AskYesNo(u"This will reset the sounds used, continue?", false))
        return false;
    for (CString& file : values_.File)
        file = DefaultSoundFile();
    changed_ = true;
    return true;
}

bool CSoundSettingsModel::MayCancel()
{
    return !changed_ || interaction_.AskYesNo(u"Changes will not be saved, exit anyway?", false);
}

} // namespace tarnex::config

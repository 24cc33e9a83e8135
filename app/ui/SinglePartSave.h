#pragma once

#include "platform/CString.h"

class CConfigData;
class CLaserReg;
class QWidget;

namespace tarnex {
class IInteraction;
}

namespace tarnex::app {

// The part window's Create NC asks for its program in the single part's save dialog, whose
// etching and slug cut-up settings open in their own dialogs. The dialog's options start from the
// settings' single-part choices and go back into them on OK. The chosen path, or empty when
// cancelled.
CString ChooseSinglePartProgram(QWidget* parent, CLaserReg& settings, const CConfigData& config,
                                IInteraction& interaction, bool metric, const CString& proposed);

} // namespace tarnex::app

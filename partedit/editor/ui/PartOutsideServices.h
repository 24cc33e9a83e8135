#pragma once

#include "nest/NestServices.h"
#include "platform/CString.h"

#include <functional>
#include <memory>

class QWidget;

namespace tarnex {
class IInteraction;
}
namespace tarnex::nest {
class INcProgramWriter;
}

namespace tarnex::partedit {

// What the part window's outside commands reach in the rest of the program. The program fills
// it at start-up; whatever stays empty leaves its command doing the least it can: Create NC is
// disabled without a writer, Re-convert without a drawing window, Customize does nothing.
struct CPartOutsideServices {
    // The services of the one-part nest that Create NC writes; the window adds its interaction.
    nest::CNestServices Nest;
    // A writer for one Create NC, asking and telling through the interaction.
    std::function<std::unique_ptr<nest::INcProgramWriter>(IInteraction&)> MakeWriter;
    // Whether a file of the path's kind opens in a window of the program.
    std::function<bool(const CString& path)> Opens;
    // The name of the program Create NC writes, from the proposed one; empty when cancelled.
    // Without one the program is written under the proposed name.
    std::function<CString(QWidget* parent, const CString& proposed)> ChooseProgramPath;
    // The setup-note labels edited (the custom setup dialog): true when they changed.
    std::function<bool(QWidget* parent)> CustomizeSetup;
};

// The program's one record of them.
CPartOutsideServices& PartOutsideServices();

} // namespace tarnex::partedit

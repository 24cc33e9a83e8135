#pragma once

#include "platform/CString.h"

#include <functional>

class CPart;

namespace tarnex {
class IInteraction;
}
namespace tarnex::nest {
class INcProgramWriter;
struct CNestServices;
} // namespace tarnex::nest

namespace tarnex::partedit {

// The open documents of the program that Create NC writes, as the main window keeps them.
class INcProgramDocuments {
public:
    enum class State { closed, unmodified, modified };
    virtual ~INcProgramDocuments() = default;
    // The state of the open document of the path (compared without case).
    virtual State StateOf(const CString& path) const = 0;
    // Closes the document of the path without saving it; false when it stayed open.
    virtual bool Close(const CString& path) = 0;
    // Shows the written program.
    virtual void Open(const CString& path) = 0;
};

struct CCreateNcServices {
    // The current pane's values into the part: false when one was refused.
    std::function<bool()> PullPane;
    // Saves the part to its own file and clears the modified mark on success: the status.
    std::function<int()> SavePart;
    // Reads the part back from its file, after a writer that changed it.
    std::function<void()> ReloadPart;
    // The path of the program, proposed as given: empty when the user cancelled.
    std::function<CString(const CString& proposed)> ChooseProgramPath;
    const nest::CNestServices* Nest = nullptr;
    nest::INcProgramWriter* Writer = nullptr;
    IInteraction* Interaction = nullptr;
    INcProgramDocuments* Documents = nullptr;
};

// The part window's Create NC: the part is saved, written as a one-part nest and its program
// shown. What stops it is shown through the interaction.
class CCreateNcCommand {
public:
    // Stopped before the part was written: a refused pane value or a cancelled program path.
    static constexpr int kStopped = 276;

    explicit CCreateNcCommand(CCreateNcServices services) : services_(std::move(services)) {}

    // kStatusSuccess when the program was written; otherwise the status that stopped it (the save's, the
    // nest's, 746, the writer's). The part must have its own path.
    int Run(const CPart& part, const CString& partPath, const CString& proposedProgram);

    // The program path a part's Create NC proposes: the part's name, upper case, with ".cnc" in
    // the NC folder, or beside the part when there is none.
    static CString ProposedProgramPath(const CString& partPath, const CString& ncFolder);

private:
    void ShowStatus(int status);
    bool ShowProgram(const CString& path);

    CCreateNcServices services_;
};

} // namespace tarnex::partedit

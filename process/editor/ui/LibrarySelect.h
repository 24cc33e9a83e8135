#pragma once

#include "platform/CString.h"
#include "platform/ui/DialogBase.h"

#include <vector>

namespace tarnex::process::ui {

// "Select a Library File": the process libraries of the configuration's library folder, in
// alphabetical order, below the question; OK only once a library is picked.
class CLibrarySelect : public tarnex::ui::CDialogBase {
public:
    CLibrarySelect(const CString& prompt, std::vector<CString> libraries, QWidget* parent = nullptr);

    // The file name picked, without its folder.
    const CString& SelectedFile() const { return selectedFile_; }
    bool OnInitDialog() override;

private:
    std::vector<CString> libraries_;
    CString selectedFile_;
};

// The chooser's answer to the library question: the index in `libraries` of the file picked, or
// -1 when it is cancelled.
int ChooseLibraryFile(QWidget* parent, const CString& prompt, const std::vector<CString>& libraries);

} // namespace tarnex::process::ui

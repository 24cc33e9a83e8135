#pragma once

#include "platform/CString.h"
#include "platform/ui/PersistOpenDlg.h"

#include <functional>

namespace tarnex::cad::ui {

// The name of an exported drawing: a save dialog that starts in the folder of the proposed name
// with its name without extension, adds the extension of the chosen type to a name typed without
// one and asks before an existing file is replaced.
class CExportDlg : public tarnex::ui::CPersistOpenDlg {
public:
    // The types this program writes.
    static constexpr const char16_t* kDxfFilter = u"DXF File (*.dxf)|*.dxf||";

    CExportDlg(const CString& proposedName, const CString& filter, QWidget* parent = nullptr);

    // The name accepted, with its extension.
    const CString& PathName() const { return path_; }

    // Asks whether the existing file may be replaced; the default asks with a message box.
    std::function<bool(const CString& question)> ConfirmReplace;

    void accept() override;

    // The name the dialog accepts for what was typed: the extension of the chosen type (`dwg`
    // for the second type of a two-type filter, else ".dxf") when the name has none.
    static CString WithExtension(const CString& name, int filterIndex, bool dwgOffered);

private:
    CString path_;
    bool dwgOffered_;
};

} // namespace tarnex::cad::ui

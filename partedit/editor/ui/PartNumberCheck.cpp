/*
 * Lists pointers to the nest's loaded parts for the modal verify dialog; closing it with anything
 * but OK returns false.
 */
#include "partedit/editor/ui/PartNumberCheck.h"

#include "nest/Nest.h"
#include "partedit/dialogs/ui/VerifyNumbers.h"

#include <vector>

namespace tarnex::partedit {

bool CWindowedPartNumberCheck::VerifyPartNumbers(CNest& nest)
{
    std::vector<CPart*> parts;
    for (CPart* part : nest.LoadedParts)
        parts.push_back(part);
    ui::CVerifyNumbers dialog(parts, parent_);
    return dialog.DoModal() == ui::kIdOk;
}

} // namespace tarnex::partedit

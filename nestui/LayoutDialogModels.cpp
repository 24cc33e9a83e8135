/*
 * Backs two small dialogs: a list of layout numbers in which entry i stands for number i + 1, and
 * the sheet names offered for a new layout, in the order of the sheet list.
 */
#include "nestui/LayoutDialogModels.h"

#include "nest/Nest.h"

namespace tarnex::nestui {

CLayoutNumModel::CLayoutNumModel(int current, int count)
{
    // Every layout can be chosen, however many there are.
    if (count < 1)
        count = 1;
    number_ = current < 1 || current > count ? 1 : current;
    for (int i = 1; i <= count; ++i)
        items_.push_back(CString::Formatted(u"%i", i));
}

void CLayoutNumModel::Select(int index)
{
    if (index >= 0 && index < int(items_.size()))
        number_ = index + 1;
}

std::vector<CString> NewLayoutSheetNames(const CNest& nest)
{
    std::vector<CString> names;
    for (const CSheetEntry* s : nest.SheetList)
        names.push_back(s->GetBaseName());
    return names;
}

} // namespace tarnex::nestui

#include "nestui/AddPartModel.h"

#include "nest/Group.h"
#include "nest/Nest.h"
#include "part/Part.h"

#include <algorithm>

namespace tarnex::nestui {
namespace {

CString ItemText(const CString& path, const CString& order)
{
    const int at = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    CString text = path.Mid(at + 1);
    if (!order.IsEmpty())
        text += CString(u"  [") + order + u"]";
    return text;
}

bool Same(const CAddPartChoice& a, const CAddPartChoice& b)
{
    const auto path = [](const CAddPartChoice& c) { return c.Part ? c.Part->FileName : c.Group->Name; };
    return (a.Part != nullptr) == (b.Part != nullptr) && path(a).EqualsNoCase(path(b)) &&
           a.Order.EqualsNoCase(b.Order) && a.ID.EqualsNoCase(b.ID);
}

} // namespace

CAddPartModel::CAddPartModel(const CNest& nest)
{
    for (const CPartEntry* entry : nest.PartList) {
        const uint32_t colour = DisplayColorForId(entry->ID);
        if (entry->IsGroup) {
            if (const CGroup* group = nest.FindGroup(*entry))
                AddGroup(*group, entry->Order, entry->ID, colour);
        } else if (const CPart* part = nest.FindPartEx(entry->Name, false); part && !part->HasAuxFeatures()) {
            AddPart(*part, entry->Order, entry->ID, colour);
        }
    }
}

int CAddPartModel::Insert(CItem item)
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (Same(items_[i].Choice, item.Choice))
            return int(i);
    // Sorted by text; equal texts keep the order they came in.
    const auto at = std::upper_bound(items_.begin(), items_.end(), item,
                                     [](const CItem& a, const CItem& b) { return a.Text.CompareNoCase(b.Text) < 0; });
    return int(items_.insert(at, std::move(item)) - items_.begin());
}

int CAddPartModel::AddPart(const CPart& part, const CString& order, const CString& id, uint32_t colour)
{
    return Insert({ItemText(part.FileName, order), {&part, nullptr, order, id, colour}});
}

int CAddPartModel::AddGroup(const CGroup& group, const CString& order, const CString& id, uint32_t colour)
{
    const CAddPartChoice own{nullptr, &group, order, id, colour};
    for (size_t i = 0; i < items_.size(); ++i)
        if (Same(items_[i].Choice, own))
            return int(i);
    for (const CPart* part : group.Parts)
        if (!part->HasAuxFeatures())
            AddPart(*part, order, id, colour);
    return Insert({ItemText(group.Name, order), own});
}

CString CAddPartModel::Tooltip(const CAddPartChoice& choice)
{
    const CString path = choice.Part ? choice.Part->FileName : choice.Group ? choice.Group->Name : CString();
    return path.Left(79);
}

} // namespace tarnex::nestui

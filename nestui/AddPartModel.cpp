/*
 * Keeps a sorted list, free of duplicates, of the parts and groups that can be added to a nest,
 * and draws their previews. The constructor and AddBrowsed look entries up in the nest and pass
 * them to AddPart or AddGroup, and new items go in through Insert. A returned index holds only
 * until the next insertion, which may shift items. The items point to the nest's own parts and
 * groups, which must outlive the model.
 */
#include "nestui/AddPartModel.h"

#include "nest/Group.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "platform/draw/DrawSurface.h"
#include "platform/draw/PreviewFit.h"

#include <algorithm>

namespace tarnex::nestui {
namespace {

// "C:\parts\A.prt" with order "12" gives "A.prt  [12]". Without a separator both searches give -1,
// so the text starts at 0 and the whole path stays.
CString ItemText(const CString& path, const CString& order)
{
    const int at = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    CString text = path.Mid(at + 1);
    if (!order.IsEmpty())
        text += CString(u"  [") + order + u"]";
    return text;
}

// Kind, path, order and ID make an item the same; the colour does not count, so an item added
// again keeps its first colour. Each choice must have a part or a group, since the path is read
// from one of them.
bool Same(const CAddPartChoice& a, const CAddPartChoice& b)
{
    const auto path = [](const CAddPartChoice& c) { return c.Part ? c.Part->FileName : c.Group->Name; };
    return (a.Part != nullptr) == (b.Part != nullptr) && path(a).EqualsNoCase(path(b)) &&
           a.Order.EqualsNoCase(b.Order) && a.ID.EqualsNoCase(b.ID);
}

} // namespace

CAddPartModel::CAddPartModel(const CNest& nest)
{
    // An entry whose part or group the nest does not find is left out.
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
    // Compares whole choices, not texts: A.prt from two folders gives equal texts but two items.
    for (size_t i = 0; i < items_.size(); ++i)
        if (Same(items_[i].Choice, item.Choice))
            return int(i);
    // Sorted by text; equal texts keep the order they came in.
    const auto at = std::upper_bound(items_.begin(), items_.end(), item,
                                     [](const CItem& a, const CItem& b) { return a.Text.CompareNoCase(b.Text) < 0; });
    // Inserting may move the items: the start is taken after it.
    const auto inserted = items_.insert(at, std::move(item));
    return int(inserted - items_.begin());
}

int CAddPartModel::AddPart(const CPart& part, const CString& order, const CString& id, uint32_t colour)
{
    return Insert({ItemText(part.FileName, order), {&part, nullptr, order, id, colour}});
}

int CAddPartModel::AddGroup(const CGroup& group, const CString& order, const CString& id, uint32_t colour)
{
    const CAddPartChoice own{nullptr, &group, order, id, colour};
    // A group already listed returns here, before its parts are gone through again.
    for (size_t i = 0; i < items_.size(); ++i)
        if (Same(items_[i].Choice, own))
            return int(i);
    for (const CPart* part : group.Parts)
        if (!part->HasAuxFeatures())
            AddPart(*part, order, id, colour);
    // The group goes in last so that its index is final. Put first into an empty list, "b.grp"
    // would get 0, and its part "a.prt" would then push it to 1.
    return Insert({ItemText(group.Name, order), own});
}

int CAddPartModel::FindFile(const CString& path, bool group) const
{
    // Order and ID are ignored, so a file listed under several orders gives its first item in the
    // list.
    for (size_t i = 0; i < items_.size(); ++i) {
        const CAddPartChoice& c = items_[i].Choice;
        if (group ? c.Group && c.Group->Name.EqualsNoCase(path) : c.Part && c.Part->FileName.EqualsNoCase(path))
            return int(i);
    }
    return -1;
}

int CAddPartModel::AddBrowsed(const CNest& nest, const CPartEntry& entry)
{
    if (entry.IsGroup) {
        const CGroup* group = nest.FindGroup(entry);
        return group ? AddGroup(*group, entry.Order, entry.ID, kBrowsedColour) : -1;
    }
    const CPart* part = nest.FindPartEx(entry.Name, false);
    if (!part || part->HasAuxFeatures())
        return -1;
    return AddPart(*part, entry.Order, entry.ID, kBrowsedColour);
}

bool CAddPartModel::PreviewBox(const CNest& nest, const CAddPartChoice& choice, double& minX, double& minY,
                               double& maxX, double& maxY)
{
    if (choice.Group) {
        if (choice.Group->Parts.IsEmpty())
            return false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        choice.Group->GetExtents(x0, y0, x1, y1, nest.Services());
        // Puts the corners in order, so that the minimum is never above the maximum, and widens
        // the floats to double.
        minX = std::min(x0, x1), minY = std::min(y0, y1), maxX = std::max(x0, x1), maxY = std::max(y0, y1);
        return true;
    }
    if (!choice.Part)
        return false;
    minX = choice.Part->MinX, minY = choice.Part->MinY;
    maxX = choice.Part->MaxX, maxY = choice.Part->MaxY;
    return true;
}

void CAddPartModel::DrawPreview(const CNest& nest, const CAddPartChoice& choice, uint32_t background,
                                tarnex::draw::CDrawSurface& dc, const tarnex::draw::CPreviewFit& fit)
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!PreviewBox(nest, choice, minX, minY, maxX, maxY))
        return;
    // Takes out the choice's own minimum: minX 5 and OffsetX 2 give x = -3, which brings the left
    // edge from 5 to 2.
    const double x = fit.OffsetX - minX, y = fit.OffsetY - minY;
    // PreviewBox has returned true, so a choice without a group has a part.
    if (choice.Group) {
        choice.Group->Draw(dc, fit.Scale, x, y, choice.Colour, background);
    } else {
        choice.Part->Draw(dc, fit.Scale, x, y, 0, choice.Colour, background, 0, false, false);
        choice.Part->DrawGrainArrow(dc, fit.Scale, x, y, 0, choice.Part->Grain);
    }
}

CString CAddPartModel::Tooltip(const CAddPartChoice& choice)
{
    const CString path = choice.Part ? choice.Part->FileName : choice.Group ? choice.Group->Name : CString();
    // Keeps the start of the path, so a longer one loses its end. A choice with neither part nor
    // group gives an empty text.
    return path.Left(79);
}

} // namespace tarnex::nestui

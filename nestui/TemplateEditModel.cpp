/*
 * Edits one fixture template at a time as a working copy held apart from the list. Loading copies
 * the selected template in and clears the modified flag, the setters change just the copy and
 * raise the flag, and storing copies it back under the selected name. New, Rename and Delete
 * change the list at once and then bring the selection and the copy into step with it.
 */
#include "nestui/TemplateEditModel.h"

#include "config/ConfigData.h"
#include "platform/Interaction.h"

namespace tarnex::nestui {
namespace {

// An emptied template: what the editor shows while none is chosen.
CFixtureTemplate Empty()
{
    CFixtureTemplate t;
    t.Name.Empty();
    t.Rows = t.Columns = 0;
    t.SheetX = t.SheetY = 0;
    t.Corners.clear();
    return t;
}

} // namespace

CTemplateEditModel::CTemplateEditModel(CFixtureTemplateList& list, const CConfigData& config, IInteraction& interaction)
    : list_(list), config_(config), interaction_(interaction), working_(Empty())
{}

// The selection is kept as a name and looked up on each use, so no pointer into the list has to
// outlive an added or removed template.
CFixtureTemplate* CTemplateEditModel::Selected() { return selected_.IsEmpty() ? nullptr : list_.Find(selected_); }

void CTemplateEditModel::Open(const CString& name)
{
    if (list_.Find(name))
        selected_ = list_.Find(name)->Name;
    else if (!list_.Templates().empty())
        selected_ = list_.Templates().front().Name;
    else
        selected_.Empty();
    LoadSelected();
}

void CTemplateEditModel::Select(const CString& name)
{
    // Asked while selected_ still names the old template, because storing writes to that one.
    // After a No the edits are lost once the new template loads; with a name the list lacks,
    // selection and copy stay.
    AskSaveChanges();
    if (const CFixtureTemplate* t = list_.Find(name)) {
        selected_ = t->Name;
        LoadSelected();
    }
}

void CTemplateEditModel::LoadSelected()
{
    if (const CFixtureTemplate* t = Selected()) {
        working_ = *t;
    } else {
        working_ = Empty();
        working_.LayoutCornerLocations(config_);
    }
    modified_ = false;
}

void CTemplateEditModel::StoreSelected()
{
    if (CFixtureTemplate* t = Selected())
        *t = working_;
    modified_ = false;
}

void CTemplateEditModel::AskSaveChanges()
{
    if (modified_ &&
        interaction_.AskYesNo(CString::Formatted(u"Save changes to template '%s' ?", working_.Name.Str()), true))
        StoreSelected();
}

void CTemplateEditModel::SetRows(int rows)
{
    working_.Rows = rows;
    working_.LayoutCornerLocations(config_);
    modified_ = true;
}

void CTemplateEditModel::SetColumns(int columns)
{
    working_.Columns = columns;
    working_.LayoutCornerLocations(config_);
    modified_ = true;
}

void CTemplateEditModel::SetSize(float x, float y)
{
    working_.SheetX = x;
    working_.SheetY = y;
    modified_ = true;
}

void CTemplateEditModel::SetDescription(const CString& text)
{
    working_.Description = text;
    modified_ = true;
}

void CTemplateEditModel::SetCorner(size_t i, float x, float y)
{
    if (i >= working_.Corners.size())
        return;
    working_.Corners[i] = {x, y};
    modified_ = true;
}

bool CTemplateEditModel::New(const CString& name)
{
    if (name.IsEmpty())
        return false;
    if (list_.Find(name) &&
        !interaction_.AskYesNo(CString::Formatted(u"Template '%s' already exists, overwrite old values?", name.Str()),
                               false))
        return false;
    CFixtureTemplate t(&config_);
    t.Name = name;
    list_.Add(t);
    selected_ = name;
    LoadSelected();
    return true;
}

bool CTemplateEditModel::Rename(const CString& name)
{
    if (name.IsEmpty() || name.EqualsNoCase(working_.Name))
        return false;
    if (list_.Find(name)) {
        if (!interaction_.AskYesNo(
                CString::Formatted(u"Template '%s' already exists, overwrite old values?", name.Str()), false))
            return false;
        // Removed before the renamed template is looked up below, so that pointer comes from the
        // list as it then stands.
        list_.Remove(name);
    }
    CFixtureTemplate* t = Selected();
    working_.Name = name;
    // The whole working copy goes back, so pending edits are stored along with the name and
    // nothing is left modified.
    if (t)
        *t = working_;
    selected_ = name;
    modified_ = false;
    return true;
}

bool CTemplateEditModel::Delete()
{
    if (!interaction_.AskYesNo(CString::Formatted(u"Delete template '%s', are you sure?", working_.Name.Str()), false))
        return false;
    list_.Remove(working_.Name);
    // The deleted name must not stay selected; Open then picks from what is left, or loads an
    // emptied template.
    selected_.Empty();
    modified_ = false;
    Open(CString());
    return true;
}

bool CTemplateEditModel::CanPreview() const
{
    return config_.TravelMaxX - config_.TravelMinX > 0 && config_.TravelMaxY - config_.TravelMinY > 0;
}

} // namespace tarnex::nestui

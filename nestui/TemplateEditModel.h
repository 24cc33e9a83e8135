#pragma once

#include "nestui/FixtureTemplate.h"
#include "platform/CString.h"

class CConfigData;

namespace tarnex {
class IInteraction;
}

namespace tarnex::nestui {

// Rows and columns the template editor takes.
inline constexpr int kTemplateMinCount = 1;

// The template editor's working copy of one template of the list: chosen by name, edited, and
// stored back into the list; New, Rename and Delete change the list itself. The caller saves the
// list or reads it again afterwards.
class CTemplateEditModel {
public:
    CTemplateEditModel(CFixtureTemplateList& list, const CConfigData& config, IInteraction& interaction);

    // The template of that name, else the first of the list; none for an empty list.
    void Open(const CString& name);
    // Another template chosen: the changes of this one offered for storing first.
    void Select(const CString& name);
    // The working template from the selected one (emptied when none is selected).
    void LoadSelected();
    // The working template into the selected one.
    void StoreSelected();
    // "Save changes to template '%s' ?" when modified; Yes stores.
    void AskSaveChanges();

    // The counts lay the corners out again; the sizes keep them.
    void SetRows(int rows);
    void SetColumns(int columns);
    void SetSize(float x, float y);
    void SetDescription(const CString& text);
    void SetCorner(size_t i, float x, float y);

    // A new default template of that name at the end of the list (asking before it replaces one).
    bool New(const CString& name);
    // The working template renamed (asking before it replaces another template of the name).
    bool Rename(const CString& name);
    // The working template deleted after asking; the first left is loaded.
    bool Delete();

    // Whether the value controls are enabled: only while the working template has a name.
    bool CanEdit() const { return !working_.Name.IsEmpty(); }
    // The preview draws nothing for a table of no size.
    bool CanPreview() const;
    bool IsModified() const { return modified_; }
    const CFixtureTemplate& Working() const { return working_; }
    const CString& SelectedName() const { return selected_; }
    CFixtureTemplateList& List() { return list_; }

private:
    CFixtureTemplate* Selected();

    CFixtureTemplateList& list_;
    const CConfigData& config_;
    IInteraction& interaction_;
    CFixtureTemplate working_;
    CString selected_;
    bool modified_ = false;
};

} // namespace tarnex::nestui

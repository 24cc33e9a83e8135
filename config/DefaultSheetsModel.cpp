/*
 * Drives the editing of the default sheet list: which sheet is selected, which materials are
 * marked for it, and the form for one sheet's values. Marks live in an array parallel to the
 * material lines and reach the selected entry only through StoreMarks, which Select and Save call.
 * A new sheet is made by MakeEntry, edited through CNewDefaultSheetModel, and handed to Append
 * once Apply has copied the values back.
 */
#include "config/DefaultSheetsModel.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"

#include <algorithm>

namespace {

bool BeginsWithNoCase(const CString& text, const CString& start)
{
    // The length test comes first, so a start longer than the text never matches; equal texts do.
    return text.GetLength() >= start.GetLength() && text.Left(start.GetLength()).EqualsNoCase(start);
}

} // namespace

CDefaultSheetsModel::CDefaultSheetsModel(const CString& folder, const CConfigData& config, const CLaserReg& settings,
                                         bool inches)
    : settings_(settings), inches_(inches), list_(folder, settings)
{
    // Lines keep the order in which materials first appear in the process entries; repeats and
    // empty names are skipped.
    for (const CProcParmEntry* entry : config.ProcessEntries)
        if (!entry->Material.IsEmpty() &&
            std::find(materials_.begin(), materials_.end(), entry->Material) == materials_.end())
            materials_.push_back(entry->Material);
    checked_.assign(materials_.size(), false);
}

std::vector<CString> CDefaultSheetsModel::SheetLines() const
{
    std::vector<CString> lines;
    for (const CDefaultSheetEntry* e : list_)
        lines.push_back(e->Describe(inches_));
    return lines;
}

CString CDefaultSheetsModel::SheetLine(int index) const
{
    const POSITION pos = index >= 0 ? list_.FindIndex(index) : nullptr;
    return pos ? list_.GetAt(pos)->Describe(inches_) : CString();
}

bool CDefaultSheetsModel::IsChecked(int line) const
{
    return line >= 0 && size_t(line) < checked_.size() && checked_[size_t(line)];
}

void CDefaultSheetsModel::SetChecked(int line, bool checked)
{
    if (line >= 0 && size_t(line) < checked_.size())
        checked_[size_t(line)] = checked;
}

// Changes only the marks; the selected entry gets them at the next StoreMarks.
void CDefaultSheetsModel::CheckAll(bool checked) { checked_.assign(materials_.size(), checked); }

CDefaultSheetEntry* CDefaultSheetsModel::SelectedEntry() const
{
    const POSITION pos = selected_ >= 0 ? list_.FindIndex(selected_) : nullptr;
    return pos ? list_.GetAt(pos) : nullptr;
}

void CDefaultSheetsModel::StoreMarks()
{
    CDefaultSheetEntry* entry = SelectedEntry();
    if (!entry)
        return;
    // The list lies beside every configuration of the folder: a material this configuration
    // does not list belongs to another one and stays.
    std::vector<CString> foreign;
    for (const CString& name : entry->Materials) {
        // This must accept the same names as the matching in Select. A name that Select can tie to
        // a line is dropped here, because the marks decide about it; otherwise unchecking that
        // line would not remove it.
        const bool listed = std::any_of(materials_.begin(), materials_.end(), [&](const CString& line) {
            return line.EqualsNoCase(name) || BeginsWithNoCase(line, name);
        });
        if (!listed)
            foreign.push_back(name);
    }
    // Marked lines come first, under their full names, then the foreign ones. With the lines
    // "Steel A" and "Steel B", an entry holding "Steel" has "Steel A" checked by Select and is
    // stored as "Steel A".
    std::vector<CString> marks;
    for (size_t i = 0; i < materials_.size(); ++i)
        if (checked_[i])
            marks.push_back(materials_[i]);
    marks.insert(marks.end(), foreign.begin(), foreign.end());
    entry->Materials = std::move(marks);
}

void CDefaultSheetsModel::Select(int index)
{
    // This has to run before the marks are cleared and the index changes, since it uses both to
    // write to the sheet selected so far.
    StoreMarks();
    checked_.assign(materials_.size(), false);
    // An index outside the list means no selection.
    selected_ = index >= 0 && index < list_.GetCount() ? index : -1;
    const CDefaultSheetEntry* entry = SelectedEntry();
    if (!entry)
        return;
    for (const CString& name : entry->Materials) {
        auto line =
            std::find_if(materials_.begin(), materials_.end(), [&](const CString& m) { return m.EqualsNoCase(name); });
        // The search by beginning runs only when no line has the whole name, so an exact line is
        // preferred even if a longer one stands before it.
        if (line == materials_.end())
            line = std::find_if(materials_.begin(), materials_.end(),
                                [&](const CString& m) { return BeginsWithNoCase(m, name); });
        if (line != materials_.end())
            checked_[size_t(line - materials_.begin())] = true;
    }
}

int CDefaultSheetsModel::Append(std::unique_ptr<CDefaultSheetEntry> entry)
{
    list_.AddTail(std::move(entry));
    // Adding at the tail shifts no existing index, so Select still stores the old marks into the
    // right sheet.
    const int index = list_.GetCount() - 1;
    Select(index);
    return index;
}

CString CDefaultSheetsModel::DeleteQuestion() const
{
    return CString::Formatted(u"Delete default sheet: %s ?", SheetLine(selected_));
}

void CDefaultSheetsModel::DeleteSelected()
{
    const POSITION pos = selected_ >= 0 ? list_.FindIndex(selected_) : nullptr;
    if (pos)
        list_.RemoveAt(pos);
    // The selection is cleared directly and not through Select(-1), which would store the marks
    // first. After sheet 1 of 0 to 2 is removed, the former sheet 2 has index 1 and would receive
    // the deleted sheet's marks.
    selected_ = -1;
    checked_.assign(materials_.size(), false);
}

int CDefaultSheetsModel::Save()
{
    // Marks changed since the last selection are not in the entry yet, so they are stored before
    // writing.
    StoreMarks();
    return list_.Save();
}

// The values are copies, so dropping the model without Apply leaves the entry unchanged. The entry
// is held by reference and must outlive the model.
CNewDefaultSheetModel::CNewDefaultSheetModel(CDefaultSheetEntry& entry)
    : Length(entry.Length), Width(entry.Width), XMin(entry.XMin), XMax(entry.XMax), YMin(entry.YMin), YMax(entry.YMax),
      Grain(entry.Grain), entry_(entry)
{}

std::vector<tarnex::CFormRow> CNewDefaultSheetModel::Rows()
{
    using tarnex::CFormRow;
    using tarnex::FormKind;
    using tarnex::FormUnits;
    // The rows point at this model's members, so the model must stay in place while they are in
    // use.
    return {
        CFormRow{.Id = kLength, .Label = CString(u"Length (X) :"), .Member = &Length, .Units = FormUnits::Length},
        CFormRow{.Id = kWidth, .Label = CString(u"Width (Y):"), .Member = &Width, .Units = FormUnits::Length},
        CFormRow{.Id = kGrain,
                 .Label = CString(u"Grain direction:"),
                 .Kind = FormKind::Combo,
                 .Member = &Grain,
                 .Choices = {CString(u"X"), CString(u"Y"), CString(u"None")}},
    };
}

std::vector<tarnex::CFormRow> CNewDefaultSheetModel::EdgeRows()
{
    using tarnex::CFormRow;
    using tarnex::FormUnits;
    return {
        CFormRow{.Id = kXMin, .Label = CString(u"XMin:"), .Member = &XMin, .Units = FormUnits::Length},
        CFormRow{.Id = kXMax, .Label = CString(u"XMax:"), .Member = &XMax, .Units = FormUnits::Length},
        CFormRow{.Id = kYMin, .Label = CString(u"YMin:"), .Member = &YMin, .Units = FormUnits::Length},
        CFormRow{.Id = kYMax, .Label = CString(u"YMax:"), .Member = &YMax, .Units = FormUnits::Length},
    };
}

void CNewDefaultSheetModel::Apply()
{
    // The entry's materials are not part of the form and stay as they are.
    entry_.Length = Length;
    entry_.Width = Width;
    entry_.XMin = XMin;
    entry_.XMax = XMax;
    entry_.YMin = YMin;
    entry_.YMax = YMax;
    entry_.Grain = Grain;
}

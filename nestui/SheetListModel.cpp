/*
 * Keeps the rules of the sheet list page: reading and storing cells, importing lists and adding
 * the sheets chosen in the dialog. Rows count from 1 and are looked up in the document's sheet
 * list on each call. Imported and chosen sheets alike go through AddEntry, which names, loads and
 * appends them, while its callers mark the nest changed. Entries hold their sizes in inches; lists
 * and the dialog may use millimeters, so sizes are converted on the way in and out.
 * CSheetListEditModel holds the dialog's choices, which AddChosen turns into entries.
 */
#include "nestui/SheetListModel.h"

#include "common/Grain.h"
#include "config/ConfigData.h"
#include "config/DefaultSheetCutoffs.h"
#include "config/DefaultSheets.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestServices.h"
#include "nest/Sheet.h"
#include "part/PartFeature.h"
#include "platform/draw/DrawSurface.h"
#include "nestui/ListText.h"
#include "nestui/NestDefaults.h"
#include "nestui/NestDocument.h"
#include "nestui/PartListModel.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/Units.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace tarnex::nestui {
namespace {

// Words other than x and y in either case give 2, so an unknown grain word does not make a line
// bad.
int GrainOfLetter(std::string_view word)
{
    if (word == "y" || word == "Y")
        return 1;
    if (word == "x" || word == "X")
        return 0;
    return 2;
}

} // namespace

// Reads length, width, quantity and grain in that order: "96 48 5 x" gives 96 by 48, five sheets,
// grain 0. Words after the fourth are not looked at. The sizes stay in the list's own unit.
int ParseSheetListLine(std::string_view line, CSheetListLine& out)
{
    size_t at = 0;
    const std::string_view length = NextListWord(line, at), width = NextListWord(line, at),
                           quantity = NextListWord(line, at), grain = NextListWord(line, at);
    int64_t count = 0;
    CSheetListLine read;
    // The count is read as 64 bits and checked here, so the cast to 32 bits below cannot change
    // it.
    if (grain.empty() || grain.size() > kMaxListWord || !ParseDouble(length, read.Length) ||
        !ParseDouble(width, read.Width) || !ParseInt(quantity, count) || count < INT32_MIN || count > INT32_MAX)
        return kSheetListBadFormat;
    // Written as a negated comparison so that NaN fails as well as zero and negative sizes.
    if (!(read.Length > 0) || !(read.Width > 0) || !std::isfinite(read.Length) || !std::isfinite(read.Width))
        return kSheetListBadFormat;
    read.Quantity = int32_t(count);
    read.Grain = GrainOfLetter(grain);
    // Copied only at the end, so a bad line leaves the caller's value untouched.
    out = read;
    return kStatusSuccess;
}

// The sizes must already be in the unit named; nothing is converted here.
CString SheetSizeName(double length, double width, bool inches)
{
    return inches ? CString::Formatted(u"%.3f in. x %.3f in.", length, width)
                  : CString::Formatted(u"%.2f mm. x %.2f mm.", length, width);
}

int CSheetListModel::RowCount() const { return doc_.Nest().SheetList.GetCount(); }

// Walks the list from its head; a row of 0, a negative one or one past the end gives null, which
// callers must check.
CSheetEntry* CSheetListModel::Entry(int row) const
{
    int r = 0;
    for (CSheetEntry* e : doc_.Nest().SheetList)
        if (++r == row)
            return e;
    return nullptr;
}

CString CSheetListModel::CellText(int row, int column) const
{
    const CSheetEntry* e = Entry(row);
    if (!e)
        return {};
    switch (column) {
    case kSheetName:
        return e->GetBaseName();
    case kSheetQuantity:
        // With unlimited sheets a quantity has no meaning, so the cell is empty.
        return doc_.Nest().UnlimitedSheets ? CString() : CString::Formatted(u"%i", e->Quantity);
    case kSheetGrain:
        return AxisLetter(e->Grain);
    default:
        return {};
    }
}

int CSheetListModel::ValidateCell(int column, const CString& text, CString& message) const
{
    if (column != kSheetQuantity)
        return 0;
    // The same bounds and messages as the part list's quantities.
    return CPartListModel(doc_).ValidateCell(kPartQuantity, text, message);
}

// Expects text that ValidateCell accepted, since the quantity's bounds are not tested here. Text
// that is not a number returns early, without marking the nest changed.
void CSheetListModel::StoreCell(int row, int column, const CString& text)
{
    CSheetEntry* e = Entry(row);
    if (!e)
        return;
    CLaserReg* settings = doc_.Services().Settings;
    int64_t value = 0;
    CString trimmed = text;
    trimmed.Trim();
    switch (column) {
    case kSheetName:
        e->Name = text;
        break;
    case kSheetQuantity:
        if (!ParseInt(trimmed.ToUtf8(), value))
            return;
        e->Quantity = int32_t(value);
        // The last quantity and grain typed are also kept in the settings, from which NewEntry
        // fills the next sheet.
        if (settings)
            settings->SheetQuantity = e->Quantity;
        break;
    case kSheetGrain: {
        // The grain arrives as its number 0 to 2, not as the letter CellText shows.
        if (!ParseInt(trimmed.ToUtf8(), value) || value < 0 || value > 2)
            return;
        e->Grain = int32_t(value);
        if (settings)
            settings->SheetGrainDirection = e->Grain;
        break;
    }
    default:
        return;
    }
    doc_.MarkNestChanged(0);
}

bool CSheetListModel::DeleteRow(int row)
{
    CSheetEntry* e = Entry(row);
    if (!e)
        return false;
    CNest& nest = doc_.Nest();
    for (POSITION pos = nest.SheetList.GetHeadPosition(); pos;) {
        // GetNext moves pos on to the following entry, so the position to remove has to be kept
        // first.
        const POSITION at = pos;
        if (nest.SheetList.GetNext(pos) == e) {
            nest.SheetList.RemoveAt(at);
            break;
        }
    }
    doc_.MarkNestChanged(1);
    return true;
}

// Besides reporting what the page may enable, this changes the nest: choosing one best size for
// the whole nest forces unlimited sheets. With BestSize 1 and BestSizePerLayout 0, UnlimitedSheets
// becomes 1 and quantities are not editable. Turning the option off again does not reset
// UnlimitedSheets.
CSheetOptionState CSheetListModel::UpdateSheetOptions()
{
    CNest& nest = doc_.Nest();
    CSheetOptionState state;
    state.BestPerLayoutEnabled = nest.BestSize != 0;
    if (nest.BestSize && !nest.BestSizePerLayout) {
        state.UnlimitedEnabled = false;
        nest.UnlimitedSheets = 1;
    }
    state.QuantityEditable = nest.UnlimitedSheets == 0;
    return state;
}

void CSheetListModel::OnNestOptionChanged()
{
    UpdateSheetOptions();
    doc_.MarkNestChanged(0);
}

void CSheetListModel::SetMaterial(const CString& material)
{
    // Set before the cutoff rule is applied, since that call gets the nest and not the material.
    // Without a configuration only this part and the option update happen.
    doc_.Nest().Material = material;
    OnNestOptionChanged();
    if (const CConfigData* config = doc_.Services().Config) {
        CDefaultSheetCutoffList rules(config->ConfigFolder);
        ApplyDefaultCutoffRule(doc_.Nest(), rules);
    }
}

std::vector<CString> CSheetListModel::MaterialChoices() const
{
    if (const CConfigData* config = doc_.Services().Config)
        return config->MaterialChoices(doc_.Nest().Material);
    return {doc_.Nest().Material};
}

std::unique_ptr<CSheetEntry> CSheetListModel::NewEntry() const
{
    std::unique_ptr<CSheetEntry> e = doc_.Nest().NewSheetEntry();
    if (const CLaserReg* s = doc_.Services().Settings) {
        e->Grain = s->SheetGrainDirection;
        e->Length = s->SheetLength;
        e->Width = s->SheetWidth;
        e->Quantity = s->SheetQuantity;
        e->Remnant = s->SheetRectangularFlag ? 1 : 0;
    }
    return e;
}

// Names the entry with the nest's running number, so base "A" at 7 gives "A[7]", then loads it.
// Size and remnant flag must be filled in before. If loading fails, the entry is dropped and the
// list stays as it was, but the number is used up.
int CSheetListModel::AddEntry(std::unique_ptr<CSheetEntry> entry, const CString& base)
{
    CNest& nest = doc_.Nest();
    entry->Name = CString::Formatted(u"%s[%i]", base, nest.NextSheetNum++);
    const int status = nest.LoadSheet(*entry);
    if (status != kStatusSuccess)
        return status;
    nest.SheetList.AddTail(std::move(entry));
    return kStatusSuccess;
}

// Imports XML or plain text lines. The first bad or unloadable sheet ends the import with a
// message and its status; sheets added before it stay, and each has already marked the nest
// changed.
int CSheetListModel::ImportText(std::string_view text)
{
    IInteraction* ui = doc_.Services().Interaction;
    auto fail = [&](int status) {
        if (ui)
            ui->ShowMessage(StatusText(status), MessageKind::error);
        return status;
    };
    auto add = [&](std::unique_ptr<CSheetEntry> e, double length, double width, bool inches) {
        const int status = AddEntry(std::move(e), SheetSizeName(length, width, inches));
        if (status == kStatusSuccess)
            doc_.MarkNestChanged(1);
        return status;
    };
    // Only the first line is searched for the XML declaration, so the same characters further down
    // do not turn a text list into XML.
    if (text.substr(0, text.find('\n')).find("<?xml") != std::string_view::npos) {
        pugi::xml_document xml;
        if (!xml.load_buffer(text.data(), text.size()))
            return fail(kCannotOpenList);
        for (const pugi::xpath_node& list : xml.select_nodes("//SheetList"))
            for (const pugi::xml_node& c : list.node().children("Sheet")) {
                const bool metric = CString::FromUtf8(c.attribute("Units").value()).EqualsNoCase(CString(u"metric"));
                const double factor = metric ? kMmPerInch : 1.0;
                // Taken from the nest and not from NewEntry, so the sheet size last kept in the
                // settings does not slip into an imported list.
                std::unique_ptr<CSheetEntry> e = doc_.Nest().NewSheetEntry();
                e->Remnant = 0;
                if (const pugi::xml_attribute g = c.attribute("Grain"))
                    e->Grain = GrainOfLetter(g.value());
                e->Quantity = c.attribute("Quantity").as_int(e->Quantity);
                // The fallback is scaled to the list's unit because the value is divided again
                // below: a default of 48 in. in a metric list becomes 1219.2 and returns to 48.
                const double length = c.attribute("Length").as_double(e->Length * factor);
                const double width = c.attribute("Width").as_double(e->Width * factor);
                if (!(length > 0) || !(width > 0))
                    return fail(kSheetListBadFormat);
                e->Length = float(length / factor);
                e->Width = float(width / factor);
                if (const int status = add(std::move(e), length, width, !metric); status != kStatusSuccess)
                    return fail(status);
            }
        return kStatusSuccess;
    }
    // Kept outside the lambda, whose own result is just a bool, so that the code of a failure
    // reaches the caller.
    int status = kStatusSuccess;
    EachListLine(text, [&](std::string_view line) {
        CSheetListLine read;
        if (ParseSheetListLine(line, read) != kStatusSuccess) {
            status = fail(kSheetListBadFormat);
            return false;
        }
        std::unique_ptr<CSheetEntry> e = doc_.Nest().NewSheetEntry();
        // A text list names no unit, so the page's own decides: 1219.2 on a metric page is stored
        // as 48 in.
        const double factor = inches_ ? 1.0 : kMmPerInch;
        e->Remnant = 0;
        e->Quantity = read.Quantity;
        e->Grain = read.Grain;
        e->Length = float(read.Length / factor);
        e->Width = float(read.Width / factor);
        if (const int added = add(std::move(e), read.Length, read.Width, inches_); added != kStatusSuccess) {
            status = fail(added);
            return false;
        }
        return true;
    });
    return status;
}

int CSheetListModel::Import(const CString& path)
{
    std::string bytes;
    if (ReadFileBytes(ToNative(path), bytes) != ReadResult::ok) {
        if (IInteraction* ui = doc_.Services().Interaction)
            ui->ShowMessage(StatusText(kCannotOpenList), MessageKind::error);
        return kCannotOpenList;
    }
    return ImportText(bytes);
}

CSheetListEditModel::CSheetListEditModel(const CSheetEntry& entry, const CString& material,
                                         const CDefaultSheetEntryList& defaults, bool inches, bool adding)
    : material_(material), inches_(inches), adding_(adding)
{
    Text = entry.GetBaseName();
    const double factor = inches ? 1.0 : kMmPerInch;
    // Length and Width are held in the dialog's unit and converted back to inches in FillEntry.
    Length = entry.Length * factor;
    Width = entry.Width * factor;
    Refill(defaults);
}

// The first two items are the fixed choices and stay null; the default sheets for the material
// follow from item 2, matched without regard to case. The pointers belong to `defaults`, which
// must live as long as they are used.
void CSheetListEditModel::Refill(const CDefaultSheetEntryList& defaults)
{
    items_.assign(2, nullptr);
    for (const CDefaultSheetEntry* d : defaults)
        if (std::any_of(d->Materials.begin(), d->Materials.end(),
                        [&](const CString& m) { return m.EqualsNoCase(material_); }))
            items_.push_back(d);
}

CString CSheetListEditModel::ItemText(int item) const
{
    if (item == 0)
        return u"Rectangular sheet";
    if (item == 1)
        return u"Remnant sheet file";
    const CDefaultSheetEntry* d = DefaultSheet(item);
    return d ? d->Describe(inches_) : CString();
}

const CDefaultSheetEntry* CSheetListEditModel::DefaultSheet(int item) const
{
    return item >= 2 && item < ItemCount() ? items_[size_t(item)] : nullptr;
}

// Several items may stay selected only while adding and with a default sheet as the current one;
// the fixed items are then dropped. Selecting 0, 2 and 3 with 3 current leaves 2 and 3, but with 0
// current just 0.
std::vector<int> CSheetListEditModel::Select(const std::vector<int>& selected, int current) const
{
    if (selected.size() <= 1)
        return selected;
    if (adding_ && DefaultSheet(current)) {
        std::vector<int> kept;
        for (int i : selected)
            if (i >= 2)
                kept.push_back(i);
        return kept;
    }
    return {current};
}

void CSheetListEditModel::FillEntry(int item, CSheetEntry& entry)
{
    if (const CDefaultSheetEntry* d = DefaultSheet(item)) {
        entry.Length = d->Length;
        entry.Width = d->Width;
        entry.Grain = d->Grain;
        entry.XMin = d->XMin;
        entry.XMax = d->XMax;
        entry.YMin = d->YMin;
        entry.YMax = d->YMax;
        entry.Remnant = 0;
    } else {
        entry.Remnant = item == 1 ? 1 : 0;
        const double factor = inches_ ? 1.0 : kMmPerInch;
        entry.Length = float(Length / factor);
        entry.Width = float(Width / factor);
        // A remnant keeps Text as it is, while the other choices replace it with their size.
        if (item == 1)
            return;
    }
    // Built from the entry and not from the Length and Width fields, because a default sheet
    // brings its own size.
    Text = inches_ ? CString::Formatted(u"%.3f in. x %.3f in.", entry.Length, entry.Width)
                   : CString::Formatted(u"%.2f mm x %.2f mm", entry.Length * kMmPerInch, entry.Width * kMmPerInch);
}

void CSheetListEditModel::Accept(const std::vector<int>& selected, CSheetEntry& entry)
{
    chosen_ = selected;
    // Sorted so that the lowest item fills the entry at hand and AddChosen adds the rest in list
    // order.
    std::sort(chosen_.begin(), chosen_.end());
    if (!chosen_.empty())
        FillEntry(chosen_.front(), entry);
}

// The first choice uses the entry the dialog worked on, each further one a fresh entry: items 2
// and 4 fill `first` and one from NewEntry. `first` must not be null when something is chosen.
int CSheetListModel::AddChosen(CSheetListEditModel& dialog, std::unique_ptr<CSheetEntry> first)
{
    bool useFirst = true;
    int added = 0;
    for (int item : dialog.Chosen()) {
        std::unique_ptr<CSheetEntry> entry = useFirst ? std::move(first) : NewEntry();
        useFirst = false;
        dialog.FillEntry(item, *entry);
        const int status = AddEntry(std::move(entry), dialog.Text);
        if (status != kStatusSuccess) {
            if (IInteraction* ui = doc_.Services().Interaction)
                ui->ShowMessage(StatusText(status), MessageKind::warning);
            // Sheets added before the failure stay in the list, so the nest still counts as
            // changed.
            if (added)
                doc_.MarkNestChanged(1);
            return status;
        }
        ++added;
    }
    if (added)
        doc_.MarkNestChanged(1);
    return kStatusSuccess;
}

// The box is the machine's travel and not the sheet's size, so sheets are previewed at a common
// scale. It gives false without a loaded outline or when the travel range is empty.
bool CSheetListModel::PreviewBox(int row, double& width, double& height) const
{
    const CSheetEntry* e = Entry(row);
    if (!e || !e->Sheet || !e->Sheet->Outline)
        return false;
    static const CConfigData defaults;
    const CConfigData& config = doc_.Nest().Services().Config ? *doc_.Nest().Services().Config : defaults;
    width = double(config.TravelMaxX) - config.TravelMinX;
    height = double(config.TravelMaxY) - config.TravelMinY;
    return width > 0 && height > 0;
}

void CSheetListModel::DrawPreview(int row, tarnex::draw::CDrawSurface& dc) const
{
    double width = 0, height = 0;
    // This check also guarantees the entry, its sheet and the outline that are dereferenced below.
    if (!PreviewBox(row, width, height))
        return;
    const CSheetEntry& e = *Entry(row);
    const CSheet& sheet = *e.Sheet;
    sheet.Fill(dc, dc.Transform());
    if (HasGrain(e.Grain)) {
        CPartFeature arrow;
        arrow.BuildGrainArrow(*sheet.Outline, e.Grain);
        arrow.Draw(dc, dc.Transform(), tarnex::nest::PartServicesOf(doc_.Nest().Services()));
    }
}

} // namespace tarnex::nestui

/*
 * Works the part list as a grid and fills it from dropped files and imported lists. Entry maps a
 * row to the nest's entry, and the cell, preview and editing methods build on it. An import reads
 * the bytes, takes them as XML or as text lines, and sends each entry through AddImported, which
 * loads the part before listing it. Changes are reported through MarkNestChanged, with 1 where the
 * nest's result no longer holds and 0 where it can stay.
 */
#include "nestui/PartListModel.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Group.h"
#include "nest/Nest.h"
#include "nest/PartListFile.h"
#include "nestui/ListText.h"
#include "nestui/NestDocument.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/TextEncoding.h"
#include "platform/draw/PreviewFit.h"
#include "part/Part.h"

#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <string>

namespace tarnex::nestui {
// Reads a name, two required numbers, then an optional third number and order. `fields` counts the
// name as 1, so a name followed by "5 0 3 X" ends at 5.
int ParsePartListLine(std::string_view line, CPartListLine& out)
{
    size_t at = 0;
    std::string_view name;
    if (!ReadListName(line, at, name))
        return kPartListBadFormat;
    if (name.empty())
        return kPartListBadFormat;
    int fields = 1;
    // -1 stands for a number that was not read. The wide type lets a value too large for 32 bits
    // be noticed before it is narrowed.
    int64_t numbers[3] = {-1, -1, -1};
    for (int64_t& n : numbers) {
        const std::string_view word = NextListWord(line, at);
        if (word.empty() || !ParseInt(word, n) || n < INT32_MIN || n > INT32_MAX) {
            // Puts the mark back, as the word may have parsed to a value outside the 32-bit range.
            n = -1;
            break;
        }
        ++fields;
    }
    std::string_view order;
    // An order can only follow all three numbers, so it is looked for only then.
    if (fields == 4) {
        order = NextListWord(line, at);
        if (order.size() > kMaxListWord)
            return kPartListBadFormat;
        if (!order.empty())
            ++fields;
    }
    // A third number that is given must not be negative either; a missing one is not an error.
    if (fields < 3 || numbers[0] < 0 || numbers[1] < 0 || (fields >= 4 && numbers[2] < 0))
        return kPartListBadFormat;
    // Written only once the line has passed, so a rejected line leaves `out` as it was. The reset
    // gives fields missing from the line their defaults.
    out = CPartListLine();
    out.Name = DecodeListText(name);
    out.IsGroup = tarnex::nest::NamesGroupFile(out.Name);
    out.Quantity = int32_t(numbers[0]);
    out.Order = DecodeListText(order);
    if (out.IsGroup) {
        // A group has no filler, so its priority is the last number given: "5 2" gives 2, and "5 0
        // 2" gives 2 with the middle number unused.
        out.Priority = int32_t(fields == 3 ? numbers[1] : numbers[2]);
    } else {
        out.Filler = int32_t(numbers[1]);
        if (fields >= 4)
            out.Priority = int32_t(numbers[2]);
    }
    return kStatusSuccess;
}

// False means the column has no number limits, and then low and high are left alone.
bool PartColumnBounds(int column, int& low, int& high)
{
    switch (column) {
    case kPartQuantity:
    case kPartFiller:
        low = 0, high = 99999;
        return true;
    case kPartPriority:
        low = 1, high = 100;
        return true;
    default:
        return false;
    }
}

int CPartListModel::RowCount() const { return doc_.Nest().PartList.GetCount(); }

CPartEntry* CPartListModel::Entry(int row) const
{
    // Rows count from 1.
    const auto& list = doc_.Nest().PartList;
    // The list's index counts from 0, hence the minus 1. Callers test the result for null before
    // using it.
    return list.GetAt(list.FindIndex(row - 1));
}

CString CPartListModel::CellText(int row, int column) const
{
    const CPartEntry* e = Entry(row);
    if (!e)
        return {};
    switch (column) {
    case kPartName: {
        const CString name = NormalizeSeparators(e->Name);
        return FileNamePart(name);
    }
    case kPartOrder:
        return e->Order;
    case kPartQuantity:
        return CString::Formatted(u"%i", e->Quantity);
    case kPartFiller:
        // Filler does not apply to a group; IsCellReadOnly and StoreCell leave this cell out for
        // groups too.
        return e->IsGroup ? CString(u" ") : CString::Formatted(u"%i", e->Filler);
    case kPartPriority:
        return CString::Formatted(u"%i", e->Priority);
    default:
        return {};
    }
}

CString CPartListModel::CellTooltip(int row, int column) const
{
    const CPartEntry* e = Entry(row);
    // Gives the name as stored, with its folder, where the cell shows only the bare file name.
    return e && column == kPartName ? e->Name : CString();
}

bool CPartListModel::IsCellReadOnly(int row, int column) const
{
    const CPartEntry* e = Entry(row);
    return column == kPartName || (column == kPartFiller && e && e->IsGroup);
}

int CPartListModel::ValidateCell(int column, const CString& text, CString& message) const
{
    int low = 0, high = 0;
    // Columns without limits, such as the order, accept any text; 0 means accepted.
    return PartColumnBounds(column, low, high) ? CheckIntegerText(text, low, high, message) : 0;
}

// Returns 0 and leaves `message` alone when the text is a whole number within the limits, both
// ends included. Otherwise it returns a status code and fills in the matching text.
int CheckIntegerText(const CString& text, int low, int high, CString& message)
{
    int64_t value = 0;
    CString trimmed = text;
    trimmed.Trim();
    if (!ParseInt(trimmed.ToUtf8(), value)) {
        message = StatusText(kEnterInteger);
        return kEnterInteger;
    }
    if (value < low || value > high) {
        message = StatusText(kEnterIntegerBetween);
        // The status text holds places for the limits: a quantity of 100000 fails and gets 0 and
        // 99999 put in.
        message.Replace(u"%1", CString::Formatted(u"%i", low));
        message.Replace(u"%2", CString::Formatted(u"%i", high));
        return kEnterIntegerBetween;
    }
    return 0;
}

void CPartListModel::StoreCell(int row, int column, const CString& text)
{
    CPartEntry* e = Entry(row);
    if (!e)
        return;
    int64_t value = 0;
    CString trimmed = text;
    trimmed.Trim();
    // Parsed once for all columns but used only by the numeric ones, where text that is no number
    // leaves the old value. The limits are ValidateCell's task, to be run before this.
    const bool number = ParseInt(trimmed.ToUtf8(), value);
    switch (column) {
    case kPartOrder:
        // Must run before the entry takes the new order, because the old one is passed along to
        // find what to rename.
        doc_.Nest().RenamePartOrder(e->Name, e->Order, text);
        e->Order = text;
        break;
    case kPartQuantity:
        if (number)
            e->Quantity = int32_t(value);
        break;
    case kPartFiller:
        if (number && !e->IsGroup)
            e->Filler = int32_t(value);
        break;
    case kPartPriority:
        if (number)
            e->Priority = int32_t(value);
        break;
    default:
        // The name and unknown columns store nothing, so the nest is not marked changed for them.
        return;
    }
    doc_.MarkNestChanged(0);
}

bool CPartListModel::DeleteRow(int row)
{
    CPartEntry* e = Entry(row);
    if (!e)
        return false;
    CNest& nest = doc_.Nest();
    // Worked out before the removal, since the list owns the entry and `e` must not be read
    // afterwards. A group counts as used without a check.
    const bool lost = e->IsGroup || nest.IsPartUsed(e->Name);
    for (POSITION pos = nest.PartList.GetHeadPosition(); pos;) {
        // GetNext moves `pos` on to the following entry, so the position of the one it returns has
        // to be kept for RemoveAt.
        const POSITION at = pos;
        if (nest.PartList.GetNext(pos) == e) {
            nest.PartList.RemoveAt(at);
            break;
        }
    }
    doc_.MarkNestChanged(lost ? 1 : 0);
    return true;
}

std::vector<std::pair<CString, bool>> CPartListModel::DroppedParts(const std::vector<CString>& paths)
{
    std::vector<std::pair<CString, bool>> parts;
    for (const CString& path : paths) {
        // The last four characters decide, letter case aside: "A.PRT" is a part, "b.grp" a group,
        // and other files are passed over.
        CString tail = path.Right(4);
        tail.MakeLower();
        if (tail == CString(u".prt") || tail == CString(u".grp"))
            parts.emplace_back(path, tail == CString(u".grp"));
    }
    return parts;
}

int CPartListModel::Drop(const std::vector<CString>& paths)
{
    int added = 0;
    // Counts only the files for which AddPartFile returned an entry, so the total can be lower
    // than the number of dropped files.
    for (const auto& [path, group] : DroppedParts(paths))
        added += doc_.AddPartFile(path, group) != nullptr;
    doc_.MarkNestChanged(0);
    return added;
}

bool CPartListModel::PreviewBox(int row, double& minX, double& minY, double& maxX, double& maxY) const
{
    const CPartEntry* e = Entry(row);
    if (!e)
        return false;
    const CNest& nest = doc_.Nest();
    if (e->IsGroup) {
        const CGroup* group = nest.FindGroup(*e);
        if (!group)
            return false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        group->GetExtents(x0, y0, x1, y1, nest.Services());
        // The two corners are put in order, so callers can rely on the minimum not exceeding the
        // maximum.
        minX = std::min(x0, x1), minY = std::min(y0, y1), maxX = std::max(x0, x1), maxY = std::max(y0, y1);
        return true;
    }
    const CPart* part = nest.FindPart(e->Name);
    if (!part)
        return false;
    // True without a configuration or with IgnoreLeadInPartSize at 0. The flag affects only the
    // sizes; the box starts at the part's MinX and MinY either way.
    const bool fromExtents = !nest.Services().Config || nest.Services().Config->IgnoreLeadInPartSize == 0;
    minX = part->MinX, minY = part->MinY;
    maxX = minX + part->GetSizeX(fromExtents);
    maxY = minY + part->GetSizeY(fromExtents);
    return true;
}

void CPartListModel::DrawPreview(int row, tarnex::draw::CDrawSurface& dc, const tarnex::draw::CPreviewFit& fit) const
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    const CPartEntry* e = Entry(row);
    if (!e || !PreviewBox(row, minX, minY, maxX, maxY))
        return;
    const CNest& nest = doc_.Nest();
    const uint32_t colour = DisplayColorForId(e->ID);
    const uint32_t background =
        nest.Services().Settings ? nest.Services().Settings->GetColor(u"Part Preview", {}, 2) : 0xFFFFFF;
    // Shifts the box's lower corner to the fit's offset: minX 5 with OffsetX 2 gives -3, which
    // takes the left edge to 2.
    const double x = fit.OffsetX - minX, y = fit.OffsetY - minY;
    if (e->IsGroup) {
        if (const CGroup* group = nest.FindGroup(*e))
            group->Draw(dc, fit.Scale, x, y, colour, background);
    } else if (const CPart* part = nest.FindPart(e->Name)) {
        part->Draw(dc, fit.Scale, x, y, 0, colour, background, 0, false, false);
        // Uses the same scale and shift as the part, or the arrow would not lie on it.
        part->DrawGrainArrow(dc, fit.Scale, x, y, 0, part->Grain);
    }
}

tarnex::nest::CPreviewTexts CPartListModel::PreviewTexts(int row, bool inches) const
{
    tarnex::nest::CPreviewTexts texts;
    const CPartEntry* e = Entry(row);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Groups get no texts at all, even though PreviewBox can measure them.
    if (!e || e->IsGroup || !PreviewBox(row, minX, minY, maxX, maxY))
        return texts;
    texts.Size = tarnex::nest::PreviewSizeText(maxX - minX, maxY - minY, inches);
    const CNest& nest = doc_.Nest();
    // The size needs only the part's box; the remaining texts also need the settings, and stay
    // empty without them.
    if (const CPart* part = nest.FindPart(e->Name); part && nest.Services().Settings)
        tarnex::nest::FillPartPreviewTexts(*part, *nest.Services().Settings, texts);
    return texts;
}

bool CPartListModel::Replace(int row, const CString& path, bool group)
{
    CPartEntry* e = Entry(row);
    // The same file, letter case aside, and the same kind leaves nothing to replace, so the nest
    // stays unmarked.
    if (!e || (e->Name.EqualsNoCase(path) && (e->IsGroup != 0) == group))
        return false;
    // Loading and the material check work on the entry itself, so it is changed first and the old
    // values are kept to undo that.
    const CString oldName = e->Name;
    const int32_t oldGroup = e->IsGroup;
    e->Name = path;
    e->IsGroup = group ? 1 : 0;
    CNest& nest = doc_.Nest();
    const int status = group ? nest.LoadGroupOfEntry(*e, true) : nest.LoadPart(e->Name, true);
    // The material is checked only after a successful load. A refusal there restores the entry as
    // well, but shows no message from here.
    if (status != kStatusSuccess || !doc_.CheckPartMaterial(*e)) {
        if (status != kStatusSuccess && doc_.Services().Interaction)
            doc_.Services().Interaction->ShowMessage(StatusText(status) + CString(u" [") + path + CString(u"]"),
                                                     MessageKind::warning);
        e->Name = oldName;
        e->IsGroup = oldGroup;
        return false;
    }
    doc_.MarkNestChanged(1);
    return true;
}

// Takes ownership: an entry that is refused is destroyed on return. `quiet` silences only the
// message about a failed load, not the failure itself.
bool CPartListModel::AddImported(std::unique_ptr<CPartEntry> entry, bool quiet)
{
    CNest& nest = doc_.Nest();
    const int status = entry->IsGroup ? nest.LoadGroupOfEntry(*entry, true) : nest.LoadPart(entry->Name, true);
    if (status != kStatusSuccess) {
        if (!quiet && doc_.Services().Interaction)
            doc_.Services().Interaction->ShowMessage(StatusText(status) + CString(u" [") + entry->Name + CString(u"]"),
                                                     MessageKind::error);
        return false;
    }
    // Read before the entry is added, because afterwards the list is never empty.
    const bool first = nest.PartList.IsEmpty();
    const int process = doc_.GetEntryProcessType(*entry);
    if (!doc_.CheckPartMaterial(*entry))
        return false;
    // The first part or group listed decides the skeleton process; later ones leave it alone.
    if (first && nest.NestParms)
        nest.NestParms->SkeletonProc = process;
    // Numbered only after the checks, so a refused entry uses up no ID.
    entry->ID = CString::Formatted(u"%i", nest.IDNum++);
    nest.PartList.AddTail(std::move(entry));
    // The pointer has been moved from by now, so the new entry is named by its index, the last in
    // the list.
    doc_.Change(CNestDocument::kChangePartAdded, nest.PartList.GetCount() - 1, true);
    doc_.MarkNestChanged(1);
    return true;
}

int CPartListModel::ImportText(std::string_view text)
{
    // Only the first line is searched, and anywhere in it, so a byte order mark before the
    // declaration does not matter.
    if (text.substr(0, text.find('\n')).find("<?xml") != std::string_view::npos) {
        pugi::xml_document xml;
        if (!xml.load_buffer(text.data(), text.size()))
            return kCannotOpenList;
        for (const pugi::xpath_node& list : xml.select_nodes("//PartList"))
            for (const pugi::xml_node& c : list.node().children()) {
                const bool group = std::string_view(c.name()) == "Group";
                // Children other than Part and Group, and those without a name, are skipped
                // without a message.
                if ((!group && std::string_view(c.name()) != "Part") || !*c.attribute("Name").value())
                    continue;
                auto e = std::make_unique<CPartEntry>();
                e->IsGroup = group ? 1 : 0;
                e->Name = CString::FromUtf8(c.attribute("Name").value());
                e->Order = CString::FromUtf8(c.attribute("Order").value());
                // The entry's own default is passed in, so a missing attribute keeps it.
                e->Quantity = c.attribute("Quantity").as_int(e->Quantity);
                e->Filler = c.attribute("Filler").as_int(e->Filler);
                e->Priority = c.attribute("Priority").as_int(e->Priority);
                // The result is not used: an entry that cannot be loaded is left out and the rest
                // still come in.
                AddImported(std::move(e), true);
            }
        return kStatusSuccess;
    }
    // Lives outside the lambda so that the status of a malformed line survives the walk and can be
    // shown and returned. Entries added from earlier lines stay in the list.
    int status = kStatusSuccess;
    EachListLine(text, [&](std::string_view line) {
        CPartListLine read;
        status = ParsePartListLine(line, read);
        if (status != kStatusSuccess)
            return false;
        auto e = std::make_unique<CPartEntry>();
        e->Name = read.Name;
        e->IsGroup = read.IsGroup ? 1 : 0;
        e->Quantity = read.Quantity;
        e->Filler = read.Filler;
        e->Priority = read.Priority;
        e->Order = read.Order;
        // A part that fails to load shows its own message and does not count as a bad line, so
        // reading goes on.
        AddImported(std::move(e), false);
        return true;
    });
    if (status != kStatusSuccess && doc_.Services().Interaction)
        doc_.Services().Interaction->ShowMessage(StatusText(status), MessageKind::error);
    return status;
}

int CPartListModel::Import(const CString& path)
{
    std::string bytes;
    // An unreadable file gives the same status as malformed XML, and no message is shown here, so
    // the caller has to report it.
    if (ReadFileBytes(ToNative(path), bytes) != ReadResult::ok)
        return kCannotOpenList;
    return ImportText(bytes);
}

} // namespace tarnex::nestui

/*
 * Presents a nest's grid part list as numbered rows and columns of text, and takes edits, new
 * parts and imported lists back into it. LengthField and IntegerField map a column to its member
 * for both showing and storing, so the two directions cannot drift apart. Lengths are held in
 * inches and converted only where text enters or leaves. An edited cell should pass ValidateCell
 * before StoreCell, which does not check bounds itself. A part is loaded into the nest before its
 * material is checked, because the check finds the part by the entry's name.
 */
#include "nestui/GridPartListModel.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nestui/ListText.h"
#include "nestui/NestDocument.h"
#include "nestui/PartListModel.h"
#include "part/Part.h"
#include "part/PartConstants.h"
#include "part/PartFeature.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/TextEncoding.h"
#include "platform/draw/PreviewFit.h"
#include "platform/Units.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tarnex::nestui {
namespace {

// Must name the same columns as LengthField: ValidateCell decides by this one, StoreCell by the
// other.
bool IsLength(int column)
{
    return column == kGridXLoc || column == kGridYLoc || column == kGridXInc || column == kGridYInc;
}

// Null means the column holds no length, which lets callers try IntegerField next.
float* LengthField(CGridPartEntry& e, int column)
{
    switch (column) {
    case kGridXLoc:
        return &e.XLoc;
    case kGridYLoc:
        return &e.YLoc;
    case kGridXInc:
        return &e.XInc;
    case kGridYInc:
        return &e.YInc;
    default:
        return nullptr;
    }
}

int32_t* IntegerField(CGridPartEntry& e, int column)
{
    switch (column) {
    case kGridAngle:
        return &e.Angle;
    case kGridRows:
        return &e.Rows;
    case kGridCols:
        return &e.Cols;
    default:
        return nullptr;
    }
}

bool ReadNumber(const CString& text, double& value)
{
    // Trim works in place, so a copy is trimmed and the caller's text stays as typed.
    CString trimmed = text;
    trimmed.Trim();
    return ParseDouble(trimmed.ToUtf8(), value);
}

bool ReadInteger(const CString& text, int64_t& value)
{
    CString trimmed = text;
    trimmed.Trim();
    return ParseInt(trimmed.ToUtf8(), value);
}

// A text line: a name (in double quotes when it holds blanks), X and Y location, angle, rows,
// columns, X and Y step. False unless all eight fields are there.
bool ParseGridLine(std::string_view line, CGridPartEntry& out, double lengthDiv)
{
    size_t at = 0;
    std::string_view name;
    if (!ReadListName(line, at, name))
        return false;
    if (name.empty())
        return false;
    // Values are gathered here first, so a line that fails halfway leaves the entry untouched.
    double lengths[4] = {};
    int64_t integers[3] = {};
    const auto length = [&](double& v) { return ParseDouble(NextListWord(line, at), v); };
    const auto integer = [&](int64_t& v) {
        // A number beyond 32 bits fails the line instead of being cut down to some other value.
        return ParseInt(NextListWord(line, at), v) && v >= INT32_MIN && v <= INT32_MAX;
    };
    // The order of these calls is the order of the fields, since each one moves the shared
    // position on and || runs from left to right. The two steps come last in the line, after the
    // integers, although they sit in the lengths array.
    if (!length(lengths[0]) || !length(lengths[1]) || !integer(integers[0]) || !integer(integers[1]) ||
        !integer(integers[2]) || !length(lengths[2]) || !length(lengths[3]))
        return false;
    out.Name = DecodeListText(name);
    // In millimetres, the line "Left bracket" 50.8 25.4 90 2 3 254 127 gives location 2, 1, angle
    // 90, 2 rows, 3 columns and steps of 10 and 5 in.
    out.XLoc = float(lengths[0] / lengthDiv);
    out.YLoc = float(lengths[1] / lengthDiv);
    out.Angle = int32_t(integers[0]);
    out.Rows = int32_t(integers[1]);
    out.Cols = int32_t(integers[2]);
    out.XInc = float(lengths[2] / lengthDiv);
    out.YInc = float(lengths[3] / lengthDiv);
    return true;
}

} // namespace

// Both limits are themselves allowed values. On false, low and high are left as they were, and
// ValidateCell then accepts the text unchecked.
bool GridColumnBounds(int column, int& low, int& high)
{
    switch (column) {
    case kGridAngle:
        low = -360, high = 360;
        return true;
    case kGridRows:
    case kGridCols:
        low = 1, high = 999;
        return true;
    default:
        return false;
    }
}

int CGridPartListModel::RowCount() const { return doc_.Nest().GridPartList.GetCount(); }

// The entry stays owned by the list and can be modified, even though this method is const. Callers
// test for null before they use it.
CGridPartEntry* CGridPartListModel::Entry(int row) const
{
    // Rows count from 1.
    const auto& list = doc_.Nest().GridPartList;
    return list.GetAt(list.FindIndex(row - 1));
}

CString CGridPartListModel::CellText(int row, int column) const
{
    CGridPartEntry* e = Entry(row);
    if (!e)
        return {};
    if (column == kGridName)
        return FileNamePart(NormalizeSeparators(e->Name));
    // 1.5 in. shows as 1.500, or as 38.10 in millimetres.
    if (const float* length = LengthField(*e, column))
        return Inches() ? CString::Formatted(u"%.3f", double(*length))
                        : CString::Formatted(u"%.2f", *length * kMmPerInch);
    if (const int32_t* value = IntegerField(*e, column))
        return CString::Formatted(u"%d", *value);
    return {};
}

CString CGridPartListModel::CellTooltip(int row, int column) const
{
    // The cell shows just the file name, so the tooltip gives the stored path in full.
    const CGridPartEntry* e = Entry(row);
    return e && column == kGridName ? e->Name : CString();
}

int CGridPartListModel::ValidateCell(int column, const CString& text, CString& message) const
{
    if (IsLength(column)) {
        double value = 0;
        if (ReadNumber(text, value))
            return 0;
        // A length taken as 0 would stack every copy of the pattern on one spot.
        message = StatusText(kEnterNumber);
        return kEnterNumber;
    }
    int low = 0, high = 0;
    // The name column has no bounds and so passes.
    return GridColumnBounds(column, low, high) ? CheckIntegerText(text, low, high, message) : 0;
}

void CGridPartListModel::StoreCell(int row, int column, const CString& text)
{
    CGridPartEntry* e = Entry(row);
    if (!e)
        return;
    doc_.MarkNestChanged(0);
    if (float* length = LengthField(*e, column)) {
        double value = 0;
        // The reverse of CellText: 38.1 typed in millimetres is stored as 1.5 in. Text that is no
        // number keeps the old length.
        if (ReadNumber(text, value))
            *length = float(Inches() ? value : value / kMmPerInch);
    } else if (int32_t* integer = IntegerField(*e, column)) {
        int64_t value = 0;
        // The cast relies on ValidateCell having held the value to the column's bounds.
        if (ReadInteger(text, value))
            *integer = int32_t(value);
    }
}

bool CGridPartListModel::DeleteRow(int row)
{
    CGridPartEntry* e = Entry(row);
    if (!e)
        return false;
    CNest& nest = doc_.Nest();
    // The list removes by position, so the entry is sought again by its address. GetNext moves pos
    // on before the removal, which is why the position to remove is saved first.
    for (POSITION pos = nest.GridPartList.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (nest.GridPartList.GetNext(pos) == e) {
            nest.GridPartList.RemoveAt(at);
            break;
        }
    }
    doc_.MarkNestChanged(1);
    return true;
}

const CPart* CGridPartListModel::FindEntryPart(const CGridPartEntry& entry) const
{
    return doc_.Nest().FindPart(entry.Name);
}

int CGridPartListModel::GetEntryProcessType(const CGridPartEntry& entry) const
{
    const CPart* part = FindEntryPart(entry);
    // The remainder folds the outline's type onto a process slot. A part that is not loaded, or
    // has no outline, counts as slot 0.
    return part && part->Outline ? part->Outline->Type % tarnex::part::kProcessSlotCount : 0;
}

bool CGridPartListModel::CheckPartMaterial(const CGridPartEntry& entry)
{
    return doc_.CheckMaterialOf(FindEntryPart(entry), entry.Name);
}

CGridPartEntry* CGridPartListModel::Add(const CString& path, bool& sheetResized)
{
    // Cleared first, so the caller reads false on each refusal too.
    sheetResized = false;
    auto entry = std::make_unique<CGridPartEntry>();
    entry->Name = WithPartExtension(path, false);
    CNest& nest = doc_.Nest();
    if (nest.LoadPart(entry->Name, true) != kStatusSuccess || !CheckPartMaterial(*entry))
        return nullptr;
    // Must be asked before the entry joins the list, as the list is not empty after that.
    if (nest.GridPartList.IsEmpty()) {
        if (nest.NestParms)
            nest.NestParms->SkeletonProc = GetEntryProcessType(*entry);
        // A preprocessed part is cut from a sheet of its own size.
        if (const CPart* part = FindEntryPart(*entry);
            part && part->Outline && (part->Outline->Opt & FeatureFlag::OutlineDrawnFirst)) {
            // Extents from 1 to 13 make a sheet 12 wide, wherever the part lies in its own
            // coordinates.
            nest.SheetXDim = part->MaxX - part->MinX;
            nest.SheetYDim = part->MaxY - part->MinY;
            sheetResized = true;
        }
    }
    // Taken before the move, which hands ownership to the list and leaves entry null.
    CGridPartEntry* added = entry.get();
    nest.GridPartList.AddTail(std::move(entry));
    return added;
}

bool CGridPartListModel::Replace(int row, const CString& path)
{
    CGridPartEntry* e = Entry(row);
    // Choosing the same file again, in whatever case, counts as no change.
    if (!e || e->Name.EqualsNoCase(path))
        return false;
    const CString oldName = e->Name;
    // The new name goes in before the checks, because FindEntryPart looks the part up by it. Both
    // ways of failing put the old name back below. Location, angle, counts and steps are kept.
    e->Name = path;
    const int status = doc_.Nest().LoadPart(e->Name, true);
    if (status != kStatusSuccess || !CheckPartMaterial(*e)) {
        if (status != kStatusSuccess && doc_.Services().Interaction)
            doc_.Services().Interaction->ShowMessage(StatusText(status) + CString(u" [") + path + CString(u"]"),
                                                     MessageKind::warning);
        e->Name = oldName;
        return false;
    }
    doc_.MarkNestChanged(1);
    return true;
}

bool CGridPartListModel::PreviewBox(int row, double& minX, double& minY, double& maxX, double& maxY) const
{
    const CGridPartEntry* e = Entry(row);
    const CPart* part = e ? FindEntryPart(*e) : nullptr;
    if (!part)
        return false;
    const CNest& nest = doc_.Nest();
    // Without a configuration the size is asked for as if lead-ins were not to be ignored.
    const bool fromExtents = !nest.Services().Config || nest.Services().Config->IgnoreLeadInPartSize == 0;
    minX = part->MinX, minY = part->MinY;
    maxX = minX + part->GetSizeX(fromExtents);
    maxY = minY + part->GetSizeY(fromExtents);
    return true;
}

void CGridPartListModel::DrawPreview(int row, tarnex::draw::CDrawSurface& dc,
                                     const tarnex::draw::CPreviewFit& fit) const
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Success proves that the row has an entry and that its part is loaded, so the pointers below
    // can be used without a test.
    if (!PreviewBox(row, minX, minY, maxX, maxY))
        return;
    const CPart* part = FindEntryPart(*Entry(row));
    const CLaserReg* settings = doc_.Nest().Services().Settings;
    // Without settings the part is drawn black on white.
    const uint32_t colour = settings ? settings->GetColor(u"Part Preview", {}, 1) : 0;
    const uint32_t background = settings ? settings->GetColor(u"Part Preview", {}, 2) : 0xFFFFFF;
    // Cancels the part's own minimum: with a left edge at 5 and an offset of 2, x is -3 and the
    // edge lands on 2.
    const double x = fit.OffsetX - minX, y = fit.OffsetY - minY;
    part->Draw(dc, fit.Scale, x, y, 0, colour, background, 0, false, false);
    part->DrawGrainArrow(dc, fit.Scale, x, y, 0, part->Grain);
}

tarnex::nest::CPreviewTexts CGridPartListModel::PreviewTexts(int row) const
{
    tarnex::nest::CPreviewTexts texts;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!PreviewBox(row, minX, minY, maxX, maxY))
        return texts;
    texts.Size = tarnex::nest::PreviewSizeText(maxX - minX, maxY - minY, Inches());
    // The size needs no settings, so it is given even when the other texts cannot be.
    if (const CLaserReg* settings = doc_.Nest().Services().Settings)
        tarnex::nest::FillPartPreviewTexts(*FindEntryPart(*Entry(row)), *settings, texts);
    return texts;
}

// Consumes the entry whether or not it is accepted. Unlike Add, it reports a part that does not
// load, and it leaves the nest's process type and sheet size alone.
bool CGridPartListModel::AddImported(std::unique_ptr<CGridPartEntry> entry)
{
    CNest& nest = doc_.Nest();
    const int status = nest.LoadPart(entry->Name, true);
    if (status != kStatusSuccess) {
        if (doc_.Services().Interaction)
            doc_.Services().Interaction->ShowMessage(StatusText(status) + CString(u" [") + entry->Name + CString(u"]"),
                                                     MessageKind::error);
        return false;
    }
    if (!CheckPartMaterial(*entry))
        return false;
    nest.GridPartList.AddTail(std::move(entry));
    doc_.MarkNestChanged(1);
    return true;
}

int CGridPartListModel::ImportText(std::string_view text)
{
    // Only the first line is searched, or the whole text if it has no line break. Searching within
    // the line lets a byte order mark stand before the declaration.
    if (text.substr(0, text.find('\n')).find("<?xml") != std::string_view::npos) {
        pugi::xml_document xml;
        if (!xml.load_buffer(text.data(), text.size()))
            return kCannotOpenList;
        // The lengths of the nest file's list are in inches.
        for (const pugi::xpath_node& list : xml.select_nodes("//GridPartList"))
            for (const pugi::xml_node& c : list.node().children("Part")) {
                if (!*c.attribute("Name").value())
                    continue;
                auto e = std::make_unique<CGridPartEntry>();
                e->Name = CString::FromUtf8(c.attribute("Name").value());
                // A missing attribute falls back to the value a new entry starts with.
                e->XLoc = c.attribute("XLoc").as_float(e->XLoc);
                e->YLoc = c.attribute("YLoc").as_float(e->YLoc);
                e->XInc = c.attribute("XInc").as_float(e->XInc);
                e->YInc = c.attribute("YInc").as_float(e->YInc);
                e->Angle = c.attribute("Angle").as_int(e->Angle);
                e->Rows = c.attribute("Rows").as_int(e->Rows);
                e->Cols = c.attribute("Cols").as_int(e->Cols);
                // The result is not used: a part that is refused is left out and the import goes
                // on, still ending in success.
                AddImported(std::move(e));
            }
        return kStatusSuccess;
    }
    // A text list carries no unit of its own, so its lengths are taken in the unit on display.
    const double div = Inches() ? 1.0 : kMmPerInch;
    const bool whole = EachListLine(text, [&](std::string_view line) {
        auto e = std::make_unique<CGridPartEntry>();
        if (!ParseGridLine(line, *e, div))
            return false;
        AddImported(std::move(e));
        return true;
    });
    if (whole)
        return kStatusSuccess;
    if (doc_.Services().Interaction)
        doc_.Services().Interaction->ShowMessage(StatusText(kPartListBadFormat), MessageKind::error);
    return kPartListBadFormat;
}

int CGridPartListModel::Import(const CString& path)
{
    std::string bytes;
    if (ReadFileBytes(ToNative(path), bytes) != ReadResult::ok)
        return kCannotOpenList;
    return ImportText(bytes);
}

} // namespace tarnex::nestui

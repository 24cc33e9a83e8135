/*
 * Keeps a fixture nest's template, its placement values and one slot per sheet, and converts them
 * to and from XML and to the NC writer's form. Slots match the template's corners by index, row
 * count times column count in number, so code that replaces the template resets the slots after
 * it. ReadBytes fills the document from a file's bytes and WriteBytes produces them.
 */
#include "nestui/FixtureDocument.h"

#include "config/ConfigData.h"
#include "part/AppXmlDocument.h"
#include "platform/Numbers.h"
#include "platform/StatusCodes.h"

#include <pugixml.hpp>

#include <cmath>
#include <sstream>

namespace tarnex::nestui {
namespace {

// Leaves value untouched unless the child holds a finite number, so callers can preset a default
// and ignore the result.
bool ReadNumber(const pugi::xml_node& root, const char* name, double& value)
{
    const pugi::xml_node n = root.child(name);
    double v = 0;
    if (!n || !ParseDouble(n.text().get(), v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace

bool FixturePartFits(double w, double h, const CFixtureTemplate& t, int location, double offset)
{
    // Only a corner placement loses the offset. With a 24 wide sheet and an offset of 1, a part
    // 23.5 wide fits centred but not at a corner, where the limit is 23; exactly 23 still fits.
    const double reduce = location == 0 ? 0 : offset;
    return std::abs(w) <= t.SheetX - reduce && std::abs(h) <= t.SheetY - reduce;
}

CFixtureDocument::CFixtureDocument(const CConfigData& config)
    : CDocumentBase(kFixtureTemplateId), Template(&config), config_(config)
{
    ResetSlots();
}

void CFixtureDocument::ResetTemplate()
{
    Template.Rows = Template.Columns = 1;
    Template.SheetX = Template.SheetY = 24.0f;
    // The corners depend on the rows, columns and sheet size just set, so they are laid out
    // afterwards. Unlike SetTemplate, this signals no change.
    Template.LayoutCornerLocations(config_);
    ResetSlots();
}

void CFixtureDocument::ResetSlots()
{
    // Negative counts are taken as 0 before multiplying, giving no slots instead of a huge size.
    // Two rows of three columns give six.
    Slots.assign(static_cast<size_t>(std::max(0, Template.Rows) * std::max(0, Template.Columns)), CFixturePart{});
}

void CFixtureDocument::SetTemplate(const CFixtureTemplate& t)
{
    Template = t;
    ResetSlots();
    Change(kChangeContents);
}

void CFixtureDocument::FillRemaining(int from)
{
    // An index outside the slots is ignored without signalling a change. Slots that already have a
    // name keep it.
    if (from < 0 || from >= static_cast<int>(Slots.size()))
        return;
    const CFixturePart source = Slots[static_cast<size_t>(from)];
    for (CFixturePart& s : Slots)
        if (s.Name.IsEmpty())
            s = source;
    Change(kChangeContents);
}

std::vector<CString> CFixtureDocument::MailFiles() const
{
    std::vector<CString> files = CDocumentBase::MailFiles();
    for (const CFixturePart& s : Slots) {
        if (s.Name.IsEmpty())
            continue;
        bool known = false;
        // Names are compared without case, so "A.prt" and "a.prt" are listed once, in the spelling
        // met first.
        for (const CString& f : files)
            known = known || f.EqualsNoCase(s.Name);
        if (!known)
            files.push_back(s.Name);
    }
    return files;
}

tarnex::nc::CNcFixture CFixtureDocument::ToNcFixture() const
{
    tarnex::nc::CNcFixture fixture;
    fixture.CellWidth = Template.SheetX;
    fixture.CellHeight = Template.SheetY;
    fixture.AlignMode = Location;
    fixture.Offset = Offset;
    fixture.RaiseDistance = ZDistance;
    // Stops at the shorter list, as each position needs both a slot and the corner of the same
    // index.
    for (size_t i = 0; i < Slots.size() && i < Template.Corners.size(); ++i) {
        tarnex::nc::CNcFixturePosition p;
        p.Name = Slots[i].Name;
        p.Group = Slots[i].Group != 0;
        p.Material = Slots[i].Material;
        p.X = Template.Corners[i].Xmin;
        p.Y = Template.Corners[i].Ymin;
        fixture.Positions.push_back(std::move(p));
    }
    return fixture;
}

int CFixtureDocument::ReadBytes(const std::string& bytes)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size()))
        return kFixtureReadError;
    const pugi::xml_node root = doc.child("FixtureNest");
    if (!root)
        return kFixtureReadError;
    // The file is read into locals first, so each error return leaves the document as it was. A
    // missing Fixture element is accepted and gives a default template.
    CFixtureTemplate t(&config_);
    if (const pugi::xml_node f = root.child("Fixture"); f && !t.ReadXml(f))
        return kFixtureReadError;
    int location = 0;
    // These defaults match the class's own initial values and hold when an element is missing or
    // unreadable.
    double offset = 1.0, z = 2.0, l = 0;
    if (ReadNumber(root, "Location", l))
        location = static_cast<int>(l);
    ReadNumber(root, "Offset", offset);
    ReadNumber(root, "ZDistance", z);
    Template = t;
    Location = location;
    Offset = static_cast<float>(offset);
    ZDistance = static_cast<float>(z);
    // Must follow the template assignment, which sets the slot count, and precede the loop, which
    // checks IDs against it.
    ResetSlots();
    for (pugi::xml_node p = root.child("PartsList").child("Part"); p; p = p.next_sibling("Part")) {
        int64_t id = 0;
        // IDs in the file count from 1, so ID 1 fills Slots[0]. With six slots, ID 7 is skipped
        // and reading goes on; a repeated ID overwrites the earlier part.
        if (!ParseInt(p.attribute("ID").value(), id) || id < 1 || id > static_cast<int64_t>(Slots.size()))
            continue;
        CFixturePart& s = Slots[static_cast<size_t>(id - 1)];
        s.Name = CString(p.attribute("Name").value());
        s.Material = CString(p.attribute("Material").value());
        int64_t group = 0;
        ParseInt(p.attribute("Group").value(), group);
        s.Group = group ? 1 : 0;
    }
    return kStatusSuccess;
}

int CFixtureDocument::WriteBytes(std::string& bytes) const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("FixtureNest");
    root.append_attribute("AppVersion") = CAppXmlDocument::VersionText().ToUtf8().c_str();
    Template.WriteXml(root);
    root.append_child("Location").text() = FormatInt(Location).c_str();
    root.append_child("Offset").text() = FormatTrimmed(Offset, 5).c_str();
    root.append_child("ZDistance").text() = FormatTrimmed(ZDistance, 5).c_str();
    pugi::xml_node list = root.append_child("PartsList");
    // Empty slots are written too, each with its index plus 1 as the ID that ReadBytes expects.
    for (size_t i = 0; i < Slots.size(); ++i) {
        pugi::xml_node p = list.append_child("Part");
        p.append_attribute("ID") = FormatInt(static_cast<int64_t>(i + 1)).c_str();
        p.append_attribute("Name") = Slots[i].Name.ToUtf8().c_str();
        p.append_attribute("Material") = Slots[i].Material.ToUtf8().c_str();
        p.append_attribute("Group") = FormatInt(Slots[i].Group).c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ");
    bytes = out.str();
    return kStatusSuccess;
}

} // namespace tarnex::nestui

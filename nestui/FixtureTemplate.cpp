/*
 * Divides the machine table into rows and columns of sheets, and keeps a named list of such
 * templates in XML. Loading passes one Fixture element at a time through ReadXml, and saving goes
 * back through WriteXml, so the two must agree on attribute names and on the order of the corners.
 * The corners are one flat array of rows times columns, filled either by the layout arithmetic or
 * from the file. The list looks names up without regard to case.
 */
#include "nestui/FixtureTemplate.h"

#include "config/ConfigData.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Path.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tarnex::nestui {
namespace {

bool ReadInt(const pugi::xml_node& n, const char* name, int& value)
{
    const pugi::xml_attribute a = n.attribute(name);
    int64_t v = 0;
    if (!a || !ParseInt(a.value(), v))
        return false;
    // Clamped rather than cast straight down, so a huge count stays huge: 4294967298 would wrap to
    // 2 and pass the range check in ReadXml, while 2147483647 is refused there.
    if (v < INT32_MIN || v > INT32_MAX)
        v = v < 0 ? INT32_MIN : INT32_MAX;
    value = static_cast<int>(v);
    return true;
}

void ReadFloat(const pugi::xml_node& n, const char* name, float& value)
{
    double v = 0;
    // A missing, malformed or infinite number leaves the caller's value alone, so the member's
    // default stands.
    if (const pugi::xml_attribute a = n.attribute(name); a && ParseDouble(a.value(), v) && std::isfinite(v))
        value = static_cast<float>(v);
}

std::string Number(double v) { return FormatTrimmed(v, 5); }

} // namespace

CFixtureTemplate::CFixtureTemplate(const CConfigData* config)
{
    if (config)
        LayoutCornerLocations(*config);
}

void CFixtureTemplate::LayoutCornerLocations(const CConfigData& config)
{
    // A negative count is taken as 0 here, since it would otherwise become an enormous size.
    Corners.assign(static_cast<size_t>(std::max(0, Rows) * std::max(0, Columns)), CCornerLoc{});
    if (Rows <= 0 || Columns <= 0)
        return;
    const double minX = config.TravelMinX, minY = config.TravelMinY;
    const double w = (config.TravelMaxX - minX) / Columns, h = (config.TravelMaxY - minY) / Rows;
    // Half of the room left over in a cell. With travel from 0 to 100, two columns and a 24 in.
    // sheet, a cell is 50 wide, the margin is 13, and the columns start at 13 and 63.
    double gx = (w - SheetX) / 2, gy = (h - SheetY) / 2;
    gx = gx > 0 ? minX + gx : minX;
    gy = gy > 0 ? minY + gy : minY;
    for (int i = 0; i < Columns; ++i)
        for (int j = 0; j < Rows; ++j)
            Corners[static_cast<size_t>(j + i * Rows)] = {static_cast<float>(i * w + gx),
                                                          static_cast<float>(j * h + gy)};
}

bool CFixtureTemplate::ReadXml(const pugi::xml_node& fixture)
{
    // A missing attribute reads as empty text, so the name "default" does not survive a read.
    Name = CString(fixture.attribute("Name").value());
    Description = CString(fixture.attribute("Description").value());
    int rows = Rows, columns = Columns;
    ReadInt(fixture, "Rows", rows);
    ReadInt(fixture, "Columns", columns);
    // A negative count would size the corner array from garbage; a huge one takes all memory.
    if (rows < 0 || rows > kFixtureMaxCount || columns < 0 || columns > kFixtureMaxCount)
        return false;
    Rows = rows, Columns = columns;
    ReadFloat(fixture, "SheetX", SheetX);
    ReadFloat(fixture, "SheetY", SheetY);
    Corners.assign(static_cast<size_t>(Rows * Columns), CCornerLoc{});
    pugi::xml_node corner = fixture.child("Corner");
    // Corners pair with the Corner elements by position alone. Missing elements leave the 0.5
    // defaults, and surplus ones are ignored.
    for (CCornerLoc& c : Corners) {
        if (!corner)
            break;
        ReadFloat(corner, "Xmin", c.Xmin);
        ReadFloat(corner, "Ymin", c.Ymin);
        corner = corner.next_sibling("Corner");
    }
    return true;
}

void CFixtureTemplate::WriteXml(pugi::xml_node& parent) const
{
    pugi::xml_node f = parent.append_child("Fixture");
    f.append_attribute("Name") = Name.ToUtf8().c_str();
    f.append_attribute("Description") = Description.ToUtf8().c_str();
    f.append_attribute("Rows") = FormatInt(Rows).c_str();
    f.append_attribute("Columns") = FormatInt(Columns).c_str();
    f.append_attribute("SheetX") = Number(SheetX).c_str();
    f.append_attribute("SheetY") = Number(SheetY).c_str();
    for (const CCornerLoc& c : Corners) {
        pugi::xml_node n = f.append_child("Corner");
        n.append_attribute("Xmin") = Number(c.Xmin).c_str();
        n.append_attribute("Ymin") = Number(c.Ymin).c_str();
    }
}

CString CFixtureTemplateList::UserFile()
{
    const char* home = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset.
    std::string folder = home && *home ? std::string(home) : std::string();
    if (folder.empty()) {
        const char* h = std::getenv("HOME");
        folder = std::string(h ? h : "") + "/.local/share";
    }
    return CString(folder + "/tarnex/FixtureDefs.xml");
}

CString CFixtureTemplateList::ShippedFile(const CString& dataFolder)
{
    return JoinPath(dataFolder, u"fixtures/FixtureDefs.xml");
}

void CFixtureTemplateList::Load(const CString& userFile, const CString& shippedFile, const CConfigData& config)
{
    templates_.clear();
    source_.Empty();
    skipped_ = 0;
    for (const CString& file : {userFile, shippedFile}) {
        if (file.IsEmpty() || !FileExists(file))
            continue;
        pugi::xml_document doc;
        // A file that does not parse hands over to the next one. One that parses ends the search,
        // even if it yields no template.
        if (!doc.load_file(ToNative(file).c_str()))
            continue;
        for (pugi::xml_node f = doc.child("Document").child("Fixture"); f; f = f.next_sibling("Fixture")) {
            CFixtureTemplate t;
            if (t.ReadXml(f))
                templates_.push_back(std::move(t));
            else
                ++skipped_;
        }
        source_ = file;
        break;
    }
    // Passing the configuration centres the default sheet in the table's travel.
    if (templates_.empty())
        templates_.emplace_back(&config);
}

bool CFixtureTemplateList::Save(const CString& userFile, CString& error) const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Document");
    for (const CFixtureTemplate& t : templates_)
        t.WriteXml(root);
    std::ostringstream out;
    doc.save(out, "  ");
    const CString folder = FolderPart(userFile);
    std::error_code ec;
    // The error code keeps this call from throwing on a file system error. It is not examined,
    // because the save below decides the result.
    std::filesystem::create_directories(ToNative(folder), ec);
    std::string why;
    if (!AtomicSaveFile(ToNative(userFile), out.str(), &why)) {
        error = CString(u"The fixture definitions were not saved to ") + userFile + u": " + CString(why);
        return false;
    }
    return true;
}

// The pointer goes into the vector, so it holds only until the list is next loaded, added to or
// removed from.
CFixtureTemplate* CFixtureTemplateList::Find(const CString& name)
{
    for (CFixtureTemplate& t : templates_)
        if (t.Name.EqualsNoCase(name))
            return &t;
    return nullptr;
}

// A replaced template loses its old place, since the new one goes to the end.
void CFixtureTemplateList::Add(const CFixtureTemplate& t)
{
    Remove(t.Name);
    templates_.push_back(t);
}

void CFixtureTemplateList::Remove(const CString& name)
{
    for (auto it = templates_.begin(); it != templates_.end(); ++it)
        if (it->Name.EqualsNoCase(name)) {
            // Erasing invalidates the iterator, hence the return at once. Only the first match
            // goes.
            templates_.erase(it);
            return;
        }
}

} // namespace tarnex::nestui

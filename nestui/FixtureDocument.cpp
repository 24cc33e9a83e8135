#include "nestui/FixtureDocument.h"

#include "config/ConfigData.h"
#include "nest/FileLocate.h"
#include "nest/Group.h"
#include "part/AppXmlDocument.h"
#include "part/Part.h"
#include "platform/Numbers.h"
#include "platform/StatusCodes.h"

#include <pugixml.hpp>

#include <cmath>
#include <sstream>

namespace tarnex::nestui {
namespace {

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

void FixturePartOffset(const CFixtureTemplate& t, int location, double offset, double y, double w, double h,
                       double tableMinY, double tableMaxY, double& dx, double& dy)
{
    switch (location) {
    case 0:
        dx = (t.SheetX - w) / 2;
        dy = (t.SheetY - h) / 2;
        break;
    case 1:
        dx = dy = offset;
        break;
    default:
        dx = offset;
        dy = tableMaxY - (y + t.SheetY) >= y - tableMinY ? offset : t.SheetY - offset - h;
        break;
    }
}

int FixtureHitTest(const CFixtureTemplate& t, double x, double y)
{
    for (size_t i = 0; i < t.Corners.size(); ++i) {
        const CCornerLoc& c = t.Corners[i];
        if (x > c.Xmin && x < c.Xmin + t.SheetX && y > c.Ymin && y < c.Ymin + t.SheetY)
            return static_cast<int>(i);
    }
    return -1;
}

bool FixturePartFits(double w, double h, const CFixtureTemplate& t, int location, double offset)
{
    const double reduce = location == 0 ? 0 : offset;
    return std::abs(w) <= t.SheetX - reduce && std::abs(h) <= t.SheetY - reduce;
}

CFixtureDocument::CFixtureDocument(const CConfigData& config)
    : CDocumentBase(kFixtureTemplateId), Template(&config), config_(config),
      services_(tarnex::nest::NeutralNestServices())
{
    ResetSlots();
}

CFixtureDocument::~CFixtureDocument() = default;

int CFixtureDocument::Load(const CString& path)
{
    const int status = CDocumentBase::Load(path);
    if (status == kStatusSuccess) {
        const bool modified = IsModified();
        LoadSlotParts();
        SetModified(modified);
    }
    return status;
}

int CFixtureDocument::Save(const CString& path)
{
    const int status = CDocumentBase::Save(path);
    if (status == kStatusSuccess && AfterSave)
        AfterSave(*this);
    return status;
}

const CPart* CFixtureDocument::FindPart(const CString& path) const
{
    for (const auto& p : parts_)
        if (p->FileName.EqualsNoCase(path))
            return p.get();
    return nullptr;
}

const CGroup* CFixtureDocument::FindGroup(const CString& path) const
{
    for (const auto& g : groups_)
        if (g->Name.EqualsNoCase(path))
            return g.get();
    return nullptr;
}

CPart* CFixtureDocument::GetPart(const CString& path)
{
    if (const CPart* known = FindPart(path))
        return const_cast<CPart*>(known);
    if (!loadFiles_)
        return nullptr;
    auto part = std::make_unique<CPart>(tarnex::nest::PartServicesOf(services_));
    if (part->Load(tarnex::nest::FindNamedFile(path)).status != kStatusSuccess)
        return nullptr;
    part->FileName = path;
    parts_.push_back(std::move(part));
    return parts_.back().get();
}

CGroup* CFixtureDocument::GetGroup(const CString& path, bool reload)
{
    CGroup* known = const_cast<CGroup*>(FindGroup(path));
    if (known && !reload)
        return known;
    if (!loadFiles_)
        return nullptr;
    auto group = std::make_unique<CGroup>();
    if (group->Load(tarnex::nest::FindNamedFile(path), services_).status != kStatusSuccess)
        return nullptr;
    group->Name = path;
    if (known) {
        for (auto& g : groups_)
            if (g.get() == known)
                g = std::move(group);
        return const_cast<CGroup*>(FindGroup(path));
    }
    groups_.push_back(std::move(group));
    return groups_.back().get();
}

void CFixtureDocument::LoadSlotParts()
{
    if (!loadFiles_)
        return;
    for (CFixturePart& s : Slots) {
        while (!s.Name.IsEmpty()) {
            const bool loaded = s.Group ? GetGroup(s.Name, false) != nullptr : GetPart(s.Name) != nullptr;
            if (loaded)
                break;
            CString found = s.Name;
            if (!LocateMissingFile || !LocateMissingFile(found) || found.IsEmpty()) {
                s.Name.Empty();
                break;
            }
            const CString missing = s.Name;
            for (CFixturePart& other : Slots)
                if (other.Name.EqualsNoCase(missing))
                    other.Name = found;
        }
    }
}

bool CFixtureDocument::SlotExtents(int i, double& minX, double& minY, double& maxX, double& maxY) const
{
    if (i < 0 || i >= static_cast<int>(Slots.size()) || Slots[size_t(i)].Name.IsEmpty())
        return false;
    const CFixturePart& s = Slots[size_t(i)];
    if (s.Group) {
        const CGroup* g = FindGroup(s.Name);
        if (!g)
            return false;
        float a = 0, b = 0, c = 0, d = 0;
        g->GetExtents(a, b, c, d, services_);
        minX = a, minY = b, maxX = c, maxY = d;
        return true;
    }
    const CPart* p = FindPart(s.Name);
    if (!p)
        return false;
    minX = p->Outline ? p->Outline->Extents.MinX : 0;
    minY = p->Outline ? p->Outline->Extents.MinY : 0;
    maxX = minX + p->GetSizeX(true);
    maxY = minY + p->GetSizeY(true);
    return true;
}

int CFixtureDocument::AssignSlot(int i, const CString& path, bool group, const CString& material, bool fill,
                                 bool inches, CString& message)
{
    if (i < 0 || i >= static_cast<int>(Slots.size()))
        return kStatusSuccess;
    CFixturePart& s = Slots[size_t(i)];
    s.Name = path;
    const bool loaded = group ? GetGroup(path, false) != nullptr : GetPart(path) != nullptr;
    if (!loaded) {
        s.Name.Empty();
        Change(kChangeContents, i);
        return kPartFileCannotOpen;
    }
    s.Material = material;
    s.Group = group ? 1 : 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    SlotExtents(i, minX, minY, maxX, maxY);
    const double w = std::abs(maxX - minX), h = std::abs(maxY - minY);
    int status = kStatusSuccess;
    if (!FixturePartFits(w, h, Template, Location, Offset)) {
        const double factor = inches ? 1.0 : 25.4;
        const int decimals = inches ? 3 : 2;
        // The decimals go into the format: 2 in millimetres, 3 in inches.
        const CString format = decimals == 2 ? CString(u"Part '%s' is too big (%.2f x %.2f) to fit on sheet.")
                                             : CString(u"Part '%s' is too big (%.3f x %.3f) to fit on sheet.");
        message = CString::Formatted(format, s.Name.Str(), w * factor, h * factor);
        s.Name.Empty();
        status = kFixturePartTooBig;
    } else if (fill) {
        const CFixturePart source = s;
        for (CFixturePart& other : Slots)
            if (other.Name.IsEmpty())
                other = source;
    }
    Change(kChangeContents, i);
    return status;
}

void CFixtureDocument::PasteSlot(int i, const CFixturePart& part)
{
    if (i < 0 || i >= static_cast<int>(Slots.size()))
        return;
    Slots[size_t(i)] = part;
    Change(kChangeContents, i);
}

void CFixtureDocument::ClearSlot(int i)
{
    if (i < 0 || i >= static_cast<int>(Slots.size()))
        return;
    Slots[size_t(i)].Name.Empty();
    Slots[size_t(i)].Material.Empty();
    Change(kChangeContents, i);
}

bool CFixtureDocument::HasNamedSlot() const
{
    for (const CFixturePart& s : Slots)
        if (!s.Name.IsEmpty())
            return true;
    return false;
}

void CFixtureDocument::ResetTemplate()
{
    Template.Rows = Template.Columns = 1;
    Template.SheetX = Template.SheetY = 24.0f;
    Template.LayoutCornerLocations(config_);
    ResetSlots();
}

void CFixtureDocument::ResetSlots()
{
    parts_.clear();
    groups_.clear();
    Slots.assign(static_cast<size_t>(std::max(0, Template.Rows) * std::max(0, Template.Columns)), CFixturePart{});
}

void CFixtureDocument::SetTemplate(const CFixtureTemplate& t)
{
    Template = t;
    ResetSlots();
    Change(kChangeContents);
}

bool CFixtureDocument::ApplyProperties(const CFixtureTemplate& t, int location, float offset, float zDistance)
{
    const bool changed = t.Rows != Template.Rows || t.Columns != Template.Columns ||
                         std::abs(t.SheetX - Template.SheetX) > 0.001 || std::abs(t.SheetY - Template.SheetY) > 0.001;
    Template = t;
    Location = location;
    Offset = offset;
    ZDistance = zDistance;
    if (changed)
        ResetSlots();
    return changed;
}

void CFixtureDocument::FillRemaining(int from)
{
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
    for (size_t i = 0; i < Slots.size() && i < Template.Corners.size(); ++i) {
        tarnex::nc::CNcFixturePosition p;
        p.Name = Slots[i].Name;
        p.Group = Slots[i].Group != 0;
        p.Material = Slots[i].Material;
        p.X = Template.Corners[i].Xmin;
        p.Y = Template.Corners[i].Ymin;
        // A group goes to the writer as its members at their places in its box.
        if (const CGroup* g = p.Group ? FindGroup(p.Name) : nullptr) {
            for (const CGroupEntry* e : g->Entries)
                p.Members.push_back({e->Name, e->X, e->Y, e->Angle, e->Mirror});
            SlotExtents(static_cast<int>(i), p.MinX, p.MinY, p.MaxX, p.MaxY);
        }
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
    CFixtureTemplate t(&config_);
    if (const pugi::xml_node f = root.child("Fixture"); f && !t.ReadXml(f))
        return kFixtureReadError;
    int location = 0;
    double offset = 1.0, z = 2.0, l = 0;
    if (ReadNumber(root, "Location", l))
        location = static_cast<int>(l);
    ReadNumber(root, "Offset", offset);
    ReadNumber(root, "ZDistance", z);
    Template = t;
    Location = location;
    Offset = static_cast<float>(offset);
    ZDistance = static_cast<float>(z);
    ResetSlots();
    for (pugi::xml_node p = root.child("PartsList").child("Part"); p; p = p.next_sibling("Part")) {
        int64_t id = 0;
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

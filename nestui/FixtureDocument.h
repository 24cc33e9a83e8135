#pragma once

#include "nc/writer/NcFixture.h"
#include "nest/NestServices.h"
#include "nestui/FixtureTemplate.h"
#include "platform/Document.h"

#include <functional>
#include <memory>
#include <vector>

class CConfigData;
class CGroup;
class CPart;

namespace tarnex::nestui {

// The fixture nest window's kind: ".fxt" files.
inline constexpr int kFixtureTemplateId = 422;

// What one sheet of the fixture cuts: a part or group file (empty for none) and its material.
struct CFixturePart {
    int Group = 0;
    CString Name;
    CString Material;
};

// Whether a part of w by h fits a sheet: the whole sheet when centred (location 0), the sheet less
// the offset at a corner (locations 1 and 2).
bool FixturePartFits(double w, double h, const CFixtureTemplate& t, int location, double offset);

// "Part '%s' is too big (%.*f x %.*f) to fit on sheet.": a part that does not fit its sheet.
inline constexpr int kFixturePartTooBig = 426;

// Where a part of w by h sits on a fixture's sheet whose corner is at height y: centred (location
// 0), at the offset from the corner (1), or at the offset from the sheet's edge nearer the table's
// bottom or top edge (2).
void FixturePartOffset(const CFixtureTemplate& t, int location, double offset, double y, double w, double h,
                       double tableMinY, double tableMaxY, double& dx, double& dy);

// The sheet under the model point, or -1: the first whose inside holds it.
int FixtureHitTest(const CFixtureTemplate& t, double x, double y);

// A fixture nest: a copy of its template, where each part sits on its sheet and how far the head
// rises between sheets, and the part of every sheet. Stored as a ".fxt" XML file.
class CFixtureDocument : public CDocumentBase {
public:
    explicit CFixtureDocument(const CConfigData& config);
    ~CFixtureDocument() override;

    // Where the sheets' part and group files are loaded from; until they are given nothing is
    // loaded (a file only read for its values keeps its sheets as they stand).
    void SetServices(const tarnex::nest::CNestServices& services)
    {
        services_ = services;
        loadFiles_ = true;
    }
    const tarnex::nest::CNestServices& Services() const { return services_; }
    // Asked for a sheet's file that does not load: true with the path changed to the file found.
    std::function<bool(CString& path)> LocateMissingFile;

    // Reads the file, then loads every sheet's file (see LoadSlotParts).
    int Load(const CString& path) override;
    // Writes the file; AfterSave hears of a save that succeeded.
    int Save(const CString& path) override;
    std::function<void(const CFixtureDocument&)> AfterSave;
    // A loaded part or group of that path, else one loaded now (kept); null when it does not load.
    CPart* GetPart(const CString& path);
    CGroup* GetGroup(const CString& path, bool reload);
    const CPart* FindPart(const CString& path) const;
    const CGroup* FindGroup(const CString& path) const;
    // Every named sheet's file loaded; one that does not load is offered to LocateMissingFile,
    // whose new path renames every sheet of the old one; declined, the sheet becomes empty.
    void LoadSlotParts();
    // The extents of sheet i's part or group; false when the sheet is empty or its file not loaded.
    bool SlotExtents(int i, double& minX, double& minY, double& maxX, double& maxY) const;

    // Sheet i takes the file chosen for it: success; 426 with `message` set when it does not fit (the
    // sheet is then empty); the loader's status when the file does not load (empty). With
    // `fill`, every empty sheet then takes the same file.
    int AssignSlot(int i, const CString& path, bool group, const CString& material, bool fill, bool inches,
                   CString& message);
    // Sheet i takes a copied sheet's file (already loaded), or is emptied.
    void PasteSlot(int i, const CFixturePart& part);
    void ClearSlot(int i);
    // Create NC needs one sheet with a file.
    bool HasNamedSlot() const;

    // Rows and columns of 1, sheets of 24 by 24, laid out again; every sheet empty.
    void ResetTemplate();
    // As many sheets as the template has, all empty; the loaded files dropped.
    void ResetSlots();
    // The template chosen: its copy, the sheets emptied.
    void SetTemplate(const CFixtureTemplate& t);
    // The properties dialog's choices (lengths in inches): the sheets are emptied when the rows,
    // columns or a sheet size (by more than 0.001) changed; true then. Not an edit by itself.
    bool ApplyProperties(const CFixtureTemplate& t, int location, float offset, float zDistance);
    // Every empty sheet takes the part of sheet `from`.
    void FillRemaining(int from);
    // The paths of the sheets' files, each once.
    std::vector<CString> MailFiles() const override;
    // What the NC writer reads of it: each sheet's corner and file, a group with its members.
    tarnex::nc::CNcFixture ToNcFixture() const;

    CFixtureTemplate Template;
    int Location = 0;
    float Offset = 1.0f;
    float ZDistance = 2.0f;
    std::vector<CFixturePart> Slots;

protected:
    int ReadBytes(const std::string& bytes) override;
    int WriteBytes(std::string& bytes) const override;

private:
    const CConfigData& config_;
    tarnex::nest::CNestServices services_;
    bool loadFiles_ = false;
    std::vector<std::unique_ptr<CPart>> parts_;
    std::vector<std::unique_ptr<CGroup>> groups_;
};

} // namespace tarnex::nestui

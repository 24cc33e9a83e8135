#pragma once

#include "nc/writer/NcFixture.h"
#include "nestui/FixtureTemplate.h"
#include "platform/Document.h"

#include <vector>

class CConfigData;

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

// A fixture nest: a copy of its template, where each part sits on its sheet and how far the head
// rises between sheets, and the part of every sheet. Stored as a ".fxt" XML file.
class CFixtureDocument : public CDocumentBase {
public:
    explicit CFixtureDocument(const CConfigData& config);

    // Rows and columns of 1, sheets of 24 by 24, laid out again; every sheet empty.
    void ResetTemplate();
    // As many sheets as the template has, all empty.
    void ResetSlots();
    // The template chosen: its copy, the sheets emptied.
    void SetTemplate(const CFixtureTemplate& t);
    // Every empty sheet takes the part of sheet `from`.
    void FillRemaining(int from);
    // The paths of the sheets' files, each once.
    std::vector<CString> MailFiles() const override;
    // What the NC writer reads of it.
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
};

} // namespace tarnex::nestui

#pragma once

#include "platform/CString.h"

#include <memory>
#include <vector>

class CConfigData;

namespace pugi {
class xml_node;
}

namespace tarnex::nestui {

// "Error occured reading nest file": a fixture file that cannot be read.
inline constexpr int kFixtureReadError = 230;
// Rows and columns a file may give: beyond them the file is damaged.
inline constexpr int kFixtureMaxCount = 999;

// The lower-left corner of one sheet of a fixture on the table, in inches.
struct CCornerLoc {
    float Xmin = 0.5f, Ymin = 0.5f;
};

// A fixture for the machine table: rows by columns of sheets SheetX by SheetY, each with its
// corner on the table.
class CFixtureTemplate {
public:
    // One sheet of 24 by 24 in. at the first cell of the table.
    explicit CFixtureTemplate(const CConfigData* config = nullptr);

    // The corners from the rows, columns and sheet size: numbered up each column, the columns from
    // left to right; a sheet smaller than its cell is centred in it, a larger one starts at the
    // table's edge.
    void LayoutCornerLocations(const CConfigData& config);

    // One "Fixture" element: false when its rows or columns lie outside 0 to 999 (damaged).
    bool ReadXml(const pugi::xml_node& fixture);
    void WriteXml(pugi::xml_node& parent) const;

    CString Name = u"default";
    CString Description;
    int Rows = 1, Columns = 1;
    float SheetX = 24.0f, SheetY = 24.0f;
    std::vector<CCornerLoc> Corners{CCornerLoc{}};
};

// The fixture definitions: the templates the fixture windows choose from. They are read from the
// user's file ($XDG_DATA_HOME/tarnex/FixtureDefs.xml), else from the file the program ships, else
// one default template; only the user's file is written.
class CFixtureTemplateList {
public:
    // The user's file and the shipped one.
    static CString UserFile();
    static CString ShippedFile(const CString& dataFolder);

    // Reads the first of the files that loads; a template with rows or columns out of range is
    // skipped. Always leaves at least one template.
    void Load(const CString& userFile, const CString& shippedFile, const CConfigData& config);
    // Writes the user's file atomically: false with `error` set when it could not be written.
    bool Save(const CString& userFile, CString& error) const;

    CFixtureTemplate* Find(const CString& name);
    // Replaces a template of that name, or adds it at the end.
    void Add(const CFixtureTemplate& t);
    void Remove(const CString& name);
    const std::vector<CFixtureTemplate>& Templates() const { return templates_; }
    // Where the list was read from; empty for the default.
    const CString& Source() const { return source_; }
    // The templates skipped as damaged when the list was read.
    int Skipped() const { return skipped_; }

private:
    std::vector<CFixtureTemplate> templates_;
    CString source_;
    int skipped_ = 0;
};

} // namespace tarnex::nestui

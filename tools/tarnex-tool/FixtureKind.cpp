// Fixture nest files (".fxt"): the template with its corners, where each part sits on its sheet,
// the head's raise and the part of every sheet.

#include "config/ConfigData.h"
#include "nestui/FixtureDocument.h"
#include "platform/Numbers.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "program/ProgramObjects.h"
#include "tools/tarnex-tool/FileKinds.h"

namespace tarnex::tool {
namespace {

std::string Num(double v) { return FormatTrimmed(v, 5); }
std::string Int(int64_t v) { return FormatInt(v); }

// Either test is enough: a file under another name is still taken when its opening text holds the
// tag. The extension is compared with its dot and without regard to case.
bool FixtureMatches(const CString& path, std::string_view head)
{
    const CString extension = path.Right(4);
    return extension.EqualsNoCase(u".fxt") || head.find("<FixtureNest") != std::string_view::npos;
}

// The listing is filled only after a successful load, so a failure leaves it untouched and gives
// the status number followed by its text.
bool FixtureDump(program::CProgramObjects& program, const CString& path, Listing& out, std::string& message)
{
    nestui::CFixtureDocument doc(program.Config());
    if (const int status = doc.Load(path); status != kStatusSuccess) {
        message = Int(status) + " " + std::string(StringTableText(status));
        return false;
    }
    const nestui::CFixtureTemplate& t = doc.Template;
    out["Fixture.Name"] = t.Name.ToUtf8();
    out["Fixture.Description"] = t.Description.ToUtf8();
    out["Fixture.Rows"] = Int(t.Rows);
    out["Fixture.Columns"] = Int(t.Columns);
    out["Fixture.SheetX"] = Num(t.SheetX);
    out["Fixture.SheetY"] = Num(t.SheetY);
    // Corners are numbered from 0 but the slots below from 1: the first corner is
    // "Fixture.Corner[0]", the first slot "Part[1]".
    for (size_t i = 0; i < t.Corners.size(); ++i)
        out["Fixture.Corner[" + Int(int64_t(i)) + "]"] = Num(t.Corners[i].Xmin) + " " + Num(t.Corners[i].Ymin);
    out["Location"] = Int(doc.Location);
    out["Offset"] = Num(doc.Offset);
    out["ZDistance"] = Num(doc.ZDistance);
    for (size_t i = 0; i < doc.Slots.size(); ++i) {
        const nestui::CFixturePart& s = doc.Slots[i];
        // An unused slot still gets its line, so the numbering has no gaps. A grouped slot named A
        // of material B reads "A group material B".
        out["Part[" + Int(int64_t(i + 1)) + "]"] =
            (s.Name.IsEmpty() ? std::string("(empty)") : s.Name.ToUtf8()) + (s.Group ? " group" : "") +
            (s.Material.IsEmpty() ? std::string() : " material " + s.Material.ToUtf8());
    }
    return true;
}

// One status carries both steps: a failed load skips the save, so an unreadable input never
// touches the output path.
bool FixtureConvert(program::CProgramObjects& program, const CString& in, const CString& outPath, std::string& message)
{
    nestui::CFixtureDocument doc(program.Config());
    int status = doc.Load(in);
    if (status == kStatusSuccess)
        status = doc.Save(outPath);
    if (status != kStatusSuccess) {
        message = Int(status) + " " + std::string(StringTableText(status));
        return false;
    }
    return true;
}

} // namespace

FileKind FixtureFileKind() { return {"fixture nest file", FixtureMatches, FixtureDump, FixtureConvert}; }

} // namespace tarnex::tool

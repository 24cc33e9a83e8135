#include "cad/CadDocument.h"

#include "platform/StatusCodes.h"
#include "platform/StringTable.h"

#include <filesystem>
#include <system_error>

namespace tarnex::cad {

namespace {

// "Unable to Open the specified file, try again!"
constexpr int kStatusCannotOpen = 207;
// A drawing is never written: the save that does nothing says so to a caller that tries.
constexpr int kStatusCannotSave = 7222;

CString TableText(int id) { return CString::FromUtf8(std::string(StringTableText(id))); }

} // namespace

CCadDocument::CCadDocument(int templateId, const CadReadOptions& options, int cadUnits)
    : CDocumentBase(templateId), options_(options)
{
    drawing_.Inch = cadUnits ? 1 : 0;
}

int CCadDocument::Load(const CString& path)
{
    loadMessages_.clear();
    std::error_code error;
    if (IsIges() && !std::filesystem::is_regular_file(std::filesystem::path(path.ToUtf8()), error)) {
        loadMessages_.push_back(TableText(kStatusCannotOpen));
        return kStatusCannotOpen;
    }
    const CadReadResult read = IsIges() ? drawing_.ReadIges(path) : drawing_.ReadDxfDwg(path, options_);
    if (!read) {
        drawing_.ClearLists();
        drawing_.ResetExtents();
        // The reader's own words first; a DXF drawing then says it is no valid DXF file, unless
        // the reader said just that. A DWG drawing has the DWG reader's words alone.
        if (!read.detail.IsEmpty())
            loadMessages_.push_back(read.detail);
        if (IsIges())
            return read.status;
        const CString notDxf = TableText(kStatusNotDxf);
        if (read.detail != notDxf && DrawingKind(path, {}) != "DWG")
            loadMessages_.push_back(notDxf);
        return kStatusNotDxf;
    }
    // Entities left out for damage are said, though the drawing opens without them.
    if (!read.warning.IsEmpty())
        loadMessages_.push_back(read.warning);
    Loaded(path);
    Change(kChangeContents, -1, false);
    return kStatusSuccess;
}

int CCadDocument::Save(const CString& path)
{
    (void)path;
    return kStatusCannotSave;
}

void CCadDocument::Extents(double& width, double& height, bool inInches) const
{
    width = drawing_.Width;
    height = drawing_.Height;
    if (inInches && !drawing_.Inch) {
        width /= 25.4;
        height /= 25.4;
    }
}

} // namespace tarnex::cad

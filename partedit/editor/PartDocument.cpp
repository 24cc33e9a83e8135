/*
 * Loads and saves the part of one window, turning the reader's and writer's results into status
 * codes and keeping the drawing box in step with the part.
 */
#include "partedit/editor/PartDocument.h"

#include "platform/StatusCodes.h"

#include <cmath>

namespace tarnex::partedit {

CPartDocument::CPartDocument(const tarnex::part::CPartServices& services)
    : tarnex::CGraphDoc(kPartTemplateId), part_(services)
{}

int CPartDocument::Load(const CString& path)
{
    const tarnex::CFileResult result = part_.Load(path);
    if (!result) {
        // A general failure becomes the read error message; other codes pass through unchanged.
        const int status = result.status == kStatusFailed ? kPartFileReadError : result.status;
        part_.Reset();
        return status;
    }
    UpdateExtents();
    Loaded(path);
    return kStatusSuccess;
}

int CPartDocument::Save(const CString& path)
{
    // Runs before the write because it may still change the part; an unset hook is skipped.
    if (BeforeSave && !BeforeSave())
        return kStatusPaneRefused;
    const int status = part_.Save(path);
    if (status != kStatusSuccess)
        return status;
    if (AfterSave)
        AfterSave();
    Saved(path);
    return kStatusSuccess;
}

void CPartDocument::UpdateExtents()
{
    MinX = part_.MinX;
    MinY = part_.MinY;
    MaxX = part_.MaxX;
    MaxY = part_.MaxY;
    Width = std::fabs(MaxX - MinX);
    Height = std::fabs(MaxY - MinY);
    LargerSide = std::max(Width, Height);
}

} // namespace tarnex::partedit

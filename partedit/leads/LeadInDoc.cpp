/*
 * Ties the lead model to the graph document: a load or save runs through the model first, and the
 * base class is told only on success. The drawing box comes from the path's extents and has to be
 * refreshed by a call after the path changes.
 */
#include "partedit/leads/LeadInDoc.h"

#include "platform/StatusCodes.h"

#include <algorithm>
#include <cmath>

namespace tarnex::partedit {

CLeadInDoc::CLeadInDoc(bool leadIn, bool inch)
    : tarnex::CGraphDoc(leadIn ? kLeadInTemplateId : kLeadOutTemplateId), model_(leadIn, inch)
{
    UpdateExtents();
}

int CLeadInDoc::Load(const CString& path)
{
    const int status = model_.Load(path);
    if (status != kStatusSuccess)
        return status;
    UpdateExtents();
    Loaded(path);
    return kStatusSuccess;
}

int CLeadInDoc::Save(const CString& path)
{
    // An unset hook lets the save go on.
    if (BeforeSave && !BeforeSave())
        return -1;
    const int status = model_.Save(path);
    if (status != kStatusSuccess)
        return status;
    Saved(path);
    return kStatusSuccess;
}

void CLeadInDoc::UpdateExtents()
{
    // The box holds the lead's start at the origin too, where it meets the contour.
    const CPartFeature& path = model_.Lead().path;
    MinX = std::min(0.0, double(path.Extents.MinX));
    MinY = std::min(0.0, double(path.Extents.MinY));
    MaxX = std::max(0.0, double(path.Extents.MaxX));
    MaxY = std::max(0.0, double(path.Extents.MaxY));
    // A straight lead along X has no height; the floor gives it 0.001, so neither size is zero.
    Width = std::max(1e-3, MaxX - MinX);
    Height = std::max(1e-3, MaxY - MinY);
}

void CLeadInDoc::MarkModified()
{
    model_.SetModified(true);
    Change(kChangeContents);
}

} // namespace tarnex::partedit

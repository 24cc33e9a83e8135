/*
 * Loads a lead file, builds its path and derives from the path's extents the size text and the
 * preview transform. Load comes first: until it succeeds, the size and notes are empty and IsPoint
 * is false. The static methods read and update the lead folder in the settings.
 */
#include "partedit/dialogs/LeadChooserModel.h"

#include "config/LaserReg.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <algorithm>
#include <cmath>

namespace tarnex::partedit {

bool CLeadChooserModel::Load(const CString& path)
{
    valid_ = false;
    // A failed load also resets the lead, so nothing of an earlier or half-read file remains.
    if (path.IsEmpty() || !FileExists(path) || lead_.LoadFile(path) != kStatusSuccess) {
        lead_.Reset();
        return false;
    }
    lead_.BuildPath();
    valid_ = true;
    return true;
}

double CLeadChooserModel::Width() const { return std::fabs(double(lead_.path.Extents.MaxX) - lead_.path.Extents.MinX); }

double CLeadChooserModel::Height() const
{
    return std::fabs(double(lead_.path.Extents.MaxY) - lead_.path.Extents.MinY);
}

CString CLeadChooserModel::SizeText() const
{
    if (!valid_)
        return {};
    return inch_ ? CString::Formatted(u"%3.3f in. x %3.3f in.", Width(), Height())
                 : CString::Formatted(u"%4.2f mm. x %4.2f mm.", Width() * 25.4, Height() * 25.4);
}

CString CLeadChooserModel::Notes() const { return valid_ ? lead_.notes : CString(); }

bool CLeadChooserModel::IsPoint() const { return valid_ && Width() <= 0 && Height() <= 0; }

CTransform2D CLeadChooserModel::Transform(int clientWidth, int clientHeight) const
{
    const double w = Width(), h = Height();
    const double across = std::max(1, clientWidth - 2 * kMargin), up = std::max(1, clientHeight - 2 * kMargin);
    // The height sets the scale first, and the width takes over if the drawing would then be too
    // wide. In a 340 by 240 client area, 300 by 200 remain; a lead 2 wide and 1 high gets 200,
    // which would need 400 across, so the scale becomes 150.
    double s = 1000;
    if (h > 0)
        s = up / h;
    if (w > 0 && (h <= 0 || s * w > across))
        s = across / w;
    CTransform2D t;
    t.Set(s, -double(lead_.path.Extents.MinX), -double(lead_.path.Extents.MinY), 0, 0);
    return t;
}

CString CLeadChooserModel::StartFolder(const CLaserReg& settings) { return NormalizeSeparators(settings.LeadInPath); }

void CLeadChooserModel::Remember(CLaserReg& settings, const CString& chosen)
{
    // Separators are unified first so that the search for '/' finds the folder. A bare file name
    // leaves the setting unchanged.
    const CString path = NormalizeSeparators(chosen);
    const int slash = path.ReverseFind(u'/');
    if (slash >= 0)
        settings.LeadInPath = path.Left(slash + 1);
}

} // namespace tarnex::partedit

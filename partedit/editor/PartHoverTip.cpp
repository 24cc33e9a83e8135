/*
 * Turns a model point into the text shown for the path or element lying there. A single hit test
 * on the part yields both, and the edit mode then decides which value is read. At most one line
 * results, formatted in inches or millimetres by the local helpers. The list stays empty on a
 * miss, in a mode without a tip, or where no such value is set.
 */
#include "partedit/editor/PartHoverTip.h"

#include "part/Part.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/EditorTexts.h"

#include <cmath>
#include <cstdlib>

namespace tarnex::partedit {

namespace {

// Millimetre feeds are rounded, half up.
int FeedInMm(int feed) { return int(feed * 25.4 + 0.5); }

// The sign tells the kind of feed: -80 reads as 80% in either unit, while 100 reads as 100 IPM or
// 2540 mm/min.
CString FeedText(int feed, bool inch)
{
    if (feed < 0)
        return CString::Formatted(u"Feedrate = %i%%", std::abs(feed));
    if (inch)
        return CString::Formatted(u"Feedrate = %i IPM", feed);
    return CString::Formatted(u"Feedrate = %i mm/min.", FeedInMm(feed));
}

// A "%.*f" text with its precision put in.
CString WithDecimals(EditorText id, int decimals, double value)
{
    CString format = EditorString(id);
    // The precision has to be in the format before the value is: 3 decimals turn the placeholder
    // into "%.3f".
    format.Replace(CString(u"%.*f"), CString::Formatted(u"%%.%if", decimals));
    return CString::Formatted(format, value);
}

} // namespace

std::vector<CString> HoverTipLines(const CPart& part, int mode, double x, double y, double tolerance, bool inch)
{
    CVector* element = nullptr;
    float nx = 0, ny = 0;
    const CPartFeature* f = part.FindFeatureAt(float(x), float(y), float(tolerance), &element, &nx, &ny, 0, false);
    if (!f)
        return {};
    std::vector<CString> lines;
    switch (mode) {
    case kModeCornerRadius:
    case kModeCornerLoop: {
        // The flag is tested along with the arc type, so an arc without it shows no radius.
        const uint16_t bit = mode == kModeCornerRadius ? VectorFlag::CornerRadius : VectorFlag::CornerLoop;
        if (element && element->IsArc() && (element->Opts & bit)) {
            const double r = element->Radius();
            lines.push_back(WithDecimals(EditorText::TipRadius, inch ? 3 : 2, inch ? r : r * 25.4));
        }
        break;
    }
    case kModeArcTolerance:
        if (element && element->IsArc() && element->ArcTol != 0) {
            const double t = element->ArcTol;
            lines.push_back(WithDecimals(EditorText::TipArcTolerance, inch ? 4 : 3, inch ? t : t * 25.4));
        }
        break;
    case kModeFeedrate:
        // An element's own feed wins over the path's; kProcessFeed marks an element that has none.
        if (element && element->F != kProcessFeed)
            lines.push_back(FeedText(element->F, inch));
        else if (f->Feedrate != 0)
            lines.push_back(FeedText(f->Feedrate, inch));
        break;
    case kModeServoHold:
        if (element && (element->Opts & VectorFlag::M38))
            lines.push_back(CString::Formatted(u"P %d", f->M38P));
        break;
    case kModeDwell:
        if (element && element->Dwell != 0)
            lines.push_back(CString::Formatted(u"%.3f Seconds", double(element->Dwell)));
        break;
    default:
        break;
    }
    return lines;
}

} // namespace tarnex::partedit

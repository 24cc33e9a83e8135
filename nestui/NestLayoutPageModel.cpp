/*
 * Ties the page's controls to the nest's parameters: the constructor builds each row around the
 * address of a parameter, and the enabling conditions read those parameters when asked. A changed
 * row saves its own value first; OnChanged then settles conflicts between parameters and marks the
 * nest changed. The parameter object must therefore stay in place as long as this model is used.
 */
#include "nestui/NestLayoutPageModel.h"

#include "nest/Nest.h"
#include "nestui/NestDocument.h"

namespace tarnex::nestui {
namespace {
// These values are the positions of the labels in the method row below, so reordering those labels
// means changing them too.
constexpr int kMethodBestFit = 0;
constexpr int kMethodGridRectangular = 1;
} // namespace

CNestLayoutPageModel::CNestLayoutPageModel(CNestDocument& doc) : doc_(doc)
{
    CNestParms& p = *doc.Nest().NestParms;
    // Ids pair with labels by position, not by number: "Most Efficient" is third and has 1083.
    rows_.push_back(RadioRow(kIdDirection, u"Nesting direction", &p.NestDirection,
                             {u"Horizontal (X)", u"Vertical (Y)", u"Most Efficient"}, {1073, 1074, 1083}));
    rows_.push_back(RadioRow(kIdCorner, u"Nesting corner", &p.NestCorner,
                             {u"Upper left", u"Upper right", u"Lower left", u"Lower right"}, {1075, 1077, 1076, 1078}));
    rows_.push_back(RadioRow(kIdMethod, u"Nesting method", &p.Method,
                             {u"Best fit using angle increment", u"Grid - Rectangular fit", u"Grid - True shape fit",
                              u"Opposite Corner", u"Most Efficient"},
                             {1079, 1080, 1084, 1085, 1086}));
    rows_.push_back(RadioRow(kIdOrder, u"Nesting order", &p.SeqMethod, {u"By area", u"By perimeter"}, {1081, 1082}));
    rows_.push_back(RadioRow(kIdOptimization, u"Optimization", &p.MasterPlate,
                             {u"Maximum material utilization", u"Minimum number of programs"}, {1095, 1096}));
    rows_.push_back(CheckRow(kIdCommonLine, u"Common line cutting", &p.CommonLine));
    rows_.push_back(CheckRow(kIdKeepSpacing, u"Maintain part spacing on non-common edges", &p.CommonLineProx,
                             [&p] { return p.CommonLine != 0; }));
    rows_.push_back(CheckRow(kIdInSlugs, u"Parts nested in slugs", &p.PartInSlug));
    rows_.push_back(CheckRow(kIdFillerOnLast, u"Fit filler parts on last sheet", &p.FillerOnLast));
    rows_.push_back(
        CheckRow(kIdSlugsFirst, u"Nest parts in slugs first", &p.SlugFirst, [&p] { return p.PartInSlug != 0; }));
    // Value 1 is the second optimization choice, "Minimum number of programs".
    rows_.push_back(PlainRow(kIdMinUtilization, u"Min. sheet utilization:", &p.MasterUtil, 0, 0, 100,
                             [&p] { return p.MasterPlate == 1; }));
    rows_.push_back(LengthRow(kIdSpacing, u"Part spacing:", &p.Spacing));
    rows_.push_back(
        LengthRow(kIdMinCommonLength, u"Minimum Length:", &p.CL_Length, [&p] { return p.CommonLine != 0; }));
}

bool CNestLayoutPageModel::ChoiceEnabled(int id) const
{
    return id != kIdGridRectangular || doc_.Nest().NestParms->CommonLine == 0;
}

bool CNestLayoutPageModel::OnChanged(int id)
{
    CNestParms& p = *doc_.Nest().NestParms;
    bool moved = false;
    // Switching common-line cutting on can move two values: Method 1 becomes 0 and PartInSlug 1
    // becomes 0. Switching it off moves nothing.
    if (id == kIdCommonLine && p.CommonLine) {
        if (p.Method == kMethodGridRectangular) {
            p.Method = kMethodBestFit;
            moved = true;
        }
        if (p.PartInSlug) {
            p.PartInSlug = 0;
            moved = true;
        }
    } else if (id == kIdInSlugs && p.PartInSlug && p.CommonLine) {
        // The control changed last wins, so here common-line cutting gives way. Method needs no
        // change, since dropping common-line cutting only frees choices.
        p.CommonLine = 0;
        moved = true;
    }
    // Runs for each id, also when no rule applied, because the row itself has already changed a
    // parameter.
    doc_.MarkNestChanged(0);
    return moved;
}

} // namespace tarnex::nestui

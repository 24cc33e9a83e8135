#include "nestui/NestLayoutPageModel.h"

#include "nest/Nest.h"
#include "nestui/NestDocument.h"

namespace tarnex::nestui {
namespace {
constexpr int kMethodBestFit = 0;
constexpr int kMethodGridRectangular = 1;
} // namespace

CNestLayoutPageModel::CNestLayoutPageModel(CNestDocument& doc) : doc_(doc)
{
    CNestParms& p = *doc.Nest().NestParms;
    auto radio = [](int id, const char16_t* label, int* member, std::vector<CString> choices, std::vector<int> ids) {
        CFormRow row;
        row.Id = id;
        row.Label = label;
        row.Kind = FormKind::Radio;
        row.Member = member;
        row.Choices = std::move(choices);
        row.ChoiceIds = std::move(ids);
        return row;
    };
    auto check = [](int id, const char16_t* label, int* member, std::function<bool()> enabled = {}) {
        CFormRow row;
        row.Id = id;
        row.Label = label;
        row.Kind = FormKind::Check;
        row.Member = member;
        row.Enabled = std::move(enabled);
        return row;
    };
    rows_.push_back(radio(kIdDirection, u"Nesting direction", &p.NestDirection,
                          {u"Horizontal (X)", u"Vertical (Y)", u"Most Efficient"}, {1073, 1074, 1083}));
    rows_.push_back(radio(kIdCorner, u"Nesting corner", &p.NestCorner,
                          {u"Upper left", u"Upper right", u"Lower left", u"Lower right"}, {1075, 1077, 1076, 1078}));
    rows_.push_back(radio(kIdMethod, u"Nesting method", &p.Method,
                          {u"Best fit using angle increment", u"Grid - Rectangular fit", u"Grid - True shape fit",
                           u"Opposite Corner", u"Most Efficient"},
                          {1079, 1080, 1084, 1085, 1086}));
    rows_.push_back(radio(kIdOrder, u"Nesting order", &p.SeqMethod, {u"By area", u"By perimeter"}, {1081, 1082}));
    rows_.push_back(radio(kIdOptimization, u"Optimization", &p.MasterPlate,
                          {u"Maximum material utilization", u"Minimum number of programs"}, {1095, 1096}));
    rows_.push_back(check(kIdCommonLine, u"Common line cutting", &p.CommonLine));
    rows_.push_back(check(kIdKeepSpacing, u"Maintain part spacing on non-common edges", &p.CommonLineProx,
                          [&p] { return p.CommonLine != 0; }));
    rows_.push_back(check(kIdInSlugs, u"Parts nested in slugs", &p.PartInSlug));
    rows_.push_back(check(kIdFillerOnLast, u"Fit filler parts on last sheet", &p.FillerOnLast));
    rows_.push_back(
        check(kIdSlugsFirst, u"Nest parts in slugs first", &p.SlugFirst, [&p] { return p.PartInSlug != 0; }));
    CFormRow util;
    util.Id = kIdMinUtilization;
    util.Label = u"Min. sheet utilization:";
    util.Kind = FormKind::Float;
    util.Member = &p.MasterUtil;
    util.Range = FormRange::Exact;
    util.Min = 0;
    util.Max = 100;
    util.DecimalsInch = util.DecimalsMm = 0;
    util.Enabled = [&p] { return p.MasterPlate == 1; };
    rows_.push_back(util);
    auto length = [](int id, const char16_t* label, float* member, std::function<bool()> enabled = {}) {
        CFormRow row;
        row.Id = id;
        row.Label = label;
        row.Kind = FormKind::Float;
        row.Member = member;
        row.Units = FormUnits::Length;
        row.Enabled = std::move(enabled);
        return row;
    };
    rows_.push_back(length(kIdSpacing, u"Part spacing:", &p.Spacing));
    rows_.push_back(length(kIdMinCommonLength, u"Minimum Length:", &p.CL_Length, [&p] { return p.CommonLine != 0; }));
}

bool CNestLayoutPageModel::ChoiceEnabled(int id) const
{
    return id != kIdGridRectangular || doc_.Nest().NestParms->CommonLine == 0;
}

bool CNestLayoutPageModel::OnChanged(int id)
{
    CNestParms& p = *doc_.Nest().NestParms;
    bool moved = false;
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
        p.CommonLine = 0;
        moved = true;
    }
    doc_.MarkNestChanged(0);
    return moved;
}

} // namespace tarnex::nestui

#include "engine/io/nip/nipParameters.h"

#include <charconv>
#include <variant>

#include "engine/io/text/ioNumber.h"

namespace zorafit {

namespace {

enum class keyTest { contains, equals, begins };

using fieldRef =
    std::variant<std::string NipParametersSection::*, int NipParametersSection::*, double NipParametersSection::*>;

struct entryRule {
    keyTest test;
    const char* word;
    fieldRef field;
};

using P = NipParametersSection;

// The first rule that matches a key decides, so the order is that of the file format.
const entryRule entryRules[] = {
    {keyTest::contains, "RESOLUTION", &P::resolution},
    {keyTest::contains, "DEFAULT_CUTTER_DIAMETER", &P::defaultCutterDiameter},
    {keyTest::contains, "CLEARANCE", &P::clearance},
    {keyTest::contains, "SEQUENCE", &P::sequence},
    {keyTest::contains, "FILL_LAST_SHEET", &P::fillLastSheet},
    {keyTest::contains, "NEST_FILLER_WITH_MAIN", &P::nestFillerWithMain},
    {keyTest::contains, "LAST_SHT_DIRN", &P::lastShtDirn},
    {keyTest::contains, "RECT_NEST_ALGO", &P::rectNestAlgo},
    {keyTest::contains, "NEST_CLUSTERS_FIRST", &P::nestClustersFirst},
    {keyTest::contains, "FIT_PART_IN_PART", &P::fitPartInPart},
    {keyTest::contains, "NEST_PARTS_ALONG_SHEET_WIDTH", &P::nestPartsAlongSheetWidth},
    {keyTest::contains, "EXACT_NESTING", &P::exactNesting},
    {keyTest::contains, "COMNEDGE_IGNORE_LEAD_ENTS", &P::comnedgeIgnoreLeadEnts},
    {keyTest::contains, "ACCU_NESTING", &P::accuNesting},
    {keyTest::contains, "GRP_MAX_ELMT_SIZE", &P::grpMaxElmtSize},
    {keyTest::contains, "TOT_PART_LIST_SIZE", &P::totPartListSize},
    {keyTest::equals, "VORTAX_EL", &P::vortaxEl},
    {keyTest::contains, "CONNECTING_DISTANCE", &P::connectingDistance},
    {keyTest::contains, "CLUSTER_CUTOFF_UTIL", &P::clusterCutoffUtil},
    {keyTest::contains, "MATERIAL", &P::material},
    {keyTest::contains, "MIN_COMMON_EDGE_LEN", &P::minCommonEdgeLen},
    {keyTest::contains, "COMMON_EDGE_PROXIMITY", &P::commonEdgeProximity},
    {keyTest::contains, "COMMON_EDGE_PROX_ANGLE", &P::commonEdgeProxAngle},
    {keyTest::contains, "PREF_HOLE_FILL", &P::prefHoleFill},
    {keyTest::contains, "PREF_ISLE_FILL", &P::prefIsleFill},
    {keyTest::contains, "NEST_QUALITY_TYPES", &P::nestQualityTypes},
    {keyTest::contains, "TURBO_MODE_TYPE", &P::turboModeType},
    {keyTest::contains, "WITH_BEST_NESTING_DIRECTION", &P::withBestNestingDirection},
    {keyTest::equals, "NEST_FILLERS_UPTO_NESTED_HT", &P::nestFillersUptoNestedHt},
    {keyTest::equals, "NEST_FILLERS_UPTO_NESTED_HT_ONLY_FOR_LAST_SHEET", &P::nestFillersUptoNestedHtOnlyForLastSheet},
    {keyTest::contains, "PART_DIST_TYPE", &P::partDistType},
    {keyTest::contains, "ORIENTATION_ID", &P::orientationId},
    {keyTest::contains, "ACTION_TYPE", &P::actionType},
    {keyTest::contains, "PROGRESS_CB_TYPE", &P::progressCbType},
    {keyTest::contains, "IF_SINGLE_PART_GRID", &P::ifSinglePartGrid},
    {keyTest::contains, "COMMEDGE_PROXIMITY_FLAG", &P::commedgeProximityFlag},
    {keyTest::contains, "GUILLOTIN_CUT", &P::guillotinCut},
    {keyTest::begins, "IF_USE_CACHE_DATA", &P::ifUseCacheData},
};

bool matches(keyTest test, std::string_view key, std::string_view word)
{
    switch (test) {
    case keyTest::contains:
        return key.find(word) != std::string_view::npos;
    case keyTest::equals:
        return key == word;
    case keyTest::begins:
        return key.substr(0, 17) == word.substr(0, 17);
    }
    return false;
}

// As atoi and atof: the leading number, 0 when there is none.
int leadingInt(const std::string& text)
{
    int value = 0;
    return ioParseInt(text, value) ? value : 0;
}

double leadingReal(const std::string& text)
{
    double value = 0;
    return ioParseDouble(text, value) ? value : 0.0;
}

} // namespace

int NipParametersSection::parse(Node& group)
{
    static const NipParametersSection initial;
    for (const entryRule& rule : entryRules)
        std::visit([&](auto member) { this->*member = initial.*member; }, rule.field);
    groups.clear();
    NipLinkedList* list = group.children();
    if (!list || list->count() == 0) return 0;
    for (int i = 0, n = list->count(); i < n; ++i) {
        Node* child = list->next();
        if (!child) continue;
        if (child->children() && child->children()->count() > 0) {
            groups.push_back(child);
            continue;
        }
        if (child->name().empty()) continue;
        const auto* entry = dynamic_cast<const Attribute*>(child);
        const std::string value = entry ? entry->value() : std::string();
        for (const entryRule& rule : entryRules) {
            if (!matches(rule.test, child->name(), rule.word)) continue;
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(this->*member)>;
                    if constexpr (std::is_same_v<T, std::string>) this->*member = value;
                    else if constexpr (std::is_same_v<T, int>) this->*member = leadingInt(value);
                    else this->*member = leadingReal(value);
                },
                rule.field);
            break;
        }
    }
    return 1;
}

std::vector<std::pair<std::string, std::string>> NipParametersSection::fields() const
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const entryRule& rule : entryRules) {
        std::string text;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<T, std::string>) text = this->*member;
                else if constexpr (std::is_same_v<T, int>) text = std::to_string(this->*member);
                else {
                    char buffer[32];
                    const auto end = std::to_chars(buffer, buffer + sizeof buffer, this->*member).ptr;
                    text.assign(buffer, end);
                }
            },
            rule.field);
        out.emplace_back(rule.word, text);
    }
    return out;
}

} // namespace zorafit

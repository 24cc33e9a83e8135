/*
 * Reads the PARAMETERS group into one record: plain entries go through a table of key rules into
 * fields, and nested groups go by name into records of their own. The same table drives three
 * things: putting fields back to their start values, storing entries, and listing them in
 * fields(). A new plain field therefore needs a rule in the table, or it is neither reset, read
 * nor listed. Children are handled in file order, so a later entry or group overrides an earlier
 * one of its kind.
 */
#include "engine/io/nip/nipParameters.h"

#include "engine/io/nip/nipFields.h"

namespace zorafit {

namespace {

using P = NipParametersSection;

// The first rule that matches a key decides, so the order is that of the file format.
const nipRule<NipParametersSection> entryRules[] = {
    {nipKeyTest::contains, "RESOLUTION", &P::resolution},
    {nipKeyTest::contains, "DEFAULT_CUTTER_DIAMETER", &P::defaultCutterDiameter},
    {nipKeyTest::contains, "CLEARANCE", &P::clearance},
    {nipKeyTest::contains, "SEQUENCE", &P::sequence},
    {nipKeyTest::contains, "FILL_LAST_SHEET", &P::fillLastSheet},
    {nipKeyTest::contains, "NEST_FILLER_WITH_MAIN", &P::nestFillerWithMain},
    {nipKeyTest::contains, "LAST_SHT_DIRN", &P::lastShtDirn},
    {nipKeyTest::contains, "RECT_NEST_ALGO", &P::rectNestAlgo},
    {nipKeyTest::contains, "NEST_CLUSTERS_FIRST", &P::nestClustersFirst},
    {nipKeyTest::contains, "FIT_PART_IN_PART", &P::fitPartInPart},
    {nipKeyTest::contains, "NEST_PARTS_ALONG_SHEET_WIDTH", &P::nestPartsAlongSheetWidth},
    {nipKeyTest::contains, "EXACT_NESTING", &P::exactNesting},
    {nipKeyTest::contains, "COMNEDGE_IGNORE_LEAD_ENTS", &P::comnedgeIgnoreLeadEnts},
    {nipKeyTest::contains, "ACCU_NESTING", &P::accuNesting},
    {nipKeyTest::contains, "GRP_MAX_ELMT_SIZE", &P::grpMaxElmtSize},
    {nipKeyTest::contains, "TOT_PART_LIST_SIZE", &P::totPartListSize},
    {nipKeyTest::equals, "VORTAX_EL", &P::vortaxEl},
    {nipKeyTest::contains, "CONNECTING_DISTANCE", &P::connectingDistance},
    {nipKeyTest::contains, "CLUSTER_CUTOFF_UTIL", &P::clusterCutoffUtil},
    {nipKeyTest::contains, "MATERIAL", &P::material},
    {nipKeyTest::contains, "MIN_COMMON_EDGE_LEN", &P::minCommonEdgeLen},
    {nipKeyTest::contains, "COMMON_EDGE_PROXIMITY", &P::commonEdgeProximity},
    {nipKeyTest::contains, "COMMON_EDGE_PROX_ANGLE", &P::commonEdgeProxAngle},
    {nipKeyTest::contains, "PREF_HOLE_FILL", &P::prefHoleFill},
    {nipKeyTest::contains, "PREF_ISLE_FILL", &P::prefIsleFill},
    {nipKeyTest::contains, "NEST_QUALITY_TYPES", &P::nestQualityTypes},
    {nipKeyTest::contains, "TURBO_MODE_TYPE", &P::turboModeType},
    {nipKeyTest::contains, "WITH_BEST_NESTING_DIRECTION", &P::withBestNestingDirection},
    {nipKeyTest::equals, "NEST_FILLERS_UPTO_NESTED_HT", &P::nestFillersUptoNestedHt},
    {nipKeyTest::equals, "NEST_FILLERS_UPTO_NESTED_HT_ONLY_FOR_LAST_SHEET",
     &P::nestFillersUptoNestedHtOnlyForLastSheet},
    {nipKeyTest::contains, "PART_DIST_TYPE", &P::partDistType},
    {nipKeyTest::contains, "ORIENTATION_ID", &P::orientationId},
    {nipKeyTest::contains, "ACTION_TYPE", &P::actionType},
    {nipKeyTest::contains, "PROGRESS_CB_TYPE", &P::progressCbType},
    {nipKeyTest::contains, "IF_SINGLE_PART_GRID", &P::ifSinglePartGrid},
    {nipKeyTest::contains, "COMMEDGE_PROXIMITY_FLAG", &P::commedgeProximityFlag},
    {nipKeyTest::contains, "GUILLOTIN_CUT", &P::guillotinCut},
    {nipKeyTest::begins, "IF_USE_CACHE_DATA", &P::ifUseCacheData},
};

} // namespace

// The reset comes before the test for an empty group, so a record used again holds no old values
// even when the result is 0.
int NipParametersSection::parse(Node& group)
{
    // Built once from the initializers in the header, which stay the one place where start values
    // are written.
    static const NipParametersSection initial;
    // Copies field by field because the unique_ptr members rule out assigning the whole record. A
    // grpMaxElmtSize of 35 left by an earlier parse goes back to 20 here.
    for (const auto& rule : entryRules) std::visit([&](auto member) { this->*member = initial.*member; }, rule.field);
    // The group records are not in the table and are dropped one by one; a new kind of group needs
    // its own reset here, or its record would survive into the next parse.
    flatEnd.reset();
    optimizer.reset();
    masterPlate.reset();
    shearParams.reset();
    cutSeqParams.reset();
    cutterPathParams.reset();
    stripParams.reset();
    prlgmParams.reset();
    guillotinParams.reset();
    sheetPlannerParams.reset();
    remnantParams.reset();
    NipLinkedList* list = group.children();
    if (!list || list->count() == 0) return 0;
    for (int i = 0, n = list->count(); i < n; ++i) {
        // Called on every turn, before any test, as the list itself moves on to the next child.
        Node* child = list->next();
        if (!child) continue;
        if (nipIsGroup(*child)) parseGroup(*child);
        else if (!child->name().empty())
            nipStoreEntry<NipParametersSection>(*this, entryRules, child->name(), nipEntryValue(*child));
    }
    return 1;
}

namespace {

template <class R> void readGroup(std::unique_ptr<R>& slot, Node& group)
{
    // A new record replaces the old one before reading, so two groups of one kind are not merged:
    // a key given only in the first is back at its start value. The result of parse is not used.
    slot = std::make_unique<R>();
    slot->parse(group);
}

bool contains(const std::string& name, std::string_view word) { return name.find(word) != std::string::npos; }

} // namespace

// Most tests look for the word anywhere in the name, but IFM and REMNANT must begin it. A group
// whose name fits no test is skipped without notice.
void NipParametersSection::parseGroup(Node& group)
{
    // The first name that matches decides; the test order is the file format's.
    const std::string& name = group.name();
    if (contains(name, "FLATEND")) readGroup(flatEnd, group);
    else if (contains(name, "OPTIMIZER")) readGroup(optimizer, group);
    else if (contains(name, "MASTER_PLATE")) readGroup(masterPlate, group);
    else if (contains(name, "SHEAR_PARAMS")) readGroup(shearParams, group);
    else if (contains(name, "CUTTING_SEQUENCE")) readGroup(cutSeqParams, group);
    else if (contains(name, "CUTTER_PATH")) readGroup(cutterPathParams, group);
    else if (contains(name, "STRIP_PARAMS")) readGroup(stripParams, group);
    else if (contains(name, "PARALLELOGRAM_PARAMS")) readGroup(prlgmParams, group);
    else if (contains(name, "IF_GUILLOTIN_CUT")) {
        // This test has to stand before the GUILLOTIN_CUT one, since that word is part of this
        // name; the other way round, guillotinCut would not be set.
        readGroup(guillotinParams, group);
        // Stands for a plain GUILLOTIN_CUT entry, and such an entry later in the file still
        // overwrites it.
        guillotinCut = "YES";
    } else if (contains(name, "GUILLOTIN_CUT")) readGroup(guillotinParams, group);
    else if (name.starts_with("IFM")) readGroup(sheetPlannerParams, group);
    else if (name.starts_with("REMNANT")) readGroup(remnantParams, group);
}

std::vector<std::pair<std::string, std::string>> NipParametersSection::fields() const
{
    // Covers the plain entries, including those still at their start values; the group records are
    // listed by nipParamGroupLines.
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& rule : entryRules)
        std::visit([&](auto member) { out.emplace_back(rule.word, nipFieldText(*this, member)); }, rule.field);
    return out;
}

} // namespace zorafit

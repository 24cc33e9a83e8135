/*
 * Fills the records of a job file's parameter groups from their entries and writes the records out
 * again as text lines. A table for each record type pairs key words with member pointers; parsing
 * and listing both walk that table, so a new rule serves both. The planner and remnant records
 * also have fields that no table covers. Their parse functions set those fields by hand and
 * nipParamGroupLines lists them by hand, so a change to such a field has to be made in both
 * places.
 */
#include "engine/io/nip/nipParamGroups.h"

#include "engine/io/nip/nipFields.h"
#include "engine/io/nip/nipParameters.h"

namespace zorafit {

namespace {

using C = nipKeyTest;
using FE = NipFlatEndSection;
using OP = NipOptimizerParamsSection;
using MP = NipMasterPlateParamsSection;
using SP = NipShearParamsSection;
using CS = NipCutSeqParamsSection;
using CP = NipCutterPathParamsSection;
using ST = NipStripParamsSection;
using PG = NipPrlgmParamsSection;
using GU = NipGuillotinParamsSection;
using SI = NipSIPParamsSection;
using RE = NipRemnantParamsSection;

// In each table the first rule a key matches decides, so the order is the file format's.
const nipRule<FE> flatEndRules[] = {
    {C::contains, "FIT", &FE::fit},
    {C::contains, "FRACTION", &FE::fraction},
};

// OPTIMIZER_BKTRACK needs the whole key: as a contains rule it would also take
// OPTIMIZER_BKTRACK_HT, and bkTrackHt would stay unset. The two USER_DEFINED_LEN words can use
// contains because neither holds the other: the IF_ stands between OPTIMIZER_ and USER.
const nipRule<OP> optimizerRules[] = {
    {C::contains, "OPTIMIZER_MAXTRIALS", &OP::maxTrials},
    {C::contains, "OPTIMIZER_ENABLE", &OP::enable},
    {C::contains, "OPTIMIZER_MINIMPROVEMENT", &OP::minImprovement},
    {C::contains, "OPTIMIZER_MAXTIME", &OP::maxTime},
    {C::contains, "OPTIMIZER_NESTED_LEN_AS_TRIAL_SEL", &OP::nestedLenAsTrialSel},
    {C::contains, "OPTIMIZER_IF_USER_DEFINED_LEN", &OP::ifUserDefinedLen},
    {C::contains, "OPTIMIZER_USER_DEFINED_LEN", &OP::userDefinedLen},
    {C::contains, "OPTIMIZER_VERSION", &OP::version},
    {C::contains, "OPTIMIZER_CONTINUE", &OP::continueRun},
    {C::contains, "OPTIMIZER_CLUSTER", &OP::cluster},
    {C::contains, "OPTIMIZER_GRIDOPT", &OP::gridOpt},
    {C::contains, "OPTIMIZER_COGOPT", &OP::cogOpt},
    {C::contains, "OPTIMIZER_BASEOPT", &OP::baseOpt},
    {C::contains, "OPTIMIZER_AUTO_MODE", &OP::autoMode},
    {C::contains, "IF_ENABLE_UDT", &OP::ifEnableUdt},
    {C::contains, "UDT_FILE_NAME", &OP::udtFileName},
    {C::equals, "OPTIMIZER_BKTRACK", &OP::bkTrack},
    {C::equals, "OPTIMIZER_BKTRACK_HT", &OP::bkTrackHt},
    {C::contains, "OPTIMIZER_TRIALSET_1", &OP::trialSet1},
    {C::contains, "OPTIMIZER_TRIALSET_2", &OP::trialSet2},
    {C::contains, "OPTIMIZER_TRIALSET_3", &OP::trialSet3},
    {C::contains, "OPTIMIZER_TRIALSET_4", &OP::trialSet4},
    {C::contains, "OPTIMIZER_TRIALSET_5", &OP::trialSet5},
    {C::contains, "OPTIMIZER_TRIALSET_6", &OP::trialSet6},
    {C::contains, "OPTIMIZER_TRIALSET_7", &OP::trialSet7},
    {C::contains, "OPTIMIZER_TRIALSET_8", &OP::trialSet8},
    {C::contains, "OPTIMIZER_TRIALSET_9", &OP::trialSet9},
    {C::contains, "OPTIMIZER_TRIALSET_PPR", &OP::trialSetPpr},
    {C::contains, "OPTIMIZER_TRIALSET_SPR", &OP::trialSetSpr},
};

// These words are short and may stand anywhere in the key, so a key that held both GENERATE and
// SINGLE would go to generate, the earlier rule.
const nipRule<MP> masterPlateRules[] = {
    {C::contains, "EXPECTED_UTIL", &MP::expectedUtil},
    {C::contains, "GENERATE", &MP::generate},
    {C::contains, "SINGLE", &MP::single},
    {C::contains, "OPT_UTIL", &MP::optUtil},
    {C::contains, "HONOR_PRIO", &MP::honorPrio},
};

// None of these words is part of another, so their order matters only for a key that holds two of
// them.
const nipRule<SP> shearRules[] = {
    {C::contains, "SHEAR_LENGTH", &SP::shearLength},     {C::contains, "SHEAR_WIDTH", &SP::shearWidth},
    {C::contains, "TRIM_WIDTH", &SP::trimWidth},         {C::contains, "SHEAR_OPTIMIZATION", &SP::shearOptimization},
    {C::contains, "SHEAR_ACCURACY", &SP::shearAccuracy}, {C::contains, "SHEAR_AFTER_13P5", &SP::shearAfter13p5},
};

// The IF_ words here point at text fields, so a YES or NO from the file stays text, unlike the
// planner's AUTO_SHT_SELECT, which becomes 1 or 0.
const nipRule<CS> cutSeqRules[] = {
    {C::contains, "MAX_NEIGHBOR_DISTANCE", &CS::maxNeighborDistance},
    {C::contains, "CUTTING_CORNER", &CS::cuttingCorner},
    {C::contains, "CUTTING_DIRECTION", &CS::cuttingDirection},
    {C::contains, "CUTTING_STYLE", &CS::cuttingStyle},
    {C::contains, "IF_GENERATE_CUT_SEQUENCE", &CS::ifGenerateCutSequence},
    {C::contains, "IF_AUTOCLAMPING", &CS::ifAutoclamping},
    {C::contains, "IF_QUICK_SEQ_GEN", &CS::ifQuickSeqGen},
    {C::contains, "IF_SEQ_BY_LEADENTS", &CS::ifSeqByLeadents},
    {C::contains, "IF_CUT_WITH_MULTI_TORCH_FIRST", &CS::ifCutWithMultiTorchFirst},
    {C::contains, "THERMAL_DISTANCE", &CS::thermalDistance},
};

const nipRule<CP> cutterPathRules[] = {
    {C::contains, "START_TOOL_ANG", &CP::startToolAng},
    {C::contains, "START_TOOL_X", &CP::startToolX},
    {C::contains, "START_TOOL_Y", &CP::startToolY},
    {C::contains, "MAX_TOOL_TWIST_ANG", &CP::maxToolTwistAng},
    {C::contains, "TIME_PAUSE_POINT", &CP::timePausePoint},
    {C::contains, "IF_GENERATE_CUTTER_PATH", &CP::ifGenerateCutterPath},
};

// ROTATION_ANGLE is tested for equality because it is also the start of ROTATION_ANGLE_INCR. With
// contains, the earlier rule would put the increment into rotationAngle and leave
// rotationAngleIncr at -9999.
const nipRule<ST> stripRules[] = {
    {C::contains, "PARTNAME", &ST::partName},
    {C::contains, "METHOD", &ST::method},
    {C::contains, "SEPARATION_DISTANCE", &ST::separationDistance},
    {C::contains, "PRIMARY_AXIS", &ST::primaryAxis},
    {C::contains, "NUM_ROWS", &ST::numRows},
    {C::equals, "ROTATION_ANGLE", &ST::rotationAngle},
    {C::contains, "IF_MIRROR", &ST::ifMirror},
    {C::contains, "ORIENTN_ANGLE_INCR", &ST::orientnAngleIncr},
    {C::equals, "ROTATION_ANGLE_INCR", &ST::rotationAngleIncr},
};

// The words carry the PRLGM_ prefix, so a bare NUM_ROWS, which the strip table accepts, matches
// nothing here.
const nipRule<PG> prlgmRules[] = {
    {C::contains, "PRLGM_PART_NAME", &PG::partName},
    {C::contains, "PRLGM_SEP_DIST", &PG::sepDist},
    {C::contains, "PRLGM_NUM_ROWS", &PG::numRows},
};

// These keys count only inside their own group. Directly under PARAMETERS they would match the
// GUILLOTIN_CUT rule there and overwrite guillotinCut.
const nipRule<GU> guillotinRules[] = {
    {C::contains, "GUILLOTIN_CUT_MIN_PHY_DIST", &GU::minPhyDist},
    {C::contains, "GUILLOTIN_CUT_SMALL_PART_DIST", &GU::smallPartDist},
    {C::contains, "GUILLOTIN_CUT_DISTANCE_RATIO", &GU::distanceRatio},
};

// AUTO_SHT_SELECT is a yes or no, stored apart from these.
const nipRule<SI> plannerRules[] = {
    {C::begins, "PLANNER", &SI::planner},    {C::begins, "FORECAST_TYPE", &SI::forecastType},
    {C::begins, "OPT_LEVEL", &SI::optLevel}, {C::begins, "MIN_LEN", &SI::minLen},
    {C::begins, "MAX_LEN", &SI::maxLen},     {C::begins, "MIN_WID", &SI::minWid},
    {C::begins, "MAX_WID", &SI::maxWid},     {C::begins, "LEN_INCR", &SI::lenIncr},
    {C::begins, "WID_INCR", &SI::widIncr},
};

// The remnant group's plain numbers; its switches, shape and limits are read apart.
const nipRule<RE> remnantRules[] = {
    {C::equals, "REMNANT_LT_HT_RATIO", &RE::remnantLtHtRatio},
    {C::equals, "EDGE_CONSTR_TYPE", &RE::edgeConstrType},
    {C::equals, "REMNANT_1ST_EDGE_LEN", &RE::remnant1stEdgeLen},
    {C::equals, "REMNANT_2ND_EDGE_LEN", &RE::remnant2ndEdgeLen},
};

// Returns 0 whether or not a key matched, so the result says nothing about what was read. Taking
// the table as an array reference lets the compiler work out both the record type and the table's
// length.
template <class R, std::size_t N> int parseByRules(R& record, const nipRule<R> (&rules)[N], Node& group)
{
    nipStoreEntries<R>(record, rules, group);
    return 0;
}

// The entries of a group one by one, key and value, for the groups with rules of their own.
template <class F> void forEachEntry(Node& group, F visit)
{
    NipLinkedList* list = group.children();
    if (!list) return;
    for (int i = 0, n = list->count(); i < n; ++i) {
        // The list keeps the reading position itself, so next() has to be called once per turn,
        // also for a child that is then skipped. A visitor must not step through the same list, or
        // entries would be missed.
        Node* child = list->next();
        if (child && !nipIsGroup(*child) && !child->name().empty()) visit(child->name(), nipEntryValue(*child));
    }
}

// TRUE or FALSE (its first four letters), anything else leaving the field.
void storeTrueFalse(int& field, const std::string& value)
{
    // Only the start of the text counts and case matters: TRUE sets 1, FALSE sets 0, while "true"
    // or "YES" leaves the field at -9999 in a new record.
    if (value.starts_with("TRUE")) field = 1;
    else if (value.starts_with("FALS")) field = 0;
}

// A limit given as a percentage carries PERCT after its number; otherwise it is absolute.
void storeLimit(double& field, int& isAbsolute, const std::string& value)
{
    // For "25PERCT" the mark is at 2, so "25" is read and isAbsolute becomes 0. For "300" there is
    // no mark: find gives npos, substr(0, npos) is the whole text, and isAbsolute becomes 1.
    const std::size_t mark = value.find("PERCT");
    isAbsolute = mark == std::string::npos ? 1 : 0;
    field = nipLeadingReal(value.substr(0, mark));
}

template <class R, std::size_t N>
void listGroup(std::string& out, const std::string& prefix, const R* record, const nipRule<R> (&rules)[N])
{
    // A null record means the file had no such group, and it adds no lines.
    if (record) nipListFields<R>(out, prefix, *record, rules);
}

} // namespace

// Each group read makes a record of its own, so every parse starts from the start values.
int NipFlatEndSection::parse(Node& group) { return parseByRules(*this, flatEndRules, group); }
// Changes only fields that have a rule in the table; lastSheetDirection has none and is left as it
// was.
int NipOptimizerParamsSection::parse(Node& group) { return parseByRules(*this, optimizerRules, group); }
int NipMasterPlateParamsSection::parse(Node& group) { return parseByRules(*this, masterPlateRules, group); }
int NipShearParamsSection::parse(Node& group) { return parseByRules(*this, shearRules, group); }
int NipCutSeqParamsSection::parse(Node& group) { return parseByRules(*this, cutSeqRules, group); }
int NipCutterPathParamsSection::parse(Node& group) { return parseByRules(*this, cutterPathRules, group); }
int NipStripParamsSection::parse(Node& group) { return parseByRules(*this, stripRules, group); }
int NipPrlgmParamsSection::parse(Node& group) { return parseByRules(*this, prlgmRules, group); }
int NipGuillotinParamsSection::parse(Node& group) { return parseByRules(*this, guillotinRules, group); }

int NipSIPParamsSection::parse(Node& group)
{
    // The table is tried first, and AUTO_SHT_SELECT is looked at only for a key that no rule took.
    // Any value that does not begin with YES stores 0, so autoShtSelect stays at -9999 only when
    // the key is missing.
    forEachEntry(group, [&](const std::string& key, const std::string& value) {
        if (!nipStoreEntry<SI>(*this, plannerRules, key, value) && key.starts_with("AUTO_SHT_SELECT"))
            autoShtSelect = value.starts_with("YES") ? 1 : 0;
    });
    return 0;
}

int NipRemnantParamsSection::parse(Node& group)
{
    // The tests run from top to bottom and the first that fits ends the chain. The table's rules
    // compare whole keys while the tests written here compare beginnings, so REMNANT_SHAPE with a
    // suffix is still accepted but REMNANT_LT_HT_RATIO with one is not. A key that fits nothing is
    // ignored.
    forEachEntry(group, [&](const std::string& key, const std::string& value) {
        if (key.starts_with("IF_REMNANT")) storeTrueFalse(ifRemnant, value);
        else if (key.starts_with("REMNANT_ONLY_ON_LAST_SHEET")) storeTrueFalse(remnantOnlyOnLastSheet, value);
        else if (nipStoreEntry<RE>(*this, remnantRules, key, value)) return;
        else if (key.starts_with("REMNANT_SHAPE")) {
            // Since TRUE_SHAPE is stored as 0, zero is a real choice and not a missing one. A text
            // that fits none of the four leaves the field alone, at -9999 in a new record.
            if (value.starts_with("RECTANGULAR")) remnantShape = 1;
            else if (value.starts_with("STEPPED")) remnantShape = 2;
            else if (value.starts_with("TRUE_SHAPE")) remnantShape = 0;
            else if (value.starts_with("CLEAN_CUT")) remnantShape = 3;
        } else if (key.starts_with("REMNANT_MIN_WIDTH")) storeLimit(remnantMinWidth, minWidthIsAbsolute, value);
        else if (key.starts_with("REMNANT_MIN_AREA")) storeLimit(remnantMinArea, minAreaIsAbsolute, value);
    });
    return 0;
}

// The groups come out in this fixed order, not in the order the file gave them, so two files that
// differ only in group order give the same text.
std::string nipParamGroupLines(const NipParametersSection& p)
{
    std::string out;
    listGroup<FE>(out, "parameters.flatend.", p.flatEnd.get(), flatEndRules);
    listGroup<OP>(out, "parameters.optimizer.", p.optimizer.get(), optimizerRules);
    listGroup<MP>(out, "parameters.master_plate.", p.masterPlate.get(), masterPlateRules);
    listGroup<SP>(out, "parameters.shear_params.", p.shearParams.get(), shearRules);
    listGroup<CS>(out, "parameters.cutting_sequence.", p.cutSeqParams.get(), cutSeqRules);
    listGroup<CP>(out, "parameters.cutter_path.", p.cutterPathParams.get(), cutterPathRules);
    listGroup<ST>(out, "parameters.strip_params.", p.stripParams.get(), stripRules);
    listGroup<PG>(out, "parameters.parallelogram_params.", p.prlgmParams.get(), prlgmRules);
    listGroup<GU>(out, "parameters.guillotin_cut.", p.guillotinParams.get(), guillotinRules);
    if (const NipSIPParamsSection* s = p.sheetPlannerParams.get()) {
        nipListFields<SI>(out, "parameters.planner.", *s, plannerRules);
        // This field has no rule in plannerRules, so nipListFields cannot list it and its line is
        // built here.
        out += "parameters.planner.AUTO_SHT_SELECT = " + std::to_string(s->autoShtSelect) + "\n";
    }
    if (const NipRemnantParamsSection* r = p.remnantParams.get()) {
        const std::string prefix = "parameters.remnant.";
        // The remnant fields without a rule, listed ahead of those in the table. The two
        // IS_ABSOLUTE names are not keys the parser reads; they show how a limit was given. A
        // REMNANT_MIN_WIDTH of 25PERCT is listed as the number 25 with MIN_WIDTH_IS_ABSOLUTE = 0.
        const std::pair<const char*, std::string> fields[] = {
            {"IF_REMNANT", std::to_string(r->ifRemnant)},
            {"REMNANT_ONLY_ON_LAST_SHEET", std::to_string(r->remnantOnlyOnLastSheet)},
            {"REMNANT_SHAPE", std::to_string(r->remnantShape)},
            {"REMNANT_MIN_WIDTH", nipRealText(r->remnantMinWidth)},
            {"MIN_WIDTH_IS_ABSOLUTE", std::to_string(r->minWidthIsAbsolute)},
            {"REMNANT_MIN_AREA", nipRealText(r->remnantMinArea)},
            {"MIN_AREA_IS_ABSOLUTE", std::to_string(r->minAreaIsAbsolute)},
        };
        for (const auto& [key, value] : fields) out += prefix + key + " = " + value + "\n";
        nipListFields<RE>(out, prefix, *r, remnantRules);
    }
    return out;
}

} // namespace zorafit

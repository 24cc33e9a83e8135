/*
 * Reads the PARTLIST group into list-level defaults and a record for each PART, and lists the
 * result as text. The list is read from top to bottom: a plain entry changes the defaults, and a
 * PART group takes a copy of the defaults as they stand at that point and then overrides them with
 * its own entries. The position of an entry in the file therefore matters. The rule tables are
 * used for both reading and listing.
 */
#include "engine/io/nip/nipPartList.h"

namespace zorafit {

namespace {

using C = nipKeyTest;
using CL = NipClusterSection;
using PA = NipPartSection;
using PL = NipPartListSection;

// TYPE may stand anywhere in the key and is tried first, so a new key with TYPE in its name would
// need its rule above this one.
const nipRule<CL> clusterRules[] = {
    {C::contains, "TYPE", &CL::type},
    {C::contains, "COMMON_TOOL", &CL::commonTool},
    {C::contains, "IF_COMMON_EDGE_PREFER", &CL::ifCommonEdgePrefer},
    {C::contains, "IF_NOT_DISINTEGRATE", &CL::ifNotDisintegrate},
};

// LENGTH needs the whole key, or MATRIX_LENGTH would set it.
const nipRule<PA> partRules[] = {
    {C::contains, "NAME", &PA::name},
    {C::contains, "MINIMUM", &PA::minimum},
    {C::contains, "MAXIMUM", &PA::maximum},
    {C::contains, "IF_MIRROR", &PA::ifMirror},
    {C::contains, "MIRROR_TYPE", &PA::mirrorType},
    {C::contains, "GROUP", &PA::group},
    {C::contains, "GRAIN", &PA::grain},
    {C::contains, "STEP_ANGLE", &PA::stepAngle},
    {C::contains, "ROTATION_ANGLE_METHOD", &PA::rotationAngleMethod},
    {C::contains, "ANGLE_LIST", &PA::angleList},
    {C::contains, "FIT_TYPE", &PA::fitType},
    {C::contains, "AVOID_NEST_IN_PART_HOLE", &PA::avoidNestInPartHole},
    {C::contains, "PRIORITY", &PA::priority},
    {C::contains, "SHAPE", &PA::shape},
    {C::equals, "LENGTH", &PA::length},
    {C::contains, "WIDTH", &PA::width},
    {C::contains, "COMMON_TOOL", &PA::commonTool},
    {C::contains, "MATRIX_ELEMENT", &PA::matrixElement},
    {C::contains, "FIT_OPTIMIZER", &PA::fitOptimizer},
    {C::contains, "MATRIX_LENGTH", &PA::matrixLength},
    {C::contains, "MATRIX_HEIGHT", &PA::matrixHeight},
    {C::contains, "PART_NATURAL_AXIS", &PA::partNaturalAxis},
    {C::contains, "PROFILE_STATUS", &PA::profileStatus},
    {C::contains, "ENABLE_PART_CACHING", &PA::enablePartCaching},
    {C::contains, "NEST_QUALITY_TYPES", &PA::nestQualityTypes},
    {C::contains, "OFF_DIST_LEADINS", &PA::offDistLeadins},
    {C::contains, "PART_CUTTER_DIA", &PA::partCutterDia},
    {C::contains, "IF_NEW_PART_DIA", &PA::ifNewPartDia},
    {C::contains, "PROFILE_TYPE", &PA::profileType},
    {C::contains, "ADV_FIT_OPT_TYPE", &PA::advFitOptType},
    {C::begins, "IF_ROTATE_PART", &PA::ifRotatePart},
};

// Covers the fields of nipPartDefaults, the ones a part can inherit. Words such as NAME or LENGTH
// have no rule here and are ignored at list level.
const nipRule<PL> listRules[] = {
    {C::contains, "MINIMUM", &PL::minimum},
    {C::contains, "MAXIMUM", &PL::maximum},
    {C::contains, "IF_MIRROR", &PL::ifMirror},
    {C::contains, "MIRROR_TYPE", &PL::mirrorType},
    {C::contains, "GRAIN", &PL::grain},
    {C::contains, "STEP_ANGLE", &PL::stepAngle},
    {C::contains, "ROTATION_ANGLE_METHOD", &PL::rotationAngleMethod},
    {C::contains, "ANGLE_LIST", &PL::angleList},
    {C::contains, "FIT_TYPE", &PL::fitType},
    {C::contains, "AVOID_NEST_IN_PART_HOLE", &PL::avoidNestInPartHole},
    {C::contains, "PRIORITY", &PL::priority},
    {C::contains, "COMMON_TOOL", &PL::commonTool},
};

} // namespace

int NipClusterSection::parse(Node& node)
{
    // Sets the start values itself, so a cluster record can be parsed again without keeping old
    // numbers.
    type = commonTool = ifCommonEdgePrefer = ifNotDisintegrate = -9999;
    nipStoreEntries<CL>(*this, clusterRules, node);
    return 0;
}

// Must not reset the fields: the list's defaults are already in the record when this runs. With a
// list MINIMUM of 2 and a PART that gives only MAXIMUM 5, the part ends with 2 and 5.
int NipPartSection::parse(Node& node)
{
    NipLinkedList* list = node.children();
    if (!list || list->count() == 0) return 0;
    for (int i = 0, n = list->count(); i < n; ++i) {
        Node* child = list->next();
        if (!child) continue;
        if (!nipIsGroup(*child)) {
            if (!child->name().empty()) nipStoreEntry<PA>(*this, partRules, child->name(), nipEntryValue(*child));
        } else if (child->name().find("CLUSTER") != std::string::npos) {
            // A second CLUSTER in the same PART replaces the first one whole.
            cluster = std::make_unique<NipClusterSection>();
            cluster->parse(*child);
        }
    }
    return 1;
}

// The cast to the shared base limits the copy to the inheritable fields; name, cluster and the
// part's other own fields are untouched.
void NipPartListSection::copyDefaultsInto(NipPartSection& part) const { static_cast<nipPartDefaults&>(part) = *this; }

int NipPartListSection::parse(Node& node)
{
    parts.clear();
    NipLinkedList* list = node.children();
    if (!list || list->count() == 0) return 0;
    for (int i = 0, n = list->count(); i < n; ++i) {
        Node* child = list->next();
        if (!child) continue;
        if (!nipIsGroup(*child)) {
            // Affects only the parts that follow. With MINIMUM 2, part A, MINIMUM 4, part B, part
            // A keeps 2 and part B gets 4.
            if (!child->name().empty()) nipStoreEntry<PL>(*this, listRules, child->name(), nipEntryValue(*child));
        } else if (child->name().find("PART") != std::string::npos) {
            auto part = std::make_unique<NipPartSection>();
            // Has to come before parse, or the defaults would overwrite what the part gave for
            // itself.
            copyDefaultsInto(*part);
            part->parse(*child);
            // An empty PART is kept too, holding just the defaults, since the result of parse is
            // not looked at.
            parts.push_back(std::move(part));
        }
    }
    return 1;
}

std::vector<std::string> NipPartListSection::cutAngleLists() const
{
    // Names come in file order and may repeat; a part without a NAME appears as "$".
    std::vector<std::string> names;
    for (const auto& part : parts)
        if (part->angleList.cut) names.push_back(part->name);
    return names;
}

std::string nipPartListLines(const NipPartListSection& list)
{
    std::string out;
    // Shows the defaults as they stood at the end of the list, which may differ from what an
    // earlier part received.
    nipListFields<PL>(out, "partlist.", list, listRules);
    int index = 0;
    for (const auto& part : list.parts) {
        // Numbers start at 1 because index is raised before use, so parts[0] is listed under
        // "part.1." and its cluster under "part.1.cluster.".
        const std::string prefix = "part." + std::to_string(++index) + ".";
        nipListFields<PA>(out, prefix, *part, partRules);
        if (part->cluster) nipListFields<CL>(out, prefix + "cluster.", *part->cluster, clusterRules);
    }
    return out;
}

} // namespace zorafit

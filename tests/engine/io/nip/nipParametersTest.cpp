// The PARAMETERS group read into its record: which key sets which field, and how numbers convert.

#include "engine/io/nip/nipParameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zorafit;

namespace {

// The tree the record was read from, kept beside it.
struct readRecord : NipParametersSection {
    Section root;
};

std::unique_ptr<readRecord> readParameters(const std::string& entries)
{
    auto p = std::make_unique<readRecord>();
    EXPECT_TRUE(p->root.parse("(PARAMETERS\n" + entries + ")\n").ok());
    EXPECT_EQ(p->parse(*p->root.children()->head()), entries.empty() ? 0 : 1);
    return p;
}

TEST(NipParameters, StartValuesWhenTheGroupGivesNothing)
{
    const auto p = readParameters("(UNKNOWN 1)\n");
    EXPECT_EQ(p->resolution, -9999.0);
    EXPECT_EQ(p->grpMaxElmtSize, 20);
    EXPECT_EQ(p->totPartListSize, 1000);
    EXPECT_EQ(p->nestPartsAlongSheetWidth, "NO");
    EXPECT_EQ(p->prefHoleFill, "NO");
    EXPECT_EQ(p->sequence, "$");
    EXPECT_EQ(p->partDistType, -9999);
    EXPECT_EQ(p->rectNestAlgo, 0);
    readParameters(""); // an empty group reads as 0
}

TEST(NipParameters, KeysMatchTheirWordsInOrder)
{
    const auto p = readParameters("(RESOLUTION 0.25)\n(CLEARANCE 3048.125)\n(CLEARANCE 2)\n" // the later entry wins
                                  "(IF_GUILLOTIN_CUT YES)\n"              // a plain entry whose key holds GUILLOTIN_CUT
                                  "(MY_VORTAX_EL YES)\n"                  // VORTAX_EL must be the whole key
                                  "(NEST_FILLERS_UPTO_NESTED_HT_X YES)\n" // so must the filler keys
                                  "(IF_USE_CACHE_DATA_MORE 3)\n"          // the first 17 characters
                                  "(PART_SEQUENCE perimeter)\n"           // SEQUENCE is found inside the key
                                  "(TOT_PART_LIST_SIZE 12abc)\n(GRP_MAX_ELMT_SIZE x)\n(CONNECTING_DISTANCE -)\n"
                                  "(MATERIAL mild steel)\n"
                                  "(CUTTING_SEQUENCE\n(IF_SEQ_BY_LEADENTS YES)\n)\n");
    EXPECT_EQ(p->resolution, 0.25);
    EXPECT_EQ(p->clearance, 2.0);
    EXPECT_EQ(p->guillotinCut, "YES");
    EXPECT_EQ(p->vortaxEl, "$");
    EXPECT_EQ(p->nestFillersUptoNestedHt, "$");
    EXPECT_EQ(p->ifUseCacheData, 3);
    EXPECT_EQ(p->sequence, "perimeter");
    EXPECT_EQ(p->totPartListSize, 12);
    EXPECT_EQ(p->grpMaxElmtSize, 0); // no number converts to 0
    EXPECT_EQ(p->connectingDistance, 0.0);
    EXPECT_EQ(p->material, "mild steel");
    // A group is no entry, whatever its name holds.
    ASSERT_TRUE(p->cutSeqParams);
    EXPECT_EQ(p->cutSeqParams->ifSeqByLeadents, "YES");
}

TEST(NipParameters, FieldsGiveRealsExactly)
{
    const auto p = readParameters("(CLEARANCE 3048.125)\n(RESOLUTION 0.1)\n");
    bool seen = false;
    for (const auto& [key, value] : p->fields()) {
        if (key == "CLEARANCE") {
            EXPECT_EQ(value, "3048.125");
            seen = true;
        }
        if (key == "RESOLUTION") {
            EXPECT_EQ(value, "0.1");
        }
    }
    EXPECT_TRUE(seen);
}

} // namespace

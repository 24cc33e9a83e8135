#include "engine/base/nestEngine.h"

#include <gtest/gtest.h>

using namespace zorafit;

TEST(nestEngineScope, SelectsAnEngineAndRestoresThePreviousOne)
{
    EXPECT_EQ(&nestCurrentEngine(), &nestDefaultEngine());
    nestEngine outer;
    {
        nestEngineScope a(outer);
        EXPECT_EQ(&nestCurrentEngine(), &outer);
        nestEngine inner;
        {
            nestEngineScope b(inner);
            EXPECT_EQ(&nestCurrentEngine(), &inner);
        }
        EXPECT_EQ(&nestCurrentEngine(), &outer);
    }
    EXPECT_EQ(&nestCurrentEngine(), &nestDefaultEngine());
    EXPECT_EQ(outer.state, nestStateClosed) << "a new engine starts closed";
}

/*
 * Checks how the current engine is selected and how an engine keeps one record per type for the
 * layers above it. Scopes nest and restore in reverse order; records are made on first use, belong
 * to a single engine and die with it or when dropped.
 */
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
            // The inner scope must put back outer and not the default engine, so each scope has to
            // remember what it replaced.
            nestEngineScope b(inner);
            EXPECT_EQ(&nestCurrentEngine(), &inner);
        }
        EXPECT_EQ(&nestCurrentEngine(), &outer);
    }
    EXPECT_EQ(&nestCurrentEngine(), &nestDefaultEngine());
    EXPECT_EQ(outer.state, nestStateClosed) << "a new engine starts closed";
}

namespace {

// Counts the records alive, so that the tests see when the engine frees one.
struct countedRecord {
    static inline int alive = 0;
    int value = 7;
    countedRecord() { ++alive; }
    ~countedRecord() { --alive; }
};

// Makes another record while it is being made, as a layer's record may.
struct nestingRecord {
    // Runs during the construction of this record and calls layerState again on the current
    // engine, so an engine must be selected by then.
    int* inner = &nestCurrentEngine().layerState<int>();
};

} // namespace

TEST(nestEngineLayerState, IsMadeOnFirstUseOncePerEngineAndFreedWithIt)
{
    {
        nestEngine a, b;
        EXPECT_EQ(a.findLayerState<countedRecord>(), nullptr) << "looking does not make one";
        countedRecord& first = a.layerState<countedRecord>();
        EXPECT_EQ(first.value, 7);
        first.value = 3;
        // Asking again returns the same object, so the 3 written above is kept and references stay
        // usable.
        EXPECT_EQ(&a.layerState<countedRecord>(), &first);
        EXPECT_EQ(a.findLayerState<countedRecord>(), &first);
        EXPECT_EQ(b.layerState<countedRecord>().value, 7) << "engines never share a record";
        // One record in each engine; looking with findLayerState added none.
        EXPECT_EQ(countedRecord::alive, 2);
        a.dropLayerState<countedRecord>();
        EXPECT_EQ(countedRecord::alive, 1);
        EXPECT_EQ(a.findLayerState<countedRecord>(), nullptr);
        EXPECT_EQ(a.layerState<countedRecord>().value, 7) << "a dropped record comes back fresh";
        b.dropLayerState<double>(); // dropping what was never made is harmless
    }
    EXPECT_EQ(countedRecord::alive, 0);
}

TEST(nestEngineLayerState, ARecordMayMakeAnotherWhileItIsMade)
{
    nestEngine e;
    // Makes e the current engine, as the record's initializer looks there for its inner int.
    nestEngineScope scope(e);
    nestingRecord& outer = e.layerState<nestingRecord>();
    EXPECT_EQ(outer.inner, &e.layerState<int>());
}

#include "nest/NestSequenceCheck.h"

#include "nest/Nest.h"
#include "nest/NestSequencing.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tarnex::nest::EnsureSequenced;

struct Warnings : tarnex::IInteraction {
    std::vector<CString> texts;
    void ShowMessage(const CString& text, tarnex::MessageKind) override { texts.push_back(text); }
    bool AskYesNo(const CString&, bool d) override { return d; }
    int Choose(const CString&, const std::vector<CString>&, int d) override { return d; }
    void BeginProgress(const CString&, int) override {}
    bool StepProgress(int, const CString&) override { return true; }
    void EndProgress() override {}
};

// A sequencer that numbers the layouts' instances, fails by clearing the nest's flag, or is
// stopped by the user half way.
struct Numbering : tarnex::nest::INestSequencing {
    bool fail = false, stop = false;
    int runs = 0;
    bool SequenceNest(CNest& nest) override
    {
        ++runs;
        // A failing run still returns true, as a good one does, so EnsureSequenced must raise the
        // flag before the call for this clearing to be noticed.
        if (fail)
            nest.SequenceValid = 0;
        return !stop;
    }
    int BuildCommonLineGroups(CNestLayout&, CNest&) override { return tarnex::kStatusSuccess; }
};

TEST(NestSequenceCheck, SequencesOnceAndWarnsWhenItCannot)
{
    struct Case {
        bool sequencer, fail, stop, layout, valid;
        // `result` is -1 when the nest was already sequenced, 1 when it was sequenced now and 0
        // when it cannot proceed.
        int result, runs;
        bool warned;
    };
    // The fifth row has no layout: its valid flag does not count, and it must end at 0 without a
    // run.
    const Case cases[] = {
        {true, false, false, true, false, 1, 1, false}, {true, false, false, true, true, -1, 0, false},
        {true, true, false, true, false, 0, 1, true},   {false, false, false, true, false, 0, 0, true},
        {true, false, false, false, true, 0, 0, true},  {true, false, true, true, false, 0, 1, true},
    };
    for (const Case& c : cases) {
        Warnings ui;
        Numbering sequencer;
        sequencer.fail = c.fail;
        sequencer.stop = c.stop;
        tarnex::nest::CNestServices services;
        services.Interaction = &ui;
        services.Sequencing = c.sequencer ? &sequencer : nullptr;
        CNest nest(services);
        if (c.layout)
            nest.LayoutList.AddTail(std::make_unique<CNestLayout>());
        nest.SequenceValid = c.valid;
        SCOPED_TRACE(testing::Message() << "sequencer " << c.sequencer << " fails " << c.fail << " stopped " << c.stop
                                        << " layout " << c.layout << " valid " << c.valid);
        EXPECT_EQ(EnsureSequenced(nest), c.result);
        EXPECT_EQ(sequencer.runs, c.runs);
        EXPECT_EQ(nest.SequenceValid, c.result != 0 ? 1 : 0);
        // This asserts, since texts[0] is read next.
        ASSERT_EQ(ui.texts.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(ui.texts[0], CString(u"Cannot proceed, nest is not sequenced."));
        }
    }
}

} // namespace

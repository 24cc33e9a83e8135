/*
 * Checks the rows that the editor builds for the pierce and cut pages: which show, what they are
 * called and where their values live. The fixture opens a sheet for a laser code and pierce mode,
 * the test asks for a page's rows and looks them up by control number. The rows stay tied to the
 * sheet and to the caller's object of shown-only values, so they are built once and then watched
 * while those values change.
 */
#include "tests/process/editor/EditorFixtures.h"

#include "process/editor/ProcPrmPageFields.h"
#include "process/editor/ProcPrmSheetModel.h"

#include <map>
#include <memory>

using namespace tarnex::process;
using namespace tarnex::process::test;
using tarnex::CFormRow;

namespace {

class PageFields : public LibraryTest {
protected:
    CProcPrmSheetModel& Open(int code, int pierceMode)
    {
        doc = std::make_unique<CProcPrmDocument>(config, ui);
        doc->Record().SetDefaults(code);
        // Set after the defaults, which might otherwise replace it, and before the pages are
        // loaded, so that the pierce page opens in this mode.
        doc->Record().pierceType = pierceMode;
        sheet = std::make_unique<CProcPrmSheetModel>(*doc, false);
        sheet->LoadPages();
        sheet->RebuildPages();
        return *sheet;
    }
    // The result points into the caller's vector and is valid as long as that vector is; null
    // means the page has no such row at all, which differs from a hidden row.
    const CFormRow* Field(const std::vector<CFormRow>& fields, int id)
    {
        for (const CFormRow& f : fields)
            if (f.Id == id)
                return &f;
        return nullptr;
    }
    std::unique_ptr<CProcPrmDocument> doc;
    std::unique_ptr<CProcPrmSheetModel> sheet;
};

constexpr int kDwell = 8002, kRampedDwell = 8049, kFrequency = 8003, kZHold = 8119, kFinalDwell = 8058;

// The pierce page's rows follow its mode: which show, and what the dwell and pulse rows are called.
TEST_F(PageFields, ThePierceModeShowsAndNamesItsRows)
{
    struct Case {
        const char* name;
        int mode;
        // Each case names just the rows it cares about. A hidden row can still have its label
        // checked, as the dwell row has in the first case.
        std::map<int, bool> shown;
        std::map<int, const char*> labels;
    };
    const Case cases[] = {
        {"no pierce: the mode and the Z hold only",
         kPierceNone,
         {{kDwell, false}, {kRampedDwell, false}, {kFrequency, false}, {kZHold, true}, {kFinalDwell, false}},
         {{kDwell, "Pierce dwell:"}}},
        {"fixed dwell",
         kPierceFixedDwell,
         {{kDwell, true}, {kRampedDwell, false}, {kFrequency, true}, {kZHold, true}, {kFinalDwell, false}},
         {{kDwell, "Pierce dwell:"}, {kFrequency, "Frequency:"}}},
        {"ramped power: the ramp's time stands for the dwell",
         kPierceRamped,
         {{kDwell, false}, {kRampedDwell, true}, {kFinalDwell, false}},
         {}},
        {"precision pierce: an initial and a final pulse",
         5,
         {{kDwell, true}, {kFinalDwell, true}, {8004, true}, {8051, true}, {8055, true}},
         {{kDwell, "Initial dwell:"}, {kFrequency, "Initial frequency:"}, {8005, "Initial duty cycle:"}}},
        {"micro weld: the dwell is the weld time, no Z hold",
         kPierceMicroWeld,
         {{kDwell, true}, {kZHold, false}},
         {{kDwell, "Weld time:"}}},
    };
    // Set before any sheet is opened, since the last case needs the micro weld mode to be
    // accepted. The assertion on the mode in the loop stops a case whose mode did not survive
    // loading.
    config.MicroWeld = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProcPrmSheetModel& s = Open(14, c.mode);
        ASSERT_EQ(s.Pierce.Mode, c.mode);
        CPageShownValues shown;
        // The full name is needed because inside the fixture the plain name means the fixture
        // class, not the function.
        const std::vector<CFormRow> fields = tarnex::process::PageFields(ProcPage::Pierce, s, shown);
        for (const auto& [id, expected] : c.shown) {
            const CFormRow* f = Field(fields, id);
            ASSERT_NE(f, nullptr) << id;
            EXPECT_EQ(f->IsShown(), expected) << id;
        }
        for (const auto& [id, label] : c.labels)
            EXPECT_EQ(Field(fields, id)->ShownLabel(), CString(label)) << id;
    }
}

// A rule reads the page as it stands: a change of the page's value shows or hides the row at
// once, and the shown-only values follow the sheet when they are updated.
TEST_F(PageFields, RulesAndShownValuesFollowThePage)
{
    CProcPrmSheetModel& s = Open(14, kPierceFixedDwell);
    CPageShownValues shown;
    const std::vector<CFormRow> cut = tarnex::process::PageFields(ProcPage::Cut, s, shown);
    const CFormRow* dpcPercent = Field(cut, 8041);
    ASSERT_NE(dpcPercent, nullptr);
    // No rows are rebuilt between these lines: the same row object must answer differently once
    // the page's value changes.
    s.Cut.DynamicPowerControl = false;
    EXPECT_FALSE(dpcPercent->IsShown());
    s.Cut.DynamicPowerControl = true;
    EXPECT_TRUE(dpcPercent->IsShown());

    const std::vector<CFormRow> pierce = tarnex::process::PageFields(ProcPage::Pierce, s, shown);
    s.Pierce.Dwell = 1.25f;
    // Shown-only values are copies worked out on request. A dwell of 1.25 gives a maximum of twice
    // that, 2.5, but not before this call.
    shown.Update(s);
    EXPECT_FLOAT_EQ(shown.MaxDwell, 2.5f);
    const CFormRow* maxDwell = Field(pierce, 8175);
    ASSERT_NE(maxDwell, nullptr);
    EXPECT_TRUE(maxDwell->ReadOnly);
    // The row points straight into the caller's object, so that object must live as long as the
    // rows.
    EXPECT_EQ(std::get<float*>(maxDwell->Member), &shown.MaxDwell);
}

} // namespace

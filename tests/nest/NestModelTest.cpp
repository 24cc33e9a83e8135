/*
 * Checks the nest model in memory: what new entries start with, what copies of layouts and nests
 * keep or drop, undo, totals, list edits, process slots and the work folder. The tests build their
 * own nest or layout, change a few fields and compare the result, often starting from
 * FillRichNest. Saved XML text serves as the measure of equality for whole nests. A nest refers to
 * the CNestServices it is given without owning it, so services are declared before the nest and
 * outlive it. The last test also changes the TMPDIR variable of the whole process and puts it back
 * at the end.
 */
#include "nest/Nest.h"

#include "NestFixture.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/Path.h"
#include "process/library/CutProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XmlValueShift.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace tarnex::nest;

TEST(SheetEntry, NewEntryTakesTheConfigurationAtCreationOnly)
{
    CConfigData config;
    config.ClampZones[3].Enabled = 1;
    config.ClampZones[3].XMax = 7;
    CLaserReg settings;
    settings.SheetEdgeXMin = 0.5f;
    // The services hold plain pointers to the two locals above, which therefore have to stay alive
    // as long as the nest uses them.
    CNestServices services;
    services.Config = &config;
    services.Settings = &settings;
    CNest nest(services);
    const std::unique_ptr<CSheetEntry> entry = nest.NewSheetEntry();
    EXPECT_EQ(entry->Length, 96.0f);
    EXPECT_EQ(entry->Width, 48.0f);
    EXPECT_EQ(entry->Quantity, 1);
    EXPECT_EQ(entry->Grain, 2);
    EXPECT_EQ(entry->XMin, 0.5f);
    EXPECT_EQ(entry->ClampZones[3].Enabled, 1);
    // The entry has its own copy of the zones: the later 9 in the configuration does not reach it,
    // and it keeps the 7 it was created with.
    config.ClampZones[3].XMax = 9;
    EXPECT_EQ(entry->ClampZones[3].XMax, 7.0f);
}

// Instances share blocks and may be freed on another thread than the one that made them: the
// ones alive keep their places and values while the others come and go.
TEST(PartInstance, LiveInstancesKeepTheirValuesWhileOthersComeAndGoOnAnyThread)
{
    constexpr int kCount = 3000;
    std::vector<std::unique_ptr<CPartInstance>> made;
    for (int n = 0; n < kCount; ++n) {
        made.push_back(std::make_unique<CPartInstance>());
        made.back()->Id = n;
        made.back()->XLoc = n * 0.5;
    }
    std::vector<std::unique_ptr<CPartInstance>> others;
    // The worker frees the odd-numbered instances, which this thread made, and then makes 3000 of
    // its own, which this thread will free. That covers release on a foreign thread in both
    // directions.
    std::thread worker([&] {
        for (int n = 1; n < kCount; n += 2)
            made[size_t(n)].reset();
        for (int n = 0; n < kCount; ++n) {
            others.push_back(std::make_unique<CPartInstance>());
            others.back()->Id = -n;
        }
    });
    // Joining before the vectors are read again keeps the two threads from touching them at the
    // same time.
    worker.join();
    // A set of addresses drops duplicates, so two live instances sharing one place would make it
    // too small.
    std::set<const CPartInstance*> places;
    for (int n = 0; n < kCount; n += 2) {
        ASSERT_EQ(made[size_t(n)]->Id, n);
        ASSERT_EQ(made[size_t(n)]->XLoc, n * 0.5);
        places.insert(made[size_t(n)].get());
    }
    for (const auto& i : others)
        places.insert(i.get());
    // 1500 even-numbered survivors and 3000 from the worker give 4500 different addresses.
    EXPECT_EQ(places.size(), size_t(kCount / 2 + kCount));
    // The worker's last block is left to this thread to empty.
    others.clear();
    for (int n = 0; n < kCount; n += 2)
        EXPECT_EQ(made[size_t(n)]->Id, n);
    made.clear();
    auto again = std::make_unique<CPartInstance>();
    // Memory may be used again after the release, but a new instance must start with the default
    // id and not with a leftover one.
    EXPECT_EQ(again->Id, -1);
}

TEST(NestLayout, NewLayoutHasDefinedUtilizations)
{
    CNestLayout layout;
    // A NaN would fail too, since it compares unequal to 0.0. The kind is printed to show which
    // case failed.
    for (int kind : {0, 1, 2, -1})
        EXPECT_EQ(layout.GetUtilization(kind), 0.0) << kind;
}

TEST(NestLayout, CopyDropsCommonEdgesToMissingOrManualInstances)
{
    CNest nest;
    FillRichNest(nest);
    CNestLayout& layout = *nest.LayoutList.GetHead();
    auto edge = [](int a, int b) {
        auto e = std::make_unique<CCommonEdge>();
        e->Id1 = a;
        e->Id2 = b;
        return e;
    };
    layout.CommonEdges.RemoveAll();
    // The fixture makes the second instance manual, which would drop both edges, so the flag is
    // cleared for the first copy.
    layout.InstanceLists.GetHead()->Instances.GetTail()->Manual = 0;
    layout.CommonEdges.AddTail(edge(1, 2));  // both present
    layout.CommonEdges.AddTail(edge(1, 99)); // no counterpart
    CNestLayout copy;
    copy.CopyFrom(layout);
    EXPECT_EQ(copy.CommonEdges.GetCount(), 1);
    layout.InstanceLists.GetHead()->Instances.GetTail()->Manual = 1;
    // Copying into the same target again replaces its contents instead of adding to them: the edge
    // count goes from 1 to 0, while cutoffs, remnants and grids stay at one each.
    copy.CopyFrom(layout);
    EXPECT_EQ(copy.CommonEdges.GetCount(), 0);
    EXPECT_EQ(copy.Cutoffs.GetCount(), 1);
    EXPECT_EQ(copy.Remnants.GetCount(), 1);
    EXPECT_EQ(copy.InstanceLists.GetHead()->GridInstances.GetCount(), 1);
}

TEST(NestLayout, CopyKeepsTheRunValuesTheOldCopiesLeftOut)
{
    CNest nest;
    FillRichNest(nest);
    CNestLayout& layout = *nest.LayoutList.GetHead();
    CInstanceList& list = *layout.InstanceLists.GetHead();
    list.SecondText = u"bracket.prt[3]";
    list.RunText = u"run";
    list.HasEtchFeature = 1;
    layout.Cutoffs.GetHead()->Numbered = 1;
    layout.VoidArea = 12.5;
    layout.RunState = 4;
    layout.ProgramPaths = {CString(u"/nc/job-01.cnc")};
    const std::unique_ptr<CNestLayout> copy = layout.Snapshot();
    // The name is the list's SecondText in capitals, so the lookup has to ignore case.
    const CInstanceList* found = copy->FindInstanceList(u"BRACKET.PRT[3]", list.Order, list.ID);
    ASSERT_NE(found, nullptr);
    // A different address shows that the snapshot has lists of its own and does not share the
    // original's.
    EXPECT_NE(found, &list);
    EXPECT_EQ(found->RunText, CString(u"run"));
    EXPECT_EQ(found->HasEtchFeature, 1);
    EXPECT_EQ(copy->Cutoffs.GetHead()->Numbered, 1);
    EXPECT_EQ(copy->VoidArea, 12.5);
    EXPECT_EQ(copy->RunState, 4);
    EXPECT_EQ(copy->ProgramPaths, layout.ProgramPaths);
}

TEST(NestLayout, CopyLeavesOutItsHistoryAndLinksAndCopyFromKeepsItsPlace)
{
    CNest nest;
    FillRichNest(nest);
    CNestLayout& layout = *nest.LayoutList.GetHead();
    layout.Num = 5;
    layout.IsValid = 0;
    layout.SaveUndoState();
    CInstanceList& list = *layout.InstanceLists.GetHead();
    auto run = std::make_unique<CRunInstance>();
    // A run points at instances owned by the list, and RunEntry at an entry owned by the nest. In
    // a copy they would still lead to the original's objects, so both are left out.
    run->Instances.push_back(list.Instances.GetHead());
    list.Runs.AddTail(std::move(run));
    list.RunEntry = nest.PartList.GetHead();

    const CNestLayout copy(layout);
    EXPECT_EQ(copy.Num, 5);
    EXPECT_TRUE(copy.UndoList.IsEmpty());
    EXPECT_TRUE(copy.InstanceLists.GetHead()->Runs.IsEmpty());
    EXPECT_EQ(copy.InstanceLists.GetHead()->RunEntry, nullptr);

    // Unlike the copy constructor, which takes over number 5, CopyFrom fills an existing layout:
    // number 2, the valid flag and the one undo snapshot stay with the target, and only the
    // contents come from the source.
    CNestLayout target;
    target.Num = 2;
    target.SaveUndoState();
    target.CopyFrom(layout);
    EXPECT_EQ(target.Num, 2);
    EXPECT_EQ(target.IsValid, 1);
    EXPECT_EQ(target.UndoList.GetCount(), 1);
    EXPECT_EQ(target.InstanceLists.GetCount(), layout.InstanceLists.GetCount());
}

TEST(NestLayout, UndoKeepsThirtySnapshotsAndANewOneEmptiesRedo)
{
    CNestLayout layout;
    // With no history, Undo reports 0 and leaves the layout as it was.
    EXPECT_EQ(layout.Undo(), 0);
    EXPECT_EQ(layout.Copies, 1);
    // Snapshots go in at the head. The 31st pushes the oldest out at the tail, so the values 31
    // down to 2 remain.
    for (int i = 1; i <= 31; ++i) {
        layout.Copies = i;
        layout.SaveUndoState();
    }
    EXPECT_EQ(layout.UndoList.GetCount(), 30);
    EXPECT_EQ(layout.UndoList.GetTail()->Copies, 2); // the first snapshot went
    // The unsaved 40 is the current state. Undo moves it to the redo list and brings back 31, the
    // newest snapshot, and Redo then returns to 40.
    layout.Copies = 40;
    ASSERT_EQ(layout.Undo(), 1);
    EXPECT_EQ(layout.Copies, 31);
    EXPECT_EQ(layout.RedoList.GetCount(), 1);
    ASSERT_EQ(layout.Redo(), 1);
    EXPECT_EQ(layout.Copies, 40);
    // This puts 40 on the redo list once more, so that the save below has something to discard.
    layout.Undo();
    layout.SaveUndoState();
    EXPECT_EQ(layout.RedoList.GetCount(), 0);
}

TEST(Nest, ClearLeavesNoParametersAndReadersRecreateThem)
{
    CNest nest;
    nest.Clear();
    // A new nest has parameters, a cleared one does not, so code that runs after Clear must check
    // the pointer or create them.
    EXPECT_FALSE(nest.NestParms);
    EXPECT_FALSE(nest.Summary);
    EXPECT_TRUE(nest.PartList.IsEmpty());
}

TEST(NestParms, RampStatusAndRecordAgree)
{
    CNestParms p;
    CRampSEData ramp;
    ramp.Value1 = 42;
    p.EnableCutoffRampStart(ramp);
    p.EnableCutoffRampEnd(ramp);
    ASSERT_TRUE(p.CutoffRampStart);
    EXPECT_EQ(p.CutoffRampStart->Value1, 42);
    EXPECT_TRUE(p.RampsAgree());
    // Disabling removes the record and clears the status together. The end ramp is still on, so
    // the last check covers one ramp of each state.
    p.DisableCutoffRampStart();
    EXPECT_FALSE(p.CutoffRampStart);
    EXPECT_EQ(p.CutoffRampStatus, 0);
    EXPECT_TRUE(p.RampsAgree());
}

TEST(NestTexts, ColoursSuffixesAndShortening)
{
    // Ids 20 apart get the same colour, and text that is not a number still gets a definite one.
    EXPECT_EQ(DisplayColorForId(u"7"), DisplayColorForId(u"27"));
    EXPECT_EQ(DisplayColorForId(u"7"), 0x911EB4u);
    EXPECT_EQ(DisplayColorForId(u"abc"), 0xF58231u);
    struct Case {
        const char16_t* text;
        const char16_t* stripped;
    };
    // The suffix goes only if at least two characters stay in front of it: "AB[3]" becomes "AB",
    // but "A[3]" is left alone.
    for (const Case c :
         {Case{u"Part[3]", u"Part"}, Case{u"[3]", u"[3]"}, Case{u"A[3]", u"A[3]"}, Case{u"AB[3]", u"AB"}})
        EXPECT_EQ(StripCopySuffix(c.text), CString(c.stripped)) << CString(c.text).ToUtf8();
    // The limit includes the three dots: 3 plus the last 7 characters make 10.
    EXPECT_EQ(ShortenTextLeft(u"/home/user/parts/abc", 10), CString(u"...rts/abc"));
    EXPECT_EQ(ShortenTextLeft(u"short", 10), CString(u"short"));
    EXPECT_EQ(AxisLetter(1), CString(u"Y"));
    EXPECT_EQ(AxisLetter(5), CString(u"None"));
}

TEST(Nest, TotalsOverValidLayouts)
{
    CNest nest;
    auto layout = [&](double util, double area, int copies, int valid, double runTime) {
        auto l = std::make_unique<CNestLayout>();
        l->Utilization = util;
        l->SheetArea = area;
        l->Copies = copies;
        l->IsValid = valid;
        l->RunTime = runTime;
        l->Sheet = u"Sheet[1]";
        nest.LayoutList.AddTail(std::move(l));
    };
    layout(50, 0.5, 1, 1, 0);
    EXPECT_EQ(nest.GetAverageUtilization(0), 0.0); // the divisor is below 1
    nest.LayoutList.RemoveAll();
    layout(50, 100, 1, 1, 3725.6);
    layout(80, 100, 3, 1, 0);
    layout(99, 100, 5, 0, 0);
    // Utilization is weighted by sheet area times copies: (5000 + 24000) / 400 = 72.5. The third
    // layout is not valid, so it counts neither here nor in the sheet total of 1 + 3.
    EXPECT_DOUBLE_EQ(nest.GetAverageUtilization(0), (50.0 * 100 + 80.0 * 300) / 400);
    EXPECT_EQ(nest.GetTotalSheetCount(), 4);
    int h = 0, m = 0, s = 0;
    nest.GetTotalRunTime(h, m, s);
    // 3725.6 seconds are 1 hour, 2 minutes and 5.6 seconds, rounded to 6, which the packed form
    // shows as 10206.
    EXPECT_EQ(h * 10000 + m * 100 + s, 10206);
    // A remainder that rounds up to a whole minute carries into the minutes.
    nest.LayoutList.GetHead()->RunTime = 359.6;
    nest.GetTotalRunTime(h, m, s);
    // 359.6 seconds are 5 minutes and 59.6 seconds; the seconds round to 60, so the result is 6
    // minutes and 0 seconds.
    EXPECT_EQ(h * 10000 + m * 100 + s, 600);
    nest.LayoutList.GetTail()->Sheet = u"Sheet[2]";
    nest.LayoutList.GetTail()->IsValid = 1;
    // Sheet[1] and Sheet[2] are counted as one sheet because the copy suffix is ignored: 1 + 3 + 5
    // = 9.
    CTypedPtrList<CSheetQuantity> quantities;
    nest.CollectSheetQuantities(quantities);
    ASSERT_EQ(quantities.GetCount(), 1);
    EXPECT_EQ(quantities.GetHead()->Count, 9);
}

TEST(Nest, LayoutListEdits)
{
    CNest nest;
    auto entry = nest.NewSheetEntry();
    entry->Name = u"Big[1]";
    entry->Length = 10;
    entry->Width = 5;
    nest.SheetList.AddTail(std::move(entry));
    EXPECT_EQ(nest.AddLayoutForSheet(u"nothing"), nullptr);
    // "big" finds "Big[1]", so neither case nor the copy suffix matters. An unknown name gives
    // null and adds no layout.
    CNestLayout* a = nest.AddLayoutForSheet(u"big");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->SheetArea, 50.0);
    a->Copies = 7;
    ASSERT_NE(nest.DuplicateLayout(0), nullptr);
    EXPECT_EQ(nest.LayoutList.GetTail()->Copies, 7);
    EXPECT_EQ(nest.LayoutList.GetTail()->Num, 2);
    nest.LayoutList.GetTail()->Copies = 8;
    // MoveLayout takes layout numbers that start at 1, while DuplicateLayout and DeleteLayout take
    // an index that starts at 0. Layouts are renumbered after a move or a deletion, so Num keeps
    // following the list order.
    ASSERT_TRUE(nest.MoveLayout(2, 1));
    EXPECT_EQ(nest.LayoutList.GetHead()->Copies, 8);
    EXPECT_EQ(nest.LayoutList.GetHead()->Num, 1);
    ASSERT_TRUE(nest.DeleteLayout(0));
    EXPECT_EQ(nest.LayoutList.GetHead()->Num, 1);
    // One layout is left, so position 3 does not exist and the move is refused.
    EXPECT_FALSE(nest.MoveLayout(1, 3));
}

TEST(Nest, ReferencedFilesOnceEach)
{
    CNest nest;
    for (const char16_t* name : {u"/p/a.prt", u"/p/A.PRT"}) {
        auto part = std::make_unique<CPart>();
        part->FileName = name;
        nest.LoadedParts.AddTail(std::move(part));
    }
    auto remnant = nest.NewSheetEntry();
    remnant->Remnant = 1;
    remnant->Name = u"/s/r.sht[2]";
    nest.SheetList.AddTail(std::move(remnant));
    nest.CNCValid = 1;
    nest.NCName = u"job.nc";
    std::vector<CString> files;
    nest.CollectReferencedFiles(files);
    // Paths that differ only in case count as one file, and the first spelling is kept. The
    // remnant's sheet file loses its copy suffix, and the order is parts, sheets, then the
    // program.
    EXPECT_EQ(files, (std::vector<CString>{u"/p/a.prt", u"/s/r.sht", u"job.nc"}));
}

// Answers what the nest asks of the process library from a table: process type 7 has no
// process, every other one a library record whose kerf is a hundredth of an inch per type.
class TableProcessSlots : public IProcessSlotLoader {
public:
    std::shared_ptr<CCutProcess> LoadProcess(int index, const CString& material, const CString& label) override
    {
        // Noted before type 7 is turned away, so the list shows refused requests as well as
        // answered ones.
        asked.push_back(CString::Formatted(u"%i %s %s", index, material, label));
        if (index == 7)
            return nullptr;
        auto process = std::make_shared<CCutProcess>(config);
        process->hasLibrary = 1;
        process->record.KerfWidth = 0.01f * float(index);
        return process;
    }
    CConfigData config;
    std::vector<CString> asked;
};

TEST(ProcessSlots, LoadedForTheNestsMaterialAndGiveTheOutlineKerf)
{
    TableProcessSlots processes;
    CNestServices services;
    services.Processes = &processes;
    CNest nest(services);
    nest.Material = u"MS 0.125";
    EXPECT_DOUBLE_EQ(nest.GetOutlineKerf(), 0.008); // no part loaded
    auto part = std::make_unique<CPart>();
    part->Outline = std::make_unique<CPartFeature>();
    part->Outline->MakeRectangle(0, 0, 2, 1);
    part->Outline->Type = 14; // process type 2
    // The reference stays good after the part is moved into the list, because the feature is on
    // the heap and only the pointers to it change hands.
    CPartFeature& outline = *part->Outline;
    nest.LoadedParts.AddTail(std::move(part));
    EXPECT_DOUBLE_EQ(nest.GetOutlineKerf(), 0.008); // its slot is empty

    EXPECT_TRUE(nest.LoadProcessSlot(2, u"Sheet Cutoffs"));
    // Type 2 gives 0.01 x 2 = 0.02. The table computes it in float, so the comparison is made in
    // float too.
    EXPECT_FLOAT_EQ(float(nest.GetOutlineKerf()), 0.02f);
    // An excluded outline no longer counts, so the kerf falls back to 0.008 although slot 2 is
    // still loaded.
    outline.Opt |= FeatureFlag::Excluded;
    EXPECT_DOUBLE_EQ(nest.GetOutlineKerf(), 0.008);

    EXPECT_FALSE(nest.LoadProcessSlot(7, u"PVC Etching"));
    EXPECT_EQ(nest.ProcessSlots[7], nullptr);
    EXPECT_FALSE(nest.LoadProcessSlot(12, u"Slug Cut Up")); // not a process type: not asked
    // Two entries for three calls: index 12 was rejected before the loader was reached.
    EXPECT_EQ(processes.asked, (std::vector<CString>{u"2 MS 0.125 Sheet Cutoffs", u"7 MS 0.125 PVC Etching"}));
    nest.ClearRunData();
    EXPECT_EQ(nest.ProcessSlots[2], nullptr);
}

TEST(Nest, SwapExchangesTheJobAndKeepsEachNestsServices)
{
    CNestServices a, b;
    CNest first(a), second(b);
    FillRichNest(first);
    const std::string text = first.XmlText();
    first.Swap(second);
    EXPECT_EQ(second.XmlText(), text);
    // The second nest was new, so its empty layout list is now in the first.
    EXPECT_TRUE(first.LayoutList.IsEmpty());
    // Addresses are compared, because the services must be the very objects each nest was built
    // with.
    EXPECT_EQ(&first.Services(), &a);
    EXPECT_EQ(&second.Services(), &b);
}

// Every value the nest file holds, moved off the fixture's values by the file itself, survives a
// copy of the whole nest: the copy saves byte for byte as the original does.
TEST(Nest, CopySavesAsTheOriginalWithEveryStoredValueChanged)
{
    CNest rich;
    FillRichNest(rich);
    const std::string plain = rich.XmlText();
    std::string shifted = tarnex::test::ShiftedXml(plain);
    // An empty result means the shift did not work, and there would be nothing to read back.
    ASSERT_FALSE(shifted.empty());
    CNest original;
    original.Clear();
    ASSERT_TRUE(original.ReadXmlText(shifted, nullptr));
    const std::string saved = original.XmlText();
    // Makes sure the shifted values were really taken in; otherwise the copies would be tested
    // with the fixture's values again.
    ASSERT_NE(saved, plain);

    // Copy constructor and assignment are checked separately. A stored field that one of them
    // forgot would keep its default and show up as a difference in the text.
    const CNest copy(original);
    EXPECT_EQ(copy.XmlText(), saved);
    CNest assigned;
    assigned = original;
    EXPECT_EQ(assigned.XmlText(), saved);
}

} // namespace

// The work folder in the shared temporary folder: made private, kept when it is this user's own,
// refused when it is open to others, leads elsewhere or cannot be made.
TEST(Nest, PrepareTempFolderMakesAPrivateWorkFolder)
{
    namespace fs = std::filesystem;
    tarnex::test::TempFolder tmp;
    const char* old = std::getenv("TMPDIR");
    // The text is copied because setenv may invalidate what getenv returned. After that, the old
    // pointer only tells whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", tmp.path().c_str(), 1);

    CNest nest;
    ASSERT_TRUE(nest.PrepareTempFolder());
    EXPECT_EQ(tarnex::ToNative(nest.WorkFolder), (tmp / "NestTemp").string());
    EXPECT_EQ(fs::status(tmp / "NestTemp").permissions() & fs::perms::all, fs::perms::owner_all);
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // second call, which must keep the folder and its contents.
    std::ofstream(tmp / "NestTemp" / "keep") << "x";
    EXPECT_TRUE(nest.PrepareTempFolder());
    EXPECT_TRUE(fs::exists(tmp / "NestTemp" / "keep"));
    // A silent run uses a folder of its own, NestTempA, beside NestTemp.
    nest.SilentRun = 1;
    ASSERT_TRUE(nest.PrepareTempFolder());
    EXPECT_EQ(tarnex::ToNative(nest.WorkFolder), (tmp / "NestTempA").string());

    fs::permissions(tmp / "NestTempA", fs::perms::all);
    EXPECT_FALSE(nest.PrepareTempFolder()) << "open to others";
    // The folder is empty, so a plain remove is enough, and it frees the name for the link.
    fs::remove(tmp / "NestTempA");
    fs::create_directory(tmp / "elsewhere");
    // The link leads to a real folder of the same user and is refused all the same.
    fs::create_directory_symlink(tmp / "elsewhere", tmp / "NestTempA");
    EXPECT_FALSE(nest.PrepareTempFolder()) << "a link";
    ::setenv("TMPDIR", (tmp / "missing").c_str(), 1);
    EXPECT_FALSE(nest.PrepareTempFolder()) << "no temporary folder";

    // A variable that was not set before is removed again, since an empty value is not the same as
    // none.
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

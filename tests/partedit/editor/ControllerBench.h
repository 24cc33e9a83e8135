/*
 * Builds a complete part editor controller for tests, with fakes in place of the view, the dialogs
 * and the user prompts. A test makes a part, queues the answers it wants, then sends clicks,
 * windows or commands through the bench, which sets the view's mode before each one. The
 * controller calls back into the fakes, which count or record the calls and hand out the queued
 * answers. Afterwards the test reads those records, the order of the holes or the part's XML.
 */
#pragma once

#include "EditorFixtures.h"

#include "common/XmlDoc.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/MarkerPanes.h"
#include "partedit/editor/PartEditController.h"
#include "partedit/sequencing/FeatureAvoidanceService.h"
#include "platform/Interaction.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The part editor's controller over a made-by-test part, with a view, dialogs and questions
// that record what they are asked and answer from a script.
namespace editor_test {

using namespace tarnex::partedit;

// Mostly counts what the controller asks for. The plain fields are the answers it gets, so a test
// changes them before sending input.
struct FakeView : IEditorView {
    int mode = 0;
    bool pull = true;
    double scale = 100; // hit tolerance 0.1 in
    bool inch = true;
    std::vector<std::unique_ptr<CSetupPane>>* panes = nullptr;
    int invalidated = 0, invalidatedAll = 0, markers = 0, modified = 0, refreshed = 0, extents = 0;
    std::vector<uint32_t> drawnMarkers;

    int Mode() const override { return mode; }
    bool PullPane() override { return pull; }
    // Returns the first pane with this mode, passing over the animate pane even when its mode
    // matches. The panes pointer must be set before the first call.
    CSetupPane* Pane(int m) const override
    {
        for (auto& p : *panes)
            if (p->Mode() == m && p->PaneId() != kPaneAnimate)
                return p.get();
        return nullptr;
    }
    void RefreshPane() override { ++refreshed; }
    bool Inch() const override { return inch; }
    double Scale() const override { return scale; }
    void Invalidate(const CFloatBox&) override { ++invalidated; }
    void InvalidateAll() override { ++invalidatedAll; }
    void InvalidateMarker(double, double) override { ++markers; }
    void DrawMarkerNow(double, double, uint32_t colour) override { drawnMarkers.push_back(colour); }
    void UpdateExtents() override { ++extents; }
    void MarkModified() override { ++modified; }
    void ViewCenter(double& x, double& y) const override { x = y = 5; }
    // Markers drawn at once through DrawMarkerNow are not in this sum; they are kept by colour in
    // drawnMarkers.
    int Repaints() const { return invalidated + invalidatedAll + markers; }
};

// Each dialog takes the next scripted answer, which may change the values; with none left it is
// cancelled. The calls are recorded by name.
struct FakeDialogs : IPartEditDialogs {
    struct Answer {
        DialogEnd End = DialogEnd::Ok;
        std::function<void(void*)> Change;
    };
    std::deque<Answer> answers;
    std::vector<std::string> calls;
    // The lead dialog's work while it is open, on the live preview.
    std::function<void(CLeadEditValues&, ILeadPreview&)> leadWork;

    // Answers are used in the order they were added, whichever dialog asks. Returning the object
    // lets a test chain several calls.
    FakeDialogs& Then(DialogEnd end, std::function<void(void*)> change = {})
    {
        answers.push_back({end, std::move(change)});
        return *this;
    }
    // The name is recorded before the queue is checked, so a cancelled dialog shows up in calls
    // too. Change gets the value as an untyped pointer, so it must cast to the type that this
    // dialog edits: int for Feedrate, double for Dwell, CTabSettings for NewTab.
    template <class T> DialogEnd Next(const std::string& name, T& value)
    {
        calls.push_back(name);
        if (answers.empty())
            return DialogEnd::Cancel;
        // Copied before the pop, which destroys the queued element.
        Answer a = answers.front();
        answers.pop_front();
        if (a.Change)
            a.Change(&value);
        return a.End;
    }
    bool EditLeads(CLeadEditValues& values, ILeadPreview& preview) override
    {
        // Runs before the answer is taken, so the preview can be exercised even when the dialog
        // ends up cancelled.
        if (leadWork)
            leadWork(values, preview);
        // The dialogs that return bool treat an end other than Ok as a refusal, but changes made
        // by the script stay in the values either way.
        return Next("EditLeads", values) == DialogEnd::Ok;
    }
    bool EditLeadsSimple(CLeadEditValues& values) override { return Next("EditLeadsSimple", values) == DialogEnd::Ok; }
    bool SequenceNumber(CSeqNumValues& values, bool) override
    {
        return Next("SequenceNumber", values) == DialogEnd::Ok;
    }
    bool SkipFeatures(int& count) override { return Next("SkipFeatures", count) == DialogEnd::Ok; }
    DialogEnd EditRamp(CRampSEData& ramp, int kind, bool) override
    {
        // The kind becomes part of the recorded name, so kind 1 is logged as "EditRamp1".
        return Next("EditRamp" + std::to_string(kind), ramp);
    }
    DialogEnd ArcTolerance(double& t) override { return Next("ArcTolerance", t); }
    DialogEnd FeatureOffset(double& o) override { return Next("FeatureOffset", o); }
    DialogEnd Feedrate(int& feed) override { return Next("Feedrate", feed); }
    DialogEnd Dwell(double& s) override { return Next("Dwell", s); }
    bool MachineCoordinates(double& x, double&, bool, bool) override
    {
        // The script can change x alone; y keeps the value the caller passed in.
        return Next("MachineCoordinates", x) == DialogEnd::Ok;
    }
    bool EditText(CTextEtchData& text, int&) override { return Next("EditText", text) == DialogEnd::Ok; }
    bool AutoTabOptions(CTabSettings& values) override { return Next("AutoTabOptions", values) == DialogEnd::Ok; }
    bool NewTab(CTabSettings& values, bool) override { return Next("NewTab", values) == DialogEnd::Ok; }
};

struct FakeInteraction : tarnex::IInteraction {
    std::deque<bool> yes;
    std::vector<std::string> messages, questions;
    // The progress step at which the user presses Stop; 0 never.
    int stopAt = 0;
    int steps = 0;
    void ShowMessage(const CString& text, tarnex::MessageKind) override { messages.push_back(text.ToUtf8()); }
    // Takes the next queued reply, or the caller's default once the queue is empty. The question
    // is recorded in both cases.
    bool AskYesNo(const CString& q, bool d) override
    {
        questions.push_back(q.ToUtf8());
        if (yes.empty())
            return d;
        const bool a = yes.front();
        yes.pop_front();
        return a;
    }
    int Choose(const CString&, const std::vector<CString>&, int d) override { return d; }
    void BeginProgress(const CString&, int) override {}
    // With stopAt 3 the first two steps return true and the third returns false. With stopAt 0 the
    // steps are not counted. The count is not reset by BeginProgress, so it runs on over several
    // progress displays.
    bool StepProgress(int, const CString&) override { return stopAt == 0 || ++steps < stopAt; }
    void EndProgress() override {}
};

// The order of the members matters: the controller is declared last, so it is destroyed before the
// part, panes and fakes it was given.
struct ControllerBench {
    EditorSetup setup;
    tarnex::sequencing::CFeatureAvoidanceService avoidance;
    std::unique_ptr<CPart> part;
    std::vector<std::unique_ptr<CSetupPane>> panes;
    FakeView view;
    FakeDialogs dialogs;
    FakeInteraction interaction;
    CPaneContext context;
    std::unique_ptr<CPartEditController> editor;

    explicit ControllerBench(int machineType = 5) : setup(machineType), avoidance(&setup.config)
    {
        // Both services are put in place before the part is created from setup.Services().
        setup.bridge->Services.Avoidance = &avoidance;
        setup.bridge->Services.Interaction = &interaction;
        part = std::make_unique<CPart>(setup.Services());
        context.Part = part.get();
        context.Config = &setup.config;
        context.Settings = &setup.settings;
        context.Inch = [] { return true; };
        // The context is filled in before the panes are created from it, and the view gets its
        // list before the controller exists, so a lookup through Pane has something to search.
        panes = CreateSetupPanes(context);
        view.panes = &panes;
        editor = std::make_unique<CPartEditController>(*part, setup.config, setup.settings, view, dialogs, interaction);
    }
    const tarnex::part::CPartServices& S() const { return setup.Services(); }
    // The mode must have a pane, and of type P: the cast is to a reference, so another type throws
    // std::bad_cast.
    template <class P> P& PaneOf(int mode) { return dynamic_cast<P&>(*view.Pane(mode)); }

    // A 10 x 10 outline and `holes` unit squares along y = 1, at x = 1, 3, 5 ...
    void MakePart(int holes)
    {
        // Holes go four to a row, left to right, with rows 2 apart. For i = 5 the column is 1 and
        // the row is 1, giving the square from (3, 3) to (4, 4). Sixteen holes fit inside the
        // outline; a fifth row would touch its top edge at y = 10.
        for (int i = 0; i < holes; ++i)
            part->Features.AddTail(
                Rect(S(), 1.0f + 2 * (i % 4), 1.0f + 2 * (i / 4), 2.0f + 2 * (i % 4), 2.0f + 2 * (i / 4)));
        part->Outline = Rect(S(), 0, 0, 10, 10, 1);
    }
    // Finds the hole by its present place in the list, so after a reordering this no longer
    // matches the number that NumberOf works out.
    CPartFeature& Hole(int n) { return *part->Features.GetAt(part->Features.FindIndex(n)); }
    // The hole's original number by its lower left x and y.
    int NumberOf(const CPartFeature& f) const
    {
        // Reverses the layout of MakePart: a corner at (3, 3) gives 1 + 4 * 1 + 1 = 6, the number
        // of the hole made with i = 5. Rounding absorbs a corner shifted by less than 1.
        return int(std::lround((f.Extents.MinX - 1) / 2)) + 4 * int(std::lround((f.Extents.MinY - 1) / 2)) + 1;
    }
    // Original numbers in the present list order. MakePart(3) gives 1, 2, 3 until something
    // reorders the features.
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (const CPartFeature* f : part->Features)
            order.push_back(NumberOf(*f));
        return order;
    }
    // The mode is set first because the controller can ask the view for it while handling the
    // click. It stays set afterwards.
    void Click(int mode, double x, double y, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        view.mode = mode;
        editor->Click(x, y, keys);
    }
    void Window(int mode, float minX, float minY, float maxX, float maxY)
    {
        view.mode = mode;
        CFloatBox box;
        box.MinX = minX;
        box.MinY = minY;
        box.MaxX = maxX;
        box.MaxY = maxY;
        editor->Window(box);
    }
    void Command(int mode, int id)
    {
        view.mode = mode;
        editor->Command(id);
    }
};

// The part as its file holds it.
inline std::string Serialised(const CPart& part)
{
    // The text is built in memory, so a test can compare a part before and after an edit without
    // touching a file.
    CXmlDoc doc(u"Part");
    doc.FindElem();
    part.WriteXml(doc);
    return doc.GetDoc().ToUtf8();
}

} // namespace editor_test

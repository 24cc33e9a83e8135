#pragma once

#include "part/FloatBox.h"
#include "partedit/dialogs/LeadEditModel.h"
#include "part/RampSEData.h"
#include "part/TextEtchData.h"
#include "part/ops/TabSettings.h"
#include "platform/CString.h"

#include <cstdint>

class CPart;
class CPartFeature;
class CVector;

namespace tarnex::partedit {

class CSetupPane;

// What the part editor reaches of its window: the mode and panes, the view's scale and
// repainting, markers, the extents and the modified mark.
class IEditorView {
public:
    virtual ~IEditorView() = default;
    virtual int Mode() const = 0;
    // The saving exchange of the current mode's pane; false when a value was refused (the pane
    // has said why) and the edit must not run.
    virtual bool PullPane() = 0;
    // The pane model of a mode (mode 3: the sequencing pane).
    virtual CSetupPane* Pane(int mode) const = 0;
    // The pane's controls show the model again.
    virtual void RefreshPane() = 0;
    virtual bool Inch() const = 0;
    // Logical units of the view per inch.
    virtual double Scale() const = 0;
    virtual void Invalidate(const CFloatBox& box) = 0;
    virtual void InvalidateAll() = 0;
    virtual void InvalidateMarker(double x, double y) = 0;
    // A marker drawn on the window at once, until the next repaint of its square.
    virtual void DrawMarkerNow(double x, double y, uint32_t colour) = 0;
    // The document's extents from the part's box.
    virtual void UpdateExtents() = 0;
    virtual void MarkModified() = 0;
    // The centre of the view's visible area, model inches.
    virtual void ViewCenter(double& x, double& y) const = 0;
};

// The number of a path in the cut order with its direction and side or compensation.
struct CSeqNumValues {
    int Number = 1;
    int Lowest = 1;
    int Highest = 1;
    int CCW = 1;
    // Open paths: the cutter compensation; closed paths: the exterior flag.
    int CutterComp = 0;
    int Exterior = 0;
    bool IsOutline = false;
};

// How a dialog with a special button ended.
enum class DialogEnd { Cancel, Ok, Special };

// The dialogs of the part editor, one function per dialog; values in inches.
class IPartEditDialogs {
public:
    virtual ~IPartEditDialogs() = default;
    // "Lead In/Out" on a path: OK or Cancel; the preview applies live changes meanwhile.
    virtual bool EditLeads(CLeadEditValues& values, ILeadPreview& preview) = 0;
    // The lead values for several paths at once.
    virtual bool EditLeadsSimple(CLeadEditValues& values) = 0;
    // The number of an open path (with its compensation) or a closed path (with its side).
    virtual bool SequenceNumber(CSeqNumValues& values, bool openPath) = 0;
    virtual bool SkipFeatures(int& count) = 0;
    // A ramp of a kind (see CRampEditModel), Special for "Remove".
    virtual DialogEnd EditRamp(CRampSEData& ramp, int kind, bool removeButton) = 0;
    // An arc tolerance; Special for "Default".
    virtual DialogEnd ArcTolerance(double& tolerance) = 0;
    // A feature offset; Special for "Delete".
    virtual DialogEnd FeatureOffset(double& offset) = 0;
    // A feed (configuration units, or minus a percentage); Special for the dialog's other end.
    virtual DialogEnd Feedrate(int& feed) = 0;
    // The dwell at an element; Special for "Remove".
    virtual DialogEnd Dwell(double& seconds) = 0;
    // "Machine Coordinates" of a point in the display unit.
    virtual bool MachineCoordinates(double& x, double& y, bool inch, bool editable) = 0;
    // Where automatic tabs go: path types, placement, direction and distances of the values.
    virtual bool AutoTabOptions(CTabSettings& values) = 0;
    // The tab the automatic tabs copy, as a new tab; the tab type only where `typeEnabled`.
    virtual bool NewTab(CTabSettings& values, bool typeEnabled) = 0;
    // A new text to etch, with its process.
    virtual bool EditText(CTextEtchData& text, int& process) = 0;
};

} // namespace tarnex::partedit

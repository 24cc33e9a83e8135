#pragma once

#include "nc/writer/NcEtchPasses.h"
#include "nc/writer/NcHeadState.h"
#include "nc/writer/NcOutputBuffers.h"
#include "nc/writer/NcOutputModes.h"
#include "nc/writer/NcPierceFirst.h"
#include "nc/writer/NcRepositionWriter.h"
#include "nc/writer/NcRunIdentity.h"
#include "nc/writer/NcSheetEtchIdWriter.h"
#include "nc/writer/NcSheetFacts.h"
#include "nc/writer/NcSheetLocating.h"
#include "nc/writer/NcWriterServices.h"
#include "nc/writer/NcWritingPlace.h"
#include "platform/CString.h"

#include <memory>

class CConfigData;
class CCutProcess;
class CGridInstance;
class CInstanceList;
class CLaserReg;
class CNestLayout;
class CPart;
class CPartFeature;
class CPartInstance;
class CSheetEntry;
class CTransform2D;

namespace tarnex::nc {

class CNcLineEmitter;
class CNcPathWriter;
class CNcRunResult;
class CNcSheetLocator;
class CNcWords;
class INcDialectWriter;

// One sheet of the macro program: its comments and sheet codes, finding the sheet, the skeleton
// cutoffs, every placed part inline or as a call of its part subprogram, grid cells, common-line
// groups, head raises between parts, and the sheet's end. It writes through the words and the
// path writer it is given and changes the run's records as the sheet goes; a sheet cut in two
// positions and the sheet's etched identification are written by their own writers over it.
class CNcSheetWriter final : private INcRepositionSteps, private INcSheetEtchIdSteps {
public:
    struct CRecords {
        CNcRunIdentity& Run;
        const CNcSheetFacts& Facts;
        CNcOutputModes& Modes;
        CNcHeadState& Head;
        CNcWritingPlace& Place;
        CNcPierceFirst& PierceFirst;
        CNcEtchPasses& Passes;
        CNcOutputBuffers& Out;
        CNcSheetLocating& Locating;
        CNcLineEmitter& Emitter;
        // The run's control family, chosen anew for each run.
        const std::unique_ptr<INcDialectWriter>& Dialect;
    };
    // The pieces the sheet is written with, and the run's result it tells of its subprograms.
    struct CPieces {
        CNcWords& Words;
        CNcPathWriter& Path;
        CNcSheetLocator& Locator;
        CNcRunResult& Results;
    };
    CNcSheetWriter(const CNcWriterServices& services, const CRecords& records, const CPieces& pieces);

    // `slat` writes one copy of a layout cut several times shifted by (dx, dy), so that the slats
    // under the sheet wear evenly.
    int WriteLayout(CNestLayout& layout, int repeats, int firstSheet, int position, bool slat = false, double dx = 0,
                    double dy = 0);

private:
    const CConfigData& Config() const override;
    CLaserReg& Settings() const;
    // The report that follows the program shows run times, which the re-read takes per part
    // from the parts' name comments.
    bool ReportsRunTimes() const;
    // Parts carry their name comments: asked for, or needed for the report's run times.
    bool NamesParts() const;
    double Units(double inches) const { return modes_.Inch ? inches : inches * 25.4; }
    CString CleanName(const CString& name) const;
    CPart* FindPart(const CString& name) const override { return tarnex::nc::FindPart(run_, name); }
    CCutProcess* ProcessOf(int index) const override { return tarnex::nc::ProcessOf(run_, index); }

    // --- the steps the reposition and etched-id writers take ---
    int SetProcess(int index, bool forced, bool noFeed) override;
    int SelectLayoutProcess(const CNestLayout& layout) override;
    int WriteFeature(const CPartFeature& feature, const CTransform2D& t, const CPartFeature* next) override;
    int WritePierceFirstBlock() override;
    void WritePierceFirstClose(int label) override;
    bool UsesProbeMacros() const override;
    int AlignAndProbe(const CSheetEntry& sheet, int position = 0) override;
    // `position` 0 writes every cutoff; 1 and 2 those of the first or the second sheet position of
    // a repositioned layout.
    int WriteSheetCutoffs(CNestLayout& layout, const CSheetEntry& sheet, int position = 0) override;
    // The steps a repositioned layout shares with a layout cut in one place.
    void WriteAfterParts() override;
    void MarkRepositioned(const CNestLayout& layout) override;
    int WriteInlinePart(CPart& part, CInstanceList& list, const CPartInstance& instance) override;

    int WriteLayoutBody(CNestLayout& layout, int repeats, int firstSheet, int position, bool slat, double dx,
                        double dy);
    // Moves every placed part and cutoff of the layout; edge-aware, a cutoff end on the sheet edge
    // moves only across the cutoff.
    void ShiftLayout(CNestLayout& layout, double dx, double dy, bool edgeAware);
    // One cutoff from the last position to (ex, ey): the head down before its start ramp or after
    // it, the ramps of the nest's cutoff ramp records, the feed.
    void WriteCutoffCut(double ex, double ey, int feed, bool rampStart, bool rampEnd);
    int WriteInstance(CNestLayout& layout, CInstanceList& list, CPartInstance& instance, bool first);
    static void PlacedReference(const CPart& part, double x, double y, double angle, int mirror, double& px,
                                double& py);
    // A grid layout: one macro call per grid cell repeats its part subprogram over the cell.
    int WriteGridLayout(CNestLayout& layout, const CSheetEntry& sheet);
    int WriteGridCell(CInstanceList& list, const CGridInstance& cell);
    // The end of a sheet: the head's return or the next part's offset, the sheet-end codes.
    int FinishLayout(const CNestLayout& layout, int firstSheet);
    int WriteCommonLineGroup(const CNcCommonLineGroup& group);
    int WriteCommonLineGroupBody(const CNcCommonLineGroup& group);
    int WritePartBody(CPart& part, double x, double y, double angle, int mirror, const CInstanceList* list);
    int GetPartSubprogram(CInstanceList& list, const CPartInstance& instance, int& number);
    // Whether a path is cut in the current etch-first pass (every path when there are no passes).
    bool InPass(const CPartFeature& feature) const;
    void WritePassComment();
    void WritePartIdComments(const CString& name, const CInstanceList* list);
    void WriteHeadRaise(int mode, bool clear);
    void WriteHeadRaiseBetweenParts(const CNestLayout& layout, double x, double y);
    void WritePathEnd(const CPartFeature& feature, bool lastBeforeOutline);
    // The two runs of a part subprogram: the etching run, then the cutting run, of subprogram
    // `body`, which the caller writes next.
    void WriteEtchAndCutCalls(int body);
    // Whole parts written inline are written twice: an etching copy in the etch process at the
    // etch feed, then, after "CUT PART", the cutting copy.
    int BeginEtchingCopy();
    void BeginCuttingCopy();

    const CNcWriterServices& services_;
    CNcRunIdentity& run_;
    const CNcSheetFacts& facts_;
    CNcOutputModes& modes_;
    CNcHeadState& head_;
    CNcWritingPlace& place_;
    CNcPierceFirst& pierceFirst_;
    CNcEtchPasses& passes_;
    CNcOutputBuffers& out_;
    CNcSheetLocating& locating_;
    CNcLineEmitter& emitter_;
    const std::unique_ptr<INcDialectWriter>& dialect_;
    CNcWords& words_;
    CNcPathWriter& path_;
    CNcSheetLocator& locator_;
    CNcRunResult& results_;
};

} // namespace tarnex::nc

#pragma once

#include "nc/writer/NcEtchPasses.h"
#include "nc/writer/NcHeadState.h"
#include "nc/writer/NcOutputBuffers.h"
#include "nc/writer/NcOutputModes.h"
#include "nc/writer/NcPierceFirst.h"
#include "nc/writer/NcRunIdentity.h"
#include "nc/writer/NcSheetFacts.h"
#include "nc/writer/NcWritingPlace.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"

#include <memory>
#include <string>
#include <vector>

class CConfigData;
class CCutProcess;
class CNestLayout;
class CPart;
class CPartFeature;
class CRampSEData;
class CTransform2D;
class CVector;

namespace tarnex::nc {

class CNcLineEmitter;
class INcDialectWriter;
class CNcWords;

// What writing a path takes of the sheet's writer: the configuration and the nest's processes
// and parts, the line words and moves, the feeds, and the etching run's skips.
class INcPathSteps {
public:
    virtual const CConfigData& Config() const = 0;
    virtual CCutProcess* ProcessOf(int index) const = 0;
    virtual CPart* FindPart(const CString& name) const = 0;

protected:
    ~INcPathSteps() = default;
};

// One path of a placed part: the process change, approach and pierce, compensation, lead-in, the
// path with its arcs, ramps and micro-welds, the lead-out and the path end; the cuts across a
// hole's slug; the pierce-first sections and PVC vent holes around them. It changes the run's
// records it is given as the path goes, as the sheet's writer would.
class CNcPathWriter {
public:
    struct CRecords {
        const CNcRunIdentity& Run;
        const CNcSheetFacts& Facts;
        const CNcOutputModes& Modes;
        CNcHeadState& Head;
        CNcWritingPlace& Place;
        CNcPierceFirst& PierceFirst;
        CNcEtchPasses& Passes;
        CNcOutputBuffers& Out;
        const CNcLineEmitter& Emitter;
        // The run's control family, chosen anew for each run.
        const std::unique_ptr<INcDialectWriter>& Dialect;
        // The line words, which the family's codes are added through too.
        CNcWords& Words;
    };
    CNcPathWriter(INcPathSteps& steps, const CRecords& records);

    int SetProcess(int index, bool forced, bool noFeed);
    int SelectLayoutProcess(const CNestLayout& layout);
    int WriteFeature(const CPartFeature& feature, const CTransform2D& t, const CPartFeature* next);
    // Pierce-first cutting runs a section twice: #118 = 0 pierces every path and jumps over its
    // cut, #118 = 1 jumps over each pierce and cuts. Writes the opening and returns the label
    // the section's closing test jumps back to.
    int WritePierceFirstBlock();
    // The closing test of a sheet's section opened by `WritePierceFirstBlock`.
    void WritePierceFirstClose(int label);
    // The close of a part's or a group's own section: inline the pierce run jumps back; in a
    // subprogram the cut run jumps to its end and the pierce run goes back to the subprogram's
    // origin (`returnToOrigin`) and jumps back.
    void WritePierceFirstEnd(int label, bool inSubprogram, bool returnToOrigin);
    // `dwell` below 0 dwells as the current part asks.
    void WriteHeadDown(bool m45, bool m68, double dwell = -1);
    // A ring etched around a pierce point, the vent hole of PVC-coated sheets.
    void WriteEtchHole(double x, double y);
    void WriteElement(const CVector& element, double sx, double sy, const CTransform2D& t, bool leadIn,
                      const CPartFeature& feature, const CVector* feedFrom = nullptr);
    void WriteRampStart(const CVector& element, double& sx, double& sy, const CTransform2D& t, const CRampSEData& ramp,
                        const CPartFeature& feature);
    bool WriteRampEnd(CVector& element, double& sx, double& sy, const CTransform2D& t, const CRampSEData& ramp,
                      const CPartFeature& feature);

private:
    const CConfigData& Config() const { return s_.Config(); }
    bool Metric() const { return !modes_.Inch; }
    double Units(double inches) const { return modes_.Inch ? inches : inches * 25.4; }
    std::string FormatNumber(double value) const;
    int WritePierce(const CPartFeature& feature);
    // Smart rapids (G121) from a path to the next one, or off (G120); written when they change.
    bool SmartRapidsTo(const CPartFeature& feature, const CPartFeature* next) const;
    void WriteSmartRapids(bool on);
    // Where an older control starts a closed path without a lead-in: a kerf width beside its start.
    void KerfLeadPoint(const CPartFeature& feature, double& x, double& y) const;
    // The cuts that chop the slug of a hole, written before the hole itself.
    int WriteSlugCuts(const CPartFeature& feature, const CTransform2D& t);
    int WriteSlugLines(const CPartFeature& hole, const std::vector<std::unique_ptr<CPartFeature>>& islands, int axis,
                       int count);
    void WriteCompensation(const CPartFeature& feature, const CTransform2D& t);
    // The head and standoff words after a lead-in.
    void WriteAfterLeadIn(const CPartFeature& feature);
    // A gap in a path (a non-cut move with its own leads) from (sx, sy): out by its lead-out, beam
    // off, a rapid to its lead point and, when the path goes on (`rest`), a new pierce and its
    // lead-in.
    int WriteVectorLead(const CPartFeature& feature, const CVector& gap, double sx, double sy, const CTransform2D& t,
                        bool rest);
    int WriteVectors(const CTypedPtrList<CVector>& list, double sx, double sy, const CTransform2D& t, bool leadIn,
                     const CPartFeature& feature, bool path);
    void WriteElementFlags(const CVector& element, const CPartFeature& feature);
    void WriteMicroWeld(const CVector& element, const CPartFeature& feature, const CTransform2D& t);

    INcPathSteps& s_;
    const CNcRunIdentity& run_;
    const CNcSheetFacts& facts_;
    const CNcOutputModes& modes_;
    CNcHeadState& head_;
    CNcWritingPlace& place_;
    CNcPierceFirst& pierceFirst_;
    CNcEtchPasses& passes_;
    CNcOutputBuffers& out_;
    const CNcLineEmitter& emitter_;
    const std::unique_ptr<INcDialectWriter>& dialect_;
    CNcWords& words_;
};

} // namespace tarnex::nc

#pragma once

#include "nc/writer/NcFamily.h"
#include "nc/writer/NcMacroLines.h"
#include "nc/writer/NcProgramPlan.h"
#include "nc/writer/NcWriterContext.h"
#include "platform/CString.h"

#include <memory>
#include <string>

class CConfigData;
class CCutProcess;
class CLaserReg;
class CPartFeature;
class CTransform2D;

namespace tarnex::nc {

// What the control families' programs differ in. One writer per family, chosen once for a run
// from its plan; the lines of every family go through the writer's one line emitter.
class INcDialectWriter {
public:
    virtual ~INcDialectWriter() = default;
    virtual NcFamily Family() const = 0;
    // Writes the run's programs: kStatusSuccess or the status that stopped it.
    virtual int WriteProgram(INcWriterContext& context, const CNcProgramPlan& plan) const = 0;
    // The end of every line (`config`: the generic post configures its own text before it).
    virtual std::string LineEnd(const CConfigData& config) const;
    // The highest program number the control takes.
    virtual int MaxProgramNumber() const;
    // The word that opens program or subprogram `number`.
    virtual CString ProgramNumber(int number) const;
    // The words that begin a rapid move in machine coordinates.
    virtual CString RapidPrefix() const;
    // Comments are written in capitals.
    virtual bool UpperCaseComments() const;
    // The standoff words where the path asks for M45 or M68: before the head goes down, or on
    // their own.
    virtual CString StandoffWords(bool m45, bool m68, const CConfigData& config) const;
    // The word of a path's M38 with its value `p`.
    virtual CString M38Word(int p) const;
    // Variables a process selection sets before its G89 reference.
    virtual void WriteProcessVariables(INcMacroLines& writer, const CConfigData& config,
                                       const CCutProcess& process) const;
    // The first sheet and part subprogram numbers of a run.
    virtual int FirstSheetNumber(const CLaserReg& settings) const;
    virtual int FirstPartNumber(const CLaserReg& settings) const;
    // The next run goes on counting from the numbers this one reached (kept in the settings).
    virtual bool KeepsProgramNumbers() const;
    // In pierce-first cutting a closed path's compensation starts after its first lead-in move.
    virtual bool CompensatesAfterFirstLeadInMove() const;
    // The time of the date comment is written with a colon (else with a period).
    virtual bool DateTimeColon() const;
    // The beam goes off with the speed gas (M135) where configured.
    virtual bool HasSpeedGas() const;
    // The speed gas override may keep the gas on from part to part.
    virtual bool KeepsSpeedGasBetweenParts() const;
    // The word that raises the head (`inches`: the program's units).
    virtual CString HeadUpWord(const CConfigData& config, bool inches) const;
    // Where the labels of a sheet's cutoffs start, past the parts' labels.
    virtual int CutoffLabelOffset() const;
    // Ends a part's outline the family's own way: false when the writer ends it as every family does.
    virtual bool WriteOutlineEnd(INcMacroLines& writer, const CConfigData& config) const;
    // The end of a part whose corners are blended (`blendMode` 2: not blended).
    virtual CString BlendEndCode(int blendMode) const;
    // The macro call that repeats a part subprogram over a grid cell.
    virtual CString GridCallWord(const CConfigData& config) const;
    // The grid macro repeats the lines between two labels, which call the part subprogram (else
    // the macro calls the subprogram by its number).
    virtual bool GridCallsBetweenLabels(const CConfigData& config) const;
    // After the last part of a sheet or a sheet position, before its cutoffs.
    virtual void WriteAfterParts(INcMacroLines& writer, const CConfigData& config) const;
    // Before the call of a part subprogram.
    virtual void WriteBeforePartCall(INcMacroLines& writer, const CConfigData& config) const;

    // --- a path's pierce ---
    // The pierce of a path of the pierce kinds `t2` and `t3`, in a run that pierces first or not:
    // empty where none is written there (pierce-first makes an etch pierce where the cut starts).
    virtual CString PierceCode(bool t2, bool t3, bool pierceFirst, const CConfigData& config) const;
    // Pierce-first's pierce run marks its pierces with T4, and T5 for the T2 kind.
    virtual bool PierceFirstCodes(const CConfigData& config) const;
    // The pierce where pierce-first's cut run starts a pierced path.
    virtual CString PierceFirstCutCode() const;
    // A plain pierce may be repeated with M25 where configured.
    virtual bool RepeatsPierceWithM25() const;

    // --- the kerf compensation ---
    // Turns the compensation on with G41 or G42 (`code`) for a closed path or an open one.
    virtual void WriteCompensationOn(INcMacroLines& writer, int code, bool closedPath, const CConfigData& config) const;
    // The compensation cannot start on the path itself: a closed path without a lead-in is entered
    // from a point beside its start, and it is cancelled before a move to a pierce elsewhere.
    virtual bool CompensatesFromBesideThePath() const;
    // The compensation ends with each path's cut.
    virtual bool CancelsCompensationAfterPath() const;
    // A path's element may set its own process words with G123.
    virtual bool HasLocalProcessWords() const;
    // The control welds a micro weld from its weld library (else the welded side is cut whole).
    virtual bool HasWeldLibrary() const;
    // The local origin of a part subprogram's call is set in absolute mode.
    virtual bool AbsoluteBeforeLocalOrigin() const;
    // A cancel at the beam's end waits for the next path end, where the control takes it.
    virtual bool DefersCompensationCancel() const;

    // --- the checks before output ---
    // A lead-in that starts with an arc cannot be cut: the run is refused.
    virtual bool RefusesArcLeadIns() const;
    // A lead-in shorter than the kerf leaves the compensation no room to start: the user is asked.
    virtual bool AsksAboutShortLeadIns() const;
    // An arc tolerance offset beyond a part's tolerance: the user is asked to raise it (a control
    // that keeps its own arc tolerance is not).
    virtual bool AsksAboutArcTolerance() const;
    // The head's partial raise of M47 (a configured distance below 0.75 inch is warned of).
    virtual bool HasPartialHeadRaise() const;

    // --- the sheet's cutoffs ---
    // The pierce of a cutoff by its kind (`startCut` 1: T3, 2: T2); `farEndHeld` when material
    // holds its far end.
    virtual CString CutoffPierceCode(int startCut, bool farEndHeld, const CConfigData& config) const;
    // The pierce of the second half of a cutoff cut from inside the sheet to both edges.
    virtual CString CutoffRepierceCode(const CConfigData& config) const;
    // The head's raise after a cutoff: empty for the family's usual raise.
    virtual CString CutoffHeadUpWord(const CConfigData& config, bool inches) const;

    // --- the macro program's start and end ---
    // The program's own number and its name `name` at the start of a nest's program: false when
    // the family numbers no program there.
    virtual bool WriteProgramNumberLine(INcMacroLines& writer, const CConfigData& config, CLaserReg& settings,
                                        const CString& name) const;
    // Codes of the program's setup, before its units.
    virtual void WriteSetupCodes(INcMacroLines& writer, const CConfigData& config) const;
    // Codes after the setup and calibration, before the first sheet.
    virtual void WriteStartCodes(INcMacroLines& writer, const CConfigData& config) const;
    // Codes at the program's end, before the end's custom code.
    virtual void WriteEndCodes(INcMacroLines& writer, const CConfigData& config) const;
};

// The macro G-code program: one file, or one file per sheet when the plan says so. On its own it
// writes the fixture programs of machines whose own dialect is another.
class CNcMacroWriter : public INcDialectWriter {
public:
    NcFamily Family() const override { return NcFamily::Other; }
    int WriteProgram(INcWriterContext& context, const CNcProgramPlan& plan) const override;
};

// The controls of types 14 and 15 take a compensation cancel with the next path end and keep their
// own arc tolerance, whichever dialect their program is written in.
template <class Base> class CNcLateCancelControl : public Base {
public:
    bool DefersCompensationCancel() const override { return true; }
    bool AsksAboutArcTolerance() const override { return false; }
};

class CNcOlderWriter : public CNcMacroWriter {
public:
    NcFamily Family() const override { return NcFamily::Older; }
    CString ProgramNumber(int number) const override;
    CString RapidPrefix() const override;
    bool UpperCaseComments() const override { return true; }
    bool KeepsProgramNumbers() const override { return true; }
    bool WriteProgramNumberLine(INcMacroLines& writer, const CConfigData& config, CLaserReg& settings,
                                const CString& name) const override;
    void WriteStartCodes(INcMacroLines& writer, const CConfigData& config) const override;
    void WriteEndCodes(INcMacroLines& writer, const CConfigData& config) const override;
    void WriteAfterParts(INcMacroLines& writer, const CConfigData& config) const override;
    void WriteBeforePartCall(INcMacroLines& writer, const CConfigData& config) const override;
    bool PierceFirstCodes(const CConfigData& config) const override;
    bool CompensatesFromBesideThePath() const override { return true; }
    bool AbsoluteBeforeLocalOrigin() const override { return true; }
    bool GridCallsBetweenLabels(const CConfigData& config) const override;
    int MaxProgramNumber() const override { return 7999; }
    bool RefusesArcLeadIns() const override { return true; }
    bool AsksAboutShortLeadIns() const override { return true; }
};

class CNcType3Writer final : public CNcOlderWriter {
public:
    NcFamily Family() const override { return NcFamily::Type3; }
    CString StandoffWords(bool m45, bool m68, const CConfigData& config) const override;
    bool HasSpeedGas() const override { return true; }
    bool WriteOutlineEnd(INcMacroLines& writer, const CConfigData& config) const override;
    void WriteProcessVariables(INcMacroLines& writer, const CConfigData& config,
                               const CCutProcess& process) const override;
};

class CNcFullFeatureWriter : public CNcMacroWriter {
public:
    NcFamily Family() const override { return NcFamily::FullFeature; }
    CString StandoffWords(bool m45, bool m68, const CConfigData& config) const override;
    CString M38Word(int p) const override;
    int FirstSheetNumber(const CLaserReg& settings) const override;
    int FirstPartNumber(const CLaserReg& settings) const override;
    bool CompensatesAfterFirstLeadInMove() const override { return true; }
    bool DateTimeColon() const override { return true; }
    bool HasSpeedGas() const override { return true; }
    bool KeepsSpeedGasBetweenParts() const override { return true; }
    CString HeadUpWord(const CConfigData& config, bool inches) const override;
    int CutoffLabelOffset() const override { return 27000; }
    CString BlendEndCode(int blendMode) const override;
    CString GridCallWord(const CConfigData& config) const override;
    CString CutoffPierceCode(int startCut, bool farEndHeld, const CConfigData& config) const override;
    CString CutoffRepierceCode(const CConfigData& config) const override;
    CString CutoffHeadUpWord(const CConfigData& config, bool inches) const override;
    void WriteSetupCodes(INcMacroLines& writer, const CConfigData& config) const override;
    CString PierceCode(bool t2, bool t3, bool pierceFirst, const CConfigData& config) const override;
    bool PierceFirstCodes(const CConfigData& config) const override;
    CString PierceFirstCutCode() const override { return CString(u"G85"); }
    bool RepeatsPierceWithM25() const override { return false; }
    void WriteCompensationOn(INcMacroLines& writer, int code, bool closedPath,
                             const CConfigData& config) const override;
    bool CancelsCompensationAfterPath() const override { return true; }
    bool HasLocalProcessWords() const override { return true; }
    bool HasWeldLibrary() const override { return true; }
    bool HasPartialHeadRaise() const override { return true; }
};

class CNcType14Writer final : public CNcLateCancelControl<CNcFullFeatureWriter> {
public:
    NcFamily Family() const override { return NcFamily::Type14; }
    bool CompensatesAfterFirstLeadInMove() const override;
    bool KeepsSpeedGasBetweenParts() const override;
};

// The generic post's lines end with the configured text, in its own programs and its fixtures'.
std::string GenericLineEnd(const CConfigData& config);

// The generic post of machine type 11: the configured texts around the program, the sheets, the
// parts and the cuts, and plain RS274 moves between them.
class CNcGenericWriter final : public INcDialectWriter {
public:
    NcFamily Family() const override { return NcFamily::Generic; }
    int WriteProgram(INcWriterContext& context, const CNcProgramPlan& plan) const override;
    std::string LineEnd(const CConfigData& config) const override { return GenericLineEnd(config); }
};

// The "V.E." dialect of machine type 15: one program per sheet entry, framed by the control's own
// start and end programs, with the sheet in "V.E." variables, one labelled block per path and a
// technology call chosen by the kind and size of each path.
class CNcVeWriter final : public CNcLateCancelControl<INcDialectWriter> {
public:
    NcFamily Family() const override { return NcFamily::Ve; }
    int WriteProgram(INcWriterContext& context, const CNcProgramPlan& plan) const override;
    // One path of a part, placed by `t`, as the program's block `label`.
    int WritePath(INcWriterContext& context, const CPartFeature& path, const CTransform2D& t, int label) const;
};

// The fixture programs of the generic post's and V.E.'s machines, in the macro dialect with their
// machine's line end and compensation cancel.
class CNcGenericFixtureWriter final : public CNcMacroWriter {
public:
    std::string LineEnd(const CConfigData& config) const override { return GenericLineEnd(config); }
};
class CNcVeFixtureWriter final : public CNcLateCancelControl<CNcMacroWriter> {};

// The writer of a run of `dialect` on the configured machine.
std::unique_ptr<INcDialectWriter> MakeNcDialectWriter(NcDialect dialect, const CConfigData& config);

} // namespace tarnex::nc

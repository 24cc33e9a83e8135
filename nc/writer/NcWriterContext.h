#pragma once

#include "nc/writer/NcWriterServices.h"
#include "platform/CString.h"

#include <string>
#include <utility>
#include <vector>

class CConfigData;
class CCutProcess;
class CInstanceList;
class CLaserReg;
class CNest;
class CNestLayout;
class CPartInstance;

// A layout to write, in output order.
struct CncSheetEntry {
    CNestLayout* Layout = nullptr;
    double Key = 0;
    int Position = 0; // 1-based in the nest's layout list
};

// A placed instance of a layout with its list.
struct CncPlacedInstance {
    CInstanceList* List = nullptr;
    CPartInstance* Instance = nullptr;
};

namespace tarnex::nc {

class CNcLineEmitter;

// The placed instances of a layout in cutting order.
std::vector<CncPlacedInstance> InstancesBySequence(const CNestLayout& layout);

// What a control family's writer takes of the run it writes: the configuration, the nest and its
// sheets in output order, the one line emitter with the moves over it, and the files' saving. The
// writer of the run keeps its own state behind it.
class INcWriterContext {
public:
    virtual const CConfigData& Config() const = 0;
    virtual CLaserReg& Settings() const = 0;
    virtual CNest& Nest() const = 0;
    virtual const std::vector<CncSheetEntry>& Sheets() const = 0;
    virtual bool SinglePart() const = 0;
    // The program's name: the nest's file name without its extension, in capitals.
    virtual const CString& ProgramName() const = 0;
    virtual CNcDateTime Now() const = 0;
    // The nest's process of a path's process index (null when there is none).
    virtual const CCutProcess* PathProcess(int index) const = 0;

    // --- the output ---
    virtual CNcLineEmitter& Emitter() = 0;
    // Starts an empty file as the output, written at the end of the run as the program (one file)
    // or taken by `SaveFiles` (several).
    virtual void BeginFile() = 0;
    virtual const std::string& FileText() const = 0;
    // Moves in absolute coordinates, or each from the last point.
    virtual void SetAbsolute(bool absolute) = 0;
    // Every move in inches at `decimals`, both axes on each, whatever the configuration's units.
    virtual void UseFullInchMoves(int decimals) = 0;
    virtual void Move(int g, double x, double y) = 0;
    virtual void Arc(int kind, double x, double y, double cx, double cy) = 0;
    // A feed in the program's units.
    virtual int FeedUnits(double feed) const = 0;
    // The configured custom code of `position`, each of its lines as a line.
    virtual void WriteCustomCode(int position) = 0;
    virtual void StepProgress(int step) = 0;
    // A nest that needs output the family does not write: 7202, with the text that says what.
    virtual int NotWritten(const char16_t* what) = 0;
    // The program files of the sheet table's entry `sheet`.
    virtual void SetSheetFiles(size_t sheet, std::vector<CString> paths) = 0;
    // Puts the files in place together, or none of them: kStatusSuccess, 276 when Stop was pressed
    // while they were built, or 141.
    virtual int SaveFiles(const std::vector<std::pair<CString, std::string>>& files) = 0;

    // --- the macro programs, which the run's writer holds ---
    virtual int WriteMacroProgram() = 0;
    virtual int WritePerSheetPrograms() = 0;

protected:
    ~INcWriterContext() = default;
};

} // namespace tarnex::nc

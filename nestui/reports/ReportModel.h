#pragma once

#include "common/Grain.h"
#include "config/ClampZone.h"
#include "platform/CString.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

class CConfigData;
class CLaserReg;
class CNest;
class CNestLayout;
class CPart;

namespace tarnex::reports {

class IPartRunTimes;
struct CReportProgram;

// Everything a production report shows of one nest and its program, read once: the text, CSV,
// XML and PDF reports only format these values, so the four styles cannot disagree.
struct CReportSheetQuantity {
    CString Name;
    int Count = 0;
    int Grain = kGrainAlongX;
};

struct CReportPart {
    CString Name, Order;
    int Number = 0; // 1-based place in the part summary
    int Nested = 0, Required = 0, Fillers = 0;
    uint32_t Color = 0;
    // Null when the part is not loaded; the values below are then 0.
    const CPart* Part = nullptr;
    double RunTime = 0;                 // seconds per part, 0 when not calculated
    double RunTimeTotal = 0;            // (time between parts spread per part + run time) x nested
    double Weight = 0, TotalWeight = 0; // pounds
    double WeightShare = 0;             // percent of every nested part's weight
    // The extents, with the leads unless the configuration leaves them out.
    double SizeX = 0, SizeY = 0;
    // The subroutine of this part's first instance list of its own order, and of an empty order.
    int Subroutine = -1, SubroutineOfNoOrder = -1;
    // The setup notes shown, as label and note.
    std::vector<std::pair<CString, CString>> SetupNotes;
};

struct CReportLayoutPart {
    CString Name, Order;
    int Quantity = 0;
    int SummaryNumber = 0; // 1-based place of its part summary, 0 when none
    uint32_t Color = 0;
};

struct CReportLayout {
    const CNestLayout* Layout = nullptr;
    int Position = 0;        // 1-based place in the layout list
    int First = 1, Last = 1; // the sheet numbers it covers
    int Copies = 1;
    CString Name;           // without its copy suffix
    int Grain = kGrainNone; // of its sheet entry; none when the entry is gone
    double TrueUtilization = 0, ExternalUtilization = 0, RectangularUtilization = 0;
    double Utilization = 0;                    // of the configured kind
    double RapidDistance = 0, CutDistance = 0; // inches
    double RunTime = 0;                        // seconds
    int Subroutine = -1;
    int TotalParts = 0;
    std::vector<CReportLayoutPart> Parts;
    // The enabled zones when its sheet has active clamps, else none.
    std::vector<CClampZone> ClampZones;
};

struct CReportModel {
    CString ProgramPath;
    // With one file per sheet and sheet subprograms: the program files of each layout written.
    std::vector<std::vector<CString>> SheetPrograms;
    bool PerSheetPrograms = false;
    std::tm Created{};
    CString ConfigName, Material;
    std::vector<CString> Libraries;
    int TotalSheets = 0;
    // By utilization kind: the configured one (-1), true, external, rectangular.
    std::array<double, 4> AverageUtilization{};
    int Hours = 0, Minutes = 0, Seconds = 0;
    double TotalTime = 0;   // seconds, whole
    double TotalWeight = 0; // pounds
    double ExtraTimePerPart = 0;
    std::vector<CReportSheetQuantity> SheetQuantities;
    std::vector<CReportPart> Parts;
    std::vector<CReportLayout> Sheets; // in program order
};

struct CReportModelSources {
    const CConfigData* Config = nullptr;
    const CLaserReg* Settings = nullptr;
    const IPartRunTimes* RunTimes = nullptr;
    std::tm Now{};
};

// The nest's part summary must be built, over the program's layouts.
CReportModel BuildReportModel(const CNest& nest, const CReportProgram& program, const CReportModelSources& sources);

// The time between parts spread evenly over every nested part (seconds): none unless every
// nested part has its run time.
double ExtraTimePerPart(const CNest& nest, const IPartRunTimes* runTimes, double total);

} // namespace tarnex::reports

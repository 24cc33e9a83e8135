#pragma once

#include "platform/CString.h"

#include <memory>

class CNest;
class CDefaultPartProps;
class CLeadFolderFiles;
class CCutProcessLibrary;

namespace tarnex {
class IInteraction;
namespace program {
class CProgramObjects;
}
} // namespace tarnex

// The three long roads of the automation calls, each behind one narrow seam: the CAD import for
// CreatePart, the nesting run for CreateNest and the NC writer for CreateNC. The program fills
// them from the subsystems that do the work; a road left empty takes its neutral form, which
// answers the road's failure and says why in the log.
namespace tarnex::app {

enum class DrawingReader { iges, dxfDwg };

// How CreatePart converts every drawing; only the part properties, the units and the file names
// come from the call.
struct PartConversionSettings {
    const CDefaultPartProps* PartProps = nullptr; // of the configuration's process entry
    bool ToSheet = false;
    int Units = 1; // 0 millimetres, 1 inches
    bool FeatureAvoidance = true;
    bool JoinBrokenLinearSegments = true;
    bool CleanUpShortElements = true;
    double EndpointTolerance = 0.001; // inches
    bool AllowOpenPaths = false;
    bool CloseDrawingAfterConversion = false;
    bool ConvertText = false;
};

class IPartImportRoad {
public:
    virtual ~IPartImportRoad() = default;
    // Reads the drawing into a container the road keeps for the conversion; false when it cannot
    // be read.
    virtual bool ReadDrawing(const CString& drawingName, DrawingReader reader, IInteraction& interaction) = 0;
    // Converts the drawing read last into a part and saves it as `partName`: kStatusSuccess, or the
    // converter's status.
    virtual int ConvertToPart(const CString& drawingName, const CString& partName,
                              const PartConversionSettings& settings, IInteraction& interaction) = 0;
};

class INestingRoad {
public:
    virtual ~INestingRoad() = default;
    // Nests the loaded nest (its silent-run flag set) with no view and a hidden wait dialog whose
    // progress goes through the interaction: 0 with a layout and NestValid set, or the run's code.
    virtual int RunNesting(CNest& nest, IInteraction& interaction) = 0;
};

class INcRoad {
public:
    virtual ~INcRoad() = default;
    // Writes the NC program of the loaded nest (silent-run flag set) to `cncName` with the writer
    // this road keeps for the automation object: 0 with the program's name stored in the nest,
    // 10 when it cannot be sequenced, 11 when the writer failed.
    virtual int CreateNCProgram(CNest& nest, const CString& cncName, IInteraction& interaction) = 0;
};

// Borrowed; a null road is the neutral one.
struct CAutomationRoads {
    IPartImportRoad* Part = nullptr;
    INestingRoad* Nesting = nullptr;
    INcRoad* Nc = nullptr;
};

// The roads as this program is built, over the program-wide objects they read (the drawing read
// and converted last is kept between the calls). The automation borrows them: they must outlive it.
class CProgramRoads {
public:
    explicit CProgramRoads(program::CProgramObjects& objects);
    ~CProgramRoads();
    CProgramRoads(const CProgramRoads&) = delete;
    CProgramRoads& operator=(const CProgramRoads&) = delete;
    CAutomationRoads Roads() const;

private:
    std::unique_ptr<IPartImportRoad> part_;
    std::unique_ptr<INcRoad> nc_;
};

// The part model's services of the subsystems above the program-wide objects, for as long as it
// lives: the custom lead files of the settings' lead folder, the configuration's process library
// (which asks nothing) and the motion planner over the configuration's dynamics. Made once the
// configuration is loaded; a configuration loaded later into the same record is seen by all three.
class CProgramServices {
public:
    explicit CProgramServices(program::CProgramObjects& objects);
    ~CProgramServices();
    CProgramServices(const CProgramServices&) = delete;
    CProgramServices& operator=(const CProgramServices&) = delete;

private:
    program::CProgramObjects& objects_;
    std::unique_ptr<IInteraction> quiet_;
    std::unique_ptr<CLeadFolderFiles> leadFiles_;
    std::unique_ptr<CCutProcessLibrary> processes_;
};

IPartImportRoad& NeutralPartImportRoad();
INestingRoad& NeutralNestingRoad();
INcRoad& NeutralNcRoad();

} // namespace tarnex::app

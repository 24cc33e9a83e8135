#pragma once

// The engine calls a job file is applied through, behind one interface, so that applying a job
// can be followed call by call over a recording stand-in as well as run on the engine.

#include <string>
#include <vector>

#include "engine/base/nestCallbackTypes.h"

namespace zorafit {

class nipEngineCalls {
public:
    virtual ~nipEngineCalls() = default;

    // The engine's default error handler.
    virtual int report(int number, int severity, int outputMode, const std::string& text) = 0;
    virtual int closeEngine() = 0;
    virtual void closeErrorFile() = 0;
    // The message file's texts in the job's language replace the catalogue's.
    virtual int readMessageFile(const std::string& path, const std::string& language) = 0;

    virtual int startSetParams() = 0;
    virtual int endSetParam() = 0;
    virtual int setResolution(double value) = 0;
    virtual int setCutterDiameter(double value) = 0;
    virtual void setPartDistType(int type) = 0;
    virtual int setClearance(double value) = 0;
    virtual int setPartSeqMethod(int method) = 0;
    virtual int setFitMaxOnLast(int on) = 0;
    virtual int setFillerWithMainQty(int on) = 0;
    virtual int setFitPartInPart(int method, int holeFill) = 0;
    virtual int setNestPartsAlongSheetWidth(int on) = 0;
    virtual int setIfPrefIsleFill(int on) = 0;
    virtual int setComnFlameRemoveLeadins(int on) = 0;
    virtual int setExactDistance(int mode) = 0;
    virtual int setAccuNest(int on) = 0;
    virtual int setGrpMaxElmtSize(int size) = 0;
    virtual int setTotalPartListSize(int size) = 0;
    virtual int setConnectingDistance(double value) = 0;
    virtual int setClusterCutoffUtil(double value) = 0;
    virtual int setMinComnEdgeLength(double value) = 0;
    virtual int setComnEdgeProximity(double value) = 0;
    virtual int setProxAngle(double value) = 0;
    virtual int setFlatEndParams(int method, double fraction) = 0;
    virtual int setMasterPlateParams(int flag, int type, double utilisation) = 0;
    virtual int setMasterPlateOptimumUtil(int flag) = 0;
    virtual int setMasterPlateHonorPriority(int flag) = 0;
    virtual int setCutterPathGeneration(int on) = 0;
    virtual int setFitClusterFirst(int on) = 0;
    virtual int setNestFillersUptoNestedHeight(int on) = 0;
    virtual int setNestFillersUptoNestedHeightOnlyForLastSheet(int on) = 0;
    virtual int setGuillotineCut(int on) = 0;
    virtual int setGuillotineCutMinimumPhysicalDistance(double value) = 0;
    virtual int setGuillotineCutSmallPartDistance(double value) = 0;
    virtual int setGuillotineCutDistanceRatio(double value) = 0;
    virtual int setApplyBestNestingDirection(int on) = 0;
    virtual int setSinglePartGridParams(int on) = 0;
    virtual int setEnableTurboMode(int on) = 0;
    virtual int setPartProfileType(int type) = 0;

    virtual int startNewPartList() = 0;
    virtual int endNewPartList() = 0;
    virtual int startGroup(const std::string& name, int mode, int minimum, int priority, int maximum) = 0;
    // The group file's members added to the open group.
    virtual int loadGroupFile(const std::string& path, const std::vector<std::string>& folders) = 0;
    virtual int endGroup() = 0;
    virtual int startCluster(const std::string& name, int type, int keepElements, int commonPunch, int commonEdge) = 0;
    virtual int defineClusterAngleList(const std::vector<double>& angles) = 0;
    virtual int addClusterInfo(const std::string& name, double step, int grain, int priority, int fitType,
                               int commonTool) = 0;
    // The cluster file's members added to the open cluster: 1 read, else 0.
    virtual int loadClusterFile(const std::string& path, const std::vector<std::string>& folders) = 0;
    virtual int endCluster() = 0;
    virtual int addMatrixInfo(const std::string& name, double step, int priority, int fitType, int commonEdge,
                              int commonPunch, const std::string& element, int length, int height) = 0;
    virtual int addClusterElement(const std::string& part, int kind, double x, double y, double angle) = 0;
    virtual int setClusterPreferCommonEdge(int on) = 0;
    virtual int defineAngleList(const std::vector<double>& angles) = 0;
    virtual int addPartInfo(const std::string& name, int minimum, int maximum, int rectangle, double length,
                            double width, double step, int grain, int priority, int fitType, int commonTool,
                            int mirror) = 0;
    // The progress counters told of a part's copies and orientations.
    virtual void countWorkFiles(int maximum, double step) = 0;
    virtual int setPartFreeRotation(const std::string& name) = 0;
    virtual int setOffDistLeadins(const std::string& name, double distance) = 0;
    virtual int setPartApplyMultipleCorners(const std::string& name, int type) = 0;
    virtual int setPartAvoidNestingInHoles(const std::string& name, int flag) = 0;
    virtual int addPartCutterDia(const std::string& name, double diameter) = 0;

    virtual int startNestOrder() = 0;
    virtual int addSheetInfo(const std::string& name, int quantity, int rectangular, double length, double width,
                             int localArea, double xMin, double yMin, double xMax, double yMax, int corner,
                             int direction, int grain, double collar) = 0;
    virtual void addSheetQuantity(int quantity) = 0;
    virtual int setPreferLocalAreaToCollarWidth(const std::string& name, int flag) = 0;
    virtual int setSheetApplyMultipleCorners(const std::string& name, int type) = 0;
};

// The engine's own calls; their reports go to the handler given (null: the engine's default error
// handler), which a runner sets to see every message with its number.
nipEngineCalls& nipEngine();
void nipSetReportHandler(nestErrorCB handler);

} // namespace zorafit

/*
 * Declares a record type for each kind of parameter group, with public fields and a parse that
 * fills them from the entries of one group node. NipParametersSection owns the records, makes one
 * when it meets a matching group, and then calls its parse. The start values below are the only
 * mark of a missing entry, so code that reads a field must know that field's own start value.
 */
#pragma once

// The groups a job file's PARAMETERS may hold, one record each: flat ends, the trial optimizer,
// master plates, shearing, the cutting sequence, the cutter path, strip and parallelogram grid
// jobs, guillotine cuts, the sheet planner and remnants. A text the file did not give holds "$",
// a number -9999; a few start at other values.

#include <string>

#include "engine/io/nip/nipTree.h"

namespace zorafit {

// As with the other records here, parse writes only the fields whose keys it finds and does not
// restore start values; a second parse into the same record would mix two groups.
class NipFlatEndSection : public Section {
public:
    int parse(Node& group);
    std::string fit = "$";
    double fraction = -9999.0;
};

class NipOptimizerParamsSection : public Section {
public:
    int parse(Node& group);
    int maxTrials = -9999;
    int enable = -9999;
    double minImprovement = -9999.0;
    double maxTime = -9999.0;
    int version = -9999;
    int continueRun = -9999;
    int cluster = -9999;
    int gridOpt = -9999;
    int cogOpt = -9999;
    int baseOpt = -9999;
    int autoMode = -9999;
    int ifEnableUdt = -9999;
    std::string udtFileName = "$";
    int trialSet1 = -9999;
    int trialSet2 = -9999;
    int trialSet3 = -9999;
    int trialSet4 = -9999;
    int trialSet5 = -9999;
    int trialSet6 = -9999;
    int trialSet7 = -9999;
    int trialSet8 = -9999;
    int trialSet9 = -9999;
    int trialSetPpr = -9999;
    int trialSetSpr = -9999;
    int bkTrack = -9999;
    double bkTrackHt = -9999.0;
    // Set by the job's application from LAST_SHT_DIRN; none until then.
    char lastSheetDirection = 0;
    // These three do not start at -9999: without their keys they read 0, 0 and -1.
    int nestedLenAsTrialSel = 0;
    int ifUserDefinedLen = 0;
    double userDefinedLen = -1.0;
};

class NipMasterPlateParamsSection : public Section {
public:
    int parse(Node& group);
    double expectedUtil = -9999.0;
    std::string generate = "$";
    std::string single = "$";
    std::string optUtil = "$";
    std::string honorPrio = "$";
};

class NipShearParamsSection : public Section {
public:
    int parse(Node& group);
    double shearLength = -9999.0;
    double shearWidth = -9999.0;
    double trimWidth = -9999.0;
    std::string shearOptimization = "$";
    std::string shearAccuracy = "$";
    std::string shearAfter13p5 = "$";
};

class NipCutSeqParamsSection : public Section {
public:
    int parse(Node& group);
    double maxNeighborDistance = -9999.0;
    // Starts at 0, so a missing THERMAL_DISTANCE cannot be told from one given as 0.
    double thermalDistance = 0.0;
    std::string cuttingCorner = "$";
    std::string cuttingDirection = "$";
    std::string cuttingStyle = "$";
    std::string ifGenerateCutSequence = "$";
    std::string ifAutoclamping = "$";
    std::string ifQuickSeqGen = "$";
    // This field and the next start at NO instead of "$", so a missing key reads the same as a NO
    // in the file.
    std::string ifSeqByLeadents = "NO";
    std::string ifCutWithMultiTorchFirst = "NO";
};

class NipCutterPathParamsSection : public Section {
public:
    int parse(Node& group);
    double startToolAng = -9999.0;
    double startToolX = -9999.0;
    double startToolY = -9999.0;
    double maxToolTwistAng = -9999.0;
    double timePausePoint = -9999.0;
    std::string ifGenerateCutterPath = "$";
};

class NipStripParamsSection : public Section {
public:
    int parse(Node& group);
    std::string partName = "$";
    std::string method = "$";
    double separationDistance = -9999.0;
    std::string primaryAxis = "$";
    int numRows = -9999;
    double rotationAngle = -9999.0;
    std::string ifMirror = "$";
    double orientnAngleIncr = -9999.0;
    double rotationAngleIncr = -9999.0;
};

class NipPrlgmParamsSection : public Section {
public:
    int parse(Node& group);
    std::string partName = "$";
    double sepDist = -9999.0;
    int numRows = -9999;
};

// Made for a group named GUILLOTIN_CUT as well as for IF_GUILLOTIN_CUT; the second also sets
// guillotinCut in the owning record to YES.
class NipGuillotinParamsSection : public Section {
public:
    int parse(Node& group);
    double minPhyDist = -9999.0;
    double smallPartDist = -9999.0;
    double distanceRatio = -9999.0;
};

// The sheet planner's group, whose name begins with IFM.
class NipSIPParamsSection : public Section {
public:
    int parse(Node& group);
    int planner = -9999;
    int forecastType = -9999;
    int optLevel = -9999;
    // Three states: -9999 when the key is missing, 1 for YES, 0 for any other text.
    int autoShtSelect = -9999;
    double minLen = -9999.0;
    double maxLen = -9999.0;
    double minWid = -9999.0;
    double maxWid = -9999.0;
    double lenIncr = -9999.0;
    double widIncr = -9999.0;
};

class NipRemnantParamsSection : public Section {
public:
    int parse(Node& group);
    // Holds 1 or 0 once a TRUE or FALSE was read; -9999 means the key was missing or its text was
    // neither.
    int ifRemnant = -9999;
    int remnantOnlyOnLastSheet = -9999;
    int edgeConstrType = 0;
    // 0 is TRUE_SHAPE, 1 RECTANGULAR, 2 STEPPED and 3 CLEAN_CUT.
    int remnantShape = -9999;
    // Tells how to read remnantMinWidth: 1 for an absolute number, 0 for a percentage, -9999 when
    // no width was given. minAreaIsAbsolute does the same for remnantMinArea.
    int minWidthIsAbsolute = -9999;
    double remnantMinWidth = -9999.0;
    int minAreaIsAbsolute = -9999;
    double remnantMinArea = -9999.0;
    // This ratio and the two edge lengths below start at usable numbers, so a missing key looks
    // like a given 50, 0 and 0.
    double remnantLtHtRatio = 50.0;
    double remnant1stEdgeLen = 0.0;
    double remnant2ndEdgeLen = 0.0;
};

} // namespace zorafit

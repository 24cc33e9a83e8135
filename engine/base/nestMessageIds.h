#pragma once

// The names of the catalogue messages the engine raises, by what each message is about. The
// numbers reach the caller's error callback and stay as they are; the texts are in
// nestMessageCatalogue.cpp (2001 and the setup folders' messages come with their own text).

namespace zorafit {

// ---- General
inline constexpr int nestMsgArrayLimit = 2;             // array limit exceeded
inline constexpr int nestMsgNoMemory = 3;               // can not allocate memory
inline constexpr int nestMsgNameTooLong = 4;            // name too long
inline constexpr int nestMsgOpenProfile = 8;            // drawing contains an open profile
inline constexpr int nestMsgOpenState = 10;             // can not open the library in this state
inline constexpr int nestMsgTempFolder = 11;            // can not create the temporary sub-folder
inline constexpr int nestMsgCallbackStartState = 12;    // can not start the callback registration
inline constexpr int nestMsgCallbackRegisterState = 13; // can not register the last callback
inline constexpr int nestMsgCallbackEndState = 14;      // can not end the callback registration
inline constexpr int nestMsgInquiryState = 16;          // can not send inquiries in this state
inline constexpr int nestMsgGeometryState = 17;         // can not construct the geometry in this state
inline constexpr int nestMsgCallbacksMissing = 18;      // callback functions not registered
inline constexpr int nestMsgOffsetState = 19;           // can not use the offset module in this state
inline constexpr int nestMsgMemoryLeak = 20;            // pointers not freed
inline constexpr int nestMsgClusterStartState = 21;     // can not start the cluster definition
inline constexpr int nestMsgGroupStart = 25;            // can not start the group
inline constexpr int nestMsgPartUtilityState = 26;      // can not use the part utility in this state
inline constexpr int nestMsgPartInPartState = 27;       // can not use the part-in-part test in this state
inline constexpr int nestMsgMinDistanceState = 28;      // can not use the distance measure in this state
inline constexpr int nestMsgGroupTooLarge = 30;         // group members over the limit
inline constexpr int nestMsgPartAreas = 39;             // can not calculate the areas of a part
inline constexpr int nestMsgGroupEnd = 40;              // can not end the group
inline constexpr int nestMsgGroupMember = 41;           // can not add the group member
inline constexpr int nestMsgCommitState = 31;           // can not commit a part instance in this state
inline constexpr int nestMsgCommitStep = 32;            // commit called in a wrong callback
inline constexpr int nestMsgLocalAreaState = 33;        // can not set the local area in this state
inline constexpr int nestMsgLocalAreaTorches = 34;      // no local area with multiple torches
inline constexpr int nestMsgInquiryStep = 35;           // can not inquire at this progress code
inline constexpr int nestMsgUserPlaceTorches = 37;      // no user position with multiple torches
inline constexpr int nestMsgUserPlaceState = 38;        // can not place the part at the user position
inline constexpr int nestMsgLocalAreaOutside = 42;      // local area point outside the sheet
inline constexpr int nestMsgJournalFile = 303;          // can not create the API dump file

// ---- Order
inline constexpr int nestMsgOrderStartState = 502; // can not start the order

// ---- Parts and clusters
inline constexpr int nestMsgPartTooBig = 604;             // part size too big
inline constexpr int nestMsgPartTooSmall = 605;           // part size too small
inline constexpr int nestMsgPartAnalysis = 607;           // can not analyze the part
inline constexpr int nestMsgPartDrawing = 609;            // can not get the part drawing
inline constexpr int nestMsgPartResultsRead = 610;        // can not read the results of analysis
inline constexpr int nestMsgPartResultsWrite = 611;       // can not write the results of analysis
inline constexpr int nestMsgPartResolution = 612;         // analyzed with a different resolution
inline constexpr int nestMsgPartDuplicate = 614;          // two parts of the same name
inline constexpr int nestMsgTooManyParts = 615;           // too many parts to be nested
inline constexpr int nestMsgPartMinCopies = 616;          // minimum copies too small
inline constexpr int nestMsgPartMaxCopies = 617;          // maximum copies too small
inline constexpr int nestMsgStepAngleTooBig = 618;        // rotation step angle too big
inline constexpr int nestMsgStepAngleTooSmall = 619;      // rotation step angle too small
inline constexpr int nestMsgPartGrain = 620;              // invalid part grain direction
inline constexpr int nestMsgPriorityTooSmall = 621;       // priority number too small
inline constexpr int nestMsgFitType = 622;                // incorrect type of fit
inline constexpr int nestMsgPartNotListed = 624;          // part not in the input part list
inline constexpr int nestMsgUserPlaceMirror = 639;        // can not place the part mirrored
inline constexpr int nestMsgSelectPartState = 647;        // can not select the part
inline constexpr int nestMsgPartListStartState = 625;     // can not start the part list input
inline constexpr int nestMsgPartListState = 626;          // can not input the part list
inline constexpr int nestMsgPartListEndState = 627;       // can not end the part list input
inline constexpr int nestMsgClusterTooManyElements = 628; // too many elements in the cluster
inline constexpr int nestMsgClusterEmpty = 629;           // empty cluster
inline constexpr int nestMsgCommonEdgeFlag = 630;         // common edge flag incorrect
inline constexpr int nestMsgClusterPartNotListed = 631;   // cluster part not in the part list
inline constexpr int nestMsgMatrixTooManyProfiles = 632;  // matrix drawing has too many profiles
inline constexpr int nestMsgMatrixLength = 633;           // matrix length invalid
inline constexpr int nestMsgMatrixWidth = 634;            // matrix width invalid
inline constexpr int nestMsgCommonPunchFlag = 635;        // common punch flag incorrect
inline constexpr int nestMsgCommonToolFlag = 636;         // inconsistent common tool flag
inline constexpr int nestMsgClusterMirrorHalf = 641;      // no cluster with MIRROR_HALF_COUNT
inline constexpr int nestMsgCommonEdgeMaxDistance = 643;  // no common edge with Max(D1,D2) + C
inline constexpr int nestMsgClusterElement = 644;         // can not add the cluster element
inline constexpr int nestMsgClusterEnd = 645;             // can not end the cluster
inline constexpr int nestMsgClusterWithoutElements = 649; // user cluster without elements
inline constexpr int nestMsgPartMapsUnreadable = 650;     // pre-processed data not loaded
inline constexpr int nestMsgPartOrientations = 651;       // no orientation suitable for nesting
inline constexpr int nestMsgGridCopiesShort = 653;        // whole clusters leave copies short

// ---- Sheets
inline constexpr int nestMsgSheetTooBig = 704;        // sheet size too big
inline constexpr int nestMsgSheetTooSmall = 705;      // sheet size too small
inline constexpr int nestMsgSheetAnalysis = 707;      // can not analyze the sheet
inline constexpr int nestMsgSheetDrawing = 710;       // can not get the sheet drawing
inline constexpr int nestMsgSheetDuplicate = 711;     // two sheets of the same name
inline constexpr int nestMsgTooManySheets = 712;      // too many sheets to be nested
inline constexpr int nestMsgSheetCopies = 713;        // sheet copies too small
inline constexpr int nestMsgSheetRectangular = 714;   // invalid rectangular sheet indicator
inline constexpr int nestMsgSheetLocalArea = 715;     // invalid local area nesting indicator
inline constexpr int nestMsgSheetGrain = 717;         // invalid sheet grain direction
inline constexpr int nestMsgSheetNestDirection = 718; // invalid nesting direction
inline constexpr int nestMsgSheetNotListed = 719;     // the sheet is not in the input sheet list
inline constexpr int nestMsgSheetListState = 720;     // can not input the sheet list
inline constexpr int nestMsgSheetCorner = 721;        // invalid reference corner
inline constexpr int nestMsgMultiTorch = 722;         // multiple torch nesting not supported

// ---- Parameters
inline constexpr int nestMsgParameterStartState = 1001; // can not start the parameter input
inline constexpr int nestMsgParameterState = 1002;      // can not input the parameter
inline constexpr int nestMsgParameterEndState = 1003;   // can not end the parameter input
inline constexpr int nestMsgResolutionTooSmall = 1004;  // resolution too small
inline constexpr int nestMsgFlatEndMethod = 1007;       // flat end method incorrect
inline constexpr int nestMsgFlatEndFraction = 1008;     // flat end fraction incorrect
inline constexpr int nestMsgSequenceMethod = 1009;      // part sequencing method incorrect
inline constexpr int nestMsgMaxCopiesMethod = 1010;     // method for maximum copies incorrect
inline constexpr int nestMsgPartInPartMethod = 1011;    // method for part in part incorrect
inline constexpr int nestMsgMessageState = 1012;        // the message can't be set
inline constexpr int nestMsgExactDistanceFlag = 1014;   // exact distance flag incorrect
inline constexpr int nestMsgCommonEdgeLength = 1015;    // minimum common edge length too small
inline constexpr int nestMsgMasterPlateFlag = 1016;     // master plate flag incorrect
inline constexpr int nestMsgMasterPlateType = 1017;     // master plate type incorrect
inline constexpr int nestMsgMasterPlateUse = 1018;      // master plate utilisation incorrect
inline constexpr int nestMsgPartDistanceType = 1021;    // part to part distance incorrect
inline constexpr int nestMsgGuillotineFlag = 1022;      // guillotine cut flag incorrect
inline constexpr int nestMsgGuillotinePhysical = 1023;  // minimum physical distance negative
inline constexpr int nestMsgGuillotineSmallPart = 1024; // small part distance negative
inline constexpr int nestMsgGuillotineRatio = 1025;     // distance ratio negative
inline constexpr int nestMsgGapOverConnecting = 1028;   // distance over the connecting distance
inline constexpr int nestMsgBestDirectionFlag = 1029;   // best nesting direction flag incorrect
inline constexpr int nestMsgScriptPath = 1032;          // no correct path for SCR output

// ---- Drawing input
inline constexpr int nestMsgAddLine = 1101;          // can not add a line
inline constexpr int nestMsgAddArc = 1102;           // can not add an arc
inline constexpr int nestMsgAddCircle = 1103;        // can not add a circle
inline constexpr int nestMsgProfilesNotReady = 1104; // input profile list not ready
inline constexpr int nestMsgTooManyEntities = 1106;  // too many entities in the drawing
inline constexpr int nestMsgTooManyProfiles = 1107;  // too many profiles in the drawing
inline constexpr int nestMsgTooManyLeads = 1108;     // too many lead-in/outs in the drawing
inline constexpr int nestMsgProfileType = 1109;      // incorrect type for the profile
inline constexpr int nestMsgLineTooSmall = 1110;     // line too small
inline constexpr int nestMsgArcTooSmall = 1111;      // arc too small
inline constexpr int nestMsgArcSweep = 1112;         // arc include angle out of range
inline constexpr int nestMsgCircleTooSmall = 1113;   // circle too small
inline constexpr int nestMsgTooManyPunches = 1114;   // too many punch profiles in the drawing

// ---- Internal and setup
inline constexpr int nestMsgInternalError = 2001;   // an internal check failed, with the source place
inline constexpr int nestMsgDataFolder = 5002;      // invalid data folder
inline constexpr int nestMsgTempFolderGiven = 5003; // invalid temporary folder
inline constexpr int nestMsgResultFolder = 5004;    // invalid result folder

// ---- Cut sequencing
inline constexpr int nestMsgSeqParamsStartState = 7001; // can not start setting sequencing parameters
inline constexpr int nestMsgSeqParamState = 7002;       // can not set sequencing parameters
inline constexpr int nestMsgSeqParamsEndState = 7003;   // can not end setting sequencing parameters
inline constexpr int nestMsgSeqLayoutStartState = 7004; // can not start adding the nested parts
inline constexpr int nestMsgSeqLayoutState = 7005;      // can not add the nested parts
inline constexpr int nestMsgSeqLayoutEndState = 7006;   // can not end adding the nested parts
inline constexpr int nestMsgSeqRunState = 7007;         // can not start the sequencing
inline constexpr int nestMsgSeqInquiryState = 7008;     // can not inquire the sequencing result
inline constexpr int nestMsgSeqNoLeadEntities = 7009;   // a part without lead entities
inline constexpr int nestMsgSeqThermalDistance = 7010;  // thermal distance over the inter-torch distance

// ---- Accurate nesting: an option it does not support, so it is turned off
inline constexpr int nestMsgAccurateGuillotine = 8009;  // with guillotine cut
inline constexpr int nestMsgAccurateSingleGrid = 8010;  // with single part grid
inline constexpr int nestMsgAccurateCommonPunch = 8011; // with common punch
inline constexpr int nestMsgAccurateMultiCorner = 8012; // with multiple corner
inline constexpr int nestMsgAccurateGridFit = 8016;     // with grid fit
inline constexpr int nestMsgAccurateFlatEnd = 8018;     // with flat end
inline constexpr int nestMsgAccurateMaxD1D2 = 8019;     // with Max(D1,D2)
inline constexpr int nestMsgAccurateCommonCut = 8020;   // with common cut

// ---- Options reconciled before a run: the weaker of two is ignored
inline constexpr int nestMsgNoPartList = 504;             // the order's part list is missing
inline constexpr int nestMsgNoSheetList = 507;            // the order's sheet list is missing
inline constexpr int nestMsgUserPartSpecial = 648;        // user-selected parts with a special part
inline constexpr int nestMsgHoleFillCommonEdge = 8001;    // hole filling ignores common edge
inline constexpr int nestMsgCommonEdgeCommonPunch = 8006; // common punch ignores common edge
inline constexpr int nestMsgIsleFillGridFit = 8022;       // island filling with grid fit
inline constexpr int nestMsgIsleFillCommonCut = 8025;     // island filling with common cut
inline constexpr int nestMsgIsleFillHoleFill = 8026;      // island filling with hole filling
inline constexpr int nestMsgCollarMaxD1D2 = 8027;         // four collar widths ignored: with Max(D1,D2)
inline constexpr int nestMsgCollarFlatEnd = 8028;         // with flat end
inline constexpr int nestMsgCollarCommonCut = 8029;       // with common cut
inline constexpr int nestMsgCollarMultiPass = 8030;       // with multi pass
inline constexpr int nestMsgCollarGuillotine = 8031;      // with guillotine cut
inline constexpr int nestMsgCollarSingleGrid = 8032;      // with single part grid
inline constexpr int nestMsgCollarCommonPunch = 8033;     // with common punch
inline constexpr int nestMsgCollarMultiCorner = 8034;     // with multiple corner
inline constexpr int nestMsgCollarMasterPlate = 8037;     // with master plate
inline constexpr int nestMsgCollarExact = 8038;           // with exact nesting
inline constexpr int nestMsgCollarAccurate = 8039;        // with accurate nesting
inline constexpr int nestMsgCollarGridFit = 8041;         // with grid fit
inline constexpr int nestMsgFillerMaxD1D2 = 8043;         // filler nesting ignored: with Max(D1,D2)
inline constexpr int nestMsgFillerFlatEnd = 8044;         // with flat end
inline constexpr int nestMsgFillerCommonCut = 8045;       // with common cut
inline constexpr int nestMsgFillerMultiPass = 8046;       // with multi pass
inline constexpr int nestMsgFillerGuillotine = 8047;      // with guillotine cut
inline constexpr int nestMsgFillerCommonPunch = 8048;     // with common punch
inline constexpr int nestMsgFillerMultiCorner = 8049;     // with multiple corner
inline constexpr int nestMsgFillerMasterPlate = 8052;     // with master plate
inline constexpr int nestMsgFillerExact = 8053;           // with exact nesting
inline constexpr int nestMsgFillerAccurate = 8054;        // with accurate nesting

// ---- Guillotine cuts
inline constexpr int nestMsgGuillotineCutNumber = 1026; // a cut number outside the layout's cuts

// ---- The order run
inline constexpr int nestMsgOrderRun = 503;          // can not execute the order
inline constexpr int nestMsgInputPartAnalysis = 506; // a part of the order cannot be analysed
inline constexpr int nestMsgNoParameters = 508;      // the run's parameters cannot be had
inline constexpr int nestMsgPartQuantityZero = 652;  // no part of the order has a quantity

// ---- Keyword text files
inline constexpr int nestMsgInputFileOpen = 201;  // can not open the input file
inline constexpr int nestMsgKeywordUnknown = 216; // cannot find keyword
inline constexpr int nestMsgCloseBracket = 218;   // close bracket error
inline constexpr int nestMsgPrematureEnd = 219;   // premature end of file
inline constexpr int nestMsgKeywordMissing = 225; // missing keyword

// ---- The batch job file
inline constexpr int nestMsgNipNoSettings = 221;   // the job file's SETTINGS group was not read
inline constexpr int nestMsgNipNoParameters = 222; // the job file's PARAMETERS group was not read
inline constexpr int nestMsgNipNoSheetList = 223;  // the job file's SHEETLIST group was not read
inline constexpr int nestMsgNipNoPartList = 224;   // the job file's PARTLIST group was not read

} // namespace zorafit

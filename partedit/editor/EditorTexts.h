/*
 * Gives the part window's prompts, captions, questions and tips their names, with one call that
 * turns a name into its text. The numbers follow no order, and the lookup goes by exact value, so
 * two names must not share one. A new name also needs a row with its wording in the table behind
 * EditorString.
 */
#pragma once

#include "platform/CString.h"

namespace tarnex::partedit {

// The part window's own texts, named; the values are their string-table numbers.
enum class EditorText : int {
    SelectFeatureNumber = 722,
    Finished = 147,
    SelectPathSequence = 720,
    Resequence = 414,
    SelectPathProcess = 216,
    SelectSegmentProcess = 358,
    SelectPathCornerRadius = 213,
    SelectIntersectionCornerRadius = 215,
    SelectPathExactStop = 177,
    SelectIntersectionExactStop = 172,
    SelectPathCornerLoop = 756,
    SelectIntersectionCornerLoop = 755,
    SelectPathTolerance = 279,
    SelectArcTolerance = 278,
    SelectPathM67 = 178,
    SelectIntersectionM67 = 179,
    SelectPathServo = 180,
    SelectIntersectionServo = 181,
    SelectPathCornerRamp = 331,
    SelectIntersectionCornerRamp = 330,
    SelectRampedStart = 182,
    SelectRampedEnd = 183,
    SelectRampedBoth = 324,
    SelectFeatureFeedrate = 771,
    SelectSegmentFeedrate = 772,
    MenuSelectSegment = 134,
    MenuSelectArc = 131,
    LeadInInstruction = 397,
    TabInstruction = 398,
    EditAllLeadIns = 734,
    DeleteAllTabs = 735,
    AutoLocate = 737,
    AutoTab = 738,
    LocateInstruction = 713,
    LocatePrecutInstruction = 714,
    AuxProcessSuffix = 174,
    SetAllG84 = 429,
    SetAllG85 = 430,
    LegendG84 = 434,
    LegendG85 = 435,
    ToggleG84G85 = 115,
    SetAllG84T1 = 431,
    SetAllG84T3 = 433,
    LegendG84T1 = 436,
    LegendG84T3 = 438,
    ToggleG84Modes = 349,
    NoMacroExecutor = 114,
    TipRadius = 378,
    TipArcTolerance = 379,
    FeatureAvoidQuestion = 415,
    AutoLocateQuestion = 416,
    ToggleIntExtQuestion = 393,
    DeleteTextQuestion = 374,
    DeleteTabsQuestion = 736,
    CustomLeadM67 = 748,
    CustomLeadM45 = 749,
    // No number of its own: the part-properties file could not be written.
    PartPropsNotSaved = 20001,
};

// Returns the wording by value, or an empty string for an id without a row. Texts with a printf
// placeholder come back as they are, and the caller formats them with arguments of the matching
// type.
CString EditorString(EditorText id);

} // namespace tarnex::partedit

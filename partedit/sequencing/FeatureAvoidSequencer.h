#pragma once

#include "part/FloatBox.h"
#include "platform/StatusCodes.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CConfigData;
class CNest;
class CNestLayout;
class CSheet;
class CPart;
class CPartFeature;
class CVector;

namespace tarnex {
class IInteraction;
}
namespace tarnex::part {
struct CPartServices;
}

namespace tarnex::sequencing {

class CNestLevel;
class CProgress;

// Status codes of the sequencing.
inline constexpr int kSequenceOk = kStatusSuccess;
inline constexpr int kNoAvoidanceSolution = 142;
inline constexpr int kTooManyFeatures = 716;
inline constexpr int kRunningFeatureAvoidance = 262;
inline constexpr int kAvoidanceFallbackWarning = 263;
inline constexpr int kSequencingLayout = 343;
// The user stopped the run ("Nothing done"): the part is left half sequenced and the caller puts
// back what it kept.
inline constexpr int kSequenceStopped = 762;
// The most features a part may have for feature avoidance.
inline constexpr int kMaxAvoidanceFeatures = 40000;

// Answers of the clearance test.
inline constexpr int kPathClear = 1;
inline constexpr int kPathBlocked = -2;

// Lead-in locations of the configuration.
enum class LeadLocation : int32_t { automatic = 0, nearestLine = 1, nearestArc = 2, nearestIntersection = 3 };

// The configuration values the sequencing reads.
struct CSequencerSettings {
    // Features whose area does not exceed it are never obstacles (square inches).
    float MinHoleArea = 0;
    // 1 to 150.
    int32_t Sections = 1;
    // The corridor a rapid move needs; 0.001 or less tests the centre line only.
    float BufferZone = 0;
    bool EtchFirst = false;
    LeadLocation LeadIn = LeadLocation::automatic;
    float LineDistance = 0.1f;
    float ArcDistance = 0.1f;
    bool PartSubprograms = false;
    bool GridMacro = false;
    bool IgnoreHeadRaisePenalty = false;
    // Machine types 1 to 4 with kerf compensation on: common-line pieces start on the cut line.
    bool OlderControlWithKerf = false;
};

// The values of a machine configuration.
CSequencerSettings SequencerSettingsFrom(const CConfigData& config);

// A straight rapid move.
struct CRapidPath {
    double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
};

// The sequencing work fields of one feature, valid during one run only. The sequencer keeps them
// beside the part rather than in it, so that every run starts from the same state.
struct CSeqWork {
    CPartFeature* Feature = nullptr;
    float SeqRefX = 0, SeqRefY = 0;
    float SeqAngle = 0, SeqDistance = 0;
    float SeqEntryX = 0, SeqEntryY = 0;
    float SeqExitX = 0, SeqExitY = 0;
    float SeqLeadLength = 0, SeqLeadAngle = 0, SeqStartTangent = 0;
    uint8_t SeqSector = 0, SeqXFirst = 0;
    // For the features of a level part: the index of the placed part it stands for.
    int32_t SeqPart = -1;
    // Etched (its process name begins with "etch"), and never an obstacle (small, etched or
    // marked to have no lead): both read once per run.
    bool Etched = false;
    bool NoObstacle = false;
};

// The working object of one sequencing run over a part (or the level parts of a nest). The cut
// order and the work fields are sized once per run, so the ordering trials allocate nothing.
class CFeatureAvoidSequencer {
public:
    CFeatureAvoidSequencer(const CSequencerSettings& settings, const tarnex::part::CPartServices& services,
                           IInteraction* interaction = nullptr);
    ~CFeatureAvoidSequencer();
    CFeatureAvoidSequencer(const CFeatureAvoidSequencer&) = delete;
    CFeatureAvoidSequencer& operator=(const CFeatureAvoidSequencer&) = delete;

    // --- entry points ---
    // Feature avoidance: kStatusSuccess, 142 (nearest-first fallback applied, warning 263), 716 or, when the
    // progress was told to stop, kSequenceStopped at once.
    int SequencePart(CPart& part, bool placeOutlineLead, int sections, bool setOutlineFlags, int option);
    // Keeps the order and places the leads again under progress: kStatusSuccess, 716 or, when the progress
    // was told to stop, kSequenceStopped with the part half done.
    int ResequencePart(CPart& part, int option);
    // Nearest-first ordering: kStatusSuccess.
    int SequencePartFeatures(CPart& part, bool skipPreparation, int option);

    // --- clearance, as the part model and the NC program writer use it ---
    // Hands the part over: the cut order becomes its feature list as it stands, the work fields
    // are cleared and the entry and exit points of every feature are its pierce point and the end
    // of its cut. Nothing of the part changes.
    void Begin(CPart& part);
    // Puts the feature at cut-order position `index` (0 to the part's feature count - 1).
    void EnterFeature(int index, CPartFeature& feature);
    // 1 when no feature cut up to position lastCut (-1 for none), no preprocessed feature and,
    // with testOutline, not the outline blocks the move; -2 otherwise.
    int TestPathClearance(const CRapidPath& path, int lastCut, bool testOutline) const;
    int TestPathAgainstFeatures(const CRapidPath& path, int lastCut, bool testOutline) const;
    int IntersectPathWithFeature(const CPartFeature& feature, const CRapidPath& path, bool outlineMode) const;
    // Blocked moves of the current cut order (countAll), or 1 at the first and 0 when none.
    int CountBlockedRapids(bool countAll) const;
    float TotalRapidLength() const;

    // --- preparation ---
    void PrepareFeature(CPartFeature& feature);
    // Takes the part for a run; a part with more features than the sequencer holds is refused
    // with its warning.
    int StartPart(CPart& part, int option);
    void PrepareAllFeatures();
    void SplitAllArcs();
    void ComputeMeanFeatureSize();
    float MeanArea() const { return meanArea_; }

    // --- ordering strategies ---
    int TryStrategies(CPart& part, bool placeOutlineLead, int sections);
    void SetReferencePoints(int strategy);
    int RunStrategy(int sections, int strategy, bool apply);
    void SweepRows(int count, int type, bool serpentine);
    void SweepColumns(int count, int type, bool serpentine);
    void SweepSectors(int count);
    void SweepRingsOutward(int count);
    void SweepRingsInward(int count);
    void SweepRowsSmallFirst(int count);
    void SweepColumnsSmallFirst(int count);
    void SortByX(int from, int to, bool descending);
    void SortByY(int from, int to, bool descending);
    void SortByAngle(int from, int to);

    // --- lead placement ---
    int AssignLeads(bool apply);
    void SelectLeadElement(CSeqWork& work, bool apply);
    void PlaceLeadAt(CSeqWork& work, CVector* element, bool apply);
    void PlaceLeadOnElement(CSeqWork& work, CVector* element, bool apply);
    void PlaceLeadStep(CSeqWork& work, CVector* element, bool apply);
    void PlaceLeadAtArcJoint(CSeqWork& work, CVector* element, CVector* next, bool apply);
    void PlaceLeadAtCorner(CSeqWork& work, CVector* element, CVector* next, bool apply);
    bool KeepLeadAtVertex(const CSeqWork& work) const;
    void PlaceOutlineLead(float x, float y, bool apply);

    // --- nearest first ---
    int SequenceNearestFirst();

    // --- the cut sequence of a nest ---
    // Every layout of the nest: parts in holes before their containers, numbers 1 to n per
    // cutting position, then the layout's common-line groups. False when the progress window was
    // told to stop.
    bool SequenceNest(CNest& nest);
    std::unique_ptr<CNestLevel> BuildNestLevel(CNestLayout& layout, CNest& nest, int pass);
    void SequenceNestLevel(CNestLevel& level, int direction, int corner, int style, CProgress* progress,
                           const CSheet* sheet, int pass);
    void SequenceGridLevel(CNestLevel& level, CNestLayout& layout, int direction, int corner, int style,
                           CProgress* progress);
    // Orders the features of the level part now loaded; no leads are placed.
    void SequenceLevelParts(int direction, int corner, int style, CProgress* progress);
    // Orders a level part whose features stand for placed parts (their SeqPart, entry and exit in
    // the seeds): the placed parts' indices in cut order, every one of them once.
    std::vector<int> OrderLevelFeatures(CPart& levelPart, const std::vector<CPartFeature*>& features,
                                        const std::vector<CSeqWork>& seeds, int direction, int corner, int style,
                                        CProgress* progress);
    void SetCentreReferencePoints();
    // Where the order sends the head over a part already cut, the next part of the order that it
    // reaches clear comes first, as long as the order's cost (rapid length and blocked rapids)
    // falls by it. `order` holds indices into the loaded work records.
    void KeepLevelRapidsClear(std::vector<int>& order);
    // The moves between the parts of `order` that pass over a part cut before them.
    int BlockedLevelRapids(const std::vector<int>& order);
    // The moves between placed parts that the last SequenceNest left over parts already cut.
    int NestBlockedRapids() const { return nestBlockedRapids_; }

    // --- the run's state, for the nest sequence and the tests ---
    // The feature at cut-order position i; null past the order's end.
    CSeqWork* OrderAt(int i) const { return i >= 0 && i < int(order_.size()) ? order_[size_t(i)] : nullptr; }
    int OrderCapacity() const { return int(order_.size()); }
    // The work fields of the features in the part's list order.
    std::vector<CSeqWork>& Work() { return work_; }
    CSeqWork& OutlineWork() { return outlineWork_; }
    CPart* Part() const { return part_; }
    // The strategy (0 to 13) and section count the last pass of TryStrategies applied; -1 and 0
    // when it applied none.
    int LastStrategy() const { return lastStrategy_; }
    int LastSections() const { return lastSections_; }
    const CSequencerSettings& Settings() const { return settings_; }
    const tarnex::part::CPartServices& Services() const { return services_; }
    IInteraction* Interaction() const { return interaction_; }

    // Takes a list of features (the part's list, a pass of it, or the features of a level part):
    // the work fields start cleared, the cut order is sized for them and emptied.
    void LoadWork(const std::vector<CPartFeature*>& features);
    // Fills one work record from its feature: the lead fields as prepared (or as the feature
    // stands), the etch and obstacle marks, entry at the pierce point and exit at the cut's end.
    void InitWork(CSeqWork& work, CPartFeature* feature) const;
    void ClearOrder();
    void EndOrder(int count);

private:
    int SequenceNestedFeatures(CPart& part, bool placeOutlineLead, int sections, bool setOutlineFlags);
    int SequenceNestedFeaturesNearest(CPart& part);
    void FeatureBox(float& minX, float& minY, float& maxX, float& maxY) const;
    void CollectBand(int& at, float lower, float upper, bool onX, int areaFilter);
    void ComputeEntryExitOpen(CSeqWork& work) const;
    void Finish(CSeqWork& work, CVector* element, float lx, float ly, double tangent, bool inside, bool apply);

    CSequencerSettings settings_;
    const tarnex::part::CPartServices& services_;
    IInteraction* interaction_;
    CPart* part_ = nullptr;
    std::vector<CSeqWork> work_;
    std::vector<CSeqWork*> order_;
    CSeqWork outlineWork_;
    float meanArea_ = 0;
    int option_ = 0;
    int budget_ = 0;
    int lastStrategy_ = -1;
    int lastSections_ = 0;
    int nestBlockedRapids_ = 0;
    // The lead fields of every prepared feature, from before its split element was re-joined.
    struct LeadFields {
        float Length = 0, Angle = 0, StartTangent = 0;
    };
    std::unordered_map<const CPartFeature*, LeadFields> prepared_;
};

} // namespace tarnex::sequencing

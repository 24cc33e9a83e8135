#pragma once

#include "config/ConfigData.h"
#include "platform/FormRow.h"

#include <vector>

// "Manual Reposition Settings" and "Edit Probe Lead in/out" without their windows: the index
// distance, the probe macro calls and holes, and the etched reference lines of a sheet cut in two
// material positions. Lengths are inches; the rows convert them for display.
namespace tarnex::config {

// The reposition fields of a configuration.
struct RepoValues {
    float IndexX = 0, IndexY = 0, MaxSheetLength = 0;
    int AllowDividedPaths = 0, WorkX0AtIndex = 0;
    int ProbeFirstPosition = 0, ProbeSecondPosition = 0, CutProbeHoles = 0, ProbeHoleProcess = 0;
    int CustomLeadIn = 0;
    CString LeadInName;
    float LeadInLength = 0;
    int LeadInAngle = 0, ExactStop = 0;
    int LeadInFeed = 0; // negative: a percentage of the cutting feed
    int LeadPosition = 0;
    float LeadOutLength = 0;
    int LeadOutAngle = 0, CustomLeadOut = 0;
    CString LeadOutName;
    int EtchReferenceLines = 0;
    float CornerX = 0, CornerY = 0, ReferenceLineLength = 0;
    int ReferenceLineProcess = 0;

    static RepoValues From(const CConfigData& config);
    void To(CConfigData& config) const;
};

class CRepoSettingsModel {
public:
    enum Id : int {
        kIdIndexX = 3267,
        kIdFirstPosition = 3272,
        kIdSecondPosition = 3273,
        kIdCutProbeHoles = 3274,
        kIdProbeProcess = 3275,
        kIdEditLeads = 3,
        kIdEtchLines = 3276,
        kIdCornerX = 3278,
    };

    // `probe`: whether a probe is available; `maxX`: the travel end in X the machine page shows.
    CRepoSettingsModel(RepoValues& values, const std::vector<CString>& processNames, bool probe, float maxX);

    const std::vector<CFormRow>& Rows() const { return rows_; }
    // The index distance within 0 and the travel end; without a probe, etched reference lines
    // begin between the index distance and the travel end.
    void RefreshLimits();
    bool EditLeadsEnabled() const { return probe_ && values_.ProbeSecondPosition && values_.CutProbeHoles; }

private:
    RepoValues& values_;
    std::vector<CFormRow> rows_;
    bool probe_;
    float maxX_;
};

// The probe holes' leads: the feed is shown as its size with its unit chosen beside it.
class CProbeLeadModel {
public:
    enum Id : int {
        kIdLocation = 1501,
        kIdCustomIn = 1531,
        kIdFeed = 1496,
        kIdFeedUnit = 1511, // 1511 "in./min.", 1512 "%"
        kIdInName = 1662,
        kIdInBrowse = 1667,
        kIdCustomOut = 1532,
        kIdOutName = 1668,
        kIdOutBrowse = 1669,
    };

    explicit CProbeLeadModel(const RepoValues& values);
    // The leads back into the values, the feed negative for a percentage.
    void StoreTo(RepoValues& values) const;

    const std::vector<CFormRow>& Rows() const { return rows_; }
    // The feed's limits for its unit: 1 to 100 %, or what the stored field can hold in in/min.
    int FeedMin() const { return FeedUnit == 1 ? 1 : 0; }
    int FeedMax() const { return FeedUnit == 1 ? 100 : 32767; }

    int LeadPosition = 0, CustomLeadIn = 0, LeadInAngle = 0, ExactStop = 0;
    float LeadInLength = 0, LeadOutLength = 0;
    int Feed = 0, FeedUnit = 0;
    CString LeadInName, LeadOutName;
    int CustomLeadOut = 0, LeadOutAngle = 0;

private:
    std::vector<CFormRow> rows_;
};

} // namespace tarnex::config

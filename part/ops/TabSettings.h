#pragma once

#include "part/ops/LeadSettings.h"
#include "platform/CString.h"

#include <cstdint>

// The tab values of a part-properties record (material and process), and the values typed when a
// tab is edited.
struct CTabSettings {
    // 0 tab, 1 micro-weld.
    int32_t TabType = 0;
    float TabLength = 0.02f;
    int32_t TabInheritLead = 1;
    CLeadSettings TabLead;
    float WeldOffset = 0;
    float WeldDistance = 0;
    CString WeldProcess;
    int32_t AutoTab = 0;
    // 0 outlines, 1 interior paths, 2 all.
    int32_t AutoTabPath = 0;
    // 0 by distance, 1 a pair on opposite sides at the centre.
    int32_t AutoTabType = 0;
    // 0 X, 1 Y, 2 both.
    int32_t AutoTabDirection = 0;
    float AutoTabNomDist = 10;
    float AutoTabMinDist = 0.5f;
};

// The configuration's part-properties records, as far as tabs read and store them. Without one in
// the services record the tab values start from the defaults and nothing is stored.
class ITabPropsStore {
public:
    virtual ~ITabPropsStore() = default;
    // The record of the material and process slot; false leaves the defaults.
    virtual bool FetchProps(const CString& material, int processSlot, CTabSettings& props) = 0;
    // False when the record was changed but could not be kept in its file.
    virtual bool StoreProps(const CString& material, int processSlot, const CTabSettings& props) = 0;
};

// The tab dialog the part model's tab edit opens where a window is there to show it: the values
// are shown and, with OK, taken back. Answers 0 for OK, 1 for "Delete" and -1 for Cancel; a new
// tab offers no "Delete", and the tab type changes only where `offerWeld` says so.
class ITabEditDialog {
public:
    virtual ~ITabEditDialog() = default;
    virtual int EditTab(CTabSettings& values, bool newTab, bool offerWeld) = 0;
};

#pragma once
#include "platform/CString.h"
#include "platform/Object.h"

#include <cstdint>

// The small member records of the machine configuration.

// One row of the arc feed-rate table: from `Radius` on, arcs of `Tolerance` reach `Feedrate`.
class FeedrateMax : public CObject {
    DECLARE_SERIAL(FeedrateMax)
public:
    float Tolerance = 0;
    float Radius = 0;
    int32_t Feedrate = 0;
    void Serialize(CArchive& ar) override;
};

// One RS-232 text output line; `Auto` picks the automatic text instead of `Text`.
class CDprntInfo : public CObject {
    DECLARE_SERIAL(CDprntInfo)
public:
    int32_t Enabled = 0;
    int32_t Auto = 1;
    CString Text;
    void Serialize(CArchive& ar) override;
};

// One block of custom NC code (several lines allowed).
class CCustomCodeData : public CObject {
    DECLARE_SERIAL(CCustomCodeData)
public:
    int32_t Enabled = 0;
    CString Code;
    void Serialize(CArchive& ar) override;
};
